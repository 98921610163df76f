// The battles' end methods of the game server on the sample player: a won stage raises the
// player a level with rows the win screen can walk and grants what it shows; the activity counts
// its attempts; the arena's pick grants its first entry; the tower clears the stages that follow; the rob's
// fragment takes its three forms in turn; losses grant nothing.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace {

using nlohmann::json;

class BattleResultMethods : public ::testing::Test {
 protected:
  BattleResultMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    request.world = &world;
    return realm::game_handlers().at(method)(request, player);
  }
  json& items() { return realm::player_state(player)["items"]; }

  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

TEST_F(BattleResultMethods, AWonStageRaisesALevelAndGrantsWhatTheWinScreenShows) {
  const long long piecesBefore = items()["411"][0].get<long long>();
  // Stage 10202 (chapter 102, second stage) won for the first time on its first difficulty.
  realm::Reply reply =
      call("forward.forward", {{"chapter", "102"}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"is_win", "1"}});
  ASSERT_EQ(reply.status, "0");
  const json& d = reply.data;
  EXPECT_EQ(d["is_win"], 1);
  // The chapter's entry in the shape the client caches as "mapinfo" (the campaign record's):
  // the stage counted once and its star lit, its next difficulty and the next stage open, the
  // rest as it was.
  const json& record = player.data["campaign"];
  ASSERT_TRUE(d["map_info"].is_object());
  EXPECT_EQ(d["map_info"]["102"], record["map_info"]["102"]);
  EXPECT_EQ(d["map_info"]["102"],
            json::parse(R"({"stage": {"10201": {"0": 3}, "10202": {"0": 1, "1": -1}, "10203": {"0": -1}},
                            "cur_star": 2, "reward": [], "clear_sweep_log": {}})"));
  EXPECT_EQ(d["next_stage_id"], 10203);
  EXPECT_EQ(d["cur_star_count"], 6);
  for (const char* f : {"next_stage_id", "max_stage_id", "next_chapter", "max_chapter", "world_reward", "cur_star_count",
                        "chapter_reward"}) {
    EXPECT_TRUE(d.contains(f)) << f;
  }
  // [gain, exp before, rows]: 340 + 14500 passes level 12's span of 14400 and stays in 13.
  EXPECT_EQ(d["battle_rewards"]["reward_exp_player"], json::parse("[14500, 340, [[12, 14400], [13, 16900]]]"));
  EXPECT_EQ(reply.user_status["level"], 13);
  EXPECT_EQ(reply.user_status["exp"], 440);
  // The new card and the combiner piece are in the player's state and in the delta.
  const std::string card = d["reward"]["cards"][0];
  EXPECT_TRUE(realm::player_state(player)["cards"].contains(card));
  EXPECT_EQ(items()["411"][0], piecesBefore + 1);
  EXPECT_TRUE(reply.client_cache_update.contains("cards"));
  EXPECT_TRUE(reply.client_cache_update.contains("item"));

  realm::Reply lost = call("forward.forward", {{"chapter", "1"}, {"stage_step", "2"}, {"is_win", "0"}});
  EXPECT_EQ(lost.data, json({{"is_win", 0}}));
  EXPECT_TRUE(lost.client_cache_update.is_null()) << "a loss grants nothing";
}

TEST_F(BattleResultMethods, AttemptsTowerStagesAndThePickAreCountedAndGranted) {
  EXPECT_EQ(call("activity.battle_end", {{"chapter", "7"}, {"is_win", "0"}}).data["times"], 1);
  EXPECT_EQ(call("activity.battle_end", {{"chapter", "7"}, {"is_win", "1"}}).data["times"], 2);
  EXPECT_EQ(call("activity.battle_end", {{"chapter", "8"}, {"is_win", "1"}}).data["times"], 1);

  const long long before = items()["102"][0].get<long long>();
  realm::Reply arena = call("arena.battle", {{"is_win", "1"}, {"rank", "20"}});
  EXPECT_EQ(arena.data["cur_rank"], 20) << "the win takes the opponent's better rank";
  EXPECT_EQ(arena.data["random_reward"]["box"].size(), 3u);
  EXPECT_EQ(items()["102"][0], before + 2) << "box entry 1 is granted";

  // The tower: stage 2 follows the start, stage 4 follows stage 2.
  realm::Reply first = call("expedition.complete", {{"is_win", "1"}, {"stage", "2"}});
  realm::Reply second = call("expedition.complete", {{"is_win", "1"}, {"stage", "4"}});
  EXPECT_EQ(first.data["compelete_stages"], json::array({2}));
  EXPECT_EQ(second.data["compelete_stages"], json::array({2, 4}));
  EXPECT_EQ(second.data["stage_buff"], 3);
  EXPECT_TRUE(data.configs.at("fight_forever_buff").contains("3")) << "the buff names a row of the table";
  realm::Reply lostTower = call("expedition.complete", {{"is_win", "0"}, {"stage", "6"}});
  EXPECT_EQ(lostTower.data["compelete_stages"], json::array({2, 4})) << "a defeat reports the progress unchanged";
  EXPECT_FALSE(lostTower.data.contains("reward"));
  realm::Reply notOpen = call("expedition.complete", {{"is_win", "1"}, {"stage", "9"}});
  EXPECT_EQ(notOpen.data["compelete_stages"], json::array({2, 4})) << "a stage that does not follow clears nothing";

  EXPECT_EQ(call("activity.world_boss_fight", {{"is_win", "0"}, {"hurt", "777"}}).data["hurt"], 777);
}

TEST_F(BattleResultMethods, TheRobFragmentComesBareThenAsATupleThenNotAtAll) {
  const json forms[] = {json::array({"201"}), json::array({json::array({3, "201", 1})}), json::array()};
  for (const json& form : forms) {
    realm::Reply reply = call("commander.rob", {{"pre", "0"}, {"is_win", "1"}, {"item_id", "201"}});
    EXPECT_EQ(reply.data["reward"]["item"], form);
    EXPECT_EQ(reply.data["godgift"]["box"].size(), 3u);
  }
  EXPECT_TRUE(call("commander.rob", {{"pre", "1"}}).data.contains("defender")) << "the start stays with the battle";
  EXPECT_EQ(call("commander.rob", {{"pre", "0"}, {"is_win", "0"}}).data, json({{"is_win", 0}}));
}

}  // namespace
