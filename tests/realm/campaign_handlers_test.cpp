// The campaign's sweeps, sweep resets and chest claims against a hostile client: a refusal adds
// no chapter or stage entry, and the resets of a stage are counted per day.
#include <gtest/gtest.h>

#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"
#include "tests/realm/hostile_rows.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

realm::Params stage(const char* chapter, const char* step, const char* difficulty, const char* times = nullptr) {
  realm::Params p{{"chapter", chapter}, {"stage_step", step}, {"diffculty_step", difficulty}};
  if (times) p.emplace("times", times);
  return p;
}

// The sample player has reached chapters 101 and 102 (10101 won at difficulty 0 with 1 attempt
// used of 5, 10202 not won), holds 4 sweep tickets, 80 action points and 520 diamonds; chapter
// 103 was never reached.
TEST(CampaignHandlers, HostileSweepsAndClaimsAddNothing) {
  HostileClient client;
  client.refuses({
      {"a sweep of a chapter never reached", "forward.sweep", stage("103", "0", "0", "1"), "error_sweep_locked",
       "该难度尚未通关"},
      {"a sweep of a stage not won", "forward.sweep", stage("102", "1", "0", "1"), "error_sweep_locked",
       "该难度尚未通关"},
      {"a sweep of a difficulty not open", "forward.sweep", stage("101", "0", "1", "1"), "error_sweep_locked",
       "该难度尚未通关"},
      {"a stage past the chapter's list", "forward.sweep", stage("101", "3", "0", "1"), "error_sweep", "扫荡参数错误"},
      {"no sweeps", "forward.sweep", stage("101", "0", "0", "0"), "error_sweep", "扫荡参数错误"},
      {"more sweeps than the screen offers", "forward.sweep", stage("101", "0", "0", "11"), "error_sweep",
       "扫荡参数错误"},
      {"sweeps that are no whole number", "forward.sweep", stage("101", "0", "0", "2.5"), "error_sweep",
       "扫荡参数错误"},
      {"more sweeps than attempts left", "forward.sweep", stage("101", "0", "0", "5"), "error_sweep_times",
       "挑战次数不足"},
      {"more sweeps than tickets", "forward.sweep", stage("101", "0", "0", "4"), "error_sweep_ticket", "扫荡券不足",
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["items"]["33"] = json::array({3}); }},
      {"a reset of a chapter never reached", "forward.receive_clear_sweep", stage("103", "0", "0"),
       "error_stage_locked", "关卡尚未开启"},
      {"a reset of a stage not open", "forward.receive_clear_sweep", stage("101", "0", "0"), "error_stage_locked",
       "关卡尚未开启", [](realm::Player& p, realm::World&) { p.data["campaign"]["map_info"]["101"]["stage"].erase("10101"); }},
      {"a fourth reset the same day", "forward.receive_clear_sweep", stage("101", "0", "0"), "error_reset_used",
       "今日重置次数已用完",
       [](realm::Player& p, realm::World&) { p.data["campaign"]["map_info"]["101"]["clear_sweep_log"]["10101"] = 3; }},
      {"a chest of a chapter never reached", "mission.receive_reward", {{"reward_id", "1031"}},
       "error_reward_stars", "星数不足"},
      {"a chest claimed already", "mission.receive_reward", {{"reward_id", "1011"}}, "error_reward_claimed",
       "奖励已领取"},
  });
  client.accepts({
      {"a sweep of a won stage", "forward.sweep", stage("101", "0", "0", "2"), nullptr,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["rewards"].size(), 2u);
         EXPECT_EQ(p.data["campaign"]["map_info"]["101"]["stage"]["10101"]["0"], 3);
       }},
  });
}

TEST(CampaignHandlers, SweepResetsAreCountedPerDay) {
  HostileClient client;
  realm::Player& p = client.player();
  const double coin = p.data["user_status"]["coin"].get<double>();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(client.call("forward.receive_clear_sweep", stage("101", "0", "0")).status, "0");
  EXPECT_EQ(p.data["user_status"]["coin"].get<double>(), coin - 20 - 50 - 100);
  EXPECT_EQ(client.call("forward.receive_clear_sweep", stage("101", "0", "0")).status, "error_reset_used");
  realm::advance_clock(client.world(), 86400);
  const realm::Reply record = client.call("forward.get_record", {});
  EXPECT_EQ(record.data["map_info"]["101"]["clear_sweep_log"], json::object());
  EXPECT_FALSE(record.data.contains("sweep_reset_day"));
  ASSERT_EQ(client.call("forward.receive_clear_sweep", stage("101", "0", "0")).status, "0");
  EXPECT_EQ(p.data["user_status"]["coin"].get<double>(), coin - 170 - 20) << "at the first price again";
}

}  // namespace

// The campaign's reward claims against requests the chapter map never sends: ids that are no
// whole numbers, a chest claimed twice, a threshold not reached, a chest of a chapter never
// entered (which used to write an empty entry for it). Each is refused with the player
// unchanged; the claims the map does send still pass.
namespace {

TEST(CampaignHostile, RewardClaimsTheMapNeverSendsAreRefusedWithThePlayerUnchanged) {
  rc_test::expect_hostile_rows({
      {"a chest id of words", nullptr, "mission.receive_reward", {{"reward_id", "chest"}}, "error_param",
       "参数错误：reward_id"},
      {"an overflowing chest id", nullptr, "mission.receive_reward", {{"reward_id", "9223372036854775807"}},
       "error_param", "参数错误：reward_id"},
      {"a chest that does not exist", nullptr, "mission.receive_reward", {{"reward_id", "77"}}, "error_reward",
       "奖励不存在"},
      {"a chest claimed twice", nullptr, "mission.receive_reward", {{"reward_id", "1011"}}, "error_reward_claimed",
       "奖励已领取"},
      {"a chest past the chapter's stars", nullptr, "mission.receive_reward", {{"reward_id", "1013"}},
       "error_reward_stars", "星数不足"},
      {"a chest of chapter 103, never entered", nullptr, "mission.receive_reward", {{"reward_id", "1031"}},
       "error_reward_stars", "星数不足"},
      {"a world reward id of 1.5", nullptr, "forward.world_reward", {{"reward_id", "1.5"}}, "error_param",
       "参数错误：reward_id"},
      {"no world reward id", nullptr, "forward.world_reward", {}, "error_param", "参数错误：reward_id"},
      {"a world reward past the stars", nullptr, "forward.world_reward", {{"reward_id", "2"}}, "error_reward_stars",
       "星数不足"},
      {"control: chest 1012 spelt 1012.0", nullptr, "mission.receive_reward", {{"reward_id", "1012.0"}}, "0", ""},
      {"control: world reward 1", nullptr, "forward.world_reward", {{"reward_id", "1"}}, "0", ""},
  });
}

}  // namespace
