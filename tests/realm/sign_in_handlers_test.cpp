// Daily sign-in, mail and activation codes on the game server with the sample player (loop day
// 5 unclaimed, four luxury days claimed, not recharged, VIP 1, three mails): claims need their
// token and go once a day, the luxury day needs a recharge, the VIP multiplier applies from its
// level, a read grants once and removes the mail, a code is used once; the main page follows.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "tests/realm/hostile_rows.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Each test has its own player, so claims, reads and used codes do not carry over to the next one.
class SignInMethods : public ::testing::Test {
 protected:
  // The player is copied out of `data`, so `data` must stay declared before it: members are
  // initialised in declaration order, whatever the order of this list.
  SignInMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  // Goes through the whole game table, so one test can mix sign-in, mail and code methods with the
  // main page.
  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  // Returns a reference, so tests can set the VIP level or move `server_time` through it.
  json& status() { return player.data["user_status"]; }
  double field(const char* name) { return status()[name].get<double>(); }
  // Asks the main page again on every use, so the alerts reflect the player at that moment and not
  // an earlier reply.
  json alerts() { return call("user.main_page").data["alerts"]; }

  realm::RealmData data;
  realm::Player player;
  realm::World world;
};

TEST_F(SignInMethods, TheDailyClaimNeedsTodaysTokenAndGoesOnce) {
  realm::Reply record = call("daily_award.all_reward");
  ASSERT_EQ(record.status, "0");
  EXPECT_EQ(record.data["score"], 5);
  ASSERT_EQ(record.data["reward"].size(), 1u);
  // The claim only accepts the token that the award page hands out for the day, so the page has to
  // be called first.
  const std::string token = record.data["reward"][0];
  EXPECT_EQ(alerts()["daily_award"], 1);

  // The token refusals must come before the claim; once the day is signed, the answer is
  // `error_signed` whatever token is sent.
  EXPECT_EQ(call("reward.get_daily_reward").status, "error_token") << "no token";
  EXPECT_EQ(call("reward.get_daily_reward", {{"reward", "x"}}).status, "error_token");
  const double energy = field("action_point");
  realm::Reply claim = call("reward.get_daily_reward", {{"reward", token}});
  ASSERT_EQ(claim.status, "0");
  EXPECT_EQ(field("action_point"), energy + 20) << "day 5: 10 energy, doubled from VIP 1";
  EXPECT_EQ(claim.data["reward"]["action_point"], 20) << "the bundle shows what was granted";
  // The same valid token is refused as already signed, not as stale, because the signed state is
  // looked at first.
  EXPECT_EQ(call("reward.get_daily_reward", {{"reward", token}}).status, "error_signed");
  EXPECT_TRUE(call("daily_award.all_reward").data["reward"].empty());
  EXPECT_EQ(alerts()["daily_award"], 0);

  // Below the badge's VIP level the award is not multiplied.
  status()["vip"] = 0;
  // Moves the player's clock on by one day of 86400 seconds. A new day opens a new claim with its
  // own token, so the page is read again.
  status()["server_time"] = field("server_time") + 86400;
  realm::Reply next = call("daily_award.all_reward");
  EXPECT_EQ(next.data["score"], 6) << "the loop moved on a day";
  const double money = field("money");
  ASSERT_EQ(call("reward.get_daily_reward", {{"reward", next.data["reward"][0].get<std::string>()}}).status, "0");
  EXPECT_EQ(field("money"), money + 1600);
}

TEST_F(SignInMethods, TheLoopWrapsAfterItsLastDay) {
  // Day 30 is the last of the loop: after claiming it and moving on a day, the page shows 1 and
  // not 31.
  player.data["sign_in"]["score"] = 30;
  const std::string token = call("daily_award.all_reward").data["reward"][0];
  ASSERT_EQ(call("reward.get_daily_reward", {{"reward", token}}).status, "0");
  status()["server_time"] = field("server_time") + 86400;
  EXPECT_EQ(call("daily_award.all_reward").data["score"], 1);
}

TEST_F(SignInMethods, TheLuxuryDayNeedsARechargeAndGoesOnceADay) {
  EXPECT_EQ(call("daily_award.all_reward").data["coin_status"], 0);
  EXPECT_EQ(alerts()["coin_status"], 0);
  EXPECT_EQ(call("reward.get_coin_award").status, "error_recharge");
  // Stands in for a payment of 6, which the page then reports as `coin_pay_rmb` and which opens
  // the luxury claim.
  realm::sign_in_test_recharge(player, 6);
  realm::Reply record = call("daily_award.all_reward");
  EXPECT_EQ(record.data["coin_status"], 1);
  EXPECT_EQ(record.data["coin_pay_rmb"], 6);
  EXPECT_EQ(alerts()["coin_status"], 1);
  const double coin = field("coin");
  realm::Reply claim = call("reward.get_coin_award");
  ASSERT_EQ(claim.status, "0");
  // The sample player has four luxury days, so this claim is the fifth and pays the amount of day
  // 5. The status drops back to 0 at once, and a repeated claim gets the same error as one without
  // a recharge.
  EXPECT_EQ(claim.data["coin_days"], 5);
  EXPECT_EQ(claim.data["coin_status"], 0) << "tomorrow again";
  EXPECT_EQ(field("coin"), coin + 250) << "day 5: 250, no badge";
  EXPECT_EQ(call("reward.get_coin_award").status, "error_recharge");
  // Every day done: nothing more to claim.
  player.data["sign_in"]["coin_days"] = 7;
  status()["server_time"] = field("server_time") + 86400;
  EXPECT_EQ(call("daily_award.all_reward").data["coin_status"], 0);
  EXPECT_EQ(call("reward.get_coin_award").status, "error_recharge");
}

TEST_F(SignInMethods, AReadGrantsTheGiftsOnceAndRemovesTheMail) {
  realm::Reply list = call("notify.messages");
  ASSERT_EQ(list.data["messages"].size(), 3u);
  EXPECT_EQ(alerts()["notify"], 3);
  const double coin = field("coin"), money = field("money");
  // Mail 9001 carries 100 coins and 5000 money. Reading it pays both and drops it from the list,
  // so 9002 moves to the front.
  realm::Reply read = call("notify.read", {{"message_id", "9001"}});
  ASSERT_EQ(read.status, "0");
  EXPECT_EQ(read.data["messages"].size(), 2u);
  EXPECT_EQ(read.data["messages"][0]["id"], "9002");
  EXPECT_EQ(field("coin"), coin + 100);
  EXPECT_EQ(field("money"), money + 5000);
  EXPECT_EQ(read.data["reward"]["money"], 5000);
  EXPECT_EQ(call("notify.read", {{"message_id", "9001"}}).status, "error_message") << "read already";
  // A number that names no mail gets the same error as one already read, while a missing
  // `message_id` is a parameter error.
  EXPECT_EQ(call("notify.read", {{"message_id", "77"}}).status, "error_message");
  EXPECT_EQ(call("notify.read").status, "error_param") << "no mail named";
  // Looks at the balance again after the refused reads, to show that none of them paid the gifts a
  // second time.
  EXPECT_EQ(field("coin"), coin + 100);
  EXPECT_EQ(alerts()["notify"], 2);
}

TEST_F(SignInMethods, ACodeIsMatchedExactlyAndUsedOnce) {
  EXPECT_TRUE(call("code.index").data["codes"].empty());
  // The variants differ from "ab c-1" by URL encoding, by case and by a trailing space. All are
  // refused, so a code is compared as it arrives, without decoding, case folding or trimming.
  for (const char* wrong : {"ab+c%2D1", "AB C-1", "ab c-1 ", ""}) EXPECT_EQ(call("code.use_code", {{"code", wrong}}).status, "error_code") << wrong;
  const double money = field("money");
  realm::Reply use = call("code.use_code", {{"code", "ab c-1"}});
  ASSERT_EQ(use.status, "0");
  EXPECT_EQ(use.data["codes"], (json{"3"}));
  EXPECT_EQ(field("money"), money + 888);
  EXPECT_EQ(call("code.use_code", {{"code", "ab c-1"}}).status, "error_code_used");
  EXPECT_EQ(field("money"), money + 888);
  ASSERT_EQ(call("code.use_code", {{"code", "新兵 礼包"}}).status, "0");
  // The list holds the ids of the used codes in order of use, 3 before 2. The outer parentheses
  // are needed because the macro would otherwise split its arguments at the comma inside the
  // braces.
  EXPECT_EQ(call("code.index").data["codes"], (json{"3", "2"}));
}

}  // namespace

// What the sign-in, mail and code pages never send: a stale token, a second claim, a luxury day
// before any recharge, a mail id that is no number or names no mail, an unknown or used code.
TEST(SignInHostile, RequestsThePagesNeverSendAreRefusedWithThePlayerUnchanged) {
  // A setup step receives only the player and the world, so it loads the realm data itself. It
  // signs in with a real token, so the row that follows meets a day already claimed.
  auto signedToday = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    const realm::Reply record = rc_test::call_game(data, p, w, "daily_award.all_reward", {});
    const std::string token = record.data["reward"][0];
    ASSERT_EQ(rc_test::call_game(data, p, w, "reward.get_daily_reward", {{"reward", token}}).status, "0");
  };
  auto codeUsed = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "code.use_code", {{"code", "ab c-1"}}).status, "0");
  };
  // A null setup means the sample player is used as it is. The last row is a control: the same
  // method accepts 9001.0, so the refusals of 9001.5 and of words come from their values and not
  // from the method or the player.
  rc_test::expect_hostile_rows({
      {"a sign-in with a made-up token", nullptr, "reward.get_daily_reward", {{"reward", "1-1"}}, "error_token",
       "签到信息已过期"},
      {"a second sign-in today", signedToday, "reward.get_daily_reward", {{"reward", "x"}}, "error_signed", "今日已签到"},
      {"a luxury day before any recharge", nullptr, "reward.get_coin_award", {}, "error_recharge",
       "充值后才能领取豪华签到奖励"},
      {"a mail id of words", nullptr, "notify.read", {{"message_id", "first"}}, "error_param", "参数错误：message_id"},
      {"a mail id of 9001.5", nullptr, "notify.read", {{"message_id", "9001.5"}}, "error_param",
       "参数错误：message_id"},
      {"a mail id past its range", nullptr, "notify.read", {{"message_id", "9223372036854775807"}}, "error_param",
       "参数错误：message_id"},
      {"a mail that does not exist", nullptr, "notify.read", {{"message_id", "77"}}, "error_message", "邮件不存在"},
      {"an unknown code", nullptr, "code.use_code", {{"code", "ROBOT-2027"}}, "error_code", "激活码无效"},
      {"a used code", codeUsed, "code.use_code", {{"code", "ab c-1"}}, "error_code_used", "激活码已使用"},
      {"control: mail 9001 spelt 9001.0", nullptr, "notify.read", {{"message_id", "9001.0"}}, "0", ""},
  });
}
