// The leader-mode methods against requests the leader screens never send: captain indexes that
// are no whole numbers, a captain activated twice, a skin stage of a captain not activated. Each
// is refused with the player unchanged.
#include <gtest/gtest.h>

#include "tests/realm/hostile_rows.h"

namespace {

TEST(LeaderHostile, RequestsTheScreensNeverSendAreRefusedWithThePlayerUnchanged) {
  rc_test::expect_hostile_rows({
      {"a captain of words", nullptr, "cards.active_leader", {{"leader", "first"}}, "error_param", "参数错误：leader"},
      {"a captain of 1.5", nullptr, "cards.active_leader", {{"leader", "1.5"}}, "error_param", "参数错误：leader"},
      {"a captain below 0", nullptr, "cards.leader_evolution", {{"leader", "-2"}}, "error_param", "参数错误：leader"},
      {"no captain", nullptr, "cards.leader_evolution", {}, "error_param", "参数错误：leader"},
      {"a captain activated twice", nullptr, "cards.active_leader", {{"leader", "2"}}, "error_leader", "队长已激活"},
      {"a captain that does not exist", nullptr, "cards.active_leader", {{"leader", "9"}}, "error_leader", "队长不存在"},
      {"a skin stage before the activation", nullptr, "cards.leader_evolution", {{"leader", "1.0"}}, "error_leader",
       "请先激活队长！"},
      {"a skin stage past the top", nullptr, "cards.leader_evolution", {{"leader", "4"}}, "error_leader",
       "已达到最高阶！"},
  });
}

}  // namespace
