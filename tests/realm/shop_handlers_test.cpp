// The realm's shop and bag methods on the shipped sample realm: what a purchase charges and
// grants, the refusals that change nothing, item use and sale, card and piece sales, and
// fragment synthesis.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "rc_paths.h"
#include "tests/realm/hostile_client.h"

namespace {

using nlohmann::json;

// Googletest builds a new fixture for each test, so the data, world and player are fresh every
// time, and spending coins or editing the shop record in one test cannot reach another. Within one
// test the state does carry over from call to call.
class ShopHandlers : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so `data` is loaded before the body copies the
  // player out of it. The copy leaves `data.players` untouched, and a test can take a second
  // pristine player from there later.
  ShopHandlers() : data(realm::load_data(RC_REALM_DATA_DIR)), table(realm::shop_handlers()) {
    player = data.players.at("10001");
  }
  // Calls the handler straight from the table. `at` throws for an unknown method name, so a
  // mistyped one fails the test instead of passing as a refusal. The request points at the
  // fixture's own configs and world, so a change to either is seen by the next call.
  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request r;
    r.method = method;
    r.params = std::move(params);
    r.configs = &data.configs;
    r.world = &world;
    return table.at(method)(r, player);
  }
  // The key must exist in `user_status`: `[]` on a mutable json object inserts a null for a
  // missing key, and `get<double>` then throws.
  double status(const char* key) { return player.data["user_status"][key].get<double>(); }
  double owned(const std::string& item) { return realm::shop_state::owned_count(player, item); }

  realm::RealmData data;
  realm::HandlerTable table;
  // Holds the clock and the random generator. Draws made by one call move the generator on for the
  // next, so a test that compares draws needs a new world.
  realm::World world;
  realm::Player player;
};

TEST_F(ShopHandlers, PurchasesChargeTheDiscountedRuleAndGrant) {
  // `charge` and `gained` are totals for the whole `count`, not per unit: three packs of row 999
  // cost 150 and bring 15 of item 8, which is 50 and 5 a pack.
  struct Case {
    const char* what;
    std::string shopId, count;
    const char* currency;
    double charge;
    std::string item;
    double gained;
  };
  // The cases run in order on one player, so each starts from what the earlier ones left. The 1010
  // row fixes where rounding happens: 150 * 0.85 = 127.5 becomes 127 per unit, and 127 * 2 = 254.
  // Rounding only the total would give 255.
  const Case cases[] = {
      {"second purchase of a limited row", "1001", "1", "coin", 20, "34", 1},
      {"80 % of 50, charged", "1004", "1", "coin", 40, "33", 1},
      {"85 % of 150 (127.5, rounded down) x 2", "1010", "2", "money", 254, "12", 2},
      {"unlimited keeps its first price", "999", "3", "money", 150, "8", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the call because the handler changes the player in place; comparing differences
    // keeps the case independent of the sample balances.
    const double before = status(c.currency), had = owned(c.item);
    realm::Reply r = call("shop.shop_buy", {{"shop_id", c.shopId}, {"count", c.count}});
    ASSERT_EQ(r.status, "0") << r.msg;
    EXPECT_DOUBLE_EQ(before - status(c.currency), c.charge);
    EXPECT_DOUBLE_EQ(owned(c.item) - had, c.gained);
    EXPECT_TRUE(r.data["items"].is_object());
    // The count shown on the goods row and the one in the purchase record must agree, or the shop
    // page would show a different number of purchases than the record keeps.
    EXPECT_EQ(r.data["items"][c.shopId]["bought"], r.data["shop_record"][c.shopId]);
    EXPECT_EQ(r.user_status, player.data["user_status"]);
    EXPECT_TRUE(r.client_cache_update.contains("item"));
  }
  // Money packs: 10,000 a pack, the fourth and fifth purchase of [10, 20, 40] cost 40 each.
  player.data["main_page"]["shop_record"]["1005"] = 3;
  // Taken again here because the loop above has already spent both currencies. With three
  // purchases on record, the next one lies past the end of the three-price list, so the last price
  // goes on applying.
  const double coin = status("coin"), money = status("money");
  ASSERT_EQ(call("shop.shop_buy", {{"shop_id", "1005"}, {"count", "2"}}).status, "0");
  EXPECT_DOUBLE_EQ(coin - status("coin"), 80);
  EXPECT_DOUBLE_EQ(status("money") - money, 20000);
}

TEST_F(ShopHandlers, RefusalsChangeNothing) {
  // One coin less than the 20 that row 1001 costs, which sets up the funds case. Row 999 is paid
  // in money, so its cases do not depend on this balance.
  player.data["user_status"]["coin"] = 19;
  // The snapshot has to follow the coin edit; taken earlier, it would differ from the player in
  // every comparison below.
  const json before = player.data;
  struct Case {
    const char* what;
    realm::Params params;
  };
  const Case cases[] = {
      {"sold out", {{"shop_id", "1009"}, {"count", "1"}}},
      {"beyond the limit", {{"shop_id", "1001"}, {"count", "3"}}},
      {"funds below the price", {{"shop_id", "1001"}, {"count", "1"}}},
      {"no such row", {{"shop_id", "4242"}, {"count", "1"}}},
      {"a count that is no number", {{"shop_id", "999"}, {"count", "1e3"}}},
      {"no count", {{"shop_id", "999"}, {"count", "0"}}},
  };
  // All cases share one snapshot and none restores the player, so a refusal that left a change
  // behind would also show up in the cases after it. Only a non-zero status and some message are
  // required here; exact codes are checked in the hostile-client tests.
  for (const Case& c : cases) {
    realm::Reply r = call("shop.shop_buy", c.params);
    EXPECT_NE(r.status, "0") << c.what;
    EXPECT_FALSE(r.msg.empty()) << c.what;
    EXPECT_EQ(player.data, before) << c.what;
  }
  // `id_num` joins an item and a count with an underscore: "34_3" asks to sell three of item 34,
  // of which the player has two. The methods here span items, cards, equipment and synthesis, and
  // each refusal is held against the snapshot taken before the purchases.
  for (auto [method, params] : std::vector<std::pair<std::string, realm::Params>>{
           {"item.use", {{"item_id", "30"}, {"num", "1"}}},      // not usable
           {"item.use", {{"item_id", "34"}, {"num", "3"}}},      // two owned
           {"item.sell", {{"id_num", "11_1"}}},                  // no sale price
           {"item.sell", {{"id_num", "34_3"}}},                  // more than owned
           {"cards.sell", {{"cards", "1011-261201080000-a00000"}}},  // in the team
           {"cards.sell", {{"cards", "1080-261208080007-a00007"}}},  // an assistant
           {"equip.sell", {{"equips", "e0001"}}},                // worn
           {"item.exchange", {{"change_id", "4"}, {"num", "1"}}},    // money short
           {"item.exchange", {{"change_id", "1"}, {"num", "2"}}},    // fragments short
       }) {
    EXPECT_NE(call(method, params).status, "0") << method;
    EXPECT_EQ(player.data, before) << method;
  }
}

TEST_F(ShopHandlers, UseSaleAndBuyAndUse) {
  // This baseline serves two steps. Item 34 gives 30 energy, so using two makes +60, and the later
  // buy-and-use brings the total to +90 against the same starting value.
  const double energy = status("action_point");
  realm::Reply used = call("item.use", {{"item_id", "34"}, {"num", "2"}});
  ASSERT_EQ(used.status, "0") << used.msg;
  EXPECT_DOUBLE_EQ(status("action_point") - energy, 60);
  EXPECT_EQ(used.data["effect"], used.data["reward"]);
  EXPECT_EQ(owned("34"), 0);
  // Using the last one takes the item out of the bag, so the client is told to remove the entry
  // and does not keep it with a count of zero.
  EXPECT_EQ(used.client_cache_update["item"]["items"]["remove"], json::array({"34"}));

  // Buy and use: the item bought is used at once and not kept.
  realm::Reply bought = call("shop.shop_buy", {{"shop_id", "1001"}, {"count", "1"}, {"use", "1"}});
  ASSERT_EQ(bought.status, "0") << bought.msg;
  EXPECT_DOUBLE_EQ(status("action_point") - energy, 90);
  EXPECT_EQ(owned("34"), 0);

  const double money = status("money");
  ASSERT_EQ(call("item.sell", {{"id_num", "33_3"}}).status, "0");
  // Three of item 33 at 5 each make 15. One is left, so the player held four before the sale.
  EXPECT_DOUBLE_EQ(status("money") - money, 15);
  EXPECT_EQ(owned("33"), 1);

  // A box draws from the world's seeded generator: two worlds draw alike.
  realm::Player copy = player;
  realm::Reply a = call("item.use", {{"item_id", "13"}, {"num", "2"}});
  // Puts back the player as it was before the boxes were opened, and the next line restarts the
  // generator; the draws can only be compared with both reset. The first world had already served
  // the use, buy and sale calls above, so the match also relies on those calls drawing nothing.
  std::swap(copy, player);
  world = realm::World();
  realm::Reply b = call("item.use", {{"item_id", "13"}, {"num", "2"}});
  ASSERT_EQ(a.status, "0");
  EXPECT_EQ(a.data["effect"], b.data["effect"]);
  // Without this, two empty results would count as equal draws.
  EXPECT_FALSE(a.data["effect"].empty());
}

TEST_F(ShopHandlers, SalesPayTheCellPriceAndSynthesisFollowsTheLog) {
  const double money = status("money");
  // A free card of level 21 and quality 1: level_up row 21, "sell_money_quality_1" (310).
  realm::Reply sold = call("cards.sell", {{"cards", "1140-261205080013-a00013"}});
  ASSERT_EQ(sold.status, "0") << sold.msg;
  EXPECT_DOUBLE_EQ(status("money") - money, 310);
  // The reward reports what was really paid, so it has to match the change in the wallet checked
  // just above.
  EXPECT_EQ(sold.data["reward"]["money"], 310);
  EXPECT_EQ(sold.client_cache_update["cards"]["cards"]["remove"], json::array({"1140-261205080013-a00013"}));

  // Rule 3 (need [10, 20, 40], 5 times, 50 each), done once: with 75 owned, two more fit.
  realm::shop_state::add_items(player, "202", 75);
  // The log must start at 1 for the sums below to hold, because it decides which step of the need
  // list comes next.
  EXPECT_EQ(call("item.view", {}).data["exchange_log"]["3"], 1);
  const double before = status("money");
  realm::Reply made = call("item.exchange", {{"change_id", "3"}, {"num", "2"}});
  ASSERT_EQ(made.status, "0") << made.msg;
  // With one synthesis done, the next two take the second and third steps: 20 + 40 = 60 fragments,
  // and 75 - 60 = 15 remain. Starting again from the first step would take only 30 and leave 45.
  EXPECT_EQ(owned("202"), 15);
  EXPECT_DOUBLE_EQ(before - status("money"), 100);
  ASSERT_EQ(made.data["reward"]["cards"].size(), 2u);
  // The log counts syntheses, not requests: one call with `num` 2 moves it from 1 to 3. Asking for
  // three more would make six, one over the five allowed.
  EXPECT_EQ(call("item.view", {}).data["exchange_log"]["3"], 3);
  EXPECT_NE(call("item.exchange", {{"change_id", "3"}, {"num", "3"}}).status, "0") << "past change_time";
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the slot shops a suite name of their own.
class SlotShopHandlers : public ShopHandlers {};

TEST_F(SlotShopHandlers, StockPricesRefreshAndRestock) {
  // Fixes the time, so the expiries below are exact numbers. It has to be set before the shop is
  // opened, because the remaining period is counted from the draw: opened at 1000 it shows 7200,
  // and at 1100 it shows 7100.
  player.data["realm_clock"] = 1000.0;
  realm::Reply opened = call("shop.open_pvp_shop", {});
  ASSERT_EQ(opened.status, "0");
  EXPECT_EQ(opened.data["shops"].size(), 10u);
  EXPECT_EQ(opened.data["expire"], 7200);
  // The same world seed draws the same stock.
  realm::World other;
  // A pristine player is needed as well as a new world. Opening again with `player` would return
  // the stock already stored for it and say nothing about the draw.
  realm::Player copy = data.players.at("10001");
  copy.data["realm_clock"] = 1000.0;
  realm::Request r;
  r.configs = &data.configs;
  r.world = &other;
  EXPECT_EQ(table.at("shop.open_pvp_shop")(r, copy).data["shops"], opened.data["shops"]);

  // Buying every slot in turn: honour falls by the discounted price of each.
  for (auto& [pos, slot] : opened.data["shops"].items()) {
    const double before = status("honor_point");
    // The price is the third number of the first `need_material` row, reduced by the percentage in
    // `discont`: 200 at 85 gives 170.
    const double price = slot["need_material"][0][2].get<double>() * slot["discont"].get<double>() / 100;
    realm::Reply bought = call("shop.pvp_shop_buy", {{"pos_id", pos}});
    // Honour shrinks as slots are bought, and the prices depend on the draw, so a later slot may
    // be out of reach. Such a slot must be refused with the balance unchanged; the loop then goes
    // on to the others.
    if (before < price) {
      EXPECT_NE(bought.status, "0");
      EXPECT_DOUBLE_EQ(status("honor_point"), before);
      continue;
    }
    ASSERT_EQ(bought.status, "0") << bought.msg;
    EXPECT_DOUBLE_EQ(before - status("honor_point"), price) << pos;
    EXPECT_EQ(bought.data["shops"][pos]["bought"], 1);
    EXPECT_NE(call("shop.pvp_shop_buy", {{"pos_id", pos}}).status, "0") << "a slot sells once";
  }

  const double coin = status("coin");
  player.data["realm_clock"] = 1100.0;
  // Opening the shop 100 seconds later keeps the stock and only counts down, which makes the full
  // 7200 after the paid refresh meaningful.
  EXPECT_EQ(call("shop.open_pvp_shop", {}).data["expire"], 7100);
  realm::Reply refreshed = call("shop.refresh_pvp_shop", {});
  ASSERT_EQ(refreshed.status, "0");
  EXPECT_DOUBLE_EQ(coin - status("coin"), 20);
  EXPECT_EQ(refreshed.data["expire"], 7200);

  // Past its period the stock is drawn again, with a full period.
  player.data["realm_clock"] = 1100.0 + 7200;
  // The two slot shops have separate periods, 3600 seconds here against 7200 for the honour shop.
  EXPECT_EQ(call("shop.open_stochastic_shop", {}).data["expire"], 3600);
  player.data["user_status"]["coin"] = 9;
  EXPECT_NE(call("shop.refresh_stochastic_shop", {}).status, "0");
}

}  // namespace

namespace {

using realm_test::HostileClient;
using realm_test::HostileRow;

// The stock the player saw: slot "1" of the mysterious shop, item 12 for 15 diamonds, drawn
// `age` seconds before the realm's clock (its period is 3600 s).
void sawStock(realm::Player& p, realm::World& w, double age) {
  // Writes the stored stock directly instead of drawing it, so a test knows each slot and price.
  // Slot "1" is open and slot "2" is already sold. `drawn_at` is set back from the world's clock,
  // so `age` alone decides whether the stock has expired.
  p.data["slot_shops"]["stochastic"] = {
      {"shops", {{"1", {{"reward", {{3, 12, 1}}}, {"need_material", {{5, 0, 15}}}, {"bought", 0}, {"discont", 100}}},
                 {"2", {{"reward", {{3, 31, 1}}}, {"need_material", {{4, 0, 2000}}}, {"bought", 1}, {"discont", 100}}}}},
      {"drawn_at", w.clock.now() - age}};
  // 200 honour at 85 % makes a price of 170. An age of 3601 expires the mysterious shop's stock
  // but not this one, whose period is 7200.
  p.data["slot_shops"]["pvp"] = {
      {"shops", {{"1", {{"reward", {{3, 13, 1}}}, {"need_material", {{8, 0, 200}}}, {"bought", 0}, {"discont", 85}}}}},
      {"drawn_at", w.clock.now() - age}};
}

TEST(ShopHostileClient, PurchasesOfWhatWasNeverOffered) {
  HostileClient client;
  // Sixty seconds is well inside both periods, so expiry cannot be what refuses these rows.
  const auto fresh = [](realm::Player& p, realm::World& w) { sawStock(p, w, 60); };
  // Each row gives a description, the method, its parameters, the expected status and message and,
  // where the sample player is not enough, a step that prepares the player and world.
  client.refuses({
      {"a slot the stock does not have", "shop.stochastic_shop_buy", {{"pos_id", "9"}}, "error_slot", "商品不存在",
       fresh},
      {"a slot sold already", "shop.stochastic_shop_buy", {{"pos_id", "2"}}, "error_sold_out", "商品已售出", fresh},
      {"honour below the discounted price (170)", "shop.pvp_shop_buy", {{"pos_id", "1"}}, "error_funds", "荣耀不足",
       [](realm::Player& p, realm::World& w) {
         sawStock(p, w, 60);
         // One below the price of 170, so charging the rounded-down price and refusing at the
         // boundary are both pinned.
         p.data["user_status"]["honor_point"] = 169;
       }},
      {"a goods row beyond its limit", "shop.shop_buy", {{"shop_id", "1001"}, {"count", "3"}}, "error_sold_out",
       "商品售罄"},
      {"a count that is no whole number", "shop.shop_buy", {{"shop_id", "999"}, {"count", "2.5"}}, "error_count",
       "购买数量不正确"},
      {"a negative count", "shop.shop_buy", {{"shop_id", "999"}, {"count", "-1"}}, "error_count", "购买数量不正确"},
  });
  // Both wallets hold exactly the price, 170 honour and 127 money, and must end at zero. A charge
  // one higher would be refused, and one lower would leave a remainder.
  client.accepts({
      {"a discounted honour slot is charged the whole number shown (85 % of 200)", "shop.pvp_shop_buy",
       {{"pos_id", "1"}},
       [](realm::Player& p, realm::World& w) {
         sawStock(p, w, 60);
         p.data["user_status"]["honor_point"] = 170;
       },
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(p.data["user_status"]["honor_point"], 0);
         EXPECT_EQ(r.data["shops"]["1"]["bought"], 1);
       }},
      {"85 % of 150 is charged 127", "shop.shop_buy", {{"shop_id", "1010"}, {"count", "1"}},
       [](realm::Player& p, realm::World&) { p.data["user_status"]["money"] = 127; },
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["user_status"]["money"], 0); }},
  });
}

// A slot's `pos_id` is read by the request number rule (1..99), before the stock is looked at.
TEST(ShopHostileClient, SlotPositionsAreStrictNumbers) {
  HostileClient client;
  const auto fresh = [](realm::Player& p, realm::World& w) { sawStock(p, w, 60); };
  // One second past the period of 3600. The row using it expects `error_param` and not
  // `error_refreshed`, which shows that the position is read before the expiry is handled.
  const auto expiredStock = [](realm::Player& p, realm::World& w) { sawStock(p, w, 3601); };
  // 9223372036854775807 is the largest signed 64-bit integer, so that row tests the allowed range
  // and not the syntax of a number.
  client.refuses({
      {"a position in words", "shop.pvp_shop_buy", {{"pos_id", "one"}}, "error_param", "参数错误：pos_id", fresh},
      {"a position 1.5", "shop.pvp_shop_buy", {{"pos_id", "1.5"}}, "error_param", "参数错误：pos_id", fresh},
      {"a position past every range", "shop.pvp_shop_buy", {{"pos_id", "9223372036854775807"}}, "error_param",
       "参数错误：pos_id", fresh},
      {"no position", "shop.pvp_shop_buy", {}, "error_param", "参数错误：pos_id", fresh},
      {"a bad position on an expired stock redraws nothing", "shop.stochastic_shop_buy", {{"pos_id", "x"}},
       "error_param", "参数错误：pos_id", expiredStock},
  });
  // The stock is keyed by the text "1", so "1.0" has to be turned into the plain number before the
  // slot is looked up.
  client.accepts({
      {"a position spelt 1.0 buys slot 1", "shop.pvp_shop_buy", {{"pos_id", "1.0"}},
       [](realm::Player& p, realm::World& w) {
         sawStock(p, w, 60);
         p.data["user_status"]["honor_point"] = 170;
       },
       [](const realm::Reply& r, realm::Player&) { EXPECT_EQ(r.data["shops"]["1"]["bought"], 1); }},
  });
}

// The item of `item.use` is read by the request number rule (its count keeps its own message).
TEST(ShopHostileClient, UsedItemsAreStrictNumbers) {
  HostileClient client;
  client.refuses({
      {"an item in words", "item.use", {{"item_id", "potion"}, {"num", "1"}}, "error_param", "参数错误：item_id"},
      {"item 34.5", "item.use", {{"item_id", "34.5"}, {"num", "1"}}, "error_param", "参数错误：item_id"},
      {"an item past every range", "item.use", {{"item_id", "9223372036854775807"}, {"num", "1"}}, "error_param",
       "参数错误：item_id"},
      {"no item", "item.use", {{"num", "1"}}, "error_param", "参数错误：item_id"},
  });
  // Energy starts at zero, so the result can be read directly: two of item 34 at 30 each give 60.
  client.accepts({
      {"item 34 spelt 34.0", "item.use", {{"item_id", "34.0"}, {"num", "2"}},
       [](realm::Player& p, realm::World&) { p.data["user_status"]["action_point"] = 0; },
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["user_status"]["action_point"], 60); }},
  });
}

// A goods purchase's `shop_id` and `use` are read by the request number rule (`use` 0 or 1;
// absent is 0).
TEST(ShopHostileClient, BuyAndUseIsAStrictFlag) {
  HostileClient client;
  // Every row keeps the other fields valid, so the message must name the one bad parameter,
  // `shop_id` or `use`.
  client.refuses({
      {"goods in words", "shop.shop_buy", {{"shop_id", "potion"}, {"count", "1"}}, "error_param", "参数错误：shop_id"},
      {"goods 1001.5", "shop.shop_buy", {{"shop_id", "1001.5"}, {"count", "1"}}, "error_param", "参数错误：shop_id"},
      {"goods past every range", "shop.shop_buy", {{"shop_id", "9223372036854775807"}, {"count", "1"}}, "error_param",
       "参数错误：shop_id"},
      {"no goods", "shop.shop_buy", {{"count", "1"}}, "error_param", "参数错误：shop_id"},
      {"use in words", "shop.shop_buy", {{"shop_id", "1001"}, {"count", "1"}, {"use", "yes"}}, "error_param",
       "参数错误：use"},
      {"use 1.5", "shop.shop_buy", {{"shop_id", "1001"}, {"count", "1"}, {"use", "1.5"}}, "error_param",
       "参数错误：use"},
      {"use past every range", "shop.shop_buy", {{"shop_id", "1001"}, {"count", "1"}, {"use", "9223372036854775807"}},
       "error_param", "参数错误：use"},
  });
  // Both numbers are spelt with a decimal part: row 1001 must still be found and the flag read as
  // 1, giving the 30 energy of one item.
  client.accepts({
      {"use spelt 1.0 uses the item at once", "shop.shop_buy", {{"shop_id", "1001.0"}, {"count", "1"}, {"use", "1.0"}},
       [](realm::Player& p, realm::World&) { p.data["user_status"]["action_point"] = 0; },
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["user_status"]["action_point"], 30); }},
  });
}

TEST(ShopHostileClient, AnExpiredStockIsNotSold) {
  HostileClient client;
  realm::Player& p = client.player();
  sawStock(p, client.world(), 3601);
  // This refusal does change the player, because a new stock is drawn and stored. The snapshot is
  // therefore compared by section, balances and belongings, and not as a whole.
  const json before = p.data;
  // Slot "1" is present and unsold in the old stock, so its age is what leads to the refusal.
  const realm::Reply r = client.call("shop.stochastic_shop_buy", {{"pos_id", "1"}});
  EXPECT_EQ(r.status, "error_refreshed");
  EXPECT_EQ(r.msg, "商品已刷新，请重新选购");
  // Nothing is charged or granted; the refusal carries the new stock, with a full period.
  EXPECT_EQ(p.data["user_status"], before["user_status"]);
  EXPECT_EQ(p.data["cards_open"], before["cards_open"]);
  ASSERT_TRUE(r.data["shops"].is_object());
  EXPECT_EQ(r.data["shops"].size(), 8u);
  EXPECT_EQ(r.data["expire"], 3600);
  // The reply must show the stock that was stored; otherwise the position the player picks next
  // could mean another slot.
  EXPECT_EQ(r.data["shops"], p.data["slot_shops"]["stochastic"]["shops"]);
  // The new stock sells.
  const realm::Reply bought = client.call("shop.stochastic_shop_buy", {{"pos_id", "1"}});
  // The new prices come from a draw, so the player may or may not afford slot 1. Either outcome is
  // accepted, as long as the stock does not count as expired again.
  EXPECT_TRUE(bought.status == "0" || bought.status == "error_funds") << bought.msg;
  EXPECT_NE(bought.status, "error_refreshed");
}

TEST(ShopHostileClient, BoughtEquipmentIsUnworn) {
  HostileClient client;
  // A goods row of one sword (equipment kind 2120), and a fragment rule that makes one.
  client.configs()["shop"]["7777"] = {{"need_value", {10}}, {"need_sort", 2}, {"sell_max", 0},
                                      {"shop_reward", {{2, 2120, 1}}}};
  const realm::Reply r = client.call("shop.shop_buy", {{"shop_id", "7777"}, {"count", "1"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  // The reply lists the ids of the new pieces, and such an id is the key of the piece in both the
  // player's equipment and the client update.
  const std::string id = r.data["goods"]["equip"][0];
  EXPECT_EQ(client.player().data["cards_open"]["equip"][id]["pos"], -1) << "recombinable like every unworn piece";
  // The client must hear the same position the realm stored, or its screens would treat the piece
  // differently from the handlers.
  EXPECT_EQ(r.client_cache_update["equip"]["_equip"]["update"][id]["pos"], -1);

  // Fragments of rule 2 make the piece 2140.
  std::string fragment;
  // Finds the fragment through the config and not by a fixed id. A row without `sort` yields null,
  // which is unequal to 2, and rows that are not objects are skipped. If several rows match, the
  // last one is used.
  for (auto& [key, row] : client.configs().at("item").items())
    if (row.is_object() && row.value("sort", json()) == json(2)) fragment = key;
  // Stops the test here if the config has no such fragment, before an empty id is added to the
  // bag.
  ASSERT_FALSE(fragment.empty());
  realm::shop_state::add_items(client.player(), fragment, 1);
  const realm::Reply made = client.call("item.exchange", {{"change_id", "2"}, {"num", "1"}});
  ASSERT_EQ(made.status, "0") << made.msg;
  const std::string piece = made.data["reward"]["equip"][0];
  EXPECT_EQ(client.player().data["cards_open"]["equip"][piece]["pos"], -1);
}

}  // namespace
