// The sign-in tracks' lists (signs and red dots from the record), the tap rule per sign and
// track, the VIP badge's words and the grid of six cells a row.
#include <gtest/gtest.h>

#include "game/sign_in/sign_in_rules.h"

namespace {

using namespace game::sign_in;
using nlohmann::json;

// Builds small award tables and login records by hand and runs the sign-in rules on them, with no
// screen or request. The same table and record go through both list builders: the daily track
// takes its day from score and its claim from reward, the luxury track counts done days in
// coin_days and reads coin_status. The resulting lists are then fed to the tap rule. Badge words
// and grid positions are checked apart from the lists.
json days(int n) {
  json t = json::object();
  for (int d = n; d >= 1; --d) t[std::to_string(d)] = {{"award", {{4, 0, 100 * d}}}};
  return t;
}

// Flattens the list to numbers so a whole track compares at once: 0 is a day ahead, 1 the current
// day and 2 a done day.
std::vector<int> signs(const TrackList& list) {
  std::vector<int> out;
  for (const SignInEntry& e : list.entries) out.push_back(static_cast<int>(e.sign));
  return out;
}

// A dot has three outcomes: true when the current day can be claimed, false when it can't, and
// nullopt when the track has no day left to decide it. Score 3 of 3 with an empty reward still
// gives false, while score 9 of 3 gives nullopt.
TEST(SignInLists, SignsAndRedDotsFromTheRecord) {
  struct Case {
    const char* what;
    json record;
    std::vector<int> daily;
    std::optional<bool> dailyDot;
    std::vector<int> luxury;
    std::optional<bool> luxuryDot;
  };
  const Case cases[] = {
      {"today unclaimed, luxury open", {{"score", 2}, {"reward", {"tok"}}, {"coin_days", 0}, {"coin_status", 1}},
       {2, 1, 0}, true, {1, 0, 0}, true},
      {"today claimed (no token)", {{"score", 2}, {"coin_days", 1}, {"coin_status", 0}}, {2, 2, 0}, false, {2, 1, 0}, false},
      {"empty token list is claimed", {{"score", 3}, {"reward", json::array()}, {"coin_days", 1}, {"coin_status", 1}},
       {2, 2, 2}, false, {2, 1, 0}, true},
      {"luxury current even at status 0", {{"score", 1}, {"reward", {7}}, {"coin_days", 2}, {"coin_status", 0}},
       {1, 0, 0}, true, {2, 2, 1}, false},
      {"every luxury day done leaves its dot", {{"score", 9}, {"reward", {7}}, {"coin_days", 3}, {"coin_status", 1}},
       {2, 2, 2}, std::nullopt, {2, 2, 2}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackList daily = dailyList(days(3), c.record);
    const TrackList luxury = luxuryList(days(3), c.record);
    EXPECT_EQ(signs(daily), c.daily);
    EXPECT_EQ(daily.dot, c.dailyDot);
    EXPECT_EQ(signs(luxury), c.luxury);
    EXPECT_EQ(luxury.dot, c.luxuryDot);
  }
}

// nlohmann::json keeps object keys in text order, so "10" and "12" come before "2" in the table.
// Twelve days is enough to show that the list reorders them: entry 9 must be day 10, with award
// 1000.
TEST(SignInLists, DaysSortByNumberNotText) {
  const TrackList list = dailyList(days(12), {{"score", 10}, {"reward", {1}}});
  ASSERT_EQ(list.entries.size(), 12u);
  for (size_t i = 0; i < list.entries.size(); ++i) EXPECT_EQ(list.entries[i].sort, std::to_string(i + 1));
  EXPECT_EQ(list.entries[9].sign, Sign::current);
  EXPECT_EQ(firstAward(list.entries[9].reward), json({4, 0, 1000}));
}

// Positions count from 1, so with four days both 0 and 5 give no action.
TEST(SignInTap, RulePerSignAndTrack) {
  const json open = {{"score", 2}, {"reward", {"tok"}}, {"coin_days", 1}, {"coin_status", 1}};
  const json closed = {{"score", 2}, {"reward", {"tok"}}, {"coin_days", 1}, {"coin_status", 0}};
  const TrackList daily = dailyList(days(4), open);
  const TrackList luxury = luxuryList(days(4), open);
  EXPECT_EQ(tapAction(daily, 1, kDailyTab, open), TapAction::describe) << "done";
  EXPECT_EQ(tapAction(daily, 2, kDailyTab, open), TapAction::claimDaily);
  EXPECT_EQ(tapAction(daily, 3, kDailyTab, open), TapAction::describe) << "ahead";
  EXPECT_EQ(tapAction(luxury, 2, kLuxuryTab, open), TapAction::claimLuxury);
  // The list was built from the open record, yet the closed one decides here: coin_status is read
  // from the record passed with the tap, not from the list.
  EXPECT_EQ(tapAction(luxury, 2, kLuxuryTab, closed), TapAction::rechargeTips);
  EXPECT_EQ(tapAction(luxury, 4, kLuxuryTab, closed), TapAction::describe);
  EXPECT_EQ(tapAction(luxury, 0, kLuxuryTab, open), std::nullopt);
  EXPECT_EQ(tapAction(luxury, 5, kLuxuryTab, open), std::nullopt);
  // Today claimed: its cell only describes.
  const json claimed = {{"score", 2}};
  EXPECT_EQ(tapAction(dailyList(days(4), claimed), 2, kDailyTab, claimed), TapAction::describe);
}

// The pair is VIP level, then multiple: {3, 2} reads V3 and 双倍. A multiple past nine is written in
// digits, so {2, 12} gives "V2" followed by "12倍".
TEST(SignInBadge, VipWordsFromOneToNine) {
  EXPECT_EQ(vipBadge({{"vip_extra", {{3, 2}}}}), "V3双倍");
  EXPECT_EQ(vipBadge({{"vip_extra", {{1, 1}}}}), "V1一倍");
  EXPECT_EQ(vipBadge({{"vip_extra", {{5, 9}}}}), "V5九倍");
  EXPECT_EQ(vipBadge({{"vip_extra", {{2, 12}}}}), "V212倍") << "outside the words: digits";
  EXPECT_EQ(vipBadge({{"award", {{4, 0, 1}}}}), std::nullopt);
  EXPECT_EQ(vipBadge({{"vip_extra", json::array()}}), std::nullopt);
}

// Origins are the cells' lower left corners with y growing upwards, so one line in a view 300 high
// sits at 300 - 120 = 180. The container grows once the lines need more than the view: 31 cells
// take six lines, 6 * 120 = 720, and the last line lies at 0.
TEST(SignInGrid, RowsOfSixFromTheTop) {
  const engine::Size cell{100, 120};
  const Grid six = grid(6, cell, {600, 300});
  EXPECT_EQ(six.container, (engine::Size{600, 300}));
  ASSERT_EQ(six.origins.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(six.origins[i].y, 180) << "one line at the top";
  EXPECT_EQ(six.origins[5].x, 500);
  const Grid seven = grid(7, cell, {600, 200});
  EXPECT_EQ(seven.container.height, 240) << "two lines outgrow the view";
  EXPECT_EQ(seven.origins[0].y, 120);
  EXPECT_EQ(seven.origins[6].x, 0);
  EXPECT_EQ(seven.origins[6].y, 0) << "the seventh starts the second line";
  EXPECT_EQ(grid(31, cell, {600, 300}).origins.back().y, 0);
  EXPECT_EQ(grid(31, cell, {600, 300}).container.height, 720);
}

}  // namespace
