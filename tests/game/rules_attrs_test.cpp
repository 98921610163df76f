// The attribute rules: bonus arithmetic, card kinds at a level, and every step of a card's
// final attributes (chains, battle masters, assistants, equipment with suits and the
// equipment battle master, leader and portraits).
#include <gtest/gtest.h>

#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

using game::AttrBuff;
using game::AttrTable;
using game::GameDataUtil;

AttrTable table(const json& object) { return AttrTable::fromJson(object); }

// The percents for one attribute are summed before they apply. In the second case, index 20 gives
// atk 5 and index 16 gives 10, so 1000 becomes 1150; applied one after the other they would give
// 1155. In the third, the flat 100 goes in first: (1000 + 100) x 1.1 = 1210, where percent first
// would give 1200.
TEST(AttrArithmetic, FlatValuesComeFirstThenPercentsFloorTheFourMain) {
  struct Case {
    const char* name;
    // The buff is a list of [index, value] pairs. The expected object is compared whole, so an
    // extra or missing key fails too: the four main attributes appear as 0 even from an empty
    // start, while a secondary one appears only if the start or the buff brings it.
    json start, buff, expected;
  };
  const Case cases[] = {
      {"a percent bonus", {{"atk", 1005}}, {{16, 10}},
       {{"atk", 1105}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}},
      {"all four plus atk", {{"atk", 1000}, {"pdef", 200}, {"mdef", 100}, {"hp", 2000}},
       {{20, 5}, {16, 10}}, {{"atk", 1150}, {"pdef", 210}, {"mdef", 105}, {"hp", 2100}}},
      {"flat and percent in one list", {{"atk", 1000}}, {{1, 100}, {16, 10}},
       {{"atk", 1210}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}},
      {"21 acts like 20", {{"hp", 1000}}, {{21, 10}},
       {{"atk", 0}, {"pdef", 0}, {"mdef", 0}, {"hp", 1100}}},
      {"0 % still floors the four, not the others", {{"atk", 10.7}, {"speed", 3.5}}, json::array(),
       {{"atk", 10}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}, {"speed", 3.5}}},
      {"secondary values are flat; unknown indices are ignored", json::object(),
       {{6, 3}, {15, 2.5}, {22, 50}, {0, 9}},
       {{"atk", 0}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}, {"accuracy", 3}, {"hp_recovery", 2.5}}},
  };
  for (const Case& c : cases) {
    AttrTable t = table(c.start);
    // The one-argument updateBuff returns a fresh sum of the pairs, and calcAttrsBuff then changes
    // t in place, so t has to be rebuilt for each case.
    GameDataUtil::calcAttrsBuff(GameDataUtil::updateBuff(c.buff), t);
    EXPECT_EQ(t.toJson(), c.expected) << c.name;
  }
}

TEST(AttrArithmetic, BuffsSumByIndexAndSkipWhatIsNoPair) {
  AttrBuff buff;
  // Only the two pairs for index 1 and the pair [16, "7"] count: 10 + 5 = 15, and the text "7" is
  // read as a number. A bare string, a list of one element and a value that is no number are
  // passed over without an error.
  GameDataUtil::updateBuff(json::parse(R"([[1, 10], [1, 5], "x", [2], [16, "7"], [3, "?"]])"), buff);
  GameDataUtil::updateBuff(json(), buff);  // an absent list adds nothing
  // Indices 2 and 3 must be absent rather than 0, since a skipped entry leaves no key behind.
  EXPECT_EQ(buff.toJson(), json({{"1", 15}, {"16", 7}}));

  AttrTable a = table({{"atk", 1}, {"hp", 2}});
  // The tables share only atk, so the sum also shows that a key found in just one of them is
  // carried over unchanged.
  AttrTable b = table({{"atk", 10}, {"dodge", 3}, {"luck", 4}});
  AttrTable sum = GameDataUtil::add_table(a, b);
  EXPECT_EQ(sum.toJson(), json({{"atk", 11}, {"hp", 2}, {"dodge", 3}, {"luck", 4}}));
  EXPECT_EQ(a.toJson(), json({{"atk", 1}, {"hp", 2}})) << "add_table copies";
  // This has to come after the check that a is unchanged, because it overwrites a.
  GameDataUtil::update_table(a, b);
  EXPECT_EQ(a, sum) << "update_table adds in place";
}

// The first field that differs decides and later ones are not looked at: {5, 1, 0} meets {5, 0, 3}
// because 1 beats 0 in the second field, although the third is lower. Equal triples count as met.
TEST(AttrArithmetic, QualityStarStepComparesInOrder) {
  struct Case {
    game::QualityStarStep have, need;
    bool met;
  };
  const Case cases[] = {
      {{5, 1, 0}, {5, 0, 3}, true},  {{4, 9, 9}, {5, 0, 0}, false}, {{5, 1, 1}, {5, 1, 1}, true},
      {{5, 1, 0}, {5, 1, 1}, false}, {{6, 0, 0}, {5, 9, 9}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(GameDataUtil::compare_table(c.have, c.need), c.met);
}

// Adds no set-up of its own, so each test on it writes the config tables and store data it needs.
class AttrRules : public RulesFixture {};

TEST_F(AttrRules, CardKindAtALevel) {
  writeConfig("character_detail",
              {{"10", {{"base_atk", 100}, {"growth_atk", 5.5}, {"base_hp", 50}, {"crit", 7}}}});
  // The kind is given once as text and once as a number, and both must find row "10".
  AttrTable at1 = rules().getCardAttrsByCidAndLv("10", 1);
  AttrTable at11 = rules().getCardAttrsByCidAndLv(10, 11);
  EXPECT_EQ(at1.get("atk"), 100);
  // Growth counts from level 2, so level 11 has ten steps: 100 + 5.5 x 10 = 155.
  EXPECT_EQ(at11.get("atk"), 155);
  // The row has no growth for hp, so the base value stays the same at level 11.
  EXPECT_EQ(at11.get("hp"), 50);
  EXPECT_EQ(at11.get("crit"), 7);
  EXPECT_TRUE(at11.has("dodge")) << "every attribute is present, 0 when the row lacks it";
  EXPECT_EQ(at11.size(), 15u);
}

// The same card is read three ways: outside the line-up, with an override, and inside the line-up.
// Only the last reading floors, so the fractions in the set-up are what tell the paths apart.
TEST_F(AttrRules, BaseAndCultivationOnlyOutsideTheAlignmentUnfloored) {
  writeConfig("character_detail", {{"10", kind(1, 100, {{"growth_atk", 0.5}})},
                                   {"11", kind(1, 200, {{"growth_atk", 1}})}});
  json c = card("C", 10, 1, 2);
  // The trained values are added on top of the level value: 100 + 0.5 for one level step + 3 =
  // 103.5 atk. The kind gives no hp, so the 1.25 comes from training alone.
  c["strengthen_attrs"] = {{"atk", 3}, {"hp", 1.25}};
  store().setCardsByJsonData({{"C", c}});
  store().setTeamByJsonData(nine({}));

  AttrTable out = rules().getCardAttrsById("C");
  EXPECT_DOUBLE_EQ(out.get("atk"), 103.5);
  EXPECT_DOUBLE_EQ(out.get("hp"), 1.25);

  // The override replaces c_id and level in the base step only; cultivation stays.
  AttrTable other = rules().getCardAttrsById("C", {json("11"), 3.0});
  // Kind 11 at level 3 gives 200 + 1 x 2 = 202, and the card's own trained 3 makes 205.
  EXPECT_DOUBLE_EQ(other.get("atk"), 205);

  // In the line-up, with no bonus anywhere, the four main attributes are floored.
  c["pos"] = "0";
  store().setCardsByJsonData({{"C", c}});
  // The card's pos and the team list describe the same placement, so both are set before the card
  // is read again.
  store().setTeamByJsonData(nine({"C"}));
  AttrTable team = rules().getCardAttrsById("C");
  EXPECT_EQ(team.get("atk"), 103);
  EXPECT_EQ(team.get("hp"), 1);

  // An unknown card id gives a table with no keys at all, not one filled with zeros.
  EXPECT_TRUE(rules().getCardAttrsById("missing").empty());
}

// Card A (character 1) has a card chain with character 2 and an equipment chain needing the
// families 7 and 8 at its position.
class AttrChains : public RulesFixture {
 protected:
  AttrChains() {
    // The base of 1005 makes flooring visible: a 10 percent chain gives 1105.5, which must come
    // out as 1105.
    writeConfig("character_detail", {{"1", kind(1, 1005)}, {"2", kind(2, 10)}});
    writeConfig("character_info", {{"1", {{"chain", {100, 200, 300}}}}, {"2", {{"chain", json::array()}}}});
    // With condition_sort 0 the data lists character ids, with 1 it lists equipment families. Row
    // 300 has no data and a flat 999, so counting an empty chain as complete would show at once in
    // atk.
    writeConfig("chain", {{"100", {{"condition_sort", 0}, {"data", {1, 2}}, {"effect", {{16, 10}}}}},
                          {"200", {{"condition_sort", 1}, {"data", {7, 8}}, {"effect", {{1, 50}}}}},
                          {"300", {{"condition_sort", 0}, {"data", json::array()}, {"effect", {{1, 999}}}}}});
    // A worn piece reaches its chain through its kind: w7 is of kind 70, whose equip_id is family
    // 7. These kinds list no abilities, so the pieces change atk only by completing chain 200.
    writeConfig("equip", {{"70", {{"equip_id", 7}}}, {"80", {{"equip_id", 8}}}});
    writeConfig("equip_info", {{"7", {{"sort", 1}}}, {"8", {{"sort", 2}}}});
    store().setEquipDataByJsonData({{"w7", piece("w7", 70, 7, 1, 0)}, {"w8", piece("w8", 80, 8, 1, 0)}});
  }
};

// Each case checks the list of complete chains and the atk that follows from it, so the two
// results cannot drift apart. A partner in a reserve position counts here, while one who is only
// an assistant does not.
TEST_F(AttrChains, ChainsCompleteOnlyWithEveryPartnerInTheLineUp) {
  struct Case {
    const char* name;
    json team, assistant, row;
    std::vector<std::string> chains;
    double atk;
  };
  const Case cases[] = {
      {"partner in the alignment", nine({"A", "B"}), nine({}), slots({}), {"100"}, 1105},
      {"partner in a reserve position", nine({"A", "0", "0", "0", "0", "0", "0", "B"}), nine({}),
       slots({}), {"100"}, 1105},
      {"partner only an assistant", nine({"A"}), nine({"B"}), slots({}), {}, 1005},
      {"one of two families worn", nine({"A"}), nine({}), slots({"w7"}), {}, 1005},
      {"both families worn", nine({"A"}), nine({}), slots({"w7", "w8"}), {"200"}, 1055},
  };
  for (const Case& c : cases) {
    json a = card("A", 1, 1, 1, "0");
    // B's own pos follows the team list of the case: place 1, place 7, or "-1" when B is not in
    // the line-up.
    json b = card("B", 2, 2, 1, c.team[1] == "B" ? "1" : c.team[7] == "B" ? "7" : "-1");
    store().setCardsByJsonData({{"A", a}, {"B", b}});
    store().setTeamByJsonData(c.team);
    store().setAssistantByJsonData(c.assistant);
    store().setEquipPosDataByJsonData({{"0", c.row}});
    EXPECT_EQ(rules().getCardChainByPos("0"), c.chains) << c.name;
    EXPECT_EQ(rules().getCardAttrsById("A").get("atk"), c.atk) << c.name;
  }
  EXPECT_TRUE(rules().getCardChainByPos("5").empty()) << "no card at that position";
}

// Cards of kinds "5" (quality 5) and "3" (quality 3); battle_master row 1 lists only a percent,
// row 2 a flat value with a percent.
class AttrBattleMaster : public RulesFixture {
 protected:
  AttrBattleMaster() {
    // Both kinds have the same base atk of 1000, so a difference in the final atk can come only
    // from the battle master rows.
    writeConfig("character_detail",
                {{"5", kind(1, 1000, {{"quality", 5}})}, {"3", kind(2, 1000, {{"quality", 3}})}});
    writeConfig("battle_master",
                {{"1", {{"quality", 1}, {"star", 0}, {"step", 0}, {"ability", {{16, 10}}}}},
                 {"2", {{"quality", 5}, {"star", 0}, {"step", 0}, {"ability", {{1, 100}, {16, 10}}}}}});
  }
};

// The bonus is worked out from the rows' flat values alone and then added to the card, so the
// percents never touch the card's own 1000. Row 1 by itself is 10 percent of nothing and gives 0,
// not 100.
TEST_F(AttrBattleMaster, RowsMetByEveryCardAddAFlatBonus) {
  struct Case {
    const char* name;
    // The order of the achieved list matters: with row 2 in the history and row 1 met now, the
    // result is 2 then 1. A row that is both in the history and met now appears once.
    json team, hist, achieved;
    double bonus, cardAtk;
  };
  const Case cases[] = {
      // both rows' percents sum: floor(100 x 120 / 100)
      {"every card meets both rows", nine({"Q5a", "Q5b"}), json::array(), {1, 2}, 120, 1120},
      {"a quality-3 card meets only the percent row", nine({"Q5a", "Q3"}), json::array(), {1}, 0, 1000},
      {"history first, then rows met now", nine({"Q5a", "Q5b"}), {2}, {2, 1}, 120, 1120},
      {"an open position: the history alone", nine({"Q5a", "0"}), {2}, {2}, 110, 1110},
      {"a row listing only a percent adds 0", nine({"Q5a", "0"}), {1}, {1}, 0, 1000},
      {"an open position without history", nine({"Q5a", "0"}), json::array(), json::array(), 0, 1000},
  };
  for (const Case& c : cases) {
    // All three cards are stored in every case and only the team list chooses among them. Q5b and
    // Q3 both name position 1, which works because no case puts both in the team.
    store().setCardsByJsonData({{"Q5a", card("Q5a", 5, 1, 1, "0")},
                                {"Q5b", card("Q5b", 5, 1, 1, "1")},
                                {"Q3", card("Q3", 3, 2, 1, "1")}});
    store().setTeamByJsonData(c.team);
    store().setBattleMasterHistByJsonData(c.hist);
    EXPECT_EQ(rules().getBattleMasterAcheivement(), c.achieved) << c.name;
    AttrTable bonus = rules().getBattleMasterAttrs();
    EXPECT_EQ(bonus.get("atk"), c.bonus) << c.name;
    // The bonus table holds hp even though no row gives any, and even when no row is achieved.
    EXPECT_TRUE(bonus.has("hp")) << c.name;
    EXPECT_EQ(rules().getCardAttrsById("Q5a").get("atk"), c.cardAtk) << c.name;
  }
}

// Each active assistant passes on a percentage of its own attributes, and the running sum is
// floored after each one. Flooring only at the end would give 123.4 + 99.9 = 223.3, so 223 instead
// of 222.
TEST_F(AttrRules, AssistantsAddTheirFlooredSharesToEveryTeamCard) {
  writeConfig("character_detail",
              {{"1", kind(1, 1234)}, {"2", kind(2, 999)}, {"3", kind(3, 5000)}, {"4", kind(4, 100)}});
  writeConfig("cheer_new", {{"1", {{"ability", {{16, 10}}}}},
                            {"2", {{"ability", {{16, 10}, {19, 50}}}}},
                            {"3", {{"ability", {{16, 10}}}}}});
  json x = card("X", 1, 1), y = card("Y", 2, 2), z = card("Z", 3, 3);
  y["strengthen_attrs"] = {{"hp", 10}};
  store().setCardsByJsonData({{"X", x}, {"Y", y}, {"Z", z}, {"T", card("T", 4, 4, 1, "0")}});
  store().setTeamByJsonData(nine({"T"}));
  store().setAssistantByJsonData(nine({"X", "Y", "Z"}));
  // The flags run parallel to the assistant list. Z is left inactive with a base atk of 5000, so
  // counting it by mistake would add 500.
  store().setAssisActiveByJsonData(json::array({true, true, false}));

  AttrTable buff = rules().getAssistantBuff();
  // floor(0 + 123.4) = 123, then floor(123 + 99.9) = 222; Y's trained hp 10 gives 5.
  EXPECT_EQ(buff.toJson(), json({{"atk", 222}, {"hp", 5}}));
  AttrTable team = rules().getCardAttrsById("T");
  // T's own 100 plus the assistants' 222.
  EXPECT_EQ(team.get("atk"), 322);
  EXPECT_EQ(team.get("hp"), 5);

  store().setAssisActiveByJsonData(json::array({true, false, false}));
  // X's row has a percentage for atk only, so the result has no hp key, not an hp of 0.
  EXPECT_EQ(rules().getAssistantBuff().toJson(), json({{"atk", 123}}));
  store().setAssisActiveByJsonData(json::array({false, false, false}));
  EXPECT_TRUE(rules().getAssistantBuff().empty()) << "inactive slots add nothing";
}

// Suit 1 has four parts of quality 4 (families 1 to 4); kind 35 is family 3 at quality 5.
class AttrSuits : public RulesFixture {
 protected:
  AttrSuits() {
    // Each part is a pair of family and quality, and both must match for a worn piece to count.
    // The three effects use different indices, so the result shows which lists were added.
    writeConfig("equip_suit", {{"1",
                                {{"part", {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
                                 {"effect_2", {{1, 100}}},
                                 {"effect_3", {{2, 10}}},
                                 {"effect_4", {{3, 1}}}}}});
    json equip = json::object();
    for (int f = 1; f <= 4; ++f) {
      // The kinds 41 to 44 list no abilities, so everything a worn set gives in these tests comes
      // from the suit.
      equip[std::to_string(40 + f)] = {{"equip_id", f}, {"quality", 4}, {"suit", 1}};
    }
    equip["35"] = {{"equip_id", 3}, {"quality", 5}, {"suit", 1}};
    writeConfig("equip", equip);
    store().setEquipDataByJsonData({{"p1", piece("p1", 41, 1, 1, 0)},
                                    {"p2", piece("p2", 42, 2, 1, 0)},
                                    {"p3", piece("p3", 43, 3, 1, 0)},
                                    {"p4", piece("p4", 44, 4, 1, 0)},
                                    {"q3", piece("q3", 35, 3, 1, 0)}});
  }
  // Replaces the whole equipment row of position "0", so pieces from an earlier case do not stay
  // on.
  void wear(std::vector<json> ids) { store().setEquipPosDataByJsonData({{"0", slots(ids)}}); }
};

// The lists are cumulative: three matched parts give effect_2 and effect_3, not just the highest.
// In the last case q3 belongs to suit 1 and to family 3, but its quality 5 is not the listed 4, so
// the count stays at 2.
TEST_F(AttrSuits, EffectsAddUpByTheMatchedCount) {
  struct Case {
    const char* name;
    std::vector<json> worn;
    int count;
    json buff;
  };
  const Case cases[] = {
      {"one part", {"p1"}, 1, json::object()},
      {"three parts: effect_2 and effect_3", {"p1", "p2", "p3"}, 3, {{"1", 100}, {"2", 10}}},
      {"four parts: all three lists", {"p1", "p2", "p3", "p4"}, 4, {{"1", 100}, {"2", 10}, {"3", 1}}},
      {"a part at another quality is not matched", {"p1", "p2", "q3"}, 2, {{"1", 100}}},
  };
  for (const Case& c : cases) {
    wear(c.worn);
    auto counts = rules().getEquipSuitEffectByPos("0");
    // Stops the test here if the list is empty, because the next check reads its first element. A
    // single part already yields an entry, with count 1 and no effect.
    ASSERT_EQ(counts.size(), 1u) << c.name;
    EXPECT_EQ(counts[0], std::make_pair(std::string("1"), c.count)) << c.name;
    EXPECT_EQ(rules().getSuitAffectAttrsByPos("0").toJson(), c.buff) << c.name;
  }
}

// getSuitAffectAttrsByPos reports the suit's effects once, but the position total applies them to
// each worn piece: four filled slots turn 100 atk into 400, 10 pdef into 40 and 1 mdef into 4.
TEST_F(AttrSuits, AFlatSuitValueCountsOncePerFilledSlot) {
  wear({"p1", "p2", "p3", "p4"});
  AttrTable worn = rules().getEquipAttrsByPos("0");
  EXPECT_EQ(worn.get("atk"), 400);
  EXPECT_EQ(worn.get("pdef"), 40);
  EXPECT_EQ(worn.get("mdef"), 4);
}

TEST_F(AttrRules, EquipmentPieceAtALevel) {
  // An ability entry is [index, base, growth]. At level 3 index 1 gives 20 + 3 x 2 = 26 from its
  // later entry, and index 4 gives 100 + 10 x 2 = 120. The extra ability is read in the same way
  // and merged in.
  writeConfig("equip", {{"61",
                         {{"equip_id", 1},
                          {"abilitys", {{1, 10, 2}, {4, 100, 10}, {1, 20, 3}}},
                          {"extra_ability", {{2, 5, 0}}}}},
                        {"62", {{"equip_id", 5}, {"refine", 2}, {"abilitys", {{1, 50, 0}}}}}});
  writeConfig("equip_info", {{"1", {{"sort", 1}}}, {"5", {{"sort", 5}}}});
  // The key joins the kind's refine value and the level. Kind 62 therefore finds "2_3" at level 3
  // and gets 50 + 7 = 57, while at level 4 there is no "2_4" row and the plain 50 remains.
  writeConfig("QZ_ability", {{"2_3", {{"ability", {{1, 7}, {16, 10}}}}}});
  struct Case {
    const char* cid;
    double level;
    json buff;
  };
  const Case cases[] = {
      // a repeated index keeps the later entry; growth counts from level 2
      {"61", 1, {{"1", 20}, {"2", 5}, {"4", 100}}},
      {"61", 3, {{"1", 26}, {"2", 5}, {"4", 120}}},
      // a soldier adds the refinement row of its refine value and level
      {"62", 3, {{"1", 57}, {"16", 10}}},
      {"62", 4, {{"1", 50}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules().getEquipAttrsByCidAndLv(c.cid, c.level).toJson(), c.buff)
        << c.cid << " at " << c.level;
  }
  // The stored piece is of kind 62 at level 3, so reading it by id must match the kind-and-level
  // result above.
  store().setEquipDataByJsonData({{"s", piece("s", 62, 5, 3)}});
  EXPECT_EQ(rules().getEquipAttrsById("s").toJson(), json({{"1", 57}, {"16", 10}}));
  EXPECT_TRUE(rules().getEquipAttrsById("nope").empty());
}

// Six pieces of quality 4 (families 1 to 6), an equip_battle_master row for quality 4, and a
// card whose first star bonus may be the equipment bonus 21.
class AttrEquipAtPosition : public RulesFixture {
 protected:
  AttrEquipAtPosition() {
    json equip = json::object(), info = json::object(), pieces = json::object();
    // Family, slot sort and piece number all run from 1 to 6 together, so piece "e3" is family 3
    // and fits the third slot.
    for (int f = 1; f <= 6; ++f) {
      equip[std::to_string(50 + f)] = {{"equip_id", f}, {"quality", 4}, {"abilitys", {{1, 10, 0}}}};
      info[std::to_string(f)] = {{"sort", f}};
      std::string id = "e" + std::to_string(f);
      pieces[id] = piece(id, 50 + f, f, 1, 0);
    }
    writeConfig("equip", equip);
    writeConfig("equip_info", info);
    // Row 2 asks for quality 5, which no piece here has. Its flat 1000 would stand out in the
    // totals if it were granted.
    writeConfig("equip_battle_master",
                {{"1", {{"quality", 4}, {"star", 0}, {"step", 0}, {"ability", {{1, 30}, {16, 10}}}}},
                 {"2", {{"quality", 5}, {"star", 0}, {"step", 0}, {"ability", {{1, 1000}}}}}});
    store().setEquipDataByJsonData(pieces);
  }
};

TEST_F(AttrEquipAtPosition, TheEquipmentBattleMasterNeedsAllSixSlots) {
  // The two positions differ only in the sixth piece, so any difference beyond its 10 atk is the
  // battle master bonus.
  store().setEquipPosDataByJsonData({{"0", slots({"e1", "e2", "e3", "e4", "e5", "e6"})},
                                     {"1", slots({"e1", "e2", "e3", "e4", "e5"})}});
  EXPECT_EQ(rules().getEquipBattleMasterAcheivementByPos("0"), json({"1"}));
  EXPECT_EQ(rules().getEquipBattleMasterAcheivementByPos("1"), json::array()) << "a soldier slot empty";
  // Six pieces of 10 atk plus floor(30 x 110 / 100) = 33.
  EXPECT_EQ(rules().getEquipAttrsByPos("0").get("atk"), 93);
  // Five pieces of 10 and nothing more. In the full set the row's 10 percent raises only its own
  // flat 30; spread over the pieces as well it would give (60 + 30) x 1.1 = 99 instead of 93.
  EXPECT_EQ(rules().getEquipAttrsByPos("1").get("atk"), 50);
}

TEST_F(AttrEquipAtPosition, TheStarBonusRaisesEachPieceByItsPercent) {
  struct Case {
    json starPro;
    double atk;
  };
  const Case cases[] = {
      {{{21, 50}}, 15},            // floor(10 x 150 / 100)
      {{{16, 50}, {21, 50}}, 10},  // only the first pair is looked at
      {json::array(), 10},
  };
  for (const Case& c : cases) {
    // The kind has a base atk of 0 and the table is rewritten for each case, so the lookups must
    // use the current row.
    writeConfig("character_detail", {{"1", kind(1, 0, {{"star_pro", c.starPro}})}});
    store().setCardsByJsonData({{"K", card("K", 1, 1, 1, "0")}});
    store().setTeamByJsonData(nine({"K"}));
    // A single worn piece keeps the equipment battle master out of the result, leaving only the
    // star bonus to raise the 10.
    store().setEquipPosDataByJsonData({{"0", slots({"e1"})}});
    EXPECT_EQ(rules().getEquipAttrsByPos("0").get("atk"), c.atk) << c.starPro.dump();
  }
}

TEST_F(AttrRules, LeaderAndPortraitsScaleEverythingGathered) {
  writeConfig("character_detail", {{"1", kind(1, 1000, {{"base_hp", 1000}})},
                                   {"9", kind(9, 1, {{"leader_skill", 7}})}});
  writeConfig("character_info", {{"1", {{"profession", 3}, {"chain", {100}}}}, {"9", {{"profession", 1}}}});
  writeConfig("leader_skill", {{"7", {{"effection", {{16, 10}}}}}});
  // The two portraits act in different ways: one that is activated gives its add_effection, and
  // the selected one gives those select effects whose career matches the card. The 1000 percent
  // for career 4 would be plain to see if the match were ignored.
  writeConfig("role_head_icon", {{"1", {{"add_effection", {{1, 100}}}}},
                                 {"2", {{"select_effection1", {{19, 50}}}, {"select_effection1_career", 3},
                                        {"select_effection2", {{19, 1000}}}, {"select_effection2_career", 4}}}});
  // The chain lists only character 1, so K completes it alone.
  writeConfig("chain", {{"100", {{"condition_sort", 0}, {"data", {1}}, {"effect", {{16, 10}}}}}});
  writeConfig("battle_master", {{"1", {{"quality", 1}, {"star", 0}, {"step", 0}, {"ability", {{1, 100}, {16, 10}}}}}});
  store().setCardsByJsonData({{"K", card("K", 1, 1, 1, "0")}, {"L", card("L", 9, 9)}});
  store().setTeamByJsonData(nine({"K"}));
  // The leader is L, who is not in the line-up, and the leader skill still applies to K.
  store().setLeaderIdByJsonData("L");
  store().setUserStatusDataByJsonData({{"head_icon", 2}, {"actived_head_icon", {1}}});

  EXPECT_EQ(rules().getLeaderEffect(), json({{16, 10}}));
  EXPECT_EQ(rules().getHeadBuff(3.0).toJson(), json({{"1", 100}, {"19", 50}}));
  // Without a profession the selected portrait's effects drop out and only the activated one's
  // remain.
  EXPECT_EQ(rules().getHeadBuff().toJson(), json({{"1", 100}}));
  // Chain: floor(1000 x 1.1) = 1100; battle master + 110 = 1210; leader, portrait flat 100 and
  // 10 %: floor(1310 x 1.1) = 1441; portrait hp 50 % for profession 3: 1500.
  AttrTable out = rules().getCardAttrsById("K");
  // The chain and leader percents compound, because each works on the floored result of the step
  // before it. That makes the order of the steps part of what is checked.
  EXPECT_EQ(out.get("atk"), 1441);
  EXPECT_EQ(out.get("hp"), 1500);

  writeConfig("character_detail", {{"1", kind(1, 1000, {{"base_hp", 1000}})},
                                   {"9", kind(9, 1, {{"leader_skill", 0}})}});
  EXPECT_TRUE(rules().getLeaderEffect().is_null()) << "leader_skill 0: no leader bonus";
  // An empty id means no leader is set, and the result is null just as for a leader without a
  // skill.
  store().setLeaderIdByJsonData("");
  EXPECT_TRUE(rules().getLeaderEffect().is_null()) << "no leader card";
}

}  // namespace
}  // namespace game_test
