// The arena's and the rankings' rules: the reward row of a rank, the challenge gate, the
// battle's parameters, the points merge, and the paging of the arena ranking and of the
// leaderboards, each as a table of cases; the likes and the line-up's slots.
#include <gtest/gtest.h>

#include "game/arena/arena_rules.h"

namespace {

namespace arena = game::arena;
using nlohmann::json;

// Builds n ranking rows with uids as decimal text and ranks as numbers, counting up from the given
// start. rows(20, 21) yields uids "21" to "40", so it follows rows(20) without overlap; n of 0
// gives an empty array.
json rows(int n, int from = 1) {
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back({{"uid", std::to_string(from + i)}, {"rank", from + i}});
  return out;
}

// The ranges are inclusive and meet without gaps from 1 to 100. The rows differ in shape on
// purpose of the cases below: one per_point is text, one row has two rewards and one has none.
const json kAward = json::parse(R"({
  "1": {"start_rank": 1, "end_rank": 1, "per_point": 50, "per_reward": [[5, 0, 500]]},
  "2": {"start_rank": 2, "end_rank": 10, "per_point": 40, "per_reward": [[5, 0, 300], [4, 0, 30000]]},
  "3": {"start_rank": 11, "end_rank": 30, "per_point": "30", "per_reward": [[5, 0, 200]]},
  "4": {"start_rank": 31, "end_rank": 100, "per_point": 20, "per_reward": []}
})");

TEST(ArenaRules, TheRewardRowIsTheFirstCoveringTheRankAndNoneShows999) {
  struct Case {
    double rank;
    const char* shortText;
    const char* longText;
  };
  // The ranks sit on both ends of the ranges. Rank 2 expects "300", the amount in its first
  // reward, not the second's 30000; rank 31 expects "0" because its reward list is empty. Ranks 0
  // and 101 fall outside the table.
  for (const Case& c : {Case{1, "50", "500"}, Case{2, "40", "300"}, Case{10, "40", "300"}, Case{11, "30", "200"},
                        Case{25, "30", "200"}, Case{30, "30", "200"}, Case{31, "20", "0"}, Case{100, "20", "0"},
                        Case{101, "999", "999"}, Case{0, "999", "999"}}) {
    const arena::RewardTexts t = arena::rewardTexts(kAward, c.rank);
    EXPECT_EQ(t.shortText, c.shortText) << "rank " << c.rank;
    EXPECT_EQ(t.longText, c.longText) << "rank " << c.rank;
  }
  EXPECT_EQ(arena::rewardTexts(json(), 5).shortText, "999") << "no table at all";
}

TEST(ArenaRules, TheChallengeGateChecksTheTimesFirstThenTheFuel) {
  struct Case {
    double times, fuel;
    arena::ChallengeGate gate;
  };
  // With both times and fuel at 0 the missing times win, which pins the order of the checks. A
  // fuel of 1.9 is still refused, so it must not be rounded up, while exactly 2 is enough.
  for (const Case& c : {Case{0, 30, arena::ChallengeGate::NoChallengesLeft}, Case{0, 0, arena::ChallengeGate::NoChallengesLeft},
                        Case{3, 1, arena::ChallengeGate::NeedFuel}, Case{3, 1.9, arena::ChallengeGate::NeedFuel},
                        Case{3, 2, arena::ChallengeGate::Fight}, Case{1, 30, arena::ChallengeGate::Fight}}) {
    EXPECT_EQ(arena::challengeGate(c.times, c.fuel), c.gate) << c.times << " times, fuel " << c.fuel;
  }
}

TEST(ArenaRules, TheBattleGetsTheOpponentsOwnRankAndTeam) {
  const json data = {{"rank", 30},
                     {"attacker", {{"cards", {{"mine", {{"pos", 0}}}}}}},
                     {"front_user", {{{"rank", 12}, {"attacker", {{"cards", {{"a", {{"pos", 1}}}}}}}},
                                     {{"rank", 17}, {"attacker", {{"cards", {{"b", {{"pos", 2}}}}}}}}}}};
  // The position counts from 1, so 2 picks the second entry, with rank 17, and 0 and 3 both miss
  // this list of two. The opponent's own "attacker" team becomes the battle's "defender".
  const std::optional<json> p = arena::battleParams(data, 2);
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["battle_type"], 3);
  EXPECT_EQ((*p)["stage_name"], "竞技场");
  EXPECT_EQ((*p)["rank"], 17) << "the opponent's rank, not the player's 30";
  EXPECT_TRUE((*p)["defender"]["cards"].contains("b"));
  EXPECT_TRUE((*p)["attacker"]["cards"].contains("mine"));
  EXPECT_FALSE(arena::battleParams(data, 0));
  EXPECT_FALSE(arena::battleParams(data, 3));
  EXPECT_FALSE(arena::battleParams({{"front_user", json::array()}}, 1)) << "an empty list has no opponent";
}

TEST(ArenaRules, ThePointsReplyGivesOnlyPointAndAwardExpire) {
  json data = {{"point", 100}, {"award_expire", 5}, {"rank", 30}, {"can_battle_times", 4}, {"daily_award_expire", 900}};
  // Every field differs from the held data, so copying the whole reply would show up in the rank,
  // the battle times or the daily expiry.
  const json reply = {{"point", 130}, {"award_expire", 7200}, {"rank", 1}, {"can_battle_times", 10}, {"daily_award_expire", 1}};
  ASSERT_TRUE(arena::mergePointsReply(data, reply));
  EXPECT_EQ(data, json({{"point", 130}, {"award_expire", 7200}, {"rank", 30}, {"can_battle_times", 4}, {"daily_award_expire", 900}}));
  EXPECT_FALSE(arena::mergePointsReply(data, json()));
  EXPECT_EQ(data["point"], 130);
  // The 4 is the held can_battle_times, which the reply's 10 did not replace.
  EXPECT_EQ(arena::challengesText(data), "4/10");
}

TEST(ArenaRules, TheArenaRankingPagesOneAtATimeAndAppendsAPageOnce) {
  struct Case {
    int held;
    bool mayRefresh;
  };
  // Held counts of 0, 20 and 40 allow a pull, but 39 does not: a count off a multiple of twenty
  // means the last page came short.
  for (const Case& c : {Case{0, true}, Case{20, true}, Case{39, false}, Case{40, true}}) {
    arena::RankPager pager;
    pager.setFirst(rows(c.held));
    EXPECT_EQ(pager.canRefresh(), c.mayRefresh) << c.held << " rows";
  }
  arena::RankPager pager;
  pager.setFirst(json::array());
  ASSERT_EQ(pager.requestNext(), 1) << "an empty first page still asks page 1";
  EXPECT_FALSE(pager.requestNext()) << "a second pull while the page is on the way sends nothing";
  // An accepted page returns the number of rows added, while a dropped one returns an empty
  // optional. An accepted empty page therefore gives 0, which is not the same as a drop, and still
  // moves the next page on.
  EXPECT_EQ(pager.apply(1, rows(20, 1)), 20);
  EXPECT_FALSE(pager.apply(1, rows(20, 1))) << "a repeated reply is dropped";
  EXPECT_EQ(pager.rows(), 20);
  EXPECT_EQ(pager.nextPage(), 2);
  ASSERT_EQ(pager.requestNext(), 2);
  // A failure must clear the pending request, or the next requestNext would be refused like the
  // second pull above.
  pager.failed(2);
  EXPECT_EQ(pager.nextPage(), 2) << "a failed page is asked again";
  ASSERT_EQ(pager.requestNext(), 2);
  EXPECT_EQ(pager.apply(2, json::array()), 0) << "an empty page adds nothing";
  EXPECT_TRUE(pager.canRefresh()) << "and the list still allows pulls";
  EXPECT_EQ(pager.nextPage(), 3);
  // The offset is the added rows less two, times the row height, negated: 20 rows of 140 give -(18
  // * 140) = -2520, and 5 rows give -(3 * 140) = -420.
  EXPECT_EQ(arena::appendedOffset(20, 140), -2520);
  EXPECT_EQ(arena::appendedOffset(5, 140), -420);
}

TEST(ArenaRules, TheBoardsPageUpToEightyRowsAndAppendEachPageOnce) {
  struct Case {
    int held;
    bool choosing;
    bool mayRefresh;
    std::optional<int> page;
  };
  // The page to ask is the held count divided by twenty, so 15 gives 0 and 60 gives 3. The answers
  // are separate: at 80 rows a refresh is still allowed but there is no page to ask, and below 20
  // a page is named though refreshing is not allowed.
  for (const Case& c : {Case{0, true, false, 0}, Case{15, true, false, 0}, Case{20, false, true, 1}, Case{60, false, true, 3},
                        Case{80, false, true, std::nullopt}, Case{90, false, false, std::nullopt}}) {
    arena::Boards boards;
    boards.apply("combat", 0, rows(c.held));
    EXPECT_EQ(boards.chooseNeedsPage("combat"), c.choosing) << c.held;
    EXPECT_EQ(boards.canRefresh("combat"), c.mayRefresh) << c.held;
    EXPECT_EQ(boards.refreshPage("combat"), c.page) << c.held;
  }
  arena::Boards boards;
  EXPECT_EQ(boards.apply("level", 0, rows(15)), 15);
  // Page 0 replaces where later pages append, so the count stays 15 instead of growing to 30.
  EXPECT_EQ(boards.apply("level", 0, rows(15)), 15) << "chosen again: the fresh page replaces the rows";
  EXPECT_EQ(boards.count("level"), 15);
  boards.apply("combat", 0, rows(20));
  EXPECT_EQ(boards.apply("combat", 1, rows(20, 21)), 20);
  EXPECT_FALSE(boards.apply("combat", 1, rows(20, 21))) << "a page already held is dropped";
  // With 40 rows held the page that follows is 2, so page 3 would leave a gap.
  EXPECT_FALSE(boards.apply("combat", 3, rows(20, 61))) << "a page that does not follow is dropped";
  EXPECT_EQ(boards.count("combat"), 40);
  EXPECT_EQ(boards.count("money"), 0) << "each reply goes to the board it named";
  // Index 20 is the first row of the second page, which shows that it was added after the first
  // one.
  EXPECT_EQ(boards.rows("combat")[20]["uid"], "21");
}

TEST(ArenaRules, ALikeSpendsOneWhileAnyAreLeftAndTheMarkStays) {
  // The argument is the number already used, out of ten: 10 - 7 = 3. It may also arrive as text.
  EXPECT_EQ(arena::likesLeft(7), 3);
  EXPECT_EQ(arena::likesLeft("0"), 10);
  EXPECT_EQ(arena::likesText(3), "3/10");
  int left = 3;
  EXPECT_TRUE(arena::spendLike(left));
  EXPECT_EQ(left, 2);
  left = 0;
  // At zero the call refuses and leaves the counter alone, so it never goes negative.
  EXPECT_FALSE(arena::spendLike(left));
  EXPECT_EQ(left, 0);
  arena::Boards boards;
  boards.apply("money", 0, rows(3));
  // The row index counts from 0, so 3 is just past these three rows. The flag is written to the
  // liked row alone; its neighbour does not even gain the key.
  EXPECT_TRUE(boards.markLiked("money", 1));
  EXPECT_FALSE(boards.markLiked("money", 3));
  EXPECT_TRUE(boards.rows("money")[1]["parise_flag"]);
  EXPECT_FALSE(boards.rows("money")[0].contains("parise_flag"));
}

TEST(ArenaRules, TheLineUpsSlotsHoldCardsOnlyWhenNeitherLockedNorEmpty) {
  // Slots count from 1, so "c7" at index 3 is slot 4, and slot 10 lies past the nine entries.
  // "-1", "0" and the empty text all count as no card.
  const json list = {"-1", "0", "", "c7", "0", "c9", "-1", "0", "0"};
  EXPECT_EQ(arena::firstFilled(list), 4);
  EXPECT_EQ(arena::cardAt(list, 4), "c7");
  EXPECT_FALSE(arena::cardAt(list, 1));
  EXPECT_FALSE(arena::cardAt(list, 2));
  EXPECT_FALSE(arena::cardAt(list, 10));
  EXPECT_FALSE(arena::firstFilled(json{"-1", "0", "0"}));
  EXPECT_EQ(arena::firstFilled(json{0, 1234}), 2) << "a numeric id is a card";
}

}  // namespace
