// The game server's mission methods over real HTTP with the sample player: the lists, claims
// only at status 1 with the config reward and the row marked taken, the branch chain going on,
// a daily claim's experience raising the level, the main page's alerts following, and the
// friend request refusing an unknown or own id.
#include <gtest/gtest.h>

#include "realm/player_state.h"
#include "realm/realm.h"
#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"
#include "tests/realm/hostile_rows.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Server;

class MissionHandlers : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }
  json call(const std::string& method, Pairs params = {}) {
    params.push_back({"user_token", rc_test::kSampleToken});
    return envelope(get(realm, Server::game, "/api/?method=" + method + "&" + form(params)));
  }
  Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(MissionHandlers, BranchClaimsGrantTheRewardAndTheChainGoesOn) {
  json once = call("reward.once_index");
  ASSERT_EQ(once["status"], "0");
  const json& rows = once["data"]["once"]["result"];
  EXPECT_EQ(rows["3001"], json({1, 1, 1}));
  EXPECT_EQ(rows["3002"][2], 2);
  for (const char* refused : {"3002", "3003", "7777"}) {
    EXPECT_EQ(call("reward.once_award", {{"award_id", refused}})["status"], "error_mission_state") << refused;
  }
  json claimed = call("reward.once_award", {{"award_id", "3001"}});
  ASSERT_EQ(claimed["status"], "0");
  EXPECT_EQ(claimed["data"]["once"]["result"]["3001"][2], 2);
  EXPECT_EQ(claimed["data"]["reward"]["money"], 3000);
  EXPECT_EQ(claimed["user_status"]["money"], 33000);
  EXPECT_EQ(claimed["data"]["once"]["result"]["3003"][2], 0) << "the chain's next row was there already";
  EXPECT_EQ(call("reward.once_award", {{"award_id", "3001"}})["status"], "error_mission_state") << "taken once";
  // The main page no longer lists it.
  json page = call("user.main_page");
  const json& alerts = page["data"]["alerts"]["reward_once"];
  EXPECT_EQ(std::find(alerts.begin(), alerts.end(), json(3001)), alerts.end());
  EXPECT_NE(std::find(alerts.begin(), alerts.end(), json(1500)), alerts.end());
}

TEST_F(MissionHandlers, ADailyClaimRaisesTheLevelAndEndsTheAlertWhenNoneIsLeft) {
  json daily = call("reward.index");
  ASSERT_EQ(daily["status"], "0");
  EXPECT_EQ(daily["data"]["daily"]["done_ids"], json({"5002"}));
  json claimed = call("reward.daily_award", {{"award_id", "5001"}});
  ASSERT_EQ(claimed["status"], "0");
  EXPECT_EQ(claimed["user_status"]["level"], 13) << "15000 experience over the 14400 of level 12";
  EXPECT_EQ(claimed["user_status"]["exp"], 340 + 15000 - 14400);
  EXPECT_EQ(claimed["data"]["daily"]["done_ids"], json({"5002", "5001"}));
  EXPECT_FALSE(claimed["data"]["daily"]["result"].contains("5001"));
  EXPECT_EQ(call("user.main_page")["data"]["alerts"]["reward_daily"], 1) << "5071 is still claimable";
  ASSERT_EQ(call("reward.daily_award", {{"award_id", "5071"}})["status"], "0");
  EXPECT_EQ(call("user.main_page")["data"]["alerts"]["reward_daily"], 0);
  EXPECT_EQ(call("reward.daily_award", {{"award_id", "5012"}})["status"], "error_mission_state");
}

TEST_F(MissionHandlers, AFriendRequestNeedsAnotherKnownPlayer) {
  EXPECT_EQ(call("friend.apply_friend", {{"target_id", "10002"}})["status"], "0") << "a player walking the town";
  EXPECT_EQ(call("friend.apply_friend", {{"target_id", "10001"}})["status"], "error_friend_target") << "own id";
  EXPECT_EQ(call("friend.apply_friend", {{"target_id", "99999"}})["status"], "error_friend_target");
  EXPECT_EQ(call("friend.apply_friend")["status"], "error_friend_target");
}

// The daily part is of one day: yesterday's claims and met rows are gone after the realm's
// midnight, not before, and what is done after it counts for the new day even before any list
// is asked for.
TEST(DailyMissions, StartAgainAtMidnightAndCountForTheNewDay) {
  realm_test::HostileClient client;
  auto daily = [&] { return client.call("reward.index", {}).data["daily"]; };
  auto dot = [&] { return client.call("user.main_page", {}).data["alerts"]["reward_daily"]; };
  ASSERT_EQ(client.call("reward.daily_award", {{"award_id", "5001"}}).status, "0");
  EXPECT_EQ(dot(), 1) << "5071 is still claimable";

  realm::advance_clock(client.world(), 12 * 3600 - 1);  // 23:59:59
  EXPECT_EQ(daily()["done_ids"], json({"5002", "5001"}));
  EXPECT_EQ(dot(), 1);

  realm::advance_clock(client.world(), 1);  // midnight
  // A line-up saved as it stands counts "布阵" (5091) for the new day.
  std::string align;
  for (const json& slot : realm::player_state(client.player())["alignment"])
    align += (align.empty() ? "" : "_") + slot.get<std::string>();
  ASSERT_EQ(client.call("cards.set_alignment", {{"align", align}}).status, "0");
  const json today = daily();
  EXPECT_EQ(today["done_ids"], json::array());
  const json& rows = today["result"];
  ASSERT_EQ(rows.size(), client.configs().at("daily_mission").size()) << "every daily mission again";
  EXPECT_EQ(rows["5001"], json({0, 3, 0}));
  EXPECT_EQ(rows["5002"], json({0, 1, 0})) << "taken yesterday, in progress today";
  EXPECT_EQ(rows["5071"], json({0, 1, 0})) << "met yesterday, not today";
  EXPECT_EQ(rows["5091"], json({1, 1, 1}));
  EXPECT_EQ(client.call("reward.daily_award", {{"award_id", "5071"}}).status, "error_mission_state");
  ASSERT_EQ(client.call("reward.daily_award", {{"award_id", "5091"}}).status, "0");
  EXPECT_EQ(dot(), 0);
  EXPECT_EQ(daily()["done_ids"], json({"5091"})) << "the same day: nothing starts again";
}

}  // namespace

// Award ids the mission lists never send: refused by the request number rule, nothing claimed.
TEST(MissionHostile, RequestsTheListsNeverSendAreRefusedWithThePlayerUnchanged) {
  rc_test::expect_hostile_rows({
      {"no award id", nullptr, "reward.once_award", {}, "error_param", "参数错误：award_id"},
      {"an empty award id", nullptr, "reward.once_award", {{"award_id", ""}}, "error_param", "参数错误：award_id"},
      {"an award id of words", nullptr, "reward.daily_award", {{"award_id", "first"}}, "error_param",
       "参数错误：award_id"},
      {"an award id of 3001.5", nullptr, "reward.once_award", {{"award_id", "3001.5"}}, "error_param",
       "参数错误：award_id"},
      {"an overflowing award id", nullptr, "reward.once_award", {{"award_id", "9223372036854775807"}}, "error_param",
       "参数错误：award_id"},
      {"a daily award id of 0", nullptr, "reward.daily_award", {{"award_id", "0"}}, "error_param",
       "参数错误：award_id"},
      {"an award id sent twice", nullptr, "reward.daily_award", {{"award_id", "5001"}, {"award_id", "5071"}},
       "error_param", "参数错误：award_id"},
      {"a branch reward taken already", nullptr, "reward.once_award", {{"award_id", "3002"}}, "error_mission_state",
       "任务尚未完成"},
      {"a daily mission not met", nullptr, "reward.daily_award", {{"award_id", "7777"}}, "error_mission_state",
       "任务尚未完成"},
      {"control: 3001 spelt 3001.0", nullptr, "reward.once_award", {{"award_id", "3001.0"}}, "0", ""},
      {"control: daily 5001", nullptr, "reward.daily_award", {{"award_id", "5001"}}, "0", ""},
  });
}
