// A player record that holds a number no integer holds (1e300, -1e300) or words where a count
// stands: the realm reads it by the record number rule (realm/record/numbers.h), so the request
// is answered as the record's fallback says (refused here, the player unchanged), and the
// sanitizer tree sees no float-to-integer cast out of range.
#include <gtest/gtest.h>

#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

realm::Params sweep(const char* times) {
  return {{"chapter", "101"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"times", times}};
}

// The sample player has won stage 10101 of chapter 101 at difficulty 0 with 1 attempt used of
// 5; a stage's count that is no whole number reads as "never won".
realm_test::RowSetup attempts(json value) {
  return [value](realm::Player& p, realm::World&) { p.data["campaign"]["map_info"]["101"]["stage"]["10101"]["0"] = value; };
}
realm_test::RowSetup action_points(json value) {
  return [value](realm::Player& p, realm::World&) { p.data["user_status"]["action_point"] = value; };
}

TEST(HostileRecords, ANumberNoIntegerHoldsFallsBack) {
  HostileClient client;
  client.refuses({
      {"a stage's count of 1e300", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关", attempts(1e300)},
      {"a stage's count of -1e300", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关", attempts(-1e300)},
      {"a stage's count of 2^63", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关",
       attempts(json(9223372036854775808ULL))},
      {"a stage's count in words", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关", attempts("garbage")},
      {"a stage's count of a digit and words", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关",
       attempts("1abc")},
      {"a stage's count of true", "forward.sweep", sweep("1"), "error_sweep_locked", "该难度尚未通关", attempts(true)},
      {"action points of 1e300 are none", "forward.sweep", sweep("1"), "error_energy", "体力不足", action_points(1e300)},
      {"action points in words are none", "forward.sweep", sweep("1"), "error_energy", "体力不足",
       action_points("garbage")},
  });
  // A count written as text with blanks around is a number by the same rule as the client's.
  client.accepts({{"a stage's count of \" 1 \"", "forward.sweep", sweep("1"), attempts(" 1 "),
                   [](const realm::Reply& reply, realm::Player& p) {
                     EXPECT_EQ(reply.data["rewards"].size(), 1u);
                     EXPECT_EQ(p.data["campaign"]["map_info"]["101"]["stage"]["10101"]["0"], 2) << "1 used and 1 swept";
                   }}});
}

}  // namespace
