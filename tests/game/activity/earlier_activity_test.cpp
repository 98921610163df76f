// The earlier activity screens' rules: the weekday lists and their open rule, the cards with
// one last card for the combiner kinds, the remembered tags, the oval rows with their stars and
// the equal gaps of the reward strips.
#include <gtest/gtest.h>

#include "game/activity/earlier_activity.h"

namespace {

using namespace game::activity;
using nlohmann::json;

// The second number of level is an upper limit: at level 12, 2005 with {1, 10} drops out, while 10
// has no level and stays. 2002 names two chapters to show that its first, 12, alone decides.
json active() {
  return {{"2001", {{"is_active", 0}, {"level", {1, 99}}, {"active_chapterID", {11}}}},
          {"2002", {{"is_active", 2}, {"level", {1, 99}}, {"active_chapterID", {12, 11}}}},
          {"2003", {{"is_active", 3}, {"level", {5}}, {"active_chapterID", {13}}}},
          {"2004", {{"is_active", 4}, {"level", {5}}, {"active_chapterID", {14}}}},
          {"2005", {{"is_active", 0}, {"level", {1, 10}}, {"active_chapterID", {15}}}},
          {"2006", {{"is_active", 1}, {"level", {1}}, {"active_chapterID", {11}}}},
          {"10", {{"is_active", 0}, {"active_chapterID", {16}}}}};
}
json chapters() {
  // An open pair is an inclusive range in these rules: {1, 3} fits 1, 2 and 3.
  return {{"11", {{"time_sort", 1}, {"times", 3}}},
          {"12", {{"time_sort", 2}, {"open", {{1, 3}}}, {"times", 2}}},
          {"13", {{"time_sort", 2}, {"open", {{5, 7}}}}},
          {"14", {{"time_sort", 2}, {"open", {{7, 7}}}}},
          {"15", {{"time_sort", 2}, {"open", {{2, 2}}}}},
          {"16", {{"time_sort", 2}, {"open", {{6, 6}}}}}};
}

TEST(EarlierWeekdays, ListsAndTheirOpenRule) {
  // Chapter 15 belongs to 2005 and opens on Tuesday only, so that day counts as open through the
  // record although 2005 is not listed.
  const json record = {{"index", {{"15", {{"times", 1}, {"cur_times", 0}}}}}};
  struct Case {
    int weekday;
    std::vector<std::string> listed;
    bool open;
  };
  const Case cases[] = {
      {1, {"2001", "2002"}, false},
      {2, {"2001", "2002"}, true},  // 2005 dropped for its level[2] 10 < 12, yet it opens the day
      {3, {"2001", "2002"}, false},
      {4, {"2001"}, false},
      {6, {"10", "2001", "2003"}, false},  // numeric order
      {7, {"2001", "2003", "2004"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weekday);
    const WeekdayActivities w = weekdayActivities(active(), chapters(), record, c.weekday, 12);
    EXPECT_EQ(w.listed, c.listed);
    EXPECT_EQ(w.open, c.open);
  }
  // Ids in the index compared as numbers; kind 1 is never listed.
  const json numeric = {{"index", {{"11.0", json::object()}}}};
  EXPECT_TRUE(weekdayActivities(active(), chapters(), numeric, 4, 12).open);
  EXPECT_EQ(weekdayActivities(active(), chapters(), numeric, 4, 12).listed, (std::vector<std::string>{"2001"}));
}

TEST(EarlierWeekdays, CombinerKindsMakeOneLastCard) {
  // 2003 and 2004 are of the combiner kinds 3 and 4. They shrink to the single card 2004 behind
  // the others, and combinerCards gives back both. Without such a kind no extra card is added.
  const std::vector<std::string> listed = {"2003", "2001", "2004", "2002"};
  EXPECT_EQ(weekdayCards(listed, active()), (std::vector<std::string>{"2001", "2002", "2004"}));
  EXPECT_EQ(combinerCards(listed, active()), (std::vector<std::string>{"2003", "2004"}));
  EXPECT_EQ(weekdayCards({"2001"}, active()), (std::vector<std::string>{"2001"}));
}

TEST(EarlierDifficulties, RememberedTagsOvalRowsAndGaps) {
  const json record = {{"index", {{"11", {{"tag", 5}}}, {"12", {{"times", 2}}}}}};
  EXPECT_EQ(rememberedTag(record, "11", 3), 5);
  EXPECT_EQ(rememberedTag(record, "12", 3), 3) << "no tag";
  EXPECT_EQ(rememberedTag(record, "99", 1), 1) << "no entry";
  EXPECT_EQ(firstChapter(active()["2002"]), "12");
  EXPECT_EQ(firstChapter(json::object()), std::nullopt);

  // Two blank rows pad each end, so 3 difficulties make 3 + 4 = 7 rows. The vector is indexed from
  // 0 but row counts from 1: index 4 is row 5, and row 5 less the two blanks is difficulty 3. Row
  // 6 would be difficulty 4 of 3 and gives none.
  const std::vector<OvalRow> rows = ovalRows(3);
  ASSERT_EQ(rows.size(), 7u);
  for (int blank : {0, 1, 5, 6}) EXPECT_EQ(rows[blank].difficulty, 0) << blank;
  EXPECT_EQ(rows[4].difficulty, 3);
  EXPECT_EQ(rows[4].stars, 3) << "difficulty 3 shows three stars";
  EXPECT_EQ(rows[4].row, 5) << "and fights with tag 5";
  EXPECT_EQ(ovalDifficulty(5, 3), 3);
  EXPECT_EQ(ovalDifficulty(2, 3), std::nullopt);
  EXPECT_EQ(ovalDifficulty(6, 3), std::nullopt);
  EXPECT_EQ(ovalRows(8).size(), 9u) << "five difficulties at most";

  // The gaps lie before, between and after the items: (480 - 4 * 95) / 5 = 20. Item 3 stands
  // behind four gaps and three items, 80 + 285 = 365.
  EXPECT_FLOAT_EQ(equalGapLeft(0, 480, 95, 4), 20);
  EXPECT_FLOAT_EQ(equalGapLeft(3, 480, 95, 4), 20 * 4 + 95 * 3);
  EXPECT_FLOAT_EQ(equalGapLeft(4, 560, 100, 5), 10 * 5 + 400);
}

}  // namespace
