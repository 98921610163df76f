// The level-up rules without a screen: the requirement by kind, the preview of a feed (levels,
// the bar's fills, the ceiling), the hold's pace and its last tick, and the counts sent.
#include <gtest/gtest.h>

#include "game/heroes/level_up_rules.h"

namespace {

using game::heroes::BarFill;
using game::heroes::FeedHold;
using game::heroes::feedExperience;
using game::heroes::itemCountParam;
using game::heroes::levelRequirement;
using nlohmann::json;

TEST(LevelRequirement, TheBaseTypeColumnWinsOverTheQualityColumn) {
  const json levelUp = {{"10", {{"need_exp_quality_1", 1000}, {"need_exp_quality_5", 5000}, {"need_exp_type2", 3000}}}};
  struct Case {
    const char* name;
    json detail;
    double level, need;
  } cases[] = {
      {"base_type 0: the quality column", {{"quality", 5}, {"base_type", 0}}, 10, 5000},
      {"base_type 2: its own column", {{"quality", 1}, {"base_type", 2}}, 10, 3000},
      {"no base_type: the quality column", {{"quality", 1}}, 10, 1000},
      {"a level without a row", {{"quality", 5}}, 11, 0},
      {"a column the row lacks", {{"quality", 1}, {"base_type", 3}}, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(levelRequirement(levelUp, c.detail, c.level), c.need) << c.name;
}

TEST(FeedPreview, LevelsPassOnlyAboveTheRequirementAndNeverBeyondThePlayer) {
  auto need = [](double level) { return level * 100; };  // level 10 needs 1000, 11 needs 1100
  struct Case {
    const char* name;
    double level, exp, gained, player;
    double wantLevel, wantExp;
    std::vector<BarFill> fills;
  } cases[] = {
      {"below the requirement", 10, 100, 200, 20, 10, 300, {{100, 300, 1000}}},
      {"exactly the requirement stays", 10, 900, 100, 20, 10, 1000, {{900, 1000, 1000}}},
      {"one above passes", 10, 900, 101, 20, 11, 1, {{900, 1000, 1000}, {0, 1, 1100}}},
      {"two levels: full, full, rest", 10, 500, 1700, 20, 12, 100,
       {{500, 1000, 1000}, {0, 1100, 1100}, {0, 100, 1200}}},
      {"the ceiling keeps the rest whole", 10, 500, 2700, 11, 11, 2200, {{500, 1000, 1000}, {0, 2200, 1100}}},
      {"at the ceiling nothing passes", 12, 0, 5000, 12, 12, 5000, {{0, 5000, 1200}}},
  };
  for (const Case& c : cases) {
    auto feed = feedExperience(c.level, c.exp, c.gained, need, [&] { return c.player; });
    EXPECT_EQ(feed.level, c.wantLevel) << c.name;
    EXPECT_EQ(feed.exp, c.wantExp) << c.name;
    EXPECT_EQ(feed.fills, c.fills) << c.name;
    EXPECT_EQ(feed.levelsPassed(), c.wantLevel - c.level) << c.name;
  }
  // The ceiling is read on every pass: a player level that rises during the feed lets it go on.
  double player = 11;
  auto rising = feedExperience(10, 0, 5000, need, [&] {
    const double now = player;
    player = 12;
    return now;
  });
  EXPECT_EQ(rising.level, 12);
}

TEST(FeedCounts, UsedCountsAreOwnedMinusShownAndNeverBelowZero) {
  EXPECT_EQ(itemCountParam({30, 12, 5, 3}, {27, 12, 5, 2}), "3_0_0_1");
  EXPECT_EQ(itemCountParam({1, 0, 0, 0}, {3, 0, 0, 0}), "0_0_0_0") << "a count above the owned one sends 0";
  EXPECT_FALSE(game::heroes::anyUsed({1, 2, 3, 4}, {1, 2, 3, 4}));
  EXPECT_TRUE(game::heroes::anyUsed({1, 2, 3, 4}, {1, 2, 3, 3}));
}

// Runs a hold of slot `slot` for `held` ticks with the finger down, then releases and takes the
// pending last tick; returns the items fed.
double holdFor(FeedHold& hold, int slot, int held, bool atCeilingFromTick = false, int ceilingTick = 0) {
  double fed = 0;
  hold.press(slot);
  bool ended = false;
  for (int t = 1; t <= held && !ended; ++t) {
    FeedHold::Step s = hold.tick(atCeilingFromTick && t >= ceilingTick);
    fed += s.fed;
    ended = s.last;
  }
  hold.release();
  if (!ended) fed += hold.tick(false).fed;
  return fed;
}

TEST(FeedHoldPace, TapsHoldsAndTheLastTick) {
  struct Case {
    const char* name;
    double owned;
    int held;
    double fed;
  } cases[] = {
      {"a tap feeds one", 100, 0, 1},
      {"one tick held feeds two", 100, 1, 2},
      {"one owned: one fed, nothing left", 1, 30, 1},
      {"three owned: all three", 3, 30, 3},
  };
  for (const Case& c : cases) {
    FeedHold hold;
    hold.reset({c.owned, 0, 0, 0});
    EXPECT_EQ(holdFor(hold, 0, c.held), c.fed) << c.name;
    EXPECT_EQ(hold.shown(0), c.owned - c.fed) << c.name;
  }
}

TEST(FeedHoldPace, EverySlotReachesItsCapOnTick24) {
  for (int slot = 0; slot < 4; ++slot) {
    FeedHold hold;
    hold.reset({100000, 100000, 100000, 100000});
    hold.press(slot);
    const double cap = game::heroes::kFeedSlots[slot].cap;
    for (int t = 1; t <= 30; ++t) {
      const double before = hold.working(slot);
      FeedHold::Step s = hold.tick(false);
      ASSERT_FALSE(s.last) << "slot " << slot << " tick " << t;
      const double step = before - hold.working(slot);
      if (t < 24) {
        EXPECT_LT(step, cap) << "slot " << slot << " tick " << t;
      } else {
        EXPECT_EQ(step, cap) << "slot " << slot << " tick " << t;
      }
    }
  }
}

TEST(FeedHoldPace, TheCeilingEndsTheHoldWithOneMoreStep) {
  FeedHold hold;
  hold.reset({100, 0, 0, 0});
  hold.press(0);
  EXPECT_FALSE(hold.tick(false).last);
  const double before = hold.working(0);
  FeedHold::Step s = hold.tick(true);  // the preview reached the player's level before this tick
  EXPECT_TRUE(s.last);
  EXPECT_DOUBLE_EQ(before - hold.working(0), 0.1 * 1.25 * 1.25) << "the last tick still takes its step";
  // After a release the pending last tick always crosses a whole number.
  hold.press(0);
  hold.tick(false);
  hold.release();
  EXPECT_EQ(hold.tick(true).fed, 1);
  // Moving the finger away ends it the same way.
  hold.press(0);
  hold.setMoved();
  EXPECT_TRUE(hold.tick(false).last);
}

}  // namespace
