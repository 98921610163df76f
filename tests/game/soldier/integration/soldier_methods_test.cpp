// The soldier workshop's methods on the sample player: the index's fuel and shield, synthesis
// taking one of each module (refused when one is missing), the shield, the search's targets
// from the world's generator, the rob at a recipe's chance with its fuel, and the soldier
// refine following the client's feeding rule (game/soldier/refine_feed.h), case by case, and
// the step-up with its material.
#include <gtest/gtest.h>

#include "game/soldier/refine_feed.h"
#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Runs the realm's request handlers in-process on the sample player and checks both the reply and
// the player record left behind. GoogleTest builds a new fixture for each test, so what one test
// spends is back for the next. call() hands the fixture's data, world and player to a handler;
// state(), status() and count() then read that same player, and tests also write through them to
// set up fuel, level or exp. rob() chains three requests, since the start needs a target uid that
// the search returned.
class SoldierMethods : public ::testing::Test {
 protected:
  SoldierMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  json& state() { return realm::player_state(player); }
  // An item's amount is the first element of its array. A missing entry, a non-array and an empty
  // array all read as 0, so a stack that was removed and one never owned look the same here.
  double count(const std::string& item) {
    const json& items = state()["items"];
    return items.contains(item) && items[item].is_array() && !items[item].empty() ? items[item][0].get<double>() : 0;
  }
  json& status() { return player.data["user_status"]; }
  // A rob of module 603 as the rob pop fights it: a new search, its start against one of the
  // targets found (a computer target when `robot`), then its end with the verdict.
  realm::Reply rob(bool robot, const char* win) {
    // The uid prefix decides the kind of target: rfind with position 0 matches only at the start
    // of the text, and comparing the result with `robot` lets one loop pick either kind. If the
    // search returned no target of that kind, the uid stays empty in both requests.
    const realm::Reply found = call("commander.search", {{"item_id", "603"}});
    std::string target;
    for (const json& u : found.data["users"]) {
      const std::string uid = u["uid"];
      if ((uid.rfind("robot", 0) == 0) == robot) {
        target = uid;
        break;
      }
    }
    // EXPECT and not ASSERT, because a fatal assertion returns void and this method returns a
    // Reply.
    EXPECT_EQ(call("commander.rob", {{"pre", "1"}, {"item_id", "603"}, {"target_uid", target}}).status, "0");
    return call("commander.rob", {{"pre", "0"}, {"is_win", win}, {"item_id", "603"}, {"target_uid", target}});
  }

  // Must stay declared before player: members are initialised in declaration order, and player is
  // built from data.
  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

TEST_F(SoldierMethods, TheIndexCountsFuelAndTheShieldLeft) {
  const realm::Reply r = call("commander.index");
  ASSERT_EQ(r.status, "0");
  EXPECT_EQ(r.data["cmdr_energy_max"], 30);
  EXPECT_EQ(r.data["cmdr_energy_update_left"], 300) << "the first index continues the record's period";
  EXPECT_EQ(r.data["protect_expire"], 0);
  // 30 is the maximum the index has just reported, so the record now sits exactly at the cap.
  status()["cmdr_energy"] = 30;
  EXPECT_EQ(call("commander.index").data["cmdr_energy_update_left"], 0) << "at the cap no fuel is coming";
}

TEST_F(SoldierMethods, SynthesisTakesOneOfEachModuleAndRefusesAMissingOne) {
  const size_t equips = state()["equip"].size();
  const realm::Reply made = call("commander.synthesis", {{"recipe", "2620"}});
  ASSERT_EQ(made.status, "0") << made.msg;
  EXPECT_EQ(state()["equip"].size(), equips + 1);
  // One of each module goes: 612 keeps one and so appears in the delta as an update, while 611 and
  // 613 reach zero and appear as removals.
  EXPECT_EQ(count("611"), 0);
  EXPECT_EQ(count("612"), 1);
  const json& items = made.client_cache_update["item"]["items"];
  EXPECT_TRUE(items["update"].contains("612")) << "every module in one delta";
  EXPECT_EQ(items["remove"], json::array({"611", "613"})) << "the used-up stacks go";
  // The new record's key is chosen by the handler, so the test takes the first entry of the update
  // instead of naming it.
  const json& record = made.client_cache_update["equip"]["_equip"]["update"].begin().value();
  EXPECT_EQ(record["c_id"], 2620);
  EXPECT_EQ(record["level"], 1);
  EXPECT_EQ(record["pos"], -1);

  const realm::Reply refused = call("commander.synthesis", {{"recipe", "2530"}});
  EXPECT_NE(refused.status, "0") << "module 603 is missing";
  EXPECT_EQ(count("601"), 2) << "a refusal takes nothing";
  EXPECT_NE(call("commander.synthesis", {{"recipe", "999"}}).status, "0");
}

TEST_F(SoldierMethods, TheShieldSpendsItsItemForTwoHours) {
  const realm::Reply on = call("commander.protect");
  ASSERT_EQ(on.status, "0");
  EXPECT_EQ(on.data["protect_expire"], 7200);
  EXPECT_EQ(count("30"), 0);
  // The reply gives the seconds left, which shrink as the clock runs; 100 seconds of slack below
  // 7200 keep the test independent of its own speed.
  EXPECT_GT(call("commander.index").data["protect_expire"].get<long long>(), 7100);
  EXPECT_NE(call("commander.protect").status, "0") << "no shield item left";
}

TEST_F(SoldierMethods, TheSearchDrawsSixToEightTargetsRepeatablyFromTheSeed) {
  world.rng.seed(7);
  // A copy, because the Reply is a temporary and a reference into it would dangle after this
  // statement.
  const json first = call("commander.search", {{"item_id", "603"}}).data["users"];
  ASSERT_GE(first.size(), 6u);
  ASSERT_LE(first.size(), 8u);
  for (const json& u : first) EXPECT_TRUE(u.contains("uid") && u.contains("name") && u.contains("role"));
  // Puts the generator back at the start of its sequence; without this the second search would
  // draw on from where the first ended.
  world.rng.seed(7);
  EXPECT_EQ(call("commander.search", {{"item_id", "603"}}).data["users"], first) << "the same seed, the same targets";
}

TEST_F(SoldierMethods, ARobCostsTwoFuelAndTakesTheModuleAtTheRecipesChance) {
  status()["cmdr_energy"] = 5;
  const realm::Reply lost = rob(true, "0");
  // 5 - 2 = 3: the fuel is spent although the rob was lost.
  EXPECT_EQ(lost.user_status["cmdr_energy"], 3);
  // 2530 holds 603 at pve_rate 0.8: over many won robs about four in five bring the module. A
  // rob is only for a module the player holds none of, so each one robbed is given up again.
  const auto robAgain = [&](bool robot) {
    // Refilled for each rob, as 400 robs at two fuel each would soon run dry.
    status()["cmdr_energy"] = 10;
    const realm::Reply won = rob(robot, "1");
    if (won.data["reward"]["item"].empty()) return false;
    EXPECT_EQ(count("603"), 1);
    state()["items"].erase("603");
    return true;
  };
  int robbed = 0;
  const int robs = 200;
  for (int i = 0; i < robs; ++i) robbed += robAgain(true) ? 1 : 0;
  // At 0.8 the mean is 160 of 200 with a deviation of about 5.7, so the bounds 140 and 180 leave
  // roughly 3.5 deviations on either side. The product comes before the division to keep the
  // integer arithmetic exact.
  EXPECT_GT(robbed, robs * 7 / 10);
  EXPECT_LT(robbed, robs * 9 / 10);
  int fromPlayers = 0;
  for (int i = 0; i < robs; ++i) fromPlayers += robAgain(false) ? 1 : 0;
  EXPECT_GT(fromPlayers, robs * 4 / 10) << "a player target is robbed at pvp_rate 0.5";
  EXPECT_LT(fromPlayers, robs * 6 / 10);
}

TEST_F(SoldierMethods, AStepUpMovesTheSoldierOnAndTakesItsMaterialInOneDelta) {
  // Read before the two refused calls, so the later check of money - 1500 also shows that the
  // refusals cost nothing.
  const double money = status()["money"].get<double>();
  EXPECT_NE(call("equip.step_up", {{"master", "e0006"}, {"material", "e0001"}}).status, "0") << "a worn weapon is no material";
  EXPECT_NE(call("equip.step_up", {{"master", "e0006"}, {"material", "e0006"}}).status, "0") << "not itself";
  const realm::Reply r = call("equip.step_up", {{"master", "e0006"}, {"material", "e0601"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  // The record keeps its key e0006 while its c_id changes, so whatever refers to the soldier by
  // that key still finds it.
  EXPECT_EQ(state()["equip"]["e0006"]["c_id"], 2540);
  EXPECT_FALSE(state()["equip"].contains("e0601"));
  EXPECT_EQ(status()["money"].get<double>(), money - 1500);
  const json& leaf = r.client_cache_update["equip"]["_equip"];
  EXPECT_TRUE(leaf["update"].contains("e0006"));
  EXPECT_EQ(leaf["remove"], json::array({"e0601"}));
}

TEST_F(SoldierMethods, TheRefineFollowsTheClientsFeedingRule) {
  const json& items = data.configs.at("item");
  const json& levels = data.configs.at("equip_level_up");
  // The cast to int makes the key "4" and not "4.000000". A level without a row needs 0, which
  // gainExp treats as a level that cannot be passed.
  auto need = [&](double level) {
    const std::string key = std::to_string(static_cast<int>(level));
    return levels.contains(key) ? levels[key].value("strongthen_1_exp", 0.0) : 0.0;
  };
  // Exp per unit in the order 29, 31, 32, the same order as the counts in the materials text.
  const double per[3] = {items["29"]["use_effect"][0].get<double>(), items["31"]["use_effect"][0].get<double>(),
                         items["32"]["use_effect"][0].get<double>()};
  // In the case with 6_0_0, the sixth unit of 29 lifts the soldier from level 4 to the player's
  // level 5, so the other six and both units of 31 stay in the bag.
  struct Case {
    const char* name;
    const char* materials;
    double level, exp, playerLevel;
    bool ok;
    // The units the feeding takes before a cap stops it (the rest stays in the bag); nullptr:
    // every unit sent.
    const char* taken = nullptr;
  } cases[] = {
      {"one unit of 29 stays in the level", "1_0_0", 4, 20, 12, true},
      {"exp equal to the need stays", "1_0_0", 4, 190, 12, true},
      {"nothing fed is refused", "0_0_0", 4, 0, 12, false},
      {"twelve of 29 and two of 31 pass a level", "12_2_0", 4, 20, 12, true},
      {"the player's level stops the feeding; the rest stays in the bag", "12_2_0", 4, 150, 5, true, "6_0_0"},
      {"at the player's level nothing is taken", "1_0_0", 5, 0, 5, false},
      {"more than owned", "13_0_0", 4, 20, 12, false},
      {"not three counts", "1_0", 4, 20, 12, false},
      {"not a number", "1_x_0", 4, 20, 12, false},
      {"the upgrade scene's list padded with zeros", "3_0_0_0", 4, 20, 12, true},
      {"a fourth count that is not zero", "1_0_0_1", 4, 20, 12, false},
  };
  for (const Case& c : cases) {
    realm::Player fresh = data.players.at("10001");
    // Each case starts from the sample player again, or the units fed and the levels gained would
    // carry over into the next one.
    player = fresh;
    state()["equip"]["e0006"]["level"] = c.level;
    state()["equip"]["e0006"]["exp"] = c.exp;
    status()["level"] = c.playerLevel;
    const double before29 = count("29"), before31 = count("31");
    const realm::Reply r = call("equip.level_up", {{"equip_id", "e0006"}, {"materials", c.materials}});
    ASSERT_EQ(r.status == "0", c.ok) << c.name << ": " << r.msg;
    if (!c.ok) {
      // Apart from the all-zero list, the refused lists ask for units of 29, so this count would
      // show a partial take.
      EXPECT_EQ(count("29"), before29) << c.name;
      continue;
    }
    double units[3] = {0, 0, 0};
    // Three conversions are read, so the fourth count of "3_0_0_0" is ignored here just as it adds
    // nothing to the feeding.
    sscanf(c.taken ? c.taken : c.materials, "%lf_%lf_%lf", &units[0], &units[1], &units[2]);
    double gained = 0;
    for (int i = 0; i < 3; ++i) gained += units[i] * per[i];
    // The units taken go in as one lump of exp with a unit count of 1, and the client's own
    // preview gives the level and exp that the handler must have stored.
    const game::soldier::GainPreview want = game::soldier::gainExp(c.level, c.exp, gained, 1, {c.playerLevel, 11}, need);
    const json& record = state()["equip"]["e0006"];
    EXPECT_EQ(record["level"].get<double>(), want.level) << c.name;
    EXPECT_EQ(record["exp"].get<double>(), want.exp) << c.name;
    EXPECT_EQ(count("29"), before29 - units[0]) << c.name;
    EXPECT_EQ(count("31"), before31 - units[1]) << c.name;
    EXPECT_TRUE(r.client_cache_update["equip"]["_equip"]["update"].contains("e0006")) << c.name;
  }
}

}  // namespace
