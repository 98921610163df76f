// The shops' price rule and purchase checks: one rule prices the cells, the pops' totals, the
// funds check and the quick buy, discount included.
#include <gtest/gtest.h>

#include "game/shop/shop_price.h"

namespace {

using game::shop::json;
namespace shop = game::shop;

// Leaves out the bought count, because chargeOf takes it as an argument; the purchase checks below
// add it to the row themselves.
json row(json needValue, double sellMax, double sellOff = 100, json needSort = 1) {
  return {{"need_value", std::move(needValue)}, {"sell_max", sellMax}, {"sell_off", sellOff}, {"need_sort", needSort}};
}

TEST(ShopPriceRule, ChargesByPurchaseNumber) {
  struct Case {
    const char* what;
    json row;
    double bought, count, charge;
  };
  // Under a limit, each piece is priced by its purchase number, and numbers past the list use the
  // last entry. With [15, 25, 35] at 90 % and one bought, four pieces take 25, 35, 35, 35, each
  // rounded down: 22 + 31 + 31 + 31 = 115. Without a limit the first entry always applies. The
  // charge does not stop at the cap; refusing such a count is purchaseRefusal's part.
  const Case cases[] = {
      {"limited, first piece", row({10, 20, 30}, 3), 0, 1, 10},
      {"limited, two pieces", row({10, 20, 30}, 3), 0, 2, 30},
      {"limited, three pieces", row({10, 20, 30}, 3), 0, 3, 60},
      {"limited, next after one", row({10, 20, 30}, 3), 1, 1, 20},
      {"short list: the last entry repeats", row({10, 20}, 5), 3, 1, 20},
      {"short list, two pieces", row({10, 20}, 5), 3, 2, 40},
      {"long cap past the list", row({10, 20, 30}, 10), 4, 1, 30},
      {"unlimited keeps the first entry", row({50, 60}, 0), 7, 10, 500},
      {"discount 80 on 50", row({50}, 0, 80), 0, 1, 40},
      {"discount 85 on 150: 127.5 rounded down", row({150}, 0, 85), 0, 1, 127},
      {"each discounted purchase rounded on its own", row({150}, 0, 85), 0, 2, 254},
      {"a limited list discounted entry by entry", row({15, 25, 35}, 5, 90), 1, 4, 22 + 31 + 31 + 31},
      {"a discount of 100 is none", row({33}, 0, 100), 0, 3, 99},
      {"money packs, 0 bought", row({10, 20, 40}, 3), 0, 3, 70},
      {"money packs, 1 bought (third pack past the cap)", row({10, 20, 40}, 3), 1, 3, 100},
      {"no pieces cost nothing", row({10}, 0), 0, 0, 0},
      {"an empty price list costs nothing", row(json::array(), 3), 0, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(shop::chargeOf(c.row, c.bought, c.count), c.charge) << c.what;
  }
}

TEST(ShopPriceRule, DiscountedPricesAreWholeNumbers) {
  EXPECT_DOUBLE_EQ(shop::discountedPrice(150, 85), 127);
  EXPECT_DOUBLE_EQ(shop::discountedPrice(50, 80), 40);
  // 199 at 99 % is 197.01. Rounding is downwards throughout, so a price of 1 at 50 % drops to 0.
  EXPECT_DOUBLE_EQ(shop::discountedPrice(199, 99), 197);
  EXPECT_DOUBLE_EQ(shop::discountedPrice(7, 100), 7);
  EXPECT_DOUBLE_EQ(shop::discountedPrice(1, 50), 0);
}

TEST(ShopPriceRule, DiscountLabelsAndCurrencies) {
  EXPECT_EQ(shop::discountLabel(80), "8折");
  EXPECT_EQ(shop::discountLabel(85), "8.5折");
  // The currency key may be text or a number, and an unknown one gives an empty result instead of
  // a default currency.
  EXPECT_EQ(shop::currencyOf("1")->name, "钻石");
  EXPECT_EQ(shop::currencyOf(2)->field, "money");
  EXPECT_FALSE(shop::currencyOf(3));
  // Five bought against a cap of 3 would be -2 without the lower bound.
  EXPECT_DOUBLE_EQ(shop::remainingOf(row({10}, 3), 5), 0) << "never below 0";
}

// Stock is checked first, then the count against what is left, then the funds, and the first
// failure decides the tip.
TEST(ShopPurchaseChecks, RefuseInTheirOrder) {
  // One apart on purpose: a discounted price of 40 is just covered by coin and just missed by
  // money.
  const json status = {{"coin", 40}, {"money", 39}};
  struct Case {
    const char* what;
    json record, config;
    double count;
    std::optional<std::string> tip;
  };
  auto goods = [](json needValue, double sellMax, double bought, double sellOff, json sort) {
    json r = row(std::move(needValue), sellMax, sellOff, std::move(sort));
    r["bought"] = bought;
    return r;
  };
  // The first row costs 100 with 40 owned, so it fails on funds as well, yet the sold-out tip
  // wins. The row with the text "0" shows that a config limit may be a string. In the last row the
  // record says unlimited, but the config's limit of 2 is already reached.
  const Case cases[] = {
      {"sold out comes before funds", goods({100}, 3, 3, 100, 1), {{"sell_max", 3}}, 1, "商品售罄!"},
      {"too many for the stock", goods({1}, 5, 3, 100, 1), {{"sell_max", 5}}, 3, "请选择合适的数量!"},
      {"the rest of the stock", goods({1}, 5, 3, 100, 1), {{"sell_max", 5}}, 2, std::nullopt},
      {"a balance equal to the price", goods({40}, 0, 0, 100, 1), {{"sell_max", "0"}}, 1, std::nullopt},
      {"one below the price", goods({41}, 0, 0, 100, 1), {{"sell_max", 0}}, 1, "您的钻石不足!"},
      {"money short", goods({40}, 0, 0, 100, 2), {{"sell_max", 0}}, 1, "您的Quorath币不足!"},
      {"the discounted price is checked", goods({50}, 0, 0, 80, 2), {{"sell_max", 0}}, 1, "您的Quorath币不足!"},
      {"the discounted price is enough", goods({50}, 0, 0, 80, 1), {{"sell_max", 0}}, 1, std::nullopt},
      {"the config limit decides, not the record's", goods({1}, 0, 2, 100, 1), {{"sell_max", 2}}, 1, "商品售罄!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shop::purchaseRefusal(c.record, &c.config, c.count, status), c.tip) << c.what;
  }
  // The price of 1 is affordable and the record sets no limit, so the missing config row alone
  // causes the refusal.
  EXPECT_EQ(shop::purchaseRefusal(goods({1}, 0, 0, 100, 1), nullptr, 1, status), "商品售罄!")
      << "goods without a config row cannot be bought";
}

}  // namespace
