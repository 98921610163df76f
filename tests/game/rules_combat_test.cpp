// The combat value (cards, combiners, the whole line-up) and the toolkit's older combat helpers.
#include <gtest/gtest.h>

#include "game/shared/game_util_combat.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

using game::AttrTable;
using game::GameDataUtil;

// A card kind whose final attributes give 138.59: attack term 66.99, defence term 21.6, hp 50.
json fighter(int character) {
  // kind() merges these fields last, so they replace its zero base_pdef, base_mdef, base_hp and
  // base_speed. Both characters built from here are therefore worth the same 138.59.
  return RulesFixture::kind(character, 10,
                            {{"base_speed", 100}, {"crit", 10}, {"crit_extra", 50}, {"accuracy", 0},
                             {"base_pdef", 5}, {"base_mdef", 5}, {"dodge", 10}, {"anti_hurt", 0},
                             {"anti_crit", 0}, {"base_hp", 50}});
}

TEST(CombatValue, CardAndCombinerFormulas) {
  AttrTable card = AttrTable::fromJson({{"atk", 10}, {"speed", 100}, {"crit", 10}, {"crit_extra", 50},
                                        {"accuracy", 0}, {"pdef", 5}, {"mdef", 5}, {"dodge", 10},
                                        {"anti_hurt", 0}, {"anti_crit", 0}, {"hp", 50}});
  // Flooring happens once, after the multiplier: 138.59 gives 138 and 277.18 gives 277, whereas
  // doubling the floored 138 would give 276.
  EXPECT_EQ(GameDataUtil::cardCombatValue(card), 138);
  EXPECT_EQ(GameDataUtil::cardCombatValue(card, 2), 277) << "floor(138.59 x 2)";
  // 200 x 1.28 x 0.5 x 6.09 = 779.52: the larger armour break counts.
  EXPECT_EQ(GameDataUtil::combinerCombatValue({{"atk", 200}, {"crit", 20}, {"marp", 10}, {"parp", 30}}), 779);
  EXPECT_EQ(GameDataUtil::combinerCombatValue(json::object()), 0);
}

// Cards A and B stand in the line-up at indexes 0 and 7, matching their pos fields, while C is
// owned but not placed. All three have equal combat values, so a total shows directly how many
// cards were counted.
class Combat : public RulesFixture {
 protected:
  Combat() {
    writeConfig("character_detail", {{"1", fighter(1)}, {"2", fighter(2)}});
    store().setCardsByJsonData({{"A", card("A", 1, 1, 1, "0")},
                                {"B", card("B", 2, 2, 1, "7")},
                                {"C", card("C", 2, 2)}});
    // A battle position, an open one, a locked one, and a reserve.
    store().setTeamByJsonData(nine({"A", "0", "-1", "0", "0", "0", "0", "B", "-1"}));
    // Combiner 1 has the same attributes as in the formula test, hence its 779 below. It is owned
    // from the start but not fielded.
    store().setCombinerByJsonData({{"1", {{"attrs", {{"atk", 200}, {"crit", 20}, {"marp", 10}, {"parp", 30}}}}}});
  }
};

TEST_F(Combat, TheTotalSumsEveryLineUpCardAndFieldedCombinerEachFloored) {
  // The second argument picks what the id refers to: 1 looks up a card, 2 a combiner. The ids "A"
  // and "1" thus never compete, and an unknown id or kind gives 0.
  EXPECT_EQ(rules().getCardCombatById("A", 1), 138);
  EXPECT_EQ(rules().getCardCombatById("1", 2), 779);
  EXPECT_EQ(rules().getCardCombatById("A", 3), 0) << "another kind";
  EXPECT_EQ(rules().getCardCombatById("9", 2), 0) << "a combiner not owned";
  EXPECT_EQ(rules().getCardCombatById("nope", 1), 0);

  // Each card is floored before adding: 138 + 138 = 276, where flooring the sum 277.18 would give
  // 277.
  EXPECT_EQ(rules().getTotalCombat(), 276) << "no fielded combiner: the reserve counts, C does not";
  // Combiner 9 is fielded but not owned, so it adds 0 and the total becomes 1055.
  store().setCombinerInUseByJsonData(json::array({"1", "9"}));
  EXPECT_EQ(rules().getTotalCombat(), 138 + 138 + 779);
}

// Older helpers: preview attributes 10.7, 4.2, 3.9 and 50.5.
class OlderCombat : public RulesFixture {
 protected:
  // K and P share the same base values but differ in kind and character. Either card is worth 485,
  // and the chain test can tell them apart.
  OlderCombat() {
    writeConfig("character_detail",
                {{"1", kind(1, 10.7, {{"base_pdef", 4.2}, {"base_mdef", 3.9}, {"base_hp", 50.5}})},
                 {"2", kind(2, 10.7, {{"base_pdef", 4.2}, {"base_mdef", 3.9}, {"base_hp", 50.5}})}});
    store().setCardsByJsonData({{"K", card("K", 1, 1, 1, "0")}, {"P", card("P", 2, 2, 1, "1")}});
  }
  game::GameUtilCombat combat() { return game::GameUtilCombat(*ctx); }
};

TEST_F(OlderCombat, CardAndPlayerValues) {
  store().setTeamByJsonData(nine({}));
  // (10 x 4 + 4 + 3 + 50) x 5
  EXPECT_EQ(combat().getOneCardCombatValue("K"), 485);
  EXPECT_EQ(combat().getOneCardCombatValue("nope"), 0);
  EXPECT_DOUBLE_EQ(combat().calculatePlayerCombat(), 0);

  // Open "0" and locked "-1" entries add nothing, so the sum is 485 + 485 = 970 before the factor.
  store().setTeamByJsonData(nine({"K", "P", "0"}));
  EXPECT_DOUBLE_EQ(combat().calculatePlayerCombat(), 97) << "970 x 0.1";
  EXPECT_EQ(game::GameUtilCombat::getCombatValue(), 0);
  EXPECT_EQ(game::GameUtilCombat::getOneCombinerCombatValue("1"), 0);
}

TEST_F(OlderCombat, ChainMultipliersOfCompleteChains) {
  // Chain 500 names card kinds 11 and 12. Their rows tie them to characters 1 and 2 through
  // character_ID, spelt unlike the character_id that kind() writes, and those are the characters
  // of K and P.
  writeConfig("character_detail", {{"1", kind(1, 1)}, {"2", kind(2, 1)},
                                   {"11", {{"character_ID", 1}}}, {"12", {{"character_ID", 2}}}});
  writeConfig("equip", {{"71", {{"equip_id", 7}}}});
  // Effects are pairs of index and thousandths: {0, 50} adds 0.05 at index 0. The three-number
  // entry and index 6, beyond the six results, are ignored. Chain 502 adds nothing because no
  // piece of kind 72 is worn.
  writeConfig("chain", {{"500", {{"condition_sort", 0}, {"data", {11, 12}}, {"effect", {{0, 50}, {3, 20}, {1, 2, 3}}}}},
                        {"501", {{"condition_sort", 1}, {"data", {71}}, {"effect", {{5, 10}, {6, 99}}}}},
                        {"502", {{"condition_sort", 1}, {"data", {71, 72}}, {"effect", {{2, 10}}}}}});
  const json row = {{"chain", {500, 501, 502}}};
  store().setEquipDataByJsonData({{"w", piece("w", 71, 7, 1, 0)}});
  // Row "0" belongs to the first line-up position, where K stands in the first half of the test.
  store().setEquipPosDataByJsonData({{"0", slots({"w"})}});

  store().setTeamByJsonData(nine({"K", "P"}));
  std::array<double, 6> m = combat().getCombatBonusMultiplierByCfg(&row, "K");
  const std::array<double, 6> expected = {0.05, 0, 0, 0.02, 0, 0.01};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(m[i], expected[i]) << i;

  // P now holds position 0 and the worn row is unchanged, yet K gets no multiplier, not even from
  // the equipment chain.
  store().setTeamByJsonData(nine({"P"}));
  m = combat().getCombatBonusMultiplierByCfg(&row, "K");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m[i], 0) << "a card outside the line-up: " << i;
  EXPECT_EQ(combat().getCombatBonusMultiplierByCfg(nullptr, "K"), (std::array<double, 6>{}));
}

TEST_F(OlderCombat, CommanderSumsByAttributeIndex) {
  writeConfig("commander_type", {{"1", {{"add_atk", 100}, {"add_hp", 40}}}, {"2", {{"add_atk", 250}}}});
  // Each attribute's lv selects one commander_type row, and its add_ field is taken as it stands.
  // Attack at level 2 gives 250, not 100 + 250 = 350.
  store().setCommanderAttrsByJsonData({{"atk", {{"lv", 2}}}, {"hp", {{"lv", 1}}}, {"speed", {{"lv", 9}}},
                                       {"mdef", {{"lv", 2}}}});
  // atk at level 2; hp at level 1; speed's level has no row; level 2 has no add_mdef.
  EXPECT_EQ(combat().getCommanderCombatValue(), (std::array<double, 5>{250, 0, 0, 40, 0}));
}

}  // namespace
}  // namespace game_test
