// Every battle kind against the local realm: the start request lines its sample fight up, the
// fight core computes it to its end, and every end method answers the verdict sent.
#include <gtest/gtest.h>

#include "game/battle/battle_inputs.h"
#include "game/battle/fight_core.h"
#include "realm/data.h"
#include "rc_paths.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using nlohmann::json;
using namespace game::battle;
using realm_test::Pairs;

class BattleRealm : public ::testing::Test {
 protected:
  BattleRealm()
      : data(realm::load_data(RC_REALM_DATA_DIR)),
        config(BattleConfig::fromFolder(std::string(RC_REALM_DATA_DIR) + "/config")) {
    served.start();
  }

  // Sends a request with the parameters as the request layer would (raw values, encoded here).
  json call(const std::string& method, const json& params) {
    Pairs pairs = {{"method", method}, {"user_token", rc_test::kSampleToken}};
    for (const auto& [k, v] : params.items()) pairs.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
    json body = realm_test::envelope(realm_test::get(served, realm::Server::game, "/api/?" + realm_test::form(pairs)));
    EXPECT_EQ(body["status"], "0") << method << " " << body.dump();
    return body["data"];
  }

  realm::RealmData data;
  realm::Realm served{RC_REALM_DATA_DIR};
  std::shared_ptr<BattleConfig> config;
};

TEST_F(BattleRealm, EachKindLinesUpItsSampleFightAndRunsToTheEnd) {
  struct Case {
    const char* name;
    json params;
    int waves;
    int fielded2;  // defenders fielded in the first wave
    int bench2;    // defender bench records kept
    std::optional<bool> win;
  };
  // The rob takes a target of the player's last search.
  const std::string target = call("commander.search", json::object())["users"][0]["uid"];
  const auto stage = [](const char* chapter, const char* step, const char* difficulty) {
    return json{{"chapter", chapter}, {"stage_step", step}, {"diffculty_step", difficulty}, {"page", "0"}};
  };
  // Chapter 102 from its current stage 10202 to its last, then a harder difficulty of 10103.
  const Case cases[] = {
      {"stage of three waves", stage("102", "0", "0"), 3, 3, 0, std::nullopt},
      {"stage surely won", stage("102", "1", "0"), 1, 2, 0, true},
      {"the chapter's third stage, won", stage("102", "2", "0"), 1, 2, 0, true},
      {"assistant stage, the chapter's last, won", stage("102", "3", "0"), 1, 2, 0, true},
      {"stage surely lost", stage("101", "2", "1"), 1, 3, 0, false},
      {"activity", {{"battle_type", 2}, {"active_id", "1"}, {"chapter", "1"}, {"tag", 0}}, 0, 4, 0, std::nullopt},
      {"world boss", {{"battle_type", 4}, {"boss_id", "1"}}, 0, 3, 0, std::nullopt},
      {"tower", {{"battle_type", 5}, {"stage_id", "2"}}, 0, 3, 2, std::nullopt},
      {"rob", {{"battle_type", 6}, {"item_id", "622"}, {"target_uid", target}, {"pre", 1}, {"is_win", 0}, {"curIndex", 1}}, 0, 3, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = startRequest(c.params);
    ASSERT_TRUE(request);
    std::string method = request->key == "battle_start" ? "forward.pre_forward"
                         : request->key == "activity_battle" ? "activity.battle"
                         : request->key == "activity_world_boss_perfight" ? "activity.world_boss_perfight"
                         : request->key == "expedition_battle" ? "expedition.battle"
                                                               : "commander.rob";
    json reply = call(method, request->params);
    ASSERT_TRUE(reply.is_object());
    BattleSetup setup;
    setup.params = c.params;
    setup.reply = reply;
    setup.player = playerViewOfRecord(data.players.at("10001").data);
    BattleModel model(config, setup);
    model.enter(2024);
    FightCore core(model);
    core.enterWave();
    int left = 0, right = 0;
    for (Fighter* f : core.fighters()) (f->side() == 1 ? left : right) += 1;
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, c.fielded2);
    EXPECT_EQ(static_cast<int>(model.getCampInfo(-1).bench.size()), c.bench2);
    const json& d = reply["defender"];
    EXPECT_EQ(d.is_array() ? static_cast<int>(d.size()) : 0, c.waves);
    // Every skill a fighter carries resolves, and every script is named.
    for (Fighter* f : core.fighters())
      for (const auto& s : f->skills()) EXPECT_FALSE(s.detail->sprite_lua.empty()) << f->id() << " " << s.id;
    for (const auto& comb : core.combiners()) EXPECT_FALSE(comb->skills().empty()) << comb->id();

    json out = runBattle(core, RunOptions{true, false});
    ASSERT_FALSE(out["waves"].empty());
    if (c.win) {
      EXPECT_EQ(out["win"].get<bool>(), *c.win);
    }
    ASSERT_TRUE(out["end"].is_object());
    // The end method answers the verdict sent.
    const json& end = out["end"];
    std::string key = end["key"];
    std::string endMethod = key == "battle_end"                  ? "forward.forward"
                            : key == "activity_battle_end"       ? "activity.battle_end"
                            : key == "activity_world_boss_fight" ? "activity.world_boss_fight"
                            : key == "expedition_complete"       ? "expedition.complete"
                                                                 : "commander.rob";
    json answer = call(endMethod, end["params"]);
    EXPECT_EQ(answer["is_win"], end["params"]["is_win"]);
  }
  const json offer = call("arena.index", json::object())["front_user"];
  json arena = call("arena.battle", {{"is_win", 1}, {"rank", offer[0]["rank"]}});
  EXPECT_EQ(arena["is_win"], 1);
  // The campaign moved through chapter 102's last stage into the next chapter.
  const json record = call("forward.get_record", json::object());
  EXPECT_EQ(record["next_chapter"], 103);
  EXPECT_EQ(record["next_stage_id"], 10301);
}

}  // namespace
