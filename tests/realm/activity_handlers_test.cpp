// The daily activities and the world boss on the game server with the sample player (level
// 12, 80 energy, 520 diamonds, a Friday of the server clock): the day's counts, the purchase
// of extra attempts at rising prices, the battle's checks and its end, and the boss's health,
// ranking, revive and end.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

class ActivityMethods : public ::testing::Test {
 protected:
  ActivityMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  json& status() { return player.data["user_status"]; }
  // A fight of the activity: its start, then its end with the verdict.
  realm::Reply fight(const char* chapter, const char* activeId, const char* win) {
    EXPECT_EQ(call("activity.battle", {{"chapter", chapter}, {"active_id", activeId}}).status, "0");
    return call("activity.battle_end", {{"chapter", chapter}, {"active_id", activeId}, {"is_win", win}});
  }

  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

TEST_F(ActivityMethods, AttemptsOfTheDayAndTheirPurchase) {
  realm::Reply index = call("active.index", {{"chapter", "1"}});
  ASSERT_EQ(index.status, "0");
  EXPECT_EQ(index.data["index"]["1"], (json{{"times", 3}, {"cur_times", 0}, {"cur_buy_times", 0}}));
  EXPECT_TRUE(index.data["index"].contains("2"));
  EXPECT_EQ(call("active.index", {{"chapter", "99"}}).status, "error_chapter");

  EXPECT_EQ(call("active.buy", {{"chapter", "1"}}).status, "error_times") << "attempts remain";
  status()["action_point"] = 100;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fight("1", "1", "1").status, "0");
  EXPECT_EQ(status()["action_point"], 70) << "10 energy a fight";
  EXPECT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "1"}}).status, "error_times");

  // The prices 10, 20, 50 in turn, one attempt each; then none left to buy.
  const double coin = status()["coin"].get<double>();
  realm::Reply first = call("active.buy", {{"chapter", "1"}});
  ASSERT_EQ(first.status, "0");
  EXPECT_EQ(first.data["1"], (json{{"times", 4}, {"cur_times", 3}, {"cur_buy_times", 1}}));
  EXPECT_EQ(first.user_status["coin"], coin - 10);
  EXPECT_EQ(call("active.buy", {{"chapter", "1"}}).status, "error_times") << "the bought attempt is left";
  realm::Reply used = fight("1", "1", "0");
  EXPECT_EQ(used.data["times"], 4) << "a lost fight uses its attempt too";
  EXPECT_EQ(call("active.buy", {{"chapter", "1"}}).user_status["coin"], coin - 30);
  fight("1", "1", "0");
  status()["coin"] = 49;
  EXPECT_EQ(call("active.buy", {{"chapter", "1"}}).status, "error_funds") << "50 wanted";
  status()["coin"] = 50;
  ASSERT_EQ(call("active.buy", {{"chapter", "1"}}).status, "0");
  EXPECT_EQ(status()["coin"], 0);
  fight("1", "1", "0");
  EXPECT_EQ(call("active.buy", {{"chapter", "1"}}).status, "error_sold_out");

  // A new day starts the counts afresh.
  status()["server_time"] = status()["server_time"].get<double>() + 86400;
  EXPECT_EQ(call("active.index").data["index"]["1"]["cur_times"], 0);
}

TEST_F(ActivityMethods, TheBattleChecksLevelAndEnergy) {
  EXPECT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "3"}}).status, "error_level") << "level 20";
  EXPECT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "2"}}).status, "error_energy") << "95 of 80";
  status()["action_point"] = 95;
  EXPECT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "2"}}).status, "0") << "exactly enough";
  EXPECT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "77"}}).status, "error_chapter");
}

TEST_F(ActivityMethods, TheWorldBossTakesHurtRanksRevivesAndDies) {
  realm::Reply first = call("activity.world_boss");
  ASSERT_EQ(first.status, "0");
  EXPECT_EQ(first.data["cd_expire"], 0);
  const json& boss = first.data["boss_info"]["1"];
  const double hp = boss["hp"].get<double>();
  EXPECT_EQ(boss["max_hp"], hp);
  EXPECT_GT(boss["expire"].get<double>(), 0);
  EXPECT_EQ(boss["self_rank"], 0);
  EXPECT_EQ(boss["user_rank"].size(), 8u);
  EXPECT_EQ(call("activity.world_boss").data["boss_info"]["1"]["user_rank"], boss["user_rank"]) << "drawn once";

  ASSERT_EQ(call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "0");
  EXPECT_EQ(call("activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "100000"}}).data["hurt"], 100000);
  realm::Reply after = call("activity.world_boss");
  const json& hurt = after.data["boss_info"]["1"];
  EXPECT_EQ(hurt["hp"], hp - 100000);
  EXPECT_EQ(hurt["self_hurt"], 100000);
  EXPECT_EQ(hurt["self_rank"], 1) << "above every drawn player";
  EXPECT_EQ(hurt["user_rank"][0]["name"], "机甲新兵");
  EXPECT_GT(after.data["cd_expire"].get<double>(), 50);
  EXPECT_EQ(call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "error_revive");

  // The revive costs pay row 7's 30 diamonds and ends the countdown; a second has nothing to end.
  const double coin = status()["coin"].get<double>();
  realm::Reply revived = call("activity.world_boss_relive");
  ASSERT_EQ(revived.status, "0");
  EXPECT_EQ(revived.user_status["coin"], coin - 30);
  EXPECT_EQ(call("activity.world_boss").data["cd_expire"], 0);
  EXPECT_EQ(call("activity.world_boss_relive").status, "error_alive");

  // More hurt than the boss has left (all the defenders' 210,000): its health goes to 0 and the
  // killer is named.
  ASSERT_EQ(call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "0");
  EXPECT_EQ(call("activity.world_boss_fight", {{"is_win", "1"}, {"boss_id", "1"}, {"hurt", "210000"}}).data["hurt"],
            hp - 100000);
  const json dead = call("activity.world_boss").data["boss_info"]["1"];
  EXPECT_EQ(dead["hp"], 0);
  EXPECT_EQ(dead["killer"], json::array({"机甲新兵"}));
  call("activity.world_boss_relive");
  EXPECT_EQ(call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "error_dead");
  EXPECT_EQ(call("activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "5"}}).status, "error_dead")
      << "no fight of a dead boss is paid";
}

TEST_F(ActivityMethods, TheDefeatHookEndsTheBoss) {
  realm::world_boss_defeat(world, "Kael");
  const json boss = call("activity.world_boss").data["boss_info"]["1"];
  EXPECT_EQ(boss["hp"], 0);
  EXPECT_EQ(boss["killer"], json::array({"Kael"}));
}

}  // namespace

#include "tests/realm/hostile_client.h"

namespace {

// The daily activities against a hostile client: an unknown chapter, a purchase while attempts
// remain, a purchase past the list: refused, and no chapter becomes a key of today's counts.
TEST(ActivityHostileClient, ChaptersAreTheConfigsOwn) {
  realm_test::HostileClient client;
  client.refuses({
      {"the index of a chapter that is no number", "active.index", {{"chapter", "nope"}}, "error_param",
       "参数错误：chapter"},
      {"the index of chapter 1.5", "active.index", {{"chapter", "1.5"}}, "error_param", "参数错误：chapter"},
      {"the index of a chapter past every range", "active.index", {{"chapter", "9223372036854775807"}},
       "error_param", "参数错误：chapter"},
      {"the index of an unknown chapter", "active.index", {{"chapter", "99"}}, "error_chapter", "活动不存在"},
      {"a purchase for a chapter that is no number", "active.buy", {{"chapter", "nope"}}, "error_param",
       "参数错误：chapter"},
      {"a purchase for chapter 1.5", "active.buy", {{"chapter", "1.5"}}, "error_param", "参数错误：chapter"},
      {"a purchase for a chapter past every range", "active.buy", {{"chapter", "9223372036854775807"}},
       "error_param", "参数错误：chapter"},
      {"a purchase for no chapter", "active.buy", {}, "error_param", "参数错误：chapter"},
      {"a purchase for an unknown chapter", "active.buy", {{"chapter", "99"}}, "error_chapter", "活动不存在"},
      {"a purchase for chapter 1.0 while attempts remain", "active.buy", {{"chapter", "1.0"}}, "error_times",
       "当前活动次数未耗尽"},
      {"a purchase while attempts remain", "active.buy", {{"chapter", "1"}}, "error_times", "当前活动次数未耗尽"},
      {"a battle of a chapter that is no number", "activity.battle", {{"chapter", "nope"}, {"active_id", "1"}},
       "error_param", "参数错误：chapter"},
      {"a battle of a chapter the config lacks", "activity.battle", {{"chapter", "77"}, {"active_id", "1"}},
       "error_chapter", "活动不存在"},
      {"a battle of a difficulty that is no number", "activity.battle", {{"chapter", "1"}, {"active_id", "nope"}},
       "error_param", "参数错误：active_id"},
  });
  client.accepts({
      {"the index of chapter 1 spelt 1.0", "active.index", {{"chapter", "1.0"}}, nullptr,
       [](const realm::Reply& r, realm::Player&) { EXPECT_TRUE(r.data["index"].contains("1")); }},
      {"the whole index", "active.index", {}},
  });
  // An end for a chapter the config does not hold counts nothing (whatever the end answers).
  client.reset();
  client.call("activity.battle_end", {{"chapter", "nope"}, {"active_id", "1"}, {"is_win", "0"}});
  const json& counts = client.player().data["activity_counts"];
  EXPECT_FALSE(counts.is_object() && counts.contains("chapters") && counts.at("chapters").contains("nope")) << counts;
}

}  // namespace
