// The stat previews: card kinds, bonus entries, the full card preview with its own chain and
// suit rules, equipment and soldiers, step-ups, feeding, and exp items.
#include <gtest/gtest.h>

#include "game/shared/game_util_preview.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

using game::AttrTable;
using game::GameUtilPreview;

class Preview : public RulesFixture {
 protected:
  GameUtilPreview preview() { return GameUtilPreview(*ctx); }
};

// Growth applies for each level above the first: at level 11, attack is 100 + 10 x 5.5 = 155 and
// hp is 80 + 10 x 2 = 100. Dodge has no growth and keeps its base. The table has 15 entries even
// though the row names three attributes.
TEST(PreviewValues, CardKindsAndBonusEntries) {
  const json row = {{"base_atk", 100}, {"growth_atk", 5.5}, {"base_hp", 80}, {"growth_hp", 2}, {"dodge", 4}};
  EXPECT_EQ(GameUtilPreview::previewCardData(&row, 1).get("atk"), 100);
  EXPECT_EQ(GameUtilPreview::previewCardData(&row, 11).get("atk"), 155);
  EXPECT_EQ(GameUtilPreview::previewCardData(&row, 11).get("hp"), 100);
  EXPECT_EQ(GameUtilPreview::previewCardData(&row, 11).get("dodge"), 4);
  EXPECT_EQ(GameUtilPreview::previewCardData(&row, 11).size(), 15u);

  const AttrTable base = AttrTable::fromJson({{"atk", 200}, {"pdef", 100}, {"mdef", 50}, {"hp", 1000}});
  struct Case {
    json entry, bonus;
  };
  // An entry is an index and an amount. Low indexes add flat amounts; 16 is a percentage of attack
  // and 20 a percentage of attack, both defences and hp. The result holds the bonus alone, so {16,
  // 15} on 200 attack gives 30, not 230. Indexes 0 and 21 give an empty table.
  const Case cases[] = {
      {{16, 15}, {{"atk", 30}}},
      {{20, 10}, {{"atk", 20}, {"pdef", 10}, {"mdef", 5}, {"hp", 100}}},
      {{6, 3}, {{"accuracy", 3}}},
      {{1, 12.5}, {{"atk", 12.5}}},
      {{21, 10}, json::object()},
      {{0, 10}, json::object()},
  };
  for (const Case& c : cases) {
    AttrTable got = GameUtilPreview::getAllPropertyByTable(base, c.entry);
    // Comparing sizes first catches an unexpected extra attribute, which the loop over the
    // expected keys would not see.
    ASSERT_EQ(got.size(), c.bonus.size()) << c.entry;
    for (auto it = c.bonus.begin(); it != c.bonus.end(); ++it) {
      EXPECT_DOUBLE_EQ(got.get(it.key()), it->get<double>()) << c.entry << " " << it.key();
    }
  }
}

TEST(PreviewValues, EquipmentAbilitiesAtALevel) {
  struct Case {
    json ability;
    double level;
    std::string mode;
    std::optional<double> at3;
  };
  // An ability is id, start value and growth. At level 5 the growth part is 4 x 6 = 24, and the
  // detail mode adds the start value 40 to make 64. An unknown mode gives no value at all.
  const Case cases[] = {
      {{3, 40, 6}, 5, "equip_level_up", 24},
      {{3, 40, 6}, 5, "equip_detail_data", 64},
      {{3, 40, 6}, 5, "other", std::nullopt},
  };
  for (const Case& c : cases) {
    game::SixValues six = GameUtilPreview::previewEquipChange(c.ability, c.level, c.mode);
    EXPECT_EQ(six[2], c.at3) << c.mode;
    // Id 3 fills place 2. The other places must be empty, not zero, since a caller can tell the
    // two apart.
    for (int i : {0, 1, 3, 4, 5}) EXPECT_FALSE(six[i]) << c.mode << " " << i;
  }
  EXPECT_EQ(GameUtilPreview::previewEquipChange({7, 40, 6}, 5, "equip_level_up"), game::SixValues{})
      << "an id outside 1..6";

  // Values grow from level 1: at level 3 they are 10 + 2 x 2 = 14 and 20 + 2 x 3 = 26. Level 0
  // gives the start value 10 instead of 8.
  const json record = {{"sort", 1}, {"value1", 10}, {"value2", 20}, {"level_add1", 2}, {"level_add2", 3},
                       {"ability1", 1}, {"ability2", 4}};
  game::EquipAttributeValue v = GameUtilPreview::getEquipAttributeValue(record, 3);
  EXPECT_EQ(v.name1, "攻击强度");
  EXPECT_EQ(v.value1, 14);
  EXPECT_EQ(v.name2, "生命上限");
  EXPECT_EQ(v.value2, 26);
  EXPECT_EQ(v.icon1, "attr_icon_atk.png");
  EXPECT_EQ(v.icon2, "attr_icon_hp.png");
  EXPECT_EQ(GameUtilPreview::getEquipAttributeValue(record, 0).value1, 10) << "no negative levels";
  json plain = record;
  // With sort 0 the abilities are not read: names and values become the text "无", and two fixed
  // icons are used. A value field can therefore hold a number or a text.
  plain["sort"] = 0;
  v = GameUtilPreview::getEquipAttributeValue(plain, 3);
  EXPECT_EQ(v.name1, "无");
  EXPECT_EQ(v.value2, "无");
  EXPECT_EQ(v.icon1, "public_icon_phsc.png");
  EXPECT_EQ(v.icon2, "public_icon_hp.png");
}

TEST_F(Preview, EquipmentPiecesAndSoldiers) {
  // The two lists treat index 16 differently. In abilitys it adds nothing and leaves a log entry;
  // in extra_ability it raises the piece's own attack, 100 + 10 at level 2, by 55.
  writeConfig("equip", {{"20", {{"abilitys", {{1, 100, 10}, {16, 5, 0}}}, {"extra_ability", {{16, 50}, {2, 7}}}}}});
  writeConfig("QZ_ability", {{"2_5", {{"ability", {{1, 50}}}}}});
  AttrTable piece = preview().getEquipPropertyByFujiaSort("20", 2);
  EXPECT_EQ(piece.get("atk"), 165) << "110 plus half of itself";
  EXPECT_EQ(piece.get("pdef"), 7);
  EXPECT_EQ(piece.size(), 15u);
  EXPECT_GE(log.count("previewEquipPropertyData"), 1) << "a percent ability is only logged";

  // The refinement row is keyed by refine and the second argument, here "2_5", and its 50 joins
  // the soldier's own 10. With 6 the key "2_6" has no row, so the 10 stays.
  const json soldier = {{"refine", 2}, {"extra_ability", {{1, 10, 0}, {4, 200, 0}}}};
  EXPECT_EQ(preview().getSoldierBaseAndExtPropertyData(&soldier, 5).toJson(), json({{"1", 60}, {"4", 200}}));
  EXPECT_EQ(preview().getSoldierBaseAndExtPropertyData(&soldier, 6).toJson(), json({{"1", 10}, {"4", 200}}))
      << "no refinement row";

  // The first abilities have different ids, 1 and 9, yet they are compared because both stand
  // first. The gain is stored under the starting piece's id, so it appears in place 0. The second
  // pair gives 50 + 2 x 2 = 54.
  writeConfig("equip", {{"10", {{"abilitys", {{1, 50, 5}, {4, 100, 10}}}}},
                        {"11", {{"abilitys", {{9, 70, 6}, {4, 150, 12}}}}}});
  writeConfig("equip_step_up", {{"10", {{"end_equip_id", 11}}}});
  game::SixValues gains = preview().previewEquipStepUpChange("10", 3);
  EXPECT_EQ(gains[0], 22) << "matched by place: (70 - 50) + 2 x (6 - 5)";
  EXPECT_EQ(gains[3], 54);
  EXPECT_FALSE(gains[1]);
}

// Card K (character 1) with base atk 1000 and a star bonus; a card chain listing K's own
// character and three partners, and an equipment chain of families 7 then 8.
class FullPreview : public Preview {
 protected:
  // Chain 101 lists the families 7 and 8, not the equipment kinds 70 and 80, and its effect is a
  // flat 40 physical defence. Chain 100 adds 10 % of attack, which is 100 here.
  FullPreview() {
    writeConfig("character_detail", {{"1", kind(1, 1000, {{"star_pro", {{1, 7}}}})},
                                     {"2", kind(2, 1)}, {"3", kind(3, 1)}, {"4", kind(4, 1)}});
    writeConfig("character_info", {{"1", {{"chain", {100, 101}}}}});
    writeConfig("chain", {{"100", {{"condition_sort", 0}, {"data", {1, 2, 3, 4}}, {"effect", {{16, 10}}}}},
                          {"101", {{"condition_sort", 1}, {"data", {7, 8}}, {"effect", {{2, 40}}}}}});
    writeConfig("equip", {{"70", {{"equip_id", 7}}}, {"80", {{"equip_id", 8}}}});
    writeConfig("equip_info", {{"7", {{"sort", 1}}}, {"8", {{"sort", 2}}}});
    store().setCardsByJsonData({{"K", card("K", 1, 1)}, {"B", card("B", 2, 2)}, {"C", card("C", 3, 3)},
                                {"D", card("D", 4, 4)}});
    store().setEquipDataByJsonData({{"w7", piece("w7", 70, 7)}, {"w8", piece("w8", 80, 8)}});
  }
};

// K's own character is in the chain's list but earns nothing by itself: with K alone, attack stays
// at 1007. An equipment chain needs only its first family, so w7 alone gives the 40 and w8 alone
// gives nothing.
TEST_F(FullPreview, EachPartnerInTheAlignmentAddsTheChainOnce) {
  struct Case {
    const char* name;
    json team, assistant, row;
    bool inTeam;
    double atk, pdef;
  };
  const Case cases[] = {
      // two partners present: 10 % of the base twice, plus the star bonus
      {"two partners", nine({"K", "B", "C"}), nine({}), slots({}), true, 1207, 0},
      {"assistants do not count", nine({"K", "B"}), nine({"C", "D"}), slots({}), true, 1107, 0},
      {"outside the alignment: stars only", nine({"B", "C"}), nine({}), slots({}), false, 1007, 0},
      {"first family worn", nine({"K"}), nine({}), slots({"w7", "0"}), true, 1007, 40},
      {"second family alone", nine({"K"}), nine({}), slots({"0", "w8"}), true, 1007, 0},
  };
  for (const Case& c : cases) {
    // Line-up, assistants and worn row are all set again for each case, because the store keeps
    // them between cases.
    store().setTeamByJsonData(c.team);
    store().setAssistantByJsonData(c.assistant);
    store().setEquipPosDataByJsonData({{"0", c.row}});
    AttrTable t = preview().getCardPropertyByChainEquipStepSkin("1", 1, c.inTeam, "3-1");
    EXPECT_DOUBLE_EQ(t.get("atk"), c.atk) << c.name;
    EXPECT_DOUBLE_EQ(t.get("pdef"), c.pdef) << c.name;
  }
}

TEST_F(Preview, EquipmentAndEachSuitOnceInThePreview) {
  writeConfig("character_detail", {{"1", kind(1, 1000, {{"star_pro", {{1, 100}}}})}});
  // Families 1 to 6 fill the six slots in order, so both pieces of each suit are worn, three slots
  // apart.
  const int suitOf[] = {1, 2, 3, 1, 2, 3};
  json equip = json::object(), pieces = json::object(), row = json::array();
  for (int f = 1; f <= 6; ++f) {
    json r = {{"equip_id", f}, {"quality", 4}, {"suit", suitOf[f - 1]}, {"abilitys", {{1, 10, 1}}}};
    // Only the first piece has a percent bonus, and it works on that piece's own 10 attack, adding
    // 5.
    if (f == 1) r["extra_ability"] = {{16, 50}};
    equip[std::to_string(f)] = r;
    std::string id = "s" + std::to_string(f);
    pieces[id] = piece(id, f, f, 1, 0);
    row.push_back(id);
  }
  writeConfig("equip", equip);
  // The speed effects 1, 10 and 100 give each suit its own digit: 111 means once each, while
  // counting a suit per worn piece would give 222.
  writeConfig("equip_suit", {{"1", {{"part", {{1, 4}, {4, 4}}}, {"effect_2", {{5, 1}}}}},
                             {"2", {{"part", {{2, 4}, {5, 4}}}, {"effect_2", {{5, 10}}}}},
                             {"3", {{"part", {{3, 4}, {6, 4}}}, {"effect_2", {{5, 100}, {16, 50}}}}}});
  store().setCardsByJsonData({{"K", card("K", 1, 1)}});
  store().setTeamByJsonData(nine({"K"}));
  store().setEquipDataByJsonData(pieces);
  store().setEquipPosDataByJsonData({{"0", row}});

  AttrTable t = preview().getCardPropertyByChainEquipStepSkin("1", 1, true);
  // Suits A, B, C, A, B, C in slot order: each suit once.
  EXPECT_DOUBLE_EQ(t.get("speed"), 111);
  // Star 100, pieces 6 x 10 and half of the first piece's 10 (bonus atk 165), then suit C's
  // 50 % of that accumulated bonus: 1000 + 165 + 82.5.
  EXPECT_DOUBLE_EQ(t.get("atk"), 1247.5);
}

// At level 6 physical defence goes from 100 + 5 x 10 = 150 to 150 + 5 x 12 = 210, a gain of 60.
// Only the difference between the star percentages then raises that gain: 20 to 30 makes it 60 x
// 1.1 = 66.
TEST_F(Preview, StepUpGainsGrowByTheStarDifference) {
  struct Case {
    const char* name;
    json startStar, endStar;
    double pdef, atk;
  };
  // Flat star entries and equal percentages leave the gain at 60. In the last case the starting
  // card has no star bonus, so the full 50 % applies to defence and attack but not to speed.
  const Case cases[] = {
      {"pdef percent up by 10", {{17, 20}}, {{17, 30}}, 66, 30},
      {"a flat index", {{5, 20}}, {{5, 30}}, 60, 30},
      {"equal percents", {{17, 30}}, {{17, 30}}, 60, 30},
      {"all four", json::array(), {{20, 50}}, 90, 45},
  };
  for (const Case& c : cases) {
    writeConfig("character_detail",
                {{"1", {{"base_pdef", 100}, {"growth_pdef", 10}, {"base_atk", 100}, {"star_pro", c.startStar}}},
                 {"2", {{"base_pdef", 150}, {"growth_pdef", 12}, {"base_atk", 130}, {"base_speed", 3},
                        {"star_pro", c.endStar}}}});
    writeConfig("step_up", {{"1", {{"end_character_id", 2}}}});
    game::StepUpGains g = preview().previewStepUpData("1", 6);
    EXPECT_DOUBLE_EQ(g.pdef, c.pdef) << c.name;
    EXPECT_DOUBLE_EQ(g.atk, c.atk) << c.name;
    // The starting row has no base_speed, which counts as 0, so the whole 3 is gain.
    EXPECT_DOUBLE_EQ(g.speed, 3) << c.name;
    EXPECT_DOUBLE_EQ(g.hp, 0) << c.name;
  }
  writeConfig("character_detail", {{"5", {{"base_hp", 10}, {"growth_hp", 1}, {"base_speed", 2}, {"base_atk", 3},
                                          {"base_pdef", 4}, {"base_mdef", 5}}}});
  // The fields run hp, speed, attack, physical defence, magic defence. Hp at level 3 is 10 + 2 x 1
  // = 12; the others have no growth in this row.
  EXPECT_EQ(preview().previewGaiShuData({{"c_id", 5}, {"level", 3}}), (game::GaiShuData{12, 2, 3, 4, 5}));
}

TEST_F(Preview, FeedingFillsLevelsFromThePool) {
  // A row is found by card level. The field depends on base_type: a nonzero type reads the type
  // column, otherwise the quality column is used. M1 is therefore worth 100 from row 1, and M2, at
  // level 2 with type 1, is worth 250 from row 2.
  writeConfig("level_up", {{"1", {{"need_exp_quality_4", 100}, {"eaten_exp_quality_3", 100}, {"cost_money_base", 2}}},
                           {"2", {{"need_exp_quality_4", 200}, {"eaten_exp_type1", 250}, {"cost_money_base", 3}}},
                           {"3", {{"need_exp_quality_4", 300}, {"need_exp_type2", 450}}}});
  json m1 = card("M1", 1, 1, 1), m2 = card("M2", 1, 1, 2);
  m1["quality"] = 3;
  m2["base_type"] = 1;
  store().setCardsByJsonData({{"M1", m1}, {"M2", m2}});

  EXPECT_EQ(preview().getLevelMaxExp({{"level", 3}, {"quality", 4}, {"base_type", 0}}), 300);
  EXPECT_EQ(preview().getLevelMaxExp({{"level", 3}, {"quality", 4}, {"base_type", 2}}), 450);

  // Pool 100 + 250, money 100 x 2 + 250 x 3; 80 fills level 1, 200 level 2, 70 stays.
  const json target = {{"level", 1}, {"exp", 20}, {"quality", 4}, {"base_type", 0}};
  // Money uses each eaten card's own level row. The unknown id adds neither exp nor money.
  EXPECT_EQ(preview().previewCardLevel(target, {"M1", "M2", "nope"}), (game::CardLevelPreview{3, 70, 300, 950}));
  // With nothing to eat, the target's level and exp come back unchanged, with the 100 its level
  // needs.
  EXPECT_EQ(preview().previewCardLevel(target, json::array()), (game::CardLevelPreview{1, 20, 100, 0}));
  // A level without a row ends the preview with the pool in its exp.
  const json high = {{"level", 3}, {"exp", 0}, {"quality", 4}};
  // M1 now gives 400 and its row has no money field, so the cost is 0. Level 3 takes 300 and 100
  // is left at level 4, which has no row; the need shown remains the 300 of level 3.
  writeConfig("level_up", {{"1", {{"eaten_exp_quality_3", 400}}}, {"3", {{"need_exp_quality_4", 300}}}});
  EXPECT_EQ(preview().previewCardLevel(high, {"M1"}), (game::CardLevelPreview{4, 100, 300, 0}));
}

// Larger items are used up first, and sizes with a count of 0 are left out. For 765 the items
// cover 500 + 200 + 50 + 10 = 760, and the last 5 is dropped because no item is that small.
TEST_F(Preview, ExpSplitsIntoExpItemsLargestFirst) {
  writeConfig("item", {{"10", {{"use_effect", {500}}}}, {"9", {{"use_effect", {200}}}},
                       {"8", {{"use_effect", {50}}}}, {"7", {{"use_effect", {10}}}}});
  EXPECT_EQ(preview().disposeExpToItems(765), json({{3, 10, 1}, {3, 9, 1}, {3, 8, 1}, {3, 7, 1}}));
  EXPECT_EQ(preview().disposeExpToItems(1200), json({{3, 10, 2}, {3, 9, 1}}));
  EXPECT_EQ(preview().disposeExpToItems(0), json::array());
  EXPECT_EQ(preview().disposeExpToItems(9), json::array()) << "below the smallest item";
}

}  // namespace
}  // namespace game_test
