// The suit rules of the suit pop and the preview, and the older four-slot evaluation.
#include <gtest/gtest.h>

#include "game/shared/game_util_suits.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

using game::AttrTable;
using game::GameUtilSuits;
using game::SuitPartEntry;

// Suit 1: four parts of quality 4 (families 1 to 4), effect lists for 2, 3 and 4 parts.
// Kinds 4f are family f at quality 4 (step 0); 34 is family 3 at quality 5; 241 family 1 at
// quality 4 step 1.
class Suits : public RulesFixture {
 protected:
  Suits() {
    writeConfig("equip_suit", {{"1",
                                {{"part", {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
                                 {"effect_2", {{1, 100}}},
                                 {"effect_3", {{16, 10}, {2, 30}}},
                                 {"effect_4", {{20, 50}}}}}});
    json equip = {{"241", {{"equip_id", 1}, {"quality", 4}, {"step", 1}, {"suit", 1}}},
                  {"34", {{"equip_id", 3}, {"quality", 5}, {"step", 0}, {"suit", 1}}},
                  {"90", {{"equip_id", 9}, {"quality", 4}, {"step", 0}, {"suit", 0}}}};
    for (int f = 1; f <= 4; ++f) {
      equip[std::to_string(40 + f)] = {{"equip_id", f}, {"quality", 4}, {"step", 0}, {"suit", 1}};
    }
    writeConfig("equip", equip);
    store().setEquipDataByJsonData({{"p1", piece("p1", 241, 1, 1, 2)},
                                    {"p2", piece("p2", 42, 2, 1, 2)},
                                    {"q3", piece("q3", 34, 3, 1, 2)},
                                    {"b2", piece("b2", 42, 2)},
                                    {"b4", piece("b4", 44, 4)}});
  }
  GameUtilSuits suits() { return GameUtilSuits(*ctx); }
};

TEST_F(Suits, PartListsOfWornAndBagPieces) {
  store().setEquipPosDataByJsonData({{"2", slots({"p1", "p2", "q3"})}});
  // Worn at position 3: its own part, the other worn part, the wrong-quality part listed as
  // worn all the same, and the representative piece of the missing one.
  EXPECT_EQ(suits().getSuitInfo("p1"), (std::vector<SuitPartEntry>{
                                           {"p1", true, true}, {"p2", true, true}, {"q3", true, true}, {"44", false, false}}));
  // In the bag only its own part is owned; another suit piece in the bag is listed as missing.
  EXPECT_EQ(suits().getSuitInfo("b4"), (std::vector<SuitPartEntry>{
                                           {"41", false, false}, {"42", false, false}, {"43", false, false}, {"b4", true, false}}));
  // A record passed in place of the owned one.
  const json record = piece("x", 42, 2, 1, 2);
  EXPECT_EQ(suits().getSuitInfo("x", &record)[1], (SuitPartEntry{"x", true, true}));
  EXPECT_TRUE(suits().getSuitInfo("none").empty());

  EXPECT_EQ(suits().judgeEquipUniqueId(1, 4), std::optional<std::string>("41")) << "step 0 only";
  EXPECT_EQ(suits().judgeEquipUniqueId("3", 5), std::optional<std::string>("34"));
  EXPECT_EQ(suits().judgeEquipUniqueId(1, 6), std::nullopt);
}

TEST_F(Suits, ThePreviewUsesOnlyTheListOfTheExactCount) {
  const AttrTable base = AttrTable::fromJson({{"atk", 1000}, {"pdef", 200}, {"mdef", 100}, {"hp", 500}});
  struct Case {
    const char* name;
    std::vector<json> worn;
    std::pair<bool, int> active;
    json bonus;
  };
  const Case cases[] = {
      {"one part", {"p1"}, {false, 1}, json::object()},
      // a part at another quality does not count
      {"two parts and a wrong quality", {"p1", "p2", "q3"}, {true, 2}, {{"atk", 100}}},
      {"three parts: effect_3 alone", {"p1", "p2", "43"}, {true, 3}, {{"atk", 100}, {"pdef", 30}}},
  };
  json equips = *store().getEquipData();
  equips["43"] = piece("43", 43, 3, 1, 0);
  store().setEquipDataByJsonData(equips);
  for (const Case& c : cases) {
    store().setEquipPosDataByJsonData({{"0", slots(c.worn)}});
    EXPECT_EQ(suits().equipSortIsActive("241", 1), c.active) << c.name;
    EXPECT_EQ(suits().getEquipSuitAdd("241", base, true, 1).toJson(), c.bonus) << c.name;
    EXPECT_TRUE(suits().getEquipSuitAdd("241", base, false, 1).empty()) << c.name << ": not in the team";
  }
}

TEST_F(Suits, TheOlderEvaluationOverFourSlots) {
  writeConfig("suit", {{"7",
                        {{"part", {41, 42, 43, 44}},
                         {"effect_2", {{1, 10}, {2, 20}, {3, 999}}},
                         {"effect_3", {{4, 30}, {9, 5}}},
                         {"effect_4", {{5, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 999}}}}},
                       {"8", {{"part", {41, 42, 43}}, {"effect_2", {{1, 10}}}}}});
  writeConfig("equip_info", {{"1", {{"sort", 1}}}, {"2", {{"sort", 2}}}, {"3", {{"sort", 3}}}, {"4", {{"sort", 4}}}});
  // The worn ids by slot: a family-1 piece of another kind still matches its part.
  game::OldSuitResult r = suits().getEquipSuit("7", {"p1", "p2", "0", "b4"});
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.parts[0].itemData["id"], "p1");
  EXPECT_EQ(r.parts[0].itemCfg["step"], 1) << "the worn piece's row";
  EXPECT_TRUE(r.parts[2].itemData.is_null());
  EXPECT_EQ(r.parts[2].itemCfg["equip_id"], 3);
  // effect_2 and effect_3, each cut to two entries; an index above 5 adds nothing.
  EXPECT_EQ(r.bonus, (std::array<double, 5>{10, 20, 0, 30, 0}));

  // Another player's pool.
  const json pool = {{"o1", piece("o1", 41, 1)}, {"o2", piece("o2", 42, 2)}, {"o3", piece("o3", 43, 3)},
                     {"o4", piece("o4", 44, 4)}};
  r = suits().getEquipSuit("7", {"o1", "o2", "o3", "o4"}, &pool);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.bonus, (std::array<double, 5>{11, 21, 1, 30, 1}));
  EXPECT_EQ(suits().getEquipSuit("7", {"p1", "p2", "0", "b4"}, &pool).count, 0) << "ids not in the pool";

  // A part list of three entries, or no row: nothing.
  r = suits().getEquipSuit("8", {"p1", "p2", "0", "0"});
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.bonus, (std::array<double, 5>{}));
  EXPECT_TRUE(r.parts[0].itemCfg.is_null());
  EXPECT_EQ(suits().getEquipSuit("99").count, 0);
}

}  // namespace
}  // namespace game_test
