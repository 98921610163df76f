// The older equipment screens' decisions: row sets, values and gains by mode, the enhance tab's
// buttons (both over price(L), the shown price), the step-up tab's check order over the piece's
// level, the suit tab's kind match and cells, the detail and overview pops' rows, greying and
// masks, and the earlier scene's values, chain places and item line.
#include <gtest/gtest.h>

#include "game/equipment/older_screens_rules.h"

namespace {

namespace eq = game::equipment;
namespace old = game::equipment::older;
using nlohmann::json;

TEST(OlderEquipmentRules, RowSetsByAbilityCount) {
  // Each column holds the row numbers that stay visible for n abilities. The sets differ by screen
  // as well as by count: three abilities take rows 1, 2, 3 on one screen, 2, 3, 4 on the next and
  // 1, 3, 5 on the enhance tab. The first screen stops at four rows and the other two at six, so n
  // = 7 checks that a larger count gives the same set as the cap.
  struct Case {
    int n;
    std::vector<int> scene, earlier, enhance;
  } cases[] = {
      {0, {}, {}, {}},
      {1, {2}, {3}, {3}},
      {2, {1, 2}, {3, 4}, {3, 4}},
      {3, {1, 2, 3}, {2, 3, 4}, {1, 3, 5}},
      {4, {1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 5, 6}},
      {5, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}},
      {6, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {7, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(old::sceneRows(c.n), c.scene);
    EXPECT_EQ(old::earlierRows(c.n), c.earlier);
    EXPECT_EQ(old::earlierEnhanceRows(c.n), c.enhance);
  }
}

// The three name lists have different lengths, so an index with no name must give an empty string
// rather than a neighbour's name. Index 16 shows why the lists cannot be merged: it is empty on
// the detail pop, and on the earlier screen it has a name only with the flag set.
TEST(OlderEquipmentRules, NamesOfEachScreen) {
  EXPECT_EQ(old::sceneAttrName(1), "攻击强度");
  EXPECT_EQ(old::sceneAttrName(19), "生命加成");
  EXPECT_EQ(old::sceneAttrName(20), "");
  EXPECT_EQ(old::detailAttrName(13), "暴击伤害");
  EXPECT_EQ(old::detailAttrName(16), "") << "the detail pop names fifteen";
  EXPECT_EQ(old::earlierAttrName(8), "格挡");
  EXPECT_EQ(old::earlierAttrName(14), "格挡减伤");
  EXPECT_EQ(old::earlierAttrName(3, true), "能力防御");
  EXPECT_EQ(old::earlierAttrName(16, true), "攻击加成");
  EXPECT_EQ(old::earlierAttrName(16), "");
  EXPECT_EQ(old::typeName(4), "转化核心");
  EXPECT_EQ(old::typeName(5), "");
}

TEST(OlderEquipmentRules, ValuesAreTheServersRoundedDown) {
  // Values may arrive as numbers or as numeric strings, and both are floored: 80.9 shows 80 and
  // "4.5" shows 4. An attribute the server did not send counts as 0.
  const json attrs = {{"1", 80.9}, {"11", "4.5"}};
  EXPECT_EQ(old::shownValue(attrs, 1), 80);
  EXPECT_EQ(old::shownValue(attrs, 11), 4);
  EXPECT_EQ(old::shownValue(attrs, 2), 0);
}

TEST(OlderEquipmentRules, TabsAndModes) {
  EXPECT_EQ(old::tabOfOpenType("equip_detail"), 200);
  EXPECT_EQ(old::tabOfOpenType("equip_levelup"), 201);
  EXPECT_EQ(old::tabOfOpenType("equip_stepup"), 202);
  EXPECT_EQ(old::tabOfOpenType("other"), 200) << "an unknown openType opens the suit tab";
  EXPECT_EQ(old::modeOfTab(200), old::RowsMode::Plain);
  EXPECT_EQ(old::modeOfTab(201), old::RowsMode::LevelUp);
  EXPECT_EQ(old::modeOfTab(202), old::RowsMode::StepUp);
}

TEST(OlderEquipmentRules, GainsByMode) {
  // An ability is {id, base, growth}, and its value at level L is base + (L - 1) * growth. The
  // index passed to rowGain is the id, not the place in the list: 4 finds the second triple here.
  const json kind = {{"abilitys", {{1, 40, 8}, {4, 300, 30}}}};
  const json target = {{"abilitys", {{1, 44, 9}, {4, 330, 33}}}};
  struct Case {
    const char* name;
    old::RowsMode mode;
    int index;
    json target;
    double L, P;
    // An empty optional means the mode has no gain at all, while 0.0 is a gain of nothing. Plain
    // gives the first; level-up at the player's level and step-up without a target give the
    // second.
    std::optional<double> gain;
  } cases[] = {
      {"plain: no gain", old::RowsMode::Plain, 1, target, 6, 12, std::nullopt},
      {"level-up: one level's growth", old::RowsMode::LevelUp, 1, target, 6, 12, 8.0},
      {"level-up of the second ability", old::RowsMode::LevelUp, 4, target, 6, 12, 30.0},
      {"level-up at the player's level: 0", old::RowsMode::LevelUp, 1, target, 12, 12, 0.0},
      {"step-up: target minus kind at L", old::RowsMode::StepUp, 1, target, 6, 12, (44 + 5 * 9) - (40 + 5 * 8.0)},
      {"step-up at the top step: 0", old::RowsMode::StepUp, 1, json(), 6, 12, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the step-up case the target is worth 44 + 5 * 9 = 89 at level 6 and the present kind 40
    // + 5 * 8 = 80, so the gain is 9. Both are taken at the same level L.
    EXPECT_EQ(old::rowGain(c.mode, c.index, kind, c.target, c.L, c.P), c.gain);
  }
  EXPECT_EQ(old::gainText(8.7), "+8");
  EXPECT_EQ(old::signedText(145), "+145");
  EXPECT_EQ(old::signedText(-3), "-3");
  // Zero takes the plus sign; only negative values go without it.
  EXPECT_EQ(old::signedText(0), "+0");
}

TEST(OlderEquipmentRules, EnhanceButtonsBothTestTheShownPrice) {
  using A = eq::LevelUpAction;
  // price(9) = 480, price(10) = 600.
  struct Case {
    const char* name;
    // L is the piece's level, P the player's level and M the money held.
    double L, P, M;
    std::optional<double> priceL;
    // The second field is the amount the quick buy asks for, and it stays 0 for the other actions.
    // The quick buy names the whole price, 480, not the 1 that is missing from 479.
    eq::LevelUpDecision want;
  } cases[] = {
      {"money = price(9) < price(10): both send", 9, 10, 480, 480, {A::Send, 0}},
      {"money below price(9): quick buy of price(9)", 9, 10, 479, 480, {A::QuickBuy, 480}},
      {"at the player's level: the tip", 10, 10, 99999, 600, {A::TipLevelMax, 0}},
      {"no price row: nothing", 9, 10, 99999, std::nullopt, {A::Nothing, 0}},
      {"far below the player's level", 1, 60, 60, 60, {A::Send, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(old::decideOldLevelUp(c.L, c.P, c.M, c.priceL), c.want);
  }
}

TEST(OlderEquipmentRules, StepUpChecksInOrderOverThePiecesLevel) {
  using A = eq::StepUpAction;
  // Both limits are inclusive: level 10 with money 2000 sends, while level 9 or money 1999 is
  // turned away.
  const json row = {{"end_equip_id", 2141}, {"need_level", 10}, {"need_money", 2000}};
  struct Case {
    const char* name;
    // A null row means there is no further step.
    json row;
    double L, M;
    bool candidates;
    A want;
    std::string_view tip;
  } cases[] = {
      {"top step first, whatever else", json(), 1, 0, false, A::TipTopStep, "该装备已达最高阶数，不能再进阶!!!"},
      {"all met: send", row, 10, 2000, true, A::Send, ""},
      {"no candidate before level and money", row, 1, 0, false, A::TipNoMaterial, "该装备没有同品质同类型的装备材料，不能进阶!!!"},
      {"piece's level short before money", row, 9, 0, true, A::TipLevelLow, "等级不足，请升级!!!"},
      {"money short", row, 10, 1999, true, A::QuickBuy, "Quorath币不足，请充值!!!"},
  };
  // Most refusal cases also fail the checks that come after theirs, which is what fixes the order.
  // The null row comes with no candidate and no money, and level 9 comes with money 0, so swapping
  // two checks would change the answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const A a = old::decideOldStepUp(c.row, c.L, c.M, c.candidates);
    EXPECT_EQ(a, c.want);
    EXPECT_EQ(old::stepUpTip(a), c.tip);
  }
}

TEST(OlderEquipmentRules, SuitPartsMatchTheirStepZeroKind) {
  // nlohmann::json keeps object keys sorted, so the order written here does not matter: 2140 is
  // visited before 2141.
  const json equip = {
      {"2141", {{"equip_id", 1}, {"quality", 4}, {"step", 1}}},
      {"2140", {{"equip_id", 1}, {"quality", 4}, {"step", 0}}},
      {"2250", {{"equip_id", 2}, {"quality", 5}, {"step", 2}}},
      {"2251", {{"equip_id", 2}, {"quality", 5}, {"step", 3}}},
  };
  EXPECT_EQ(old::matchedKind(equip, "1", 4), "2140");
  EXPECT_EQ(old::matchedKind(equip, "2", 5), "2250") << "no step-0 kind: the first in key order";
  EXPECT_EQ(old::matchedKind(equip, "3", 4), "");
  // Quality must match as well as the id: equip 1 exists here only in quality 4, so asking for
  // quality 3 finds nothing.
  EXPECT_EQ(old::matchedKind(equip, "1", 3), "");
}

// Up to three entries share the minimum height of 80, and each further entry adds 20, so six
// entries need 80 + 3 * 20 = 140.
TEST(OlderEquipmentRules, BonusCellsAndGrid) {
  struct Case {
    size_t entries;
    float height;
  } cases[] = {{1, 80}, {2, 80}, {3, 80}, {4, 100}, {5, 120}, {6, 140}};
  for (const Case& c : cases) EXPECT_EQ(old::bonusCellHeight(c.entries), c.height) << c.entries;
  // The place is optional, so the test must stop here if it is empty, before the next line
  // dereferences it.
  ASSERT_TRUE(old::bonusGridPlace(1));
  EXPECT_FLOAT_EQ(old::bonusGridPlace(1)->y, 0.6f);
  EXPECT_FLOAT_EQ(old::bonusGridPlace(2)->nameX, 0.5f);
  // Entry 3 begins the second row: y goes from 0.6 to 0.4, and its value sits at x 0.17 against
  // 0.52 for entry 4.
  EXPECT_FLOAT_EQ(old::bonusGridPlace(3)->y, 0.4f);
  EXPECT_FLOAT_EQ(old::bonusGridPlace(3)->valueX, 0.17f);
  EXPECT_FLOAT_EQ(old::bonusGridPlace(4)->valueX, 0.52f);
  EXPECT_FALSE(old::bonusGridPlace(5)) << "entries past the fourth are not shown";
  // Effect 16 is shown as a percentage and 15 as a flat number, so this pair pins the boundary.
  EXPECT_EQ(eq::effectValueText(16, 10), "+10%");
  EXPECT_EQ(eq::effectValueText(15, 10), "+10");
}

TEST(OlderEquipmentRules, DetailAndOverviewValues) {
  // Level 10 adds nine growths, 100 + 9 * 5 = 145, and level 1 adds none.
  EXPECT_EQ(old::signedText(old::abilityAt(json::array({1, 100, 5}), 10)), "+145");
  EXPECT_EQ(old::signedText(old::abilityAt(json::array({1, 100, 5}), 1)), "+100");
  // Two abilities of one attribute key: one row, the later value.
  const auto rows = old::overviewBaseRows(json::array({{1, 10, 1}, {4, 300, 30}, {1, 50, 2.5}}), 3);
  // At level 3 the second ability of key 1 gives 50 + 2 * 2.5 = 55, and key 4 gives 300 + 2 * 30 =
  // 360. The size is asserted first because the lines below index into the rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, "+55") << "the later ability of the key, rounded down";
  EXPECT_EQ(rows[1].value, "+360");
  EXPECT_FALSE(rows[0].title.empty());
  // Three different keys still give only two rows.
  EXPECT_EQ(old::overviewBaseRows(json::array({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}), 1).size(), 2u);
  // The extra rows follow the order of the input, 16 before 11, and the third entry gets no row.
  const auto extra = old::overviewExtraRows(json::array({{16, 5.5}, {11, 2.25}, {1, 3}}));
  ASSERT_EQ(extra.size(), 2u);
  EXPECT_EQ(extra[0].value, "+5.5%");
  EXPECT_EQ(extra[1].value, "+2.25") << "a rate below 16, unrounded";
  EXPECT_FALSE(extra[0].title.empty()) << "a bonus index takes its equipment name";
}

TEST(OlderEquipmentRules, OverviewSuitPanelGreyingAndMasks) {
  // Here n is the number of parts, four, so effect_5 can never be reached and is left out. The
  // counts come back largest first.
  const json suit = {{"part", {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
                     {"effect_2", {{1, 50}}},
                     {"effect_3", {{17, 10}}},
                     {"effect_4", {{16, 10}}},
                     {"effect_5", {{1, 1}}}};
  EXPECT_EQ(old::overviewBonusCounts(suit), (std::vector<int>{4, 3, 2})) << "counts above n are not shown";
  const json two = {{"part", {{1, 4}, {2, 4}}}, {"effect_2", {{1, 50}}}, {"effect_3", {{17, 10}}}};
  EXPECT_EQ(old::overviewBonusCounts(two), (std::vector<int>{2}));
  // Position 3 wearing two parts: 3 and 4 greyed, 2 not; position -1 never greyed.
  struct Case {
    int pos, k, worn;
    // A bonus is greyed when it needs more parts than are worn, k > worn, unless the position is
    // -1, which stands for no position.
    bool grey;
  } cases[] = {{3, 2, 2, false}, {3, 3, 2, true}, {3, 4, 2, true}, {-1, 4, 0, false}, {1, 2, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(old::bonusGreyed(c.pos, c.k, c.worn), c.grey) << c.pos << " " << c.k;
  EXPECT_FALSE(old::partMasked(1, 4, 1, 4));
  EXPECT_TRUE(old::partMasked(1, 4, 1, 3)) << "worn in another quality keeps its mask";
  // Worn id 0 stands for an empty slot, whatever quality is passed with it.
  EXPECT_TRUE(old::partMasked(1, 4, 0, 1)) << "an empty slot";
  EXPECT_EQ(old::overviewBonusText(1, 50), "+50");
  EXPECT_EQ(old::overviewBonusText(17, 10), "+10%");
}

TEST(OlderEquipmentRules, EarlierSceneValuesChainsAndItemLine) {
  // Level 5 adds four growths: 100 + 4 * 12 = 148. This screen rounds up where the others round
  // down, so 10.5 becomes 11 below.
  EXPECT_EQ(old::earlierValueText(json::array({1, 100, 12}), 5), "148");
  EXPECT_EQ(old::earlierValueText(json::array({2, 10, 0.5}), 2), "11") << "rounded up";
  EXPECT_EQ(old::earlierValueText(json::array({8, 10, 1}), 5), "") << "ids above 6 show no value";
  // This gain is all the growth since level 1, 4 * 12 = 48, unlike rowGain, which gives a single
  // level's growth.
  EXPECT_EQ(old::earlierLevelGainText(json::array({1, 100, 12}), 5), "+48");
  // Five chains give no places at all, not the first four.
  struct Case {
    size_t n;
    std::vector<engine::Vec2> places;
  } cases[] = {
      {1, {{0.6f, 0.4f}}},
      {2, {{0.4f, 0.4f}, {0.8f, 0.4f}}},
      {3, {{0.6f, 0.6f}, {0.4f, 0.2f}, {0.8f, 0.2f}}},
      {4, {{0.4f, 0.6f}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0.8f, 0.2f}}},
      {5, {}},
  };
  for (const Case& c : cases) {
    const auto got = old::chainPlaces(c.n);
    // A size mismatch ends the test here, so the loop below cannot read past the expected places.
    ASSERT_EQ(got.size(), c.places.size()) << c.n;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.places[i].x);
      EXPECT_FLOAT_EQ(got[i].y, c.places[i].y);
    }
  }
  EXPECT_EQ(old::chainMarkup("双雄", "攻击提高"), "[color=ffffdc00]双雄[/color]:攻击提高");
  // In need_item the second number is the item id and the third the amount needed. Owning 4 of 5
  // is short; owning exactly 5 is not.
  const json row = {{"material_type", 2}, {"need_item", {{3, 29, 5}}}};
  const old::ItemNeed n = old::earlierItemNeed(row, 4);
  EXPECT_TRUE(n.shown);
  EXPECT_EQ(n.itemId, "29");
  EXPECT_EQ(n.text, "4/5");
  EXPECT_TRUE(n.shortOf);
  EXPECT_FALSE(old::earlierItemNeed(row, 5).shortOf);
  // The line needs both material_type 2 and a non-empty need_item; each of these two cases breaks
  // one condition.
  EXPECT_FALSE(old::earlierItemNeed({{"material_type", 1}, {"need_item", {{3, 29, 5}}}}, 0).shown);
  EXPECT_FALSE(old::earlierItemNeed({{"material_type", 2}, {"need_item", json::array()}}, 0).shown);
}

TEST(OlderEquipmentRules, EarlierFolderBonusLinesAndStepGains) {
  // The index is the number of entries. The vectors are compared exactly, without a float
  // tolerance, so heights computed by repeated subtraction could fail where these literals pass.
  const std::vector<std::vector<float>> heights = {
      {},
      {0.5f},
      {0.8f, 0.2f},
      {0.8f, 0.6f, 0.4f},
      {0.8f, 0.6f, 0.4f, 0.2f},
      {1.0f, 0.8f, 0.6f, 0.4f, 0.2f},
      {1.0f, 0.85f, 0.7f, 0.55f, 0.4f, 0.25f},
  };
  for (size_t n = 0; n < heights.size(); ++n) EXPECT_EQ(old::earlierBonusLineHeights(n), heights[n]) << n;
  EXPECT_EQ(old::earlierBonusLineHeights(8), heights[6]) << "entries past the sixth have no line";
  // Slot i holds the gain of id i + 1. Gains round up, so 10.5 shows +11 and 0.1 shows +1, and an
  // id past the array gives an empty text instead of a read out of range.
  const std::array<std::optional<double>, 6> gains = {10.5, std::nullopt, 2.0, std::nullopt, std::nullopt, 0.1};
  EXPECT_EQ(old::earlierStepGainText(gains, 1), "+11");
  EXPECT_EQ(old::earlierStepGainText(gains, 2), "+0") << "no gain, as at the top step";
  EXPECT_EQ(old::earlierStepGainText(gains, 3), "+2");
  EXPECT_EQ(old::earlierStepGainText(gains, 6), "+1");
  EXPECT_EQ(old::earlierStepGainText(gains, 7), "") << "ids above 6";
}

}  // namespace
