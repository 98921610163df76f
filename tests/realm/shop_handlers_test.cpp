// The realm's shop and bag methods on the shipped sample realm: what a purchase charges and
// grants, the refusals that change nothing, item use and sale, card and piece sales, and
// fragment synthesis.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "rc_paths.h"

namespace {

using nlohmann::json;

class ShopHandlers : public ::testing::Test {
 protected:
  ShopHandlers() : data(realm::load_data(RC_REALM_DATA_DIR)), table(realm::shop_handlers()) {
    player = data.players.at("10001");
  }
  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request r;
    r.method = method;
    r.params = std::move(params);
    r.configs = &data.configs;
    r.world = &world;
    return table.at(method)(r, player);
  }
  double status(const char* key) { return player.data["user_status"][key].get<double>(); }
  double owned(const std::string& item) { return realm::shop_state::owned_count(player, item); }

  realm::RealmData data;
  realm::HandlerTable table;
  realm::World world;
  realm::Player player;
};

TEST_F(ShopHandlers, PurchasesChargeTheDiscountedRuleAndGrant) {
  struct Case {
    const char* what;
    std::string shopId, count;
    const char* currency;
    double charge;
    std::string item;
    double gained;
  };
  const Case cases[] = {
      {"second purchase of a limited row", "1001", "1", "coin", 20, "34", 1},
      {"80 % of 50, charged", "1004", "1", "coin", 40, "33", 1},
      {"85 % of 150 x 2", "1010", "2", "money", 255, "12", 2},
      {"unlimited keeps its first price", "999", "3", "money", 150, "101", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double before = status(c.currency), had = owned(c.item);
    realm::Reply r = call("shop.shop_buy", {{"shop_id", c.shopId}, {"count", c.count}});
    ASSERT_EQ(r.status, "0") << r.msg;
    EXPECT_DOUBLE_EQ(before - status(c.currency), c.charge);
    EXPECT_DOUBLE_EQ(owned(c.item) - had, c.gained);
    EXPECT_TRUE(r.data["items"].is_object());
    EXPECT_EQ(r.data["items"][c.shopId]["bought"], r.data["shop_record"][c.shopId]);
    EXPECT_EQ(r.user_status, player.data["user_status"]);
    EXPECT_TRUE(r.client_cache_update.contains("item"));
  }
  // Money packs: 10,000 a pack, the fourth and fifth purchase of [10, 20, 40] cost 40 each.
  player.data["main_page"]["shop_record"]["1005"] = 3;
  const double coin = status("coin"), money = status("money");
  ASSERT_EQ(call("shop.shop_buy", {{"shop_id", "1005"}, {"count", "2"}}).status, "0");
  EXPECT_DOUBLE_EQ(coin - status("coin"), 80);
  EXPECT_DOUBLE_EQ(status("money") - money, 20000);
}

TEST_F(ShopHandlers, RefusalsChangeNothing) {
  player.data["user_status"]["coin"] = 19;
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
  for (const Case& c : cases) {
    realm::Reply r = call("shop.shop_buy", c.params);
    EXPECT_NE(r.status, "0") << c.what;
    EXPECT_FALSE(r.msg.empty()) << c.what;
    EXPECT_EQ(player.data, before) << c.what;
  }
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
  const double energy = status("action_point");
  realm::Reply used = call("item.use", {{"item_id", "34"}, {"num", "2"}});
  ASSERT_EQ(used.status, "0") << used.msg;
  EXPECT_DOUBLE_EQ(status("action_point") - energy, 60);
  EXPECT_EQ(used.data["effect"], used.data["reward"]);
  EXPECT_EQ(owned("34"), 0);
  EXPECT_EQ(used.client_cache_update["item"]["items"]["remove"], json::array({"34"}));

  // Buy and use: the item bought is used at once and not kept.
  realm::Reply bought = call("shop.shop_buy", {{"shop_id", "1001"}, {"count", "1"}, {"use", "1"}});
  ASSERT_EQ(bought.status, "0") << bought.msg;
  EXPECT_DOUBLE_EQ(status("action_point") - energy, 90);
  EXPECT_EQ(owned("34"), 0);

  const double money = status("money");
  ASSERT_EQ(call("item.sell", {{"id_num", "33_3"}}).status, "0");
  EXPECT_DOUBLE_EQ(status("money") - money, 15);
  EXPECT_EQ(owned("33"), 1);

  // A box draws from the world's seeded generator: two worlds draw alike.
  realm::Player copy = player;
  realm::Reply a = call("item.use", {{"item_id", "13"}, {"num", "2"}});
  std::swap(copy, player);
  world = realm::World();
  realm::Reply b = call("item.use", {{"item_id", "13"}, {"num", "2"}});
  ASSERT_EQ(a.status, "0");
  EXPECT_EQ(a.data["effect"], b.data["effect"]);
  EXPECT_FALSE(a.data["effect"].empty());
}

TEST_F(ShopHandlers, SalesPayTheCellPriceAndSynthesisFollowsTheLog) {
  const double money = status("money");
  // A free card of level 21 and quality 1: level_up row 21, "sell_money_quality_1" (310).
  realm::Reply sold = call("cards.sell", {{"cards", "1140-261205080013-a00013"}});
  ASSERT_EQ(sold.status, "0") << sold.msg;
  EXPECT_DOUBLE_EQ(status("money") - money, 310);
  EXPECT_EQ(sold.data["reward"]["money"], 310);
  EXPECT_EQ(sold.client_cache_update["cards"]["cards"]["remove"], json::array({"1140-261205080013-a00013"}));

  // Rule 3 (need [10, 20, 40], 5 times, 50 each), done once: with 75 owned, two more fit.
  realm::shop_state::add_items(player, "202", 75);
  EXPECT_EQ(call("item.view", {}).data["exchange_log"]["3"], 1);
  const double before = status("money");
  realm::Reply made = call("item.exchange", {{"change_id", "3"}, {"num", "2"}});
  ASSERT_EQ(made.status, "0") << made.msg;
  EXPECT_EQ(owned("202"), 15);
  EXPECT_DOUBLE_EQ(before - status("money"), 100);
  ASSERT_EQ(made.data["reward"]["cards"].size(), 2u);
  EXPECT_EQ(call("item.view", {}).data["exchange_log"]["3"], 3);
  EXPECT_NE(call("item.exchange", {{"change_id", "3"}, {"num", "3"}}).status, "0") << "past change_time";
}

}  // namespace

namespace {

class SlotShopHandlers : public ShopHandlers {};

TEST_F(SlotShopHandlers, StockPricesRefreshAndRestock) {
  player.data["realm_clock"] = 1000.0;
  realm::Reply opened = call("shop.open_pvp_shop", {});
  ASSERT_EQ(opened.status, "0");
  EXPECT_EQ(opened.data["shops"].size(), 10u);
  EXPECT_EQ(opened.data["expire"], 7200);
  // The same world seed draws the same stock.
  realm::World other;
  realm::Player copy = data.players.at("10001");
  copy.data["realm_clock"] = 1000.0;
  realm::Request r;
  r.configs = &data.configs;
  r.world = &other;
  EXPECT_EQ(table.at("shop.open_pvp_shop")(r, copy).data["shops"], opened.data["shops"]);

  // Buying every slot in turn: honour falls by the discounted price of each.
  for (auto& [pos, slot] : opened.data["shops"].items()) {
    const double before = status("honor_point");
    const double price = slot["need_material"][0][2].get<double>() * slot["discont"].get<double>() / 100;
    realm::Reply bought = call("shop.pvp_shop_buy", {{"pos_id", pos}});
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
  EXPECT_EQ(call("shop.open_pvp_shop", {}).data["expire"], 7100);
  realm::Reply refreshed = call("shop.refresh_pvp_shop", {});
  ASSERT_EQ(refreshed.status, "0");
  EXPECT_DOUBLE_EQ(coin - status("coin"), 20);
  EXPECT_EQ(refreshed.data["expire"], 7200);

  // Past its period the stock is drawn again, with a full period.
  player.data["realm_clock"] = 1100.0 + 7200;
  EXPECT_EQ(call("shop.open_stochastic_shop", {}).data["expire"], 3600);
  player.data["user_status"]["coin"] = 9;
  EXPECT_NE(call("shop.refresh_stochastic_shop", {}).status, "0");
}

}  // namespace
