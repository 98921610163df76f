// The campaign's reward claims against requests the chapter map never sends: ids that are no
// whole numbers, a chest claimed twice, a threshold not reached, a chest of a chapter never
// entered (which used to write an empty entry for it). Each is refused with the player
// unchanged; the claims the map does send still pass.
#include <gtest/gtest.h>

#include "tests/realm/hostile_rows.h"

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
