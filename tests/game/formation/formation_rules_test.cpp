// The formation decisions: the wire form, grid sizes, drag distance, the refusal orders of the
// swap and the pickers, battle-master lists, skill slots, the summary's button row, suit pairs,
// the one-key enhance and the slot picker's candidates.
#include "game/formation/formation_rules.h"

#include <gtest/gtest.h>

#include "game/game_data.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

namespace f = game::formation;
using f::Refusal;

TEST(FormationWireForm, OpenPositionsTravelAsLockedOnesAndTheListStays) {
  const json list = {"A", "0", "B", "-1", "-1", "-1", "-1", "-1", "-1"};
  const json copy = list;
  EXPECT_EQ(f::positionListWireForm(list), "A_-1_B_-1_-1_-1_-1_-1_-1");
  EXPECT_EQ(list, copy);
  // Numbers as the game prints them; a short list is filled with -1.
  EXPECT_EQ(f::positionListWireForm(json{40, "0"}), "40_-1_-1_-1_-1_-1_-1_-1_-1");
}

TEST(FormationGrid, CardPickerCellsRoundUpToWholePages) {
  struct Case {
    int cards, cells;
  } cases[] = {{0, 8}, {6, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}, {300, 304}};
  for (const Case& c : cases) EXPECT_EQ(f::cardPickerCellCount(c.cards), c.cells) << c.cards;
}

TEST(FormationTouch, ADragNeedsMoreThanTheDistanceInAStraightLine) {
  const engine::Vec2 start{100, 100};
  struct Case {
    engine::Vec2 now;
    float distance;
    bool drag;
  } cases[] = {
      {{180, 100}, 80, false}, {{181, 100}, 80, true},  {{148, 164}, 80, false},  // 48-64-80
      {{149, 164}, 80, true},  {{130, 100}, 30, false}, {{100, 131}, 30, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f::pastDragDistance(start, c.now, c.distance), c.drag) << c.now.x << "," << c.now.y;
  }
}

TEST(FormationSwap, LockedFirstThenTheBattleLineKeepsACard) {
  struct Case {
    json team;
    int from, to;
    Refusal want;
  } cases[] = {
      // A locked target is refused even when the battle line would empty.
      {{"A", "0", "0", "0", "0", "0", "0", "0", "-1"}, 1, 9, Refusal::positionLocked},
      {{"-1", "0", "0", "0", "0", "0", "B", "0", "0"}, 7, 1, Refusal::positionLocked},
      // The only battle card onto an empty reserve: refused; onto a reserve card: a swap.
      {{"A", "0", "0", "0", "0", "0", "0", "0", "-1"}, 1, 7, Refusal::noBattleCard},
      {{"A", "0", "0", "0", "0", "0", "B", "0", "-1"}, 1, 7, Refusal::none},
      // Within the battle line or the reserves nothing changes the count.
      {{"A", "0", "0", "0", "0", "0", "B", "0", "-1"}, 1, 2, Refusal::none},
      // An empty battle line: only a reserve card onto an empty battle position goes.
      {{"0", "0", "0", "0", "0", "0", "B", "C", "-1"}, 7, 8, Refusal::noBattleCard},
      {{"0", "0", "0", "0", "0", "0", "B", "C", "-1"}, 7, 3, Refusal::none},
      {{"A", "B", "0", "0", "0", "0", "0", "0", "-1"}, 2, 8, Refusal::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f::lineUpSwapCheck(c.team, c.from, c.to), c.want) << c.team.dump() << " " << c.from << "->" << c.to;
  }
  EXPECT_EQ(f::refusalKey(Refusal::noBattleCard), "m_master_at_least_one");
}

TEST(FormationBattleMasters, AchievedThenTheNextTargets) {
  const json five = {{"1", json::object()}, {"2", json::object()}, {"3", json::object()},
                     {"4", json::object()}, {"5", json::object()}};
  const json three = {{"1", json::object()}, {"2", json::object()}, {"10", json::object()}};
  using V = std::vector<std::string>;
  struct Case {
    json table, achieved;
    V want;
  } cases[] = {
      {five, json::array(), V{"1", "2", "3"}},
      {five, {1, 2}, V{"1", "2", "3", "4"}},
      {five, {"1", "2", "3"}, V{"1", "2", "3", "4", "5"}},
      {five, {1, 2, 3, 4, 5}, V{"1", "2", "3", "4", "5"}},
      {five, {1, 2, 3, 4}, V{"1", "2", "3", "4", "5"}},
      {three, json::array(), V{"1", "2", "10"}},  // numeric order, not text order
      // Rows that do not rise in demand: 3 reached alone lists 2 and 3 once each.
      {five, {3}, V{"2", "3"}},
      {five, {5, 1}, V{"1", "3", "4", "5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(f::battleMasterListIds(c.table, c.achieved), c.want) << c.achieved.dump();
}

TEST(FormationSkillSlot, StatesPickTheShownSkill) {
  const json row = {{"skill0", {11, 12, 0}}, {"skill1", {13, 14, 1}}, {"skill2", {15, 16, 2}}, {"skill3", json::array()}};
  struct Case {
    int slot;
    bool empty, locked;
    std::string shown;
  } cases[] = {{0, false, true, "11"}, {1, false, false, "13"}, {2, false, false, "16"}, {3, true, true, ""}};
  for (const Case& c : cases) {
    f::SkillSlot s = f::SkillSlot::read(row, c.slot);
    EXPECT_EQ(s.empty, c.empty) << c.slot;
    if (!c.empty) {
      EXPECT_EQ(s.locked(), c.locked) << c.slot;
      EXPECT_EQ(s.shown(), c.shown) << c.slot;
    }
  }
  EXPECT_TRUE(f::SkillSlot::read(json::object(), 0).empty);
}

TEST(FormationSummaryRow, ThreeOrFourEqualColumns) {
  auto four = f::summaryButtonRow(true, 400);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0].tag, 108);
  EXPECT_EQ(four[2].tag, 103);
  EXPECT_FLOAT_EQ(four[0].centre, 50);
  EXPECT_FLOAT_EQ(four[3].centre, 350);
  auto three = f::summaryButtonRow(false, 300);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].tag, 102);
  EXPECT_EQ(three[2].tag, 105);
  EXPECT_FLOAT_EQ(three[1].centre, 150);
}

TEST(FormationSuit, PairsAmongTheFourEquipmentSlots) {
  using S = std::array<std::optional<double>, 4>;
  using B = std::array<bool, 4>;
  struct Case {
    S suits;
    B want;
  } cases[] = {
      {S{1, std::nullopt, 1, 2}, B{true, false, true, false}},
      {S{0, 0, 3, std::nullopt}, B{false, false, false, false}},  // suit 0 is none
      {S{2, 2, 2, 5}, B{true, true, true, false}},
      {S{4, std::nullopt, std::nullopt, std::nullopt}, B{false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(f::suitEffectSlots(c.suits), c.want);
}

// A small store: four cards of characters 1..4 (1 and 2 in the line-up, 3 an assistant, 4
// free, 5 a second card of character 1) and the pieces of a position.
class FormationStore : public RulesFixture {
 protected:
  void SetUp() override {
    writeConfigs({{"character_detail", {{"11", kind(1, 0)}, {"21", kind(2, 0)}, {"31", kind(3, 0)}, {"41", kind(4, 0)}}},
                  {"character_info", {{"1", json::object()}, {"2", json::object()}, {"3", json::object()}, {"4", json::object()}}},
                  {"equip_info", {{"1", {{"sort", 1}}}, {"2", {{"sort", 2}}}, {"5", {{"sort", 5}}}}},
                  {"equip", {{"100", {{"quality", 2}}}, {"200", {{"quality", 3}}}, {"500", {{"quality", 1}}}}}});
    store().setCardsByJsonData({{"a", card("a", 11, 1, 1, "0")},
                                {"b", card("b", 21, 2, 1, "6")},
                                {"c", card("c", 31, 3)},
                                {"d", card("d", 41, 4)},
                                {"e", card("e", 11, 1)}});
    store().setTeamByJsonData(nine({"a", "0", "0", "0", "0", "0", "b", "0"}));
    store().setAssistantByJsonData(nine({"c", "0"}));
  }
};

TEST_F(FormationStore, PickerRefusalsComeInTheirOrders) {
  // The line-up picker: the line-up's characters before the assistants'.
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "a"), Refusal::sameInTeam);  // its own card
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "e"), Refusal::sameInTeam);  // same character
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "b"), Refusal::sameInTeam);  // a reserve card
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "c"), Refusal::sameInAssistants);
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "d"), Refusal::none);
  // The assistant picker: the assistants' characters first.
  store().setAssistantByJsonData(nine({"c", "a"}));
  EXPECT_EQ(f::assistantPlacementCheck(store(), "a"), Refusal::sameInAssistants);
  EXPECT_EQ(f::lineUpPlacementCheck(store(), "a"), Refusal::sameInTeam);
  store().setAssistantByJsonData(nine({"c", "0"}));
  EXPECT_EQ(f::assistantPlacementCheck(store(), "c"), Refusal::sameInAssistants);
  EXPECT_EQ(f::assistantPlacementCheck(store(), "e"), Refusal::sameInTeam);
  EXPECT_EQ(f::assistantPlacementCheck(store(), "d"), Refusal::none);

  // Removals: no card at the position first, then the last card of the nine.
  EXPECT_EQ(f::lineUpRemovalCheck(store(), 2), Refusal::noCardToRemove);
  EXPECT_EQ(f::lineUpRemovalCheck(store(), 9), Refusal::noCardToRemove);
  EXPECT_EQ(f::lineUpRemovalCheck(store(), 1), Refusal::none);  // a reserve card remains
  store().setTeamByJsonData(nine({"0", "0", "0", "0", "0", "0", "b", "0"}));
  EXPECT_EQ(f::lineUpRemovalCheck(store(), 7), Refusal::noBattleCard);
  EXPECT_EQ(f::assistantRemovalCheck(store(), 1), Refusal::none);
  EXPECT_EQ(f::assistantRemovalCheck(store(), 2), Refusal::noCardToRemove);
  EXPECT_EQ(f::assistantRemovalCheck(store(), 9), Refusal::noCardToRemove);
}

TEST_F(FormationStore, TheEnhanceChecksAndTheLowestPrice) {
  store().setEquipDataByJsonData({{"w", piece("w", 100, 1, 5)}, {"s", piece("s", 500, 5, 9)}});
  const json prices = {{"6", {{"strongthen_quality_2_money", 600}}},
                       {"10", {{"strongthen_quality_1_money", 250}}}};
  using K = f::EnhanceDecision;
  struct Case {
    json row;
    std::array<int, 4> flags;
    json table;
    double money;
    K::Kind want;
    double price;
  } cases[] = {
      {slots({}), {0, 0, 0, 0}, prices, 1e6, K::noEquipment, 0},
      // Soldiers alone pass the first check and stop at the second.
      {slots({0, 0, 0, 0, "s"}), {0, 0, 0, 0}, prices, 1e6, K::maxLevel, 0},
      // Every piece at the player's level: the highest level whatever the money.
      {slots({"w"}), {0, 0, 0, 0}, prices, 1e6, K::maxLevel, 0},
      {slots({"w"}), {1, 0, 0, 0}, prices, 600, K::send, 600},
      {slots({"w"}), {1, 0, 0, 0}, prices, 599, K::quickBuy, 600},
      // The soldier's cheaper next level lowers the price.
      {slots({"w", 0, 0, 0, "s"}), {1, 0, 0, 0}, prices, 300, K::send, 250},
      {slots({"w", 0, 0, 0, "s"}), {1, 0, 0, 0}, prices, 100, K::quickBuy, 250},
      // No piece has a next-level price: the highest level.
      {slots({"w"}), {1, 0, 0, 0}, json::object(), 1e6, K::maxLevel, 0},
  };
  for (const Case& c : cases) {
    K d = f::decideOneKeyEnhance(store(), c.row, c.flags, c.table, c.money);
    EXPECT_EQ(d.kind, c.want) << c.row.dump() << " money " << c.money;
    EXPECT_EQ(d.price, c.price) << c.row.dump();
  }
}

TEST_F(FormationStore, SlotCandidatesAndThePlusMark) {
  store().setEquipDataByJsonData({{"w1", piece("w1", 100, 1)}, {"w2", piece("w2", 100, 1)},
                                  {"w3", piece("w3", 100, 1)}, {"r1", piece("r1", 200, 2)}});
  json rows = json::object();
  for (int p = 0; p < 9; ++p) rows[std::to_string(p)] = slots({});
  rows["0"] = slots({"w1", "r1"});
  rows["6"] = slots({"w2"});
  store().setEquipPosData(std::make_shared<json>(rows));

  // Everything of the sort but the slot's own piece, worn ones included, in store order.
  std::vector<std::string> weapons = f::equipSlotCandidates(store(), 1, "w1");
  EXPECT_EQ(weapons.size(), 2u);
  EXPECT_EQ(std::count(weapons.begin(), weapons.end(), "w1"), 0);
  EXPECT_EQ(std::count(weapons.begin(), weapons.end(), "w2"), 1);
  EXPECT_EQ(f::equipSlotCandidates(store(), 2, "r1"), std::vector<std::string>{});
  EXPECT_TRUE(f::ownsPieceOfSort(store(), 2));
  EXPECT_FALSE(f::ownsPieceOfSort(store(), 3));
  // The plus mark: w3 is worn nowhere; the only armour is worn.
  EXPECT_TRUE(f::hasSparePieceForSlot(store(), 1));
  EXPECT_FALSE(f::hasSparePieceForSlot(store(), 2));
}

}  // namespace
}  // namespace game_test
