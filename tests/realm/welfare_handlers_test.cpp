// The welfare rewards on the game server with the sample player (2 login-gift days claimed, the
// server clock at 16:00 in UTC+8, inside the second free-energy window 15:00 to 17:00): the
// login gift once a day up to seven days, the energy once a window, the online-time rows from
// the time online, and the main page's alerts following each claim.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "tests/realm/hostile_rows.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Calls the welfare methods directly through the table of game handlers, without HTTP or a running
// realm. The fixture holds its own data, player and world, and calls in a test share them, so a
// claim is seen by the index and alert calls after it. Time moves when a test writes server_time
// in the player's status, and online time through set_online_seconds. The table test at the end
// prepares its players by making real claims first.
class WelfareMethods : public ::testing::Test {
 protected:
  // The player is a copy of the loaded one, so changes stay out of data. at() throws if the sample
  // data has no player 10001.
  WelfareMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  // Returns a reference, so tests can both read the balance and move the server time. Values to
  // compare later must be copied out with get, or they would change along with the claim.
  json& status() { return player.data["user_status"]; }
  json alerts() { return call("user.main_page").data["alerts"]; }

  // Must stay declared before player: members are initialised in declaration order, and player is
  // copied out of data.
  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

TEST_F(WelfareMethods, TheLoginGiftOnceADayUpToSevenDays) {
  // Status 0 means today's gift is still open and 1 that nothing can be claimed; the alert below
  // runs the other way round, 1 while the gift waits.
  EXPECT_EQ(call("server_daily_award.index").data, (json{{"days", 2}, {"status", 0}}));
  EXPECT_EQ(alerts()["server_daily_award_status"], 1);
  // The reward counts from the next unclaimed day, not from day 1: with 2 days claimed, "1" asks
  // for day 3, and "2" for a later day that can't be had yet.
  EXPECT_EQ(call("server_daily_award.get_award", {{"reward", "2"}}).status, "error_award_position");
  const double money = status()["money"].get<double>();
  realm::Reply claim = call("server_daily_award.get_award", {{"reward", "1"}});
  ASSERT_EQ(claim.status, "0");
  EXPECT_EQ(claim.data["days"], 3);
  EXPECT_EQ(claim.data["status"], 1);
  EXPECT_EQ(claim.user_status["money"], money + 8000) << "day 3's award";
  EXPECT_EQ(alerts()["server_daily_award_status"], 0);
  realm::Reply again = call("server_daily_award.get_award", {{"reward", "1"}});
  EXPECT_EQ(again.status, "error_award_taken");
  EXPECT_FALSE(again.msg.empty());
  // Compares the stored balance rather than a reply, so a second payment would show even if the
  // refused reply didn't mention it.
  EXPECT_EQ(status()["money"], money + 8000) << "a refusal gives nothing";

  // The next day, and the seventh day as the last.
  status()["server_time"] = status()["server_time"].get<double>() + 86400;
  EXPECT_EQ(call("server_daily_award.index").data["status"], 0);
  // Sets the count directly instead of claiming on four more days. Although nothing was claimed on
  // this new day, 7 days make the status 1, and a claim is refused as already taken.
  player.data["welfare"]["gift_days"] = 7;
  EXPECT_EQ(call("server_daily_award.index").data, (json{{"days", 7}, {"status", 1}}));
  EXPECT_EQ(call("server_daily_award.get_award", {{"reward", "1"}}).status, "error_award_taken");
}

TEST_F(WelfareMethods, FreeEnergyOnceAWindow) {
  realm::Reply index = call("reward.get_gift_award");
  // The key is the gift's id and the value the seconds until its window closes: 17:00 less 16:00
  // is 3600.
  EXPECT_EQ(index.data["reward"], (json{{"2", 3600}})) << "one hour left of 15:00 to 17:00";
  EXPECT_EQ(alerts()["reward_enegy"], 1);
  // Gift 1 exists but its window is not the one open at 16:00, so the error is about time and not
  // about a wrong id.
  EXPECT_EQ(call("reward.gift_award", {{"award_id", "1"}}).status, "error_gift_time") << "not gift 1's window";
  const double energy = status()["action_point"].get<double>();
  realm::Reply claim = call("reward.gift_award", {{"award_id", "2"}});
  ASSERT_EQ(claim.status, "0");
  EXPECT_EQ(claim.user_status["action_point"], energy + 30);
  EXPECT_EQ(call("reward.gift_award", {{"award_id", "2"}}).status, "error_gift_taken");
  // While the window is open a taken gift stays in the map with 0 seconds instead of disappearing,
  // which keeps it apart from the empty map outside the windows.
  EXPECT_EQ(call("reward.get_gift_award").data["reward"], (json{{"2", 0}}));
  EXPECT_EQ(alerts()["reward_enegy"], 0);

  // Outside every window: an empty map; the next day's window is a new one.
  status()["server_time"] = status()["server_time"].get<double>() + 2 * 3600;
  EXPECT_EQ(call("reward.get_gift_award").data["reward"], json::object());
  // It is 18:00 now, and although gift 2 was taken today the answer is the time error: the window
  // is checked ahead of the claim.
  EXPECT_EQ(call("reward.gift_award", {{"award_id", "2"}}).status, "error_gift_time");
  // 18:00 plus 22 hours is 16:00 on the next day, inside the same window again, and yesterday's
  // claim no longer counts.
  status()["server_time"] = status()["server_time"].get<double>() + 22 * 3600;
  EXPECT_EQ(call("reward.get_gift_award").data["reward"], (json{{"2", 3600}}));
}

TEST_F(WelfareMethods, OnlineRowsFollowTheTimeOnlineAndLevelRowsTheirClaims) {
  // Five seconds short of the 1800 that row 2501 asks for, while row 2500 with its 600 is already
  // reached.
  realm::set_online_seconds(player, 1795);
  json result = call("reward.once_index").data["once"]["result"];
  // A row holds progress, goal and state: 0 not reached, 1 ready to claim, 2 taken. Progress stops
  // at the goal, so 1795 seconds show as 600 here.
  EXPECT_EQ(result["2500"], (json{600, 600, 1}));
  EXPECT_EQ(result["2501"], (json{1795, 1800, 0})) << "5 s to go";
  EXPECT_EQ(call("reward.once_award", {{"award_id", "2501"}}).status, "error_mission_state");
  ASSERT_EQ(call("reward.once_award", {{"award_id", "2500"}}).status, "0");
  // Sets the total rather than adding to it: row 2502 shows 1800 afterwards, not 3595.
  realm::set_online_seconds(player, 1800);
  realm::Reply claim = call("reward.once_award", {{"award_id", "2501"}});
  ASSERT_EQ(claim.status, "0");
  EXPECT_EQ(claim.data["once"]["result"]["2501"][2], 2);
  EXPECT_EQ(claim.data["once"]["result"]["2502"], (json{1800, 3600, 0}));

  // Level rewards: the claimable one leaves the alerts once taken.
  json once = alerts()["reward_once"];
  // The alert lists award ids as JSON numbers, hence the search for json(1500).
  EXPECT_NE(std::find(once.begin(), once.end(), json(1500)), once.end());
  ASSERT_EQ(call("reward.once_award", {{"award_id", "1500"}}).status, "0");
  once = alerts()["reward_once"];
  EXPECT_EQ(std::find(once.begin(), once.end(), json(1500)), once.end());
  // 1800 is an award id here, not the seconds used above.
  EXPECT_EQ(call("reward.once_award", {{"award_id", "1800"}}).status, "error_mission_state") << "level 15 not reached";
}

}  // namespace

// Claims the welfare pages never send: bad numbers, a later day, a window not open now, a second
// claim. Each is refused and grants nothing.
TEST(WelfareHostile, RequestsThePagesNeverSendAreRefusedWithThePlayerUnchanged) {
  // Prepares the row with a real claim, so the mark of a taken gift is the one the method itself
  // writes. A failed ASSERT leaves just this lambda; the failure is recorded, but the row may
  // still go on.
  auto claimedToday = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "server_daily_award.get_award", {{"reward", "1"}}).status, "0");
  };
  // Takes gift 2 because its window is the open one at the sample time; another id would fail here
  // with the time error.
  auto energyTaken = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "reward.gift_award", {{"award_id", "2"}}).status, "0");
  };
  // The refusals fall in two groups: 8 lies outside the allowed positions and is a parameter
  // error, while 2 is a valid position that can't be claimed yet. The control rows show that the
  // same requests pass with a good value, even when spelt 1.0 or 2.0.
  rc_test::expect_hostile_rows({
      {"a login gift position of words", nullptr, "server_daily_award.get_award", {{"reward", "first"}},
       "error_param", "参数错误：reward"},
      {"a login gift position of 8", nullptr, "server_daily_award.get_award", {{"reward", "8"}}, "error_param",
       "参数错误：reward"},
      {"no login gift position", nullptr, "server_daily_award.get_award", {}, "error_param", "参数错误：reward"},
      {"a later day's login gift", nullptr, "server_daily_award.get_award", {{"reward", "2"}}, "error_award_position",
       "奖励不存在"},
      {"a second login gift today", claimedToday, "server_daily_award.get_award", {{"reward", "1"}},
       "error_award_taken", "今日奖励已领取"},
      {"an energy gift id of words", nullptr, "reward.gift_award", {{"award_id", "two"}}, "error_param",
       "参数错误：award_id"},
      {"an energy gift id past its range", nullptr, "reward.gift_award", {{"award_id", "1e300"}}, "error_param",
       "参数错误：award_id"},
      {"the energy of a window not open now", nullptr, "reward.gift_award", {{"award_id", "1"}}, "error_gift_time",
       "未在领取时间内"},
      {"the energy of the window twice", energyTaken, "reward.gift_award", {{"award_id", "2"}}, "error_gift_taken",
       "已经领取过奖励"},
      {"control: the login gift spelt 1.0", nullptr, "server_daily_award.get_award", {{"reward", "1.0"}}, "0", ""},
      {"control: the open window's energy spelt 2.0", nullptr, "reward.gift_award", {{"award_id", "2.0"}}, "0", ""},
  });
}
