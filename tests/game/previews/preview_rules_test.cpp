// The unit pops' rules without screens: the attribute texts, the step path's order, changes
// and lines, the skill pops' open rows, the idle figure's names, the equipment rows and the
// suit lines, the resource looks.
#include <gtest/gtest.h>

#include "game/previews/preview_rules.h"
#include "game/shared/game_data_util.h"

namespace {

namespace pv = game::previews;
using nlohmann::json;

TEST(PreviewRules, PropertyTextsFloorTowardMinusInfinityAndPutThePercentRightAfter) {
  struct Case {
    double value;
    bool percent;
    const char* text;
  } cases[] = {{12.7, true, "12%"}, {-0.5, true, "-1%"}, {30, false, "30"}, {1279.99, false, "1279"},
               {0, true, "0%"}, {-3, false, "-3"}, {100000000, false, "100000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(pv::propertyText(c.value, c.percent), c.text);
  }
  // Nine secondary labels carry "%", hp_recovery and the five base values do not.
  int percent = 0;
  // Counts the flags over the whole label table, so a label added with a percent sign, or a flag
  // switched, has to be matched by a new number here.
  for (const pv::PropertyLabel& p : pv::kPropertyLabels) percent += p.percent ? 1 : 0;
  EXPECT_EQ(percent, 9);
  game::AttrTable attrs;
  attrs.set("atk", 500.9);
  attrs.set("hp_recovery", 30);
  attrs.set("crit", 12.7);
  const auto texts = pv::propertyTexts(attrs);
  auto textOf = [&](const std::string& label) {
    for (const auto& [l, t] : texts)
      if (l == label) return t;
    return std::string("<none>");
  };
  EXPECT_EQ(textOf("atk_label"), "500");
  EXPECT_EQ(textOf("hp_recovery_label"), "30");
  EXPECT_EQ(textOf("crit_label"), "12%");
  EXPECT_EQ(textOf("dodge_label"), "0%") << "an absent attribute shows 0";
}

// Ids and sorts come as numbers or as text, and both must match. The keys run a to e while the
// sorts run 10, 1, 2, 9, so key order can't pass for sort order. Row e is no object and has to be
// skipped without an error.
TEST(PreviewRules, StepPathRowsOfOneCharacterBySortAsNumbers) {
  const json table = {{"a", {{"character_id", 1}, {"sort", "10"}, {"tag", "ten"}}},
                      {"b", {{"character_id", 2}, {"sort", 1}, {"tag", "other"}}},
                      {"c", {{"character_id", "1"}, {"sort", 2}, {"tag", "two"}}},
                      {"d", {{"character_id", 1}, {"sort", 9}, {"tag", "nine"}}},
                      {"e", "not a row"}};
  std::vector<std::string> order;
  // The results are pointers to rows, so the table has to outlive them.
  for (const json* row : pv::stepPathRows(table, 1)) order.push_back(row->at("tag").get<std::string>());
  EXPECT_EQ(order, (std::vector<std::string>{"two", "nine", "ten"})) << "10 after 9: compared as numbers, not as text";
  EXPECT_TRUE(pv::stepPathRows(table, 7).empty()) << "a character without rows";
  EXPECT_TRUE(pv::stepPathRows(json(), 1).empty());
}

// An entry is a kind followed by two values. For kind 1 they are skill ids, and 0 as the second
// means a new skill: {1, 13, 0} gives "13" and "", {1, 13, 14} an upgrade. For kind 2 they are an
// attribute number and a percentage, so {2, 4, 15} reads "生命上限提升 15%".
TEST(PreviewRules, StageChangesByTheFirstEntryOfTheList) {
  struct Case {
    const char* name;
    json change;
    pv::StageChangeKind kind;
    std::string a, b;
    std::vector<std::string> lines;
  } cases[] = {
      {"a new skill", {{1, 13, 0}}, pv::StageChangeKind::NewSkill, "13", "", {}},
      {"an upgrade", {{1, 13, 14}}, pv::StageChangeKind::UpgradeSkill, "13", "14", {}},
      {"only the first kind-1 entry", {{1, 13, 0}, {1, 15, 16}}, pv::StageChangeKind::NewSkill, "13", "", {}},
      {"one raise", {{2, 1, 10}}, pv::StageChangeKind::AttrRaise, "", "", {"攻击强度提升 10%"}},
      {"two raises", {{2, 4, 15}, {2, 20, 5}}, pv::StageChangeKind::AttrRaise, "", "", {"生命上限提升 15%", "全属性提升 5%"}},
      {"three raises show the first two", {{2, 6, 1}, {2, 7, 2}, {2, 8, 3}}, pv::StageChangeKind::AttrRaise, "", "",
       {"命中率提升 1%", "闪避率提升 2%"}},
      {"another kind", {{3, 1, 1}}, pv::StageChangeKind::None, "", "", {}},
      {"no list", nullptr, pv::StageChangeKind::None, "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pv::StageChange got = pv::readStageChange(c.change);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.skillA, c.a);
    EXPECT_EQ(got.skillB, c.b);
    EXPECT_EQ(got.lines, c.lines);
  }
  EXPECT_EQ(pv::stepAttrName(14), "格挡减伤") << "no inner spaces";
  // A number without a name gives an empty text rather than an error.
  EXPECT_EQ(pv::stepAttrName(22), "");
  // The heights are fractions of the holder's height, one per line and topmost first; the step
  // overview multiplies them by the real height.
  EXPECT_EQ(pv::raiseLineHeights(1), (std::vector<float>{0.5f}));
  EXPECT_EQ(pv::raiseLineHeights(2), (std::vector<float>{0.8f, 0.2f}));
}

// A pop of one skill uses the first entry, and the second stays AsLaidOut. Type 1 leaves the
// single pop alone but hides the first row and locks the second in the pop of two. A type outside
// the handled ones, such as -1, changes nothing.
TEST(PreviewRules, SkillOpenRowsByPopAndOpenType) {
  using R = pv::OpenRows;
  struct Case {
    bool twoSides;
    int type;
    std::array<R, 2> rows;
  } cases[] = {{false, 0, {R::Locked, R::AsLaidOut}},  {false, 1, {R::AsLaidOut, R::AsLaidOut}},
               {false, 2, {R::Hidden, R::AsLaidOut}},  {true, 0, {R::Locked, R::Locked}},
               {true, 1, {R::Hidden, R::Locked}},      {true, 2, {R::AsLaidOut, R::AsLaidOut}},
               {true, -1, {R::AsLaidOut, R::AsLaidOut}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.twoSides) + " " + std::to_string(c.type));
    EXPECT_EQ(pv::skillOpenRows(c.twoSides, c.type), c.rows);
  }
}

TEST(PreviewRules, TheIdleFigureAppendsStatusesAboveOneAndKeepsThePlainAtlas) {
  struct Case {
    json status;
    const char* name;
  } cases[] = {{0, "hadrune"}, {1, "hadrune"}, {2, "hadrune2"}, {3, "hadrune3"}, {nullptr, "hadrune"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.dump());
    // The status goes into the figure's name but not into the atlas: status 2 gives "hadrune2"
    // with "hadrune.plist". A null status counts as the plain figure.
    auto [name, atlas] = pv::previewAnimNames({{"animation", "hadrune"}, {"status", c.status}});
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(atlas, "hadrune.plist");
  }
  EXPECT_EQ(pv::previewAnimNames({{"status", 2}}), (std::pair<std::string, std::string>{})) << "no animation, no figure";
}

TEST(PreviewRules, EquipmentRowsArePositiveByIndexAtMostFour) {
  struct Case {
    double value;
    int index;
    const char* text;
  } cases[] = {{12, 16, "12.0%"}, {99.7, 1, "99"}, {5, 6, "5.0%"}, {120, 5, "120"}, {0.25, 21, "0.2%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Indices 6, 16 and 21 are percentages with one decimal, so 12 reads "12.0%"; indices 1 and 5
    // are floored to whole numbers, so 99.7 reads "99".
    EXPECT_EQ(pv::equipValueText(c.index, c.value), c.text);
  }
  // Values are set out of order on purpose. The positive ones are 1, 4, 6, 16 and 19; sorted by
  // index and cut at four, 19 drops out.
  game::AttrBuff buff;
  buff.set(16, 5);
  buff.set(1, 120);
  buff.set(2, 0);
  buff.set(3, -4);
  buff.set(4, 300);
  buff.set(19, 2);
  buff.set(6, 1);
  const auto rows = pv::equipPreviewRows(buff);
  std::vector<int> indices;
  for (const auto& r : rows) indices.push_back(r.first);
  EXPECT_EQ(indices, (std::vector<int>{1, 4, 6, 16})) << "zeros and negatives skipped, five positive give four rows";
}

TEST(PreviewRules, SuitMemberLinesAndBonuses) {
  game::AttrBuff buff;
  buff.set(1, 40);
  buff.set(4, 200);
  buff.set(5, 10);
  buff.set(16, 5);
  buff.set(2, 0);
  // Base values go to the upper line and percentage ones to the lower. Index 2 is 0 and takes no
  // place, so 1 and 4 fill the upper line and 5 no longer fits.
  const pv::SuitMemberLines lines = pv::suitMemberLines(buff);
  EXPECT_EQ(lines.upper, (std::vector<std::pair<int, double>>{{1, 40}, {4, 200}})) << "two places: the third base value is left out";
  EXPECT_EQ(lines.lower, (std::vector<std::pair<int, double>>{{16, 5}}));
  EXPECT_EQ(pv::suitMemberText(40), "+40");

  // A bonus counts when its list has entries: the empty effect_3 and the null effect_6 are passed
  // over, which leaves 2 and 4 pieces.
  const json suit = {{"effect_2", {{1, 50}}}, {"effect_3", json::array()}, {"effect_4", {{16, 10}}}, {"effect_6", nullptr}};
  EXPECT_EQ(pv::suitBonusCounts(suit), (std::vector<int>{2, 4}));
  EXPECT_EQ(pv::suitBonusText(17, 10), "+10%");
  EXPECT_EQ(pv::suitBonusText(4, 300), "+300");
  // Bonus percentages are floored to whole numbers, 7.9 to "+7%", unlike the one decimal of the
  // equipment rows.
  EXPECT_EQ(pv::suitBonusText(16, 7.9), "+7%");
}

TEST(PreviewRules, TheResourceKindsFourToEight) {
  struct Case {
    int type;
    const char* frame;
    const char* name;
    int quality;
    const char* key;
  } cases[] = {{4, "icon_quorath_money.png", "Quorath币", 3, "itemQuorathbiDescribe"},
               {5, "icon_taikongquan.png", "钻石", 5, "itemDiamondDescribe"},
               {6, "icon_tili_big.png", "体力", 4, ""},
               {7, "icon_exp.png", "经验", 5, ""},
               {8, "icon_reward.png", "荣誉", 3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const pv::ResourceLook* look = pv::resourceLook(c.type);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->frame, c.frame);
    EXPECT_EQ(look->name, c.name);
    EXPECT_EQ(look->quality, c.quality);
    EXPECT_EQ(look->textKey, c.key);
  }
  // Kinds 4 and 5 name a text key, 7 carries its text directly and 6 has neither. Outside 4 to 8
  // the result is null, so callers have to test it before use.
  EXPECT_EQ(pv::resourceLook(7)->text, "任务奖励经验，可以提升基地等级以解锁更多的游戏功能");
  EXPECT_EQ(pv::resourceLook(6)->text, "");
  EXPECT_FALSE(pv::resourceLook(3));
  EXPECT_FALSE(pv::resourceLook(9));
}

}  // namespace
