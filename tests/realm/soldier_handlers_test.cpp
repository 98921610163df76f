// The soldier workshop's shield (`commander.protect`) against a hostile client: one shield at a
// time, each paid with its item.
#include <gtest/gtest.h>

#include "realm/handlers_shop_state.h"
#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

void shieldFor(realm::Player& p, realm::World& w, double seconds) {
  p.data["commander"]["protect_until"] = w.clock.now() + seconds;
}

TEST(SoldierHandlers, OneShieldAtATime) {
  HostileClient client;
  client.refuses({
      {"a second shield while one runs", "commander.protect", {}, "1", "护盾已激活",
       [](realm::Player& p, realm::World& w) { shieldFor(p, w, 3600); }},
      {"a second shield with items to spare", "commander.protect", {}, "1", "护盾已激活",
       [](realm::Player& p, realm::World& w) {
         shieldFor(p, w, 10);
         p.data["cards_open"]["items"]["30"] = json::array({3});
       }},
      {"a shield without its item", "commander.protect", {}, "1", "护盾发生器不足",
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["items"].erase("30"); }},
  });
  client.accepts({
      {"the first shield takes the item", "commander.protect", {}, nullptr,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["protect_expire"], 7200);
         EXPECT_EQ(realm::shop_state::owned_count(p, "30"), 0);
         EXPECT_EQ(r.client_cache_update["item"]["items"]["remove"], json::array({"30"}));
       }},
      {"a new shield once the last has ended", "commander.protect", {},
       [](realm::Player& p, realm::World& w) { shieldFor(p, w, -1); }},
  });
}

// The workshop's recipe is read by the request number rule; the refine's item counts
// ("a_b_c") each by the same rule, refused with the refine's own message.
TEST(SoldierHandlers, RecipesAndRefineCountsAreStrictNumbers) {
  HostileClient client;
  client.refuses({
      {"a recipe in words", "commander.synthesis", {{"recipe", "sword"}}, "error_param", "参数错误：recipe"},
      {"a recipe 2620.5", "commander.synthesis", {{"recipe", "2620.5"}}, "error_param", "参数错误：recipe"},
      {"a recipe past every range", "commander.synthesis", {{"recipe", "9223372036854775807"}}, "error_param",
       "参数错误：recipe"},
      {"no recipe", "commander.synthesis", {}, "error_param", "参数错误：recipe"},
      {"a refine count 1.5", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "1.5_0_0"}}, "1", "材料不对"},
      {"a refine count past every range", "equip.level_up",
       {{"equip_id", "e0006"}, {"materials", "9223372036854775807_0_0"}}, "1", "材料不对"},
      {"a refine count in words", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "one_0_0"}}, "1",
       "材料不对"},
  });
  client.accepts({
      {"recipe 2620 spelt 2620.0", "commander.synthesis", {{"recipe", "2620.0"}}, nullptr,
       [](const realm::Reply& r, realm::Player&) {
         EXPECT_EQ(r.client_cache_update["equip"]["_equip"]["update"].begin().value()["c_id"], 2620);
       }},
      {"a refine count spelt 2.0", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "2.0_0_0"}}},
  });
}

TEST(SoldierHandlers, TheShieldEndsByTheRealmClock) {
  HostileClient client;
  client.player().data["cards_open"]["items"]["30"] = json::array({2});
  ASSERT_EQ(client.call("commander.protect", {}).status, "0");
  EXPECT_EQ(client.call("commander.index", {}).data["protect_expire"], 7200);
  EXPECT_EQ(client.call("commander.protect", {}).msg, "护盾已激活");
  realm::advance_clock(client.world(), 7200);
  EXPECT_EQ(client.call("commander.index", {}).data["protect_expire"], 0);
  EXPECT_EQ(client.call("commander.protect", {}).status, "0");
  EXPECT_EQ(realm::shop_state::owned_count(client.player(), "30"), 0);
}

}  // namespace
