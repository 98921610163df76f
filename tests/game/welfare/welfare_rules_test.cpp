// The welfare screen's rules: the first tab, the red points, the login gift's rows and banner,
// the level and online rows by their text ranges, and the free-energy window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/welfare/welfare_rules.h"

namespace {

namespace welfare = game::welfare;
using nlohmann::json;

// Keeps just the ids, in row order, so that one comparison checks both which rows were chosen and
// how they were sorted.
std::vector<std::string> ids(const welfare::OnceRewardList& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.id);
  return out;
}

// Wraps a table of rows under "result", the shape the row functions read their replies from.
json once(json result) { return {{"result", std::move(result)}}; }

TEST(WelfareRules, TheFirstTabIsANumberTag) {
  struct Case {
    const char* params;  // nullptr: opened without parameters
    std::optional<int> tab;
  };
  // Opening without parameters gives tab 101, but parameters that lack btnID give no tab, so the
  // two must not be treated alike. The string "102" is refused rather than converted, and so is
  // the number 105.
  for (const Case& c : {Case{nullptr, 101}, Case{R"({"btnID": 102})", 102}, Case{R"({"btnID": 104})", 104},
                        Case{R"({"btnID": "102"})", std::nullopt}, Case{R"({"btnID": 105})", std::nullopt},
                        Case{"{}", std::nullopt}}) {
    // A named object is needed because firstTab takes a pointer; for the nullptr case the empty
    // value is built but not passed.
    const json params = c.params ? json::parse(c.params) : json();
    EXPECT_EQ(welfare::firstTab(c.params ? &params : nullptr), c.tab) << (c.params ? c.params : "none");
  }
  EXPECT_EQ(welfare::tabView(103), "game_reward.reward_online");
  EXPECT_FALSE(welfare::tabView(99999));
}

TEST(WelfareRules, ARedPointShowsForAPositiveNumberOrTrue) {
  // The string "1" does not count as a number here, and a negative number shows no point.
  for (const auto& [entry, shown] : std::vector<std::pair<json, bool>>{
           {0, false}, {false, false}, {nullptr, false}, {-1, false}, {"1", false}, {1, true}, {1500, true}, {true, true}}) {
    EXPECT_EQ(welfare::redPointShown(entry), shown) << entry.dump();
  }
}

TEST(WelfareRules, LoginGiftRowsClaimableFirstThenNotYetThenClaimed) {
  using G = welfare::GiftDay;
  // In these rows the second number is 0 for claimable, 1 for claimed and 2 for not yet. With no
  // day claimed, day 1 can be taken and days 2 to 7 wait. With three claimed and today's gift
  // taken, days 4 to 7 come first and the claimed days 1 to 3 move to the end.
  EXPECT_EQ(welfare::giftDays(0, 0), (std::vector<G>{{1, 0}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}));
  EXPECT_EQ(welfare::giftDays(3, 1), (std::vector<G>{{4, 2}, {5, 2}, {6, 2}, {7, 2}, {1, 1}, {2, 1}, {3, 1}}))
      << "today claimed already: nothing claimable";
  EXPECT_EQ(welfare::giftDays(7, 0), (std::vector<G>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}));
  // A count above the seven days is accepted and reads as everything claimed.
  EXPECT_EQ(welfare::giftDays(9, 0).front(), (G{1, 1}));
  const json config = {{"1", {{"banner", "banner_1001"}}}, {"4", {{"banner", "banner_1004"}}}};
  // The banner follows the first row, so the sorting decides it: day 1 gives banner_1001, and day
  // 4 gives banner_1004 even though it is not claimable yet. Once all seven are claimed the first
  // row is day 1 again, yet the result is banner_4000 and not day 1's entry. No rows give no
  // banner.
  EXPECT_EQ(welfare::giftBanner(welfare::giftDays(0, 0), config), "banner_1001");
  EXPECT_EQ(welfare::giftBanner(welfare::giftDays(3, 1), config), "banner_1004");
  EXPECT_EQ(welfare::giftBanner(welfare::giftDays(7, 0), config), "banner_4000");
  EXPECT_FALSE(welfare::giftBanner({}, config));
}

TEST(WelfareRules, LevelRowsAreTheIdsBelow2000AsTextNotTaken) {
  // Ids are compared as text, character by character. "105" therefore comes after "1010", and
  // "999" is left out because "9" is greater than "2", although 999 is below 2000 as a number.
  // "1002" is dropped for its state 2, which marks a reward already taken.
  const json reply = once({{"1001", {5, 5, 1}}, {"1010", {3, 10, 0}}, {"105", {8, 5, 0}}, {"999", {1, 1, 1}},
                           {"2000", {1, 1, 1}}, {"1002", {5, 5, 2}}, {"3000", {1, 1, 1}}});
  EXPECT_EQ(ids(welfare::levelRewardRows(reply)), (std::vector<std::string>{"1001", "1010", "105"}));
  EXPECT_TRUE(welfare::levelRewardRows(once(json::object())).empty());
  struct Case {
    welfare::OnceRewardRow row;
    welfare::RowLook look;
  };
  // Progress is looked at before the state: 3 of 10 is Waiting with state 0 and with state 1. Once
  // the target is reached, state 1 means Claimable and state 0 Finished.
  for (const Case& c : {Case{{"1", 3, 10, 0}, welfare::RowLook::Waiting}, Case{{"1", 3, 10, 1}, welfare::RowLook::Waiting},
                        Case{{"1", 10, 10, 1}, welfare::RowLook::Claimable},
                        Case{{"1", 12, 10, 0}, welfare::RowLook::Finished}}) {
    EXPECT_EQ(welfare::levelRowLook(c.row), c.look) << c.row.progress << "/" << c.row.target << " state " << c.row.status;
  }
}

TEST(WelfareRules, TheOnlineRowIsTheSmallestIdBetween2000And3000AsText) {
  // Both bounds are exclusive, so "2000" and "3000" stay out although their state is 1. Of the
  // three rows left, just the smallest id is returned.
  json result = {{"2001", {0, 60, 0}}, {"2010", {0, 60, 0}}, {"202", {0, 60, 0}}, {"2000", {0, 1, 1}}, {"3000", {0, 1, 1}}};
  EXPECT_EQ(ids(welfare::onlineRewardRows(once(result))), (std::vector<std::string>{"2001"}));
  // State 2 takes "2001" out, and the next id in text order moves up.
  result["2001"] = {60, 60, 2};
  EXPECT_EQ(ids(welfare::onlineRewardRows(once(result))), (std::vector<std::string>{"2010"})) << "2010 before 202";
  // As text "25" lies between "2000" and "3000", so a short id can belong to this range too.
  EXPECT_TRUE(welfare::isOnlineReward("25"));
  EXPECT_TRUE(welfare::isOnlineReward("2500"));
  EXPECT_FALSE(welfare::isOnlineReward("2000"));
  EXPECT_FALSE(welfare::isOnlineReward("3000"));
  EXPECT_TRUE(welfare::onlineRewardRows(once({{"2001", {60, 60, 2}}})).empty());
  // The argument is the list of rows left after a claim: the point stays on only when the next row
  // is ready as well, here with 60 of 60 and state 1.
  EXPECT_EQ(welfare::onlinePointAfterClaim({}), 0);
  EXPECT_EQ(welfare::onlinePointAfterClaim({{"2010", 0, 60, 0}}), 0);
  EXPECT_EQ(welfare::onlinePointAfterClaim({{"2010", 60, 60, 1}}), 1);
}

TEST(WelfareRules, TheFreeEnergyWindowIsTheFirstEntryOfReward) {
  struct Case {
    const char* data;
    std::string id;
    double seconds;
    bool claimable;
  };
  // The parsed object keeps its keys sorted, so the "first" entry is the smallest key and not the
  // first one written: {"4": 10, "3": 20} gives "3". A missing or empty reward falls back to id
  // "1" with 0 seconds. Half a second left over is not enough to claim.
  for (const Case& c : {Case{R"({"reward": {"2": 3600}})", "2", 3600, true}, Case{R"({"reward": {"1": 0}})", "1", 0, false},
                        Case{R"({"reward": {}})", "1", 0, false}, Case{"{}", "1", 0, false},
                        Case{R"({"reward": {"3": 0.5}})", "3", 0.5, false},
                        Case{R"({"reward": {"4": 10, "3": 20}})", "3", 20, true}}) {
    const welfare::GiftWindow w = welfare::giftWindow(json::parse(c.data));
    EXPECT_EQ(w.id, c.id) << c.data;
    EXPECT_EQ(w.seconds, c.seconds) << c.data;
    EXPECT_EQ(w.claimable(), c.claimable) << c.data;
  }
}

}  // namespace
