// A player record that holds a number no integer holds (1e300, -1e300) or words where a count
// stands: the realm reads it by the record number rule (realm/record/numbers.h), so the request
// is answered as the record's fallback says (refused here, the player unchanged), and the
// sanitizer tree sees no float-to-integer cast out of range. Sums at the end of the 64-bit
// range saturate; a mail whose gift cannot be taken whole (a count out of range, more cards than
// the bag has room for) is refused and stays; a grant of many cards costs time in proportion. A
// record whose part is of another shape than the handler expects makes it throw part way:
// nothing it did before stays. And the master server's accounts for fresh names past their
// bounds: refused, nothing made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

#include "realm/record/numbers.h"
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

constexpr long long kMax = std::numeric_limits<long long>::max();

// The player's mail 7001 with the gift `gift(player)`, first in its list.
realm_test::RowSetup mail_with(std::function<json(realm::Player&)> gift, realm_test::RowSetup also = nullptr) {
  return [gift, also](realm::Player& p, realm::World& w) {
    if (also) also(p, w);
    json& messages = p.data["mail"]["messages"];
    messages.insert(messages.begin(), json{{"id", "7001"}, {"title", "t"}, {"content", "c"}, {"gift", gift(p)}});
  };
}
realm_test::RowSetup mail_with(json gift, realm_test::RowSetup also = nullptr) {
  return mail_with([gift](realm::Player&) { return gift; }, std::move(also));
}
const realm::Params kReadMail = {{"message_id", "7001"}};

// The free places of the player's card or equipment bag.
long long room(realm::Player& p, const char* size, const char* part) {
  return realm_test::status_of(p)[size].get<long long>() - static_cast<long long>(realm_test::state_of(p)[part].size());
}
long long card_room(realm::Player& p) { return room(p, "card_max", "cards"); }
long long equip_room(realm::Player& p) { return room(p, "equip_max", "equip"); }

realm_test::RowSetup status(const char* field, json value) {
  return [field, value](realm::Player& p, realm::World&) { realm_test::status_of(p)[field] = value; };
}

bool mail_kept(realm::Player& p) {
  for (const json& m : p.data["mail"]["messages"])
    if (m["id"] == "7001") return true;
  return false;
}

// The sample player 10001 is at level 12 with 340 experience of the 14,400 its level needs,
// and 80 energy; level 13 needs 16,900 and grants 15 energy, the level rows end at 30.
TEST(HostileRecords, SumsAtTheEndOfTheRangeSaturate) {
  HostileClient client;
  auto level_of = [](realm::Player& p) { return realm_test::status_of(p)["level"].get<long long>(); };
  auto energy_of = [](realm::Player& p) { return realm_test::status_of(p)["action_point"].get<long long>(); };
  client.accepts({
      {"experience at 2^63 - 1 plus a mail's", "notify.read", kReadMail,
       mail_with(json::parse("[[7, 0, 100]]"), status("exp", kMax)),
       [&](const realm::Reply&, realm::Player& p) {
         EXPECT_GT(realm_test::status_of(p)["exp"].get<long long>(), 0) << "no wrap to a negative";
         EXPECT_EQ(level_of(p), 30) << "every level the experience pays for";
         EXPECT_GE(energy_of(p), 80);
       }},
      {"energy near 2^63 plus a level's", "notify.read", kReadMail,
       mail_with(json::parse("[[7, 0, 14100]]"), status("action_point", kMax - 5)),
       [&](const realm::Reply&, realm::Player& p) {
         EXPECT_EQ(level_of(p), 13);
         EXPECT_EQ(energy_of(p), kMax);
       }},
      {"energy near 2^63 plus a mail's", "notify.read", kReadMail,
       mail_with(json::parse("[[6, 0, 1000000]]"), status("action_point", 9223372036854774784.0)),
       [&](const realm::Reply&, realm::Player& p) {
         const json& energy = realm_test::status_of(p)["action_point"];
         EXPECT_TRUE(realm::record_numbers::number_if(energy)) << "still a number the realm reads: " << energy;
         EXPECT_GE(realm::record_numbers::number(energy), 9.2e18);
       }},
      {"money at 2^63 - 1 plus a tutorial step's", "user.guide", {{"guide_team", "1"}, {"guide_id", "101"}},
       [](realm::Player& p, realm::World&) {
         realm_test::status_of(p)["guide"] = {{"1", 12}};
         realm_test::status_of(p)["money"] = kMax;
       },
       [&](const realm::Reply&, realm::Player& p) {
         const json& money = realm_test::status_of(p)["money"];
         EXPECT_TRUE(realm::record_numbers::number_if(money)) << "still a number the realm reads: " << money;
         EXPECT_GE(realm::record_numbers::number(money), 9.2e18) << "held at the ceiling, not started again";
         EXPECT_EQ(realm_test::status_of(p)["coin"], 540) << "the step's diamonds as well";
       }},
      {"an item stack at 2^63 - 1 plus a tutorial step's", "user.guide", {{"guide_team", "1"}, {"guide_id", "109"}},
       [](realm::Player& p, realm::World&) {
         realm_test::status_of(p)["guide"] = {{"1", 12}};
         realm_test::state_of(p)["items"]["8"] = json::array({kMax});
       },
       [&](const realm::Reply& reply, realm::Player& p) {
         const json& stack = realm_test::state_of(p)["items"]["8"][0];
         EXPECT_TRUE(realm::record_numbers::number_if(stack)) << "still a number the realm reads: " << stack;
         EXPECT_GE(realm::record_numbers::number(stack), 9.2e18) << "held at the ceiling, not started again";
         EXPECT_EQ(reply.data["reward"]["item"].size(), 2u);
       }},
  });

  // Level rows of the config tables are hand-edited too: energy of 9.2e18 a level over two
  // levels, or below 0 (which the level-up pop shows as none).
  HostileClient edited;
  edited.configs()["role"]["14"]["action_point"] = 9.2e18;
  edited.configs()["role"]["13"]["action_point"] = -50;
  edited.accepts({
      {"a level row's energy of 9.2e18 over two levels", "notify.read", kReadMail, mail_with(json::parse("[[7, 0, 31000]]")),
       [&](const realm::Reply&, realm::Player& p) {
         EXPECT_EQ(level_of(p), 14);
         EXPECT_EQ(energy_of(p), kMax);
       }},
      {"a level row's energy below 0", "notify.read", kReadMail, mail_with(json::parse("[[7, 0, 14100]]")),
       [&](const realm::Reply&, realm::Player& p) {
         EXPECT_EQ(level_of(p), 13);
         EXPECT_EQ(energy_of(p), 80) << "nothing taken";
       }},
  });
}

// A mail's gift is granted whole or not at all: a count that is no whole number of its range,
// or more cards or pieces than the bag has free places, refuses the mail, which stays.
TEST(HostileRecords, AMailGiftGrantsWholeOrTheMailStays) {
  HostileClient client;
  const char* count = "error_reward";
  const char* countMsg = "奖励数量错误";
  auto cards = [](long long more) {
    return [more](realm::Player& p) { return json::array({json::array({1, 1030, card_room(p) + more})}); };
  };
  client.refuses({
      {"1e18 cards", "notify.read", kReadMail, "error_card_full", "卡牌背包已满", mail_with(json::parse("[[1, 1030, 1e18]]"))},
      {"1e18 pieces", "notify.read", kReadMail, "error_equip_full", "装备背包已满", mail_with(json::parse("[[2, 2120, 1e18]]"))},
      {"cards of 1e300", "notify.read", kReadMail, count, countMsg, mail_with(json::parse("[[1, 1030, 1e300]]"))},
      {"money of 1e300", "notify.read", kReadMail, count, countMsg, mail_with(json::parse("[[4, 0, 1e300]]"))},
      {"items of 2^64", "notify.read", kReadMail, count, countMsg,
       mail_with(json::parse("[[3, 101, 18446744073709551616]]"))},
      {"cards in words", "notify.read", kReadMail, count, countMsg, mail_with(json::parse(R"([[1, 1030, "many"]])"))},
      {"money below 0", "notify.read", kReadMail, count, countMsg, mail_with(json::parse("[[4, 0, -5000]]"))},
      {"a good money tuple before a bad count", "notify.read", kReadMail, count, countMsg,
       mail_with(json::parse("[[4, 0, 5000], [1, 1030, 1e300]]"))},
      {"200,000 cards", "notify.read", kReadMail, "error_card_full", "卡牌背包已满",
       mail_with(json::parse("[[1, 1030, 200000]]"))},
      {"one card past the bag's room", "notify.read", kReadMail, "error_card_full", "卡牌背包已满", mail_with(cards(1))},
      {"the bag's room in two tuples and one more", "notify.read", kReadMail, "error_card_full", "卡牌背包已满",
       mail_with([](realm::Player& p) { return json::array({json::array({1, 1030, card_room(p)}), json::array({1, 1031, 1})}); })},
      {"one piece past the bag's room", "notify.read", kReadMail, "error_equip_full", "装备背包已满",
       mail_with([](realm::Player& p) { return json::array({json::array({2, 2120, equip_room(p) + 1})}); })},
  });
  long long roomBefore = 0;
  auto fill = [&roomBefore](realm::Player& p) {
    roomBefore = card_room(p);
    return json::array({json::array({1, 1030, roomBefore})});
  };
  client.accepts({{"the bag's room of cards", "notify.read", kReadMail, mail_with(fill),
                   [&](const realm::Reply& reply, realm::Player& p) {
                     ASSERT_GT(roomBefore, 0);
                     EXPECT_EQ(reply.data["reward"]["cards"].size(), static_cast<std::size_t>(roomBefore));
                     EXPECT_EQ(card_room(p), 0) << "the bag full";
                     EXPECT_FALSE(mail_kept(p)) << "taken";
                   }}});
}

// A grant of many cards costs time in proportion to their number (not its square: 10,000 took
// 15.5 s).
TEST(HostileRecords, AGrantOfManyCardsTakesTimeInProportion) {
  HostileClient client;
  auto grant = [&](long long n) {
    client.reset();
    realm_test::status_of(client.player())["card_max"] = 10000000;
    mail_with(json::array({json::array({1, 1030, n})}))(client.player(), client.world());
    const std::size_t before = realm_test::state_of(client.player())["cards"].size();
    const auto start = std::chrono::steady_clock::now();
    const realm::Reply reply = client.call("notify.read", kReadMail);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(reply.status, "0") << reply.msg;
    EXPECT_EQ(realm_test::state_of(client.player())["cards"].size(), before + static_cast<std::size_t>(n));
    EXPECT_EQ(reply.client_cache_update["cards"]["cards"]["update"].size(), static_cast<std::size_t>(n));
    return seconds;
  };
  // The better of two runs each, so that a busy machine's pause weighs less.
  const double small = std::min(grant(2500), grant(2500));
  const double large = std::min(grant(10000), grant(10000));
  // Four times the cards: about four times the time; their square would be sixteen.
  EXPECT_LT(large, 8 * small + 0.05) << small << " s for 2,500, " << large << " s for 10,000";
  EXPECT_LT(large, 30.0) << "the lock held for seconds at most";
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
