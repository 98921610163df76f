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

// The workshop opens the rob pop only for a module of which the player holds none: a rob of an
// owned module does not start (the rob target offered, the fuel there).
TEST(SoldierHandlers, ARobIsForAModuleThePlayerLacks) {
  const auto offered = [](const char* module, double owned) {
    return [module, owned](realm::Player& p, realm::World&) {
      p.data["commander"]["rob_targets"] = json::array({"robot1001"});
      p.data["user_status"]["cmdr_energy"] = 20;
      if (owned > 0) {
        p.data["cards_open"]["items"][module] = json::array({owned});
      } else {
        p.data["cards_open"]["items"].erase(module);
      }
    };
  };
  const realm::Params rob = {{"pre", "1"}, {"item_id", "621"}, {"target_uid", "robot1001"}};
  HostileClient client;
  client.refuses({
      {"a rob of a module held once", "commander.rob", rob, "1", "已拥有该碎片", offered("621", 1)},
      {"a rob of a module held three times", "commander.rob", rob, "1", "已拥有该碎片", offered("621", 3)},
  });
  client.accepts({{"a rob of a module the player lacks", "commander.rob", rob, offered("621", 0),
                   [](const realm::Reply& r, realm::Player&) { EXPECT_TRUE(r.data.contains("defender")); }}});
}

// The refine takes what the pop's feeding took of the counts sent: all of them while no cap is
// met, and no unit past the one that reaches a cap. Soldier e0006 is at level 4 with 20 exp, its
// top level 11 below the player's 12; item 29 gives 10 exp a unit, 32 gives 100; level L needs
// 50 x L.
TEST(SoldierHandlers, RefineTakesWhatIsSentUpToTheCap) {
  struct Case {
    const char* what;
    std::string materials;
    const char* item;
    double left;  // of the item's 100
    int level;
    double exp;
  };
  const std::vector<Case> cases = {
      {"21 of item 29, no cap near", "21_0_0", "29", 79, 5, 30},
      {"51 of item 29, no cap near", "51_0_0", "29", 49, 6, 80},
      {"51 of item 32: 25 reach the top level", "0_0_51", "32", 75, 11, 70},
      {"exactly the 25 that reach it", "0_0_25", "32", 75, 11, 70},
  };
  for (const Case& c : cases) {
    HostileClient client;
    client.accepts({{c.what, "equip.level_up", {{"equip_id", "e0006"}, {"materials", c.materials}},
                     [&c](realm::Player& p, realm::World&) { p.data["cards_open"]["items"][c.item] = json::array({100}); },
                     [&c](const realm::Reply& r, realm::Player& p) {
                       EXPECT_EQ(realm::shop_state::owned_count(p, c.item), c.left);
                       const json& soldier = p.data["cards_open"]["equip"]["e0006"];
                       EXPECT_EQ(soldier["level"], c.level);
                       EXPECT_EQ(soldier["exp"], c.exp);
                       EXPECT_EQ(r.data["level"], c.level);
                     }}});
  }
  // The player's level caps it too: at level 6 the feeding stops on reaching 6.
  HostileClient client;
  client.accepts({{"51 of item 32 for a player of level 6", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "0_0_51"}},
                   [](realm::Player& p, realm::World&) {
                     p.data["cards_open"]["items"]["32"] = json::array({100});
                     p.data["user_status"]["level"] = 6;
                   },
                   [](const realm::Reply&, realm::Player& p) {
                     EXPECT_EQ(realm::shop_state::owned_count(p, "32"), 95) << "5 units reach level 6";
                     EXPECT_EQ(p.data["cards_open"]["equip"]["e0006"]["level"], 6);
                     EXPECT_EQ(p.data["cards_open"]["equip"]["e0006"]["exp"], 70);
                   }}});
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
