// A player record that holds a number no integer holds (1e300, -1e300) or words where a count
// stands: the realm reads it by the record number rule (realm/record/numbers.h), so the request
// is answered as the record's fallback says (refused here, the player unchanged), and the
// sanitizer tree sees no float-to-integer cast out of range. A record whose part is of another
// shape than the handler expects makes it throw part way: nothing it did before stays. And the
// master server's accounts for fresh names past their bounds: refused, nothing made.
#include <gtest/gtest.h>

#include "realm/rules/fresh_accounts.h"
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

// The sample player's once-reward 1500 is claimable; with the town part hand-edited into an
// array (or a number) the claim throws after its money, its coin and the taken mark were
// granted: none of them stays, and the realm answers the next request as before.
TEST(HostileRecords, AHandlerThatThrowsPartWayKeepsNothing) {
  auto town = [](json value) {
    return [value](realm::Player& p, realm::World&) { p.data["town"] = value; };
  };
  HostileClient client;
  client.fails({
      {"town an array", "reward.once_award", {{"award_id", "1500"}}, "", "", town(json::array({1, 2}))},
      {"town a number", "reward.once_award", {{"award_id", "1500"}}, "", "", town(7)},
  });
  client.accepts({{"the same claim on a whole record", "reward.once_award", {{"award_id", "1500"}}, nullptr,
                   [](const realm::Reply& reply, realm::Player& p) {
                     EXPECT_FALSE(reply.data["reward"].empty());
                     EXPECT_EQ(p.data["town"]["once_claimed"].back(), "1500");
                   }}});
}

// A platform account the realm knows, "known", with the sample player 10001; then the client's
// allowance of fresh names spent, or the realm's accounts at their bound.
void known_account(realm::World& world) {
  realm::Account& known = world.accounts["known"];
  known.uids["1"] = rc_test::kSampleToken;
  known.current_server = "1";
}
realm_test::RowSetup allowance_spent() {
  return [](realm::Player&, realm::World& world) {
    known_account(world);
    world.fresh_accounts.bounds = {.per_client = 2, .refill_seconds = 60, .total = 5000};
    for (int i = 0; i < 2; ++i) ASSERT_FALSE(world.fresh_accounts.take("", world.accounts.size(), world.clock.now()));
  };
}
realm_test::RowSetup realm_full() {
  return [](realm::Player&, realm::World& world) {
    known_account(world);
    world.fresh_accounts.bounds.total = world.accounts.size();
  };
}

// Past a client's allowance of fresh names, or with the realm's accounts at their bound, every
// road that would make an account is refused with a message saying why, and nothing is made; an
// account the realm knows still gets in.
TEST(HostileRecords, FreshNamesPastTheBoundsAreRefused) {
  const std::string rate(realm::kTooManyAccountsStatus);
  const std::string rate_msg(realm::kTooManyAccountsMsg);
  const std::string full(realm::kRealmFullStatus);
  const std::string full_msg(realm::kRealmFullMsg);
  const realm::Params made_here = {{"account", "fresh-1"}, {"server_name", "1"}};
  HostileClient client(realm::Server::master);
  client.refuses({
      {"new_user past the client's allowance", "new_user", made_here, rate, rate_msg, allowance_spent()},
      {"register past the client's allowance", "register", {{"account", "fresh-2"}, {"passwd", "pw"}}, rate, rate_msg,
       allowance_spent()},
      {"a server list past the client's allowance", "get_user_server_list", {{"account", "fresh-3"}}, rate, rate_msg,
       allowance_spent()},
      {"new_user with the realm full", "new_user", made_here, full, full_msg, realm_full()},
      {"register with the realm full", "register", {{"account", "fresh-2"}, {"passwd", "pw"}}, full, full_msg,
       realm_full()},
  });
  client.accepts({
      {"a known account with the allowance spent", "get_user_server_list", {{"account", "known"}}, allowance_spent()},
      {"a known account with the realm full", "new_user", {{"account", "known"}, {"server_name", "1"}}, realm_full()},
      {"a fresh name within the allowance", "new_user", made_here, nullptr,
       [&](const realm::Reply& reply, realm::Player&) { EXPECT_FALSE(reply.data["uid"].get<std::string>().empty()); }},
  });
}

// The allowance comes back with time, one account each refill_seconds, up to per_client; each
// client has its own.
TEST(FreshAccounts, AClientsAllowanceRefillsWithTime) {
  realm::FreshAccounts gate;
  gate.bounds = {.per_client = 3, .refill_seconds = 10, .total = 100};
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(gate.take("a", 0, 1000)) << i;
  EXPECT_TRUE(gate.take("a", 0, 1000));
  EXPECT_FALSE(gate.take("b", 0, 1000)) << "another client";
  EXPECT_TRUE(gate.take("a", 0, 1009));
  EXPECT_FALSE(gate.take("a", 0, 1010)) << "one back after 10 s";
  EXPECT_TRUE(gate.take("a", 0, 1010));
  EXPECT_TRUE(gate.take("a", 0, 500)) << "a clock moved back gives nothing back";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(gate.take("a", 0, 10000)) << "whole again, never more: " << i;
  EXPECT_TRUE(gate.take("a", 0, 10000));
  EXPECT_TRUE(gate.take("c", 100, 10000)) << "the realm full";
}

}  // namespace
