// The equipment screens' decisions: value formats, the shown attributes, the enhancement state
// and both level-up buttons (testing price(L), the price shown), the step-up check order, the
// picker's whole pages and the suit effects' lighting.
#include <gtest/gtest.h>

#include "game/equipment/equipment_rules.h"

namespace {

namespace eq = game::equipment;
using nlohmann::json;

// Checks the functions of equipment_rules.h by comparing their results with expected values
// written next to the inputs; no screen, store or server is set up. buff() turns index and value
// pairs into the attribute set for the attribute test, while the other tests pass plain numbers or
// small json rows. The tests share no state, so a rule can usually be extended by adding a row to
// its table. EXPECT lets a loop go on after a mismatch, so the trace or the streamed values have
// to tell which row failed.
game::AttrBuff buff(std::initializer_list<std::pair<int, double>> entries) {
  game::AttrBuff b;
  for (const auto& [i, v] : entries) b.set(i, v);
  return b;
}

// Indexes 1, 4 and 5 print whole numbers, cut and not rounded: 880.9 gives 880. Indexes 6, 11 and
// 16 keep one decimal, and just the detail text adds the percent sign. The 0.25 row pins the half
// case: it must print 0.2, so rounding halves up to 0.3 would fail.
TEST(EquipmentRules, ValueFormatsByIndex) {
  struct Case {
    int index;
    double value;
    const char* detail;
    const char* row;
    const char* max;
  } cases[] = {
      {11, 5, "5.0%", "5.0", "5.0(MAX)"},          {4, 880.9, "880", "880", "880(MAX)"},
      {5, 12.7, "12", "12", "12(MAX)"},            {11, 12.73, "12.7%", "12.7", "12.7(MAX)"},
      {1, 150.9, "150", "150", "150(MAX)"},        {16, 8, "8.0%", "8.0", "8.0(MAX)"},
      {6, 0.25, "0.2%", "0.2", "0.2(MAX)"},        {1, 80, "80", "80", "80(MAX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.value));
    EXPECT_EQ(eq::detailValueText(c.index, c.value), c.detail);
    EXPECT_EQ(eq::rowValueText(c.index, c.value), c.row);
    EXPECT_EQ(eq::maxValueText(c.index, c.value), c.max);
  }
}

TEST(EquipmentRules, ShownAttributesArePositiveAscendingAndAtMostFour) {
  EXPECT_TRUE(eq::shownAttrs(buff({})).empty());
  EXPECT_TRUE(eq::shownAttrs(buff({{1, 0}, {4, -3}})).empty());
  // Index 3 holds 0 and is dropped before the cut to four, leaving 1, 2, 4, 5, 11, 16 in order. If
  // the cut came first, index 3 would take a place and six[3] would be index 4.
  const auto six = eq::shownAttrs(buff({{16, 1}, {1, 2}, {4, 3}, {2, 4}, {3, 0}, {11, 5}, {5, 6}}));
  // ASSERT, not EXPECT, because the next lines index up to six[3] and would read past the end of a
  // shorter list.
  ASSERT_EQ(six.size(), 4u);
  EXPECT_EQ(six[0], (eq::AttrRow{1, 2}));
  EXPECT_EQ(six[3], (eq::AttrRow{5, 6})) << "the fifth and sixth positive ones are not shown";
  EXPECT_EQ(eq::beforeValue(buff({{1, 3}}), 16), 0) << "a before value the old kind lacks is 0";
  // Zero values fall out of both lists, so index 4 is in neither. The percent list is sorted too:
  // 16 is given before 6 but comes back after it.
  const eq::SplitAttrs split = eq::splitAttrs(buff({{1, 80}, {16, 5}, {4, 0}, {6, 2}}));
  EXPECT_EQ(split.whole, (std::vector<eq::AttrRow>{{1, 80}}));
  EXPECT_EQ(split.percent, (std::vector<eq::AttrRow>{{6, 2}, {16, 5}}));
}

TEST(EquipmentRules, EnhanceStates) {
  // The first row meets two conditions at once, L = T and L = P, and must give FullyEnhanced, so
  // the table's top is tested before the player's level.
  struct Case {
    double L, P, T;
    eq::EnhanceState state;
  } cases[] = {
      {60, 60, 60, eq::EnhanceState::FullyEnhanced}, {60, 70, 60, eq::EnhanceState::FullyEnhanced},
      {12, 12, 60, eq::EnhanceState::AtPlayerLevel}, {11, 60, 60, eq::EnhanceState::CanLevelUp},
      {6, 12, 60, eq::EnhanceState::CanLevelUp},
      // Above the player's level: no wait for the player, the next level and its price show.
      {13, 12, 60, eq::EnhanceState::CanLevelUp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eq::enhanceState(c.L, c.P, c.T), c.state) << c.L << " " << c.P << " " << c.T;
    EXPECT_EQ(eq::enhanceButtonsShown(c.state), c.state == eq::EnhanceState::CanLevelUp);
  }
}

// Here L = P is tested before the table's top: 60, 60 with top 60 gives the tip, although
// enhanceState calls the same numbers FullyEnhanced. It also precedes the money test, as the row
// with 0 money shows.
TEST(EquipmentRules, BothLevelUpButtonsTestAndBuyTheShownPrice) {
  using A = eq::LevelUpAction;
  // The number in want is the amount for the quick buy, and it is the whole price, not the missing
  // part: 239 against 240 gives 240, not 1. The other actions carry 0.
  struct Case {
    const char* name;
    double L, P, M, T;
    std::optional<double> price;
    eq::LevelUpDecision want;
  } cases[] = {
      {"money covers price(L) exactly", 6, 12, 240, 60, 240, {A::Send, 0}},
      {"money short of price(L): the quick buy for price(L)", 6, 12, 239, 60, 240, {A::QuickBuy, 240}},
      {"at the player's level: the tip, money or not", 12, 12, 0, 60, 480, {A::TipLevelMax, 0}},
      {"above the player's level with the money: nothing", 13, 12, 99999, 60, 520, {A::Nothing, 0}},
      {"above the player's level, money short: the quick buy", 13, 12, 519, 60, 520, {A::QuickBuy, 520}},
      {"at the table's top below the player: nothing to buy", 60, 70, 99999, 60, 6000, {A::Nothing, 0}},
      {"a row without a price: nothing", 6, 12, 99999, 60, std::nullopt, {A::Nothing, 0}},
      {"L = T = P: the level tip", 60, 60, 99999, 60, 6000, {A::TipLevelMax, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eq::decideLevelUp(c.L, c.P, c.M, c.T, c.price), c.want);
  }
}

TEST(EquipmentRules, StepUpChecksRunInOrder) {
  using A = eq::StepUpAction;
  const json row = {{"end_equip_id", 2141}, {"need_level", 10}, {"need_money", 2000}};
  // Rows that fail several checks at once fix the order: row present, candidate, level, money.
  // With level 9 and money 0 the level tip wins over the quick buy. Both limits are inclusive,
  // since level 10 and money 2000 send.
  struct Case {
    const char* name;
    json row;
    double P, M;
    bool candidates;
    A want;
  } cases[] = {
      {"no row: the top step, whatever else", json(), 1, 0, false, A::TipTopStep},
      {"everything met", row, 10, 2000, true, A::Send},
      {"no candidate comes before level and money", row, 1, 0, false, A::TipNoMaterial},
      {"level and money short: the level tip, no quick buy", row, 9, 0, true, A::TipLevelLow},
      {"money alone short: the quick buy", row, 12, 1999, true, A::QuickBuy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eq::decideStepUp(c.row, c.P, c.M, c.candidates), c.want);
  }
}

TEST(EquipmentRules, PickerCellsFillWholePages) {
  // Counts round up to a multiple of 8, so 9 pieces give 16 cells while exactly 8 stay at 8. Zero
  // pieces still give one full page of 8 cells.
  const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
  for (const auto& [n, cells] : cases) EXPECT_EQ(eq::pickerCellCount(n), cells) << n;
}

// For a worn piece, effect k turns green once count reaches k + 1: count 3 lights k = 1 and 2 but
// not 3. A worn count of 1 greys the whole list, and an unworn piece stays yellow even with count
// 3.
TEST(EquipmentRules, SuitEffectsLightByTheMatchedCount) {
  using L = eq::EffectLight;
  struct Case {
    bool worn;
    int count;
    std::array<L, 3> lights;  // effects k = 1, 2, 3
  } cases[] = {
      {true, 1, {L::Grey, L::Grey, L::Grey}},
      {true, 2, {L::Green, L::Yellow, L::Yellow}},
      {true, 3, {L::Green, L::Green, L::Yellow}},
      {true, 4, {L::Green, L::Green, L::Green}},
      {false, 3, {L::Yellow, L::Yellow, L::Yellow}},
  };
  for (const Case& c : cases) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(eq::effectLight(c.worn, c.count, k), c.lights[static_cast<size_t>(k - 1)])
          << c.worn << " count " << c.count << " k " << k;
    }
  }
  // The result holds the numbers from the key names, not the k used by effectLight. An empty array
  // and a null are both left out. The inner {{1, 50}} becomes an array of pairs, because its first
  // element is a number and not a string key.
  const json row = {{"effect_2", json::array()}, {"effect_3", {{1, 50}}}, {"effect_4", {{16, 10}}}, {"effect_6", nullptr}};
  EXPECT_EQ(eq::listedEffects(row), (std::vector<int>{3, 4})) << "an empty effect_2 lists effect_3 first";
  // Unlike detailValueText, which prints 8 at index 16 as 8.0%, this text has no decimal. Index 15
  // cuts 7.9 to 7.
  EXPECT_EQ(eq::effectValueText(16, 10), "+10%");
  EXPECT_EQ(eq::effectValueText(3, 120), "+120");
  EXPECT_EQ(eq::effectValueText(15, 7.9), "+7");
}

}  // namespace
