// The soldier upgrade scene's rules: the refine item order, the padded materials, the attribute
// rows as text, the advance button at equal money, the head and cell texts, the panel's batch
// sequence (45 units by the 20th tick, one more after release) and its feeding check.
#include <gtest/gtest.h>

#include "game/soldier/upgrade_scene_rules.h"

namespace {

namespace s = game::soldier;
namespace up = game::soldier::upgrade;
using nlohmann::json;

// Row "523" has no quality and counts as 1, so 29 leads. 31 and 33 tie at quality 3 and go by id,
// and 32 with quality 4 ends the list. The result holds unique_equip_id values as text, not the
// row keys. 2530 also has quality 1 but is left out for its sort of 1.
TEST(SoldierUpgradeRules, RefineItemsBySortThreeAndQuality) {
  const json recipes = {
      {"520", {{"sort", 3}, {"unique_equip_id", 32}, {"quality", 4}}},
      {"521", {{"sort", 3}, {"unique_equip_id", 31}, {"quality", 3}}},
      {"522", {{"sort", 3}, {"unique_equip_id", 33}, {"quality", 3}}},
      {"523", {{"sort", 3}, {"unique_equip_id", 29}}},
      {"2530", {{"sort", 1}, {"unique_equip_id", 2530}, {"quality", 1}}},
  };
  EXPECT_EQ(up::refineItemIds(recipes), (std::vector<std::string>{"29", "31", "33", "32"}))
      << "quality ascending (missing counts 1), ties by id, only sort 3";
  EXPECT_TRUE(up::refineItemIds(json()).empty());
}

TEST(SoldierUpgradeRules, MaterialsArePaddedToFour) {
  EXPECT_EQ(up::materialsParam({3, 0, 0}), "3_0_0_0");
  // Four is a minimum, not a limit: a fifth count is kept.
  EXPECT_EQ(up::materialsParam({3, 0, 0, 0, 0}), "3_0_0_0_0");
  EXPECT_EQ(up::materialsParam({}), "0_0_0_0");
  EXPECT_EQ(up::materialsParam({1, 2, 3, 4}), "1_2_3_4");
}

TEST(SoldierUpgradeRules, RowsAndTexts) {
  const json after = {{"2", 5}, {"10", 3}, {"1", 9}, {"11", 1}, {"3", 2}};
  // Text order puts "10" and "11" before "2", so "3" comes fifth and is dropped. The values play
  // no part in the order.
  EXPECT_EQ(up::attrRowIds(after), (std::vector<std::string>{"1", "10", "11", "2"})) << "as text, first four";
  struct Case {
    bool target;
    double money, need;
    bool enabled;
  } cases[] = {{true, 1500, 1500, true}, {true, 1499, 1500, false}, {false, 99999, 0, false}};
  // Equal money is enough, one less is not. The third case shows that a missing target keeps the
  // button off even when nothing has to be paid.
  for (const Case& c : cases) EXPECT_EQ(up::advanceEnabled(c.target, c.money, c.need), c.enabled) << c.money;
  EXPECT_EQ(up::typeLabel("5"), "Gellowan");
  EXPECT_EQ(up::typeLabel("6"), "Dravvik");
  EXPECT_EQ(up::typeLabel("1"), "");
  EXPECT_EQ(up::cellStepText(0), "");
  EXPECT_EQ(up::cellStepText(1), "+ 1");
}

TEST(SoldierUpgradeRules, AHoldFeeds45UnitsBy20TicksAndOneMoreAfterRelease) {
  const std::vector<int> seq = s::batchSequence(up::kPanelStartFactor, 20);
  int sum = 0;
  for (int b : seq) sum += b;
  EXPECT_EQ(sum, 45);
  // The second argument is the number of units left. With ten left the start factor gives 1, while
  // a factor of 1000 with three left is cut to 3.
  EXPECT_EQ(s::batchSize(up::kPanelStartFactor, 10), 1) << "the tick after release, at the reset factor";
  EXPECT_EQ(s::batchSize(1000, 3), 3) << "never more than is left";
}

TEST(SoldierUpgradeRules, FeedingCheckStopsAtPlayerLevelCapAndRowEnd) {
  // need(L) = 100 for L 1..10, none above.
  auto need = [](double level) { return level >= 1 && level <= 10 ? 100.0 : 0.0; };
  struct Case {
    const char* name;
    double perUnit;
    int units;
    double level, exp, playerLevel, top;
    // taken includes the unit at which the check stops. In "the cap stops a hold" the first unit
    // brings exp to 100, the second reaches level 4 and the third stops, so taken is 3.
    int taken, type;
    std::string_view text;
  } cases[] = {
      {"normal: all units", 10, 3, 1, 0, 30, 11, 3, 1, s::kTipCanFeed},
      {"player level reached at once", 10, 3, 5, 0, 5, 11, 0, -1, s::kTipPlayerLevel},
      // The unit that reaches a limit is let through; the one after it stops.
      {"the cap stops a hold", 100, 5, 3, 0, 30, 4, 3, 0, s::kTipTopByFeeding},
      {"the table's end stops", 100, 5, 10, 0, 30, 20, 3, 0, s::kTipRowEnd},
      {"player level before the cap", 100, 5, 3, 0, 4, 4, 3, -1, s::kTipPlayerLevel},
      {"one unit that reaches the cap is let through", 100, 1, 3, 100, 30, 4, 1, 1, s::kTipCanFeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The braces pass the two limits in order, the player's level before the soldier's cap. With
    // both at 4 the player's level decides the tip and the type is -1, not 0.
    const s::FeedCheck got = up::willSelect(c.perUnit, c.units, c.level, c.exp, {c.playerLevel, c.top}, need);
    EXPECT_EQ(got.taken, c.taken);
    EXPECT_EQ(got.type, c.type);
    EXPECT_EQ(got.text, c.text);
  }
}

}  // namespace
