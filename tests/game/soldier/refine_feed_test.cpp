// The refine pop's feeding: the batch sequences of both starting factors, the feeding check
// against both caps, the preview's levels, and the request's materials text.
#include <map>

#include <gtest/gtest.h>

#include "game/soldier/refine_feed.h"

namespace {

namespace s = game::soldier;

// Checks the feeding arithmetic by itself, with needs supplied by small lambdas so that the
// results can be worked out by hand. The expected batch sequences are put together from runs of
// ones and literal tails, while the check and the preview mostly use a flat need of 100 per level.
// No state passes between the tests.
std::vector<int> ones(int n) { return std::vector<int>(static_cast<size_t>(n), 1); }
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RefineFeed, BatchSequencesForBothStartingFactors) {
  const std::vector<int> later = join(join(ones(11), {2, 2, 2, 3, 3, 4, 5, 6, 7, 9, 11, 14, 17}), {20, 20});
  EXPECT_EQ(s::batchSequence(s::kHoldFactor, static_cast<int>(later.size())), later);
  // The lower part is not just longer by seven ones: the value before 17 is 13 here and 14 in the
  // other sequence. Both end by repeating 20.
  const std::vector<int> first = join(join(ones(18), {2, 2, 2, 3, 3, 4, 5, 6, 7, 9, 11, 13, 17}), {20, 20});
  EXPECT_EQ(s::batchSequence(s::kFirstHoldFactor, static_cast<int>(first.size())), first);
  EXPECT_EQ(s::batchSize(100, 3), 3) << "the count left bounds the batch";
  EXPECT_EQ(s::batchSize(1, 0), 0);
}

TEST(RefineFeed, TheFeedingCheckStopsAtTheCapsInOrder) {
  // need(L) = 100 for L 1..10, none above.
  auto need = [](double level) { return level >= 1 && level <= 10 ? 100.0 : 0.0; };
  // Type 1 means every unit fits, -1 that the player's level stops it and 0 that the top level
  // does. In the batch of 5, level 4 with 50 exp becomes level 5 with 50 after one unit and level
  // 6, the top, after two, so taken is 2.
  struct Case {
    const char* name;
    double perUnit;
    int units;
    double level, exp, playerLevel, top;
    int taken, type;
    std::string_view text;
  } cases[] = {
      {"room for all", 10, 3, 1, 0, 12, 11, 3, 1, s::kTipCanFeed},
      {"exp equal to the need stays", 100, 1, 1, 0, 2, 11, 1, 1, s::kTipCanFeed},
      {"one above passes, the player level meets it", 101, 2, 1, 0, 2, 11, 1, -1, s::kTipPlayerLevel},
      {"both caps at once: the player level's text", 100, 3, 5, 50, 6, 6, 1, -1, s::kTipPlayerLevel},
      {"a batch of 5 whose second unit reaches the top", 100, 5, 4, 50, 20, 6, 2, 0, s::kTipTopByFeeding},
      {"already at the top", 10, 1, 11, 0, 20, 11, 0, 0, s::kTipTopByFeeding},
      {"no lv_limit: top level 0", 10, 1, 1, 0, 20, 0, 0, 0, s::kTipTopByFeeding},
  };
  for (const Case& c : cases) {
    const s::FeedCheck r = s::checkFeed(c.perUnit, c.units, c.level, c.exp, {c.playerLevel, c.top}, need);
    EXPECT_EQ(r.taken, c.taken) << c.name;
    EXPECT_EQ(r.type, c.type) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
  }
}

TEST(RefineFeed, ThePreviewPassesLevelsBelowBothCapsAndKeepsTheRest) {
  auto need = [](double level) { return level >= 1 && level <= 10 ? 100.0 : 0.0; };
  const s::GainPreview a = s::gainExp(1, 40, 50, 5, {12, 11}, need);  // 290 exp
  EXPECT_EQ(a.level, 3);
  // 290 - 100 - 100 leaves 90, which is not above the third level's need.
  EXPECT_EQ(a.exp, 90);
  EXPECT_EQ(a.levelsGained, 2);
  const s::GainPreview b = s::gainExp(1, 0, 100, 1, {12, 11}, need);
  EXPECT_EQ(b.level, 1) << "equal to the need stays";
  // 900 exp pays 100 at level 1 and 100 at level 2; level 3 is the player's level, so the
  // remaining 700 is kept although it exceeds the need.
  const s::GainPreview c = s::gainExp(1, 0, 100, 9, {3, 11}, need);
  EXPECT_EQ(c.level, 3) << "held at the player level";
  EXPECT_EQ(c.exp, 700) << "the rest stays whole above the need";
  // 30 exp is above a need of 0, so without a rule of its own for 0 the level would climb to the
  // cap for free.
  const s::GainPreview d = s::gainExp(1, 0, 10, 3, {12, 11}, [](double) { return 0.0; });
  EXPECT_EQ(d.level, 1) << "a need of 0 passes no level";
}

TEST(RefineFeed, MaterialsKeepTheItemOrderWithZeros) {
  // The place in the text tells the item: two of 29, none of 31, five of 32. Dropping the zero
  // would turn the five into units of 31.
  EXPECT_EQ(s::materialsParam({2, 0, 5}), "2_0_5");
  EXPECT_EQ(s::materialsParam({0, 0, 0}), "0_0_0");
  EXPECT_EQ(s::kRefineItems, (std::array<int, 3>{29, 31, 32}));
}

}  // namespace
