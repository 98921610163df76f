// The step-up material slots: the kind of each (material, same_name_card) pair, the automatic
// fill and the sufficiency on the examples of every kind, the picker lists, the swapping pick
// and the count of higher-class materials.
#include <gtest/gtest.h>

#include "game/heroes/step_up_materials.h"

namespace {

using game::heroes::MaterialLists;
using game::heroes::MaterialSlots;
using nlohmann::json;
namespace h = game::heroes;

// Open slots equal material plus same_name_card for every valid pair: 2 and 1 open three slots,
// and the same row shows that the numbers may also arrive as text. The sum alone does not make a
// kind, though: 4 and 0 would give four slots but has none. A row that lacks a column has no kind
// either, and no kind must come out as zero slots and an empty text.
TEST(StepUpMaterialKinds, SixPairsAndNothingElse) {
  struct Case {
    json row;
    std::optional<int> kind;
    int open;
    const char* text;
  } cases[] = {
      {{{"material", 1}, {"same_name_card", 0}}, 1, 1, "进阶需要同品质卡牌"},
      {{{"material", 2}, {"same_name_card", 0}}, 21, 2, "进阶需要同品质卡牌"},
      {{{"material", 1}, {"same_name_card", 1}}, 22, 2, "进阶需要同品质和同名同品质卡牌"},
      {{{"material", 3}, {"same_name_card", 0}}, 31, 3, "进阶需要同品质卡牌"},
      {{{"material", "2"}, {"same_name_card", "1"}}, 32, 3, "进阶需要同品质和同名同品质卡牌"},
      {{{"material", 3}, {"same_name_card", 1}}, 4, 4, "进阶需要同品质和同名同品质卡牌"},
      {{{"material", 4}, {"same_name_card", 0}}, std::nullopt, 0, ""},
      {{{"material", 1}}, std::nullopt, 0, ""},
      {json::object(), std::nullopt, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.dump());
    EXPECT_EQ(h::judgeWhichKind(c.row), c.kind);
    EXPECT_EQ(h::openSlots(h::judgeWhichKind(c.row)), c.open);
    EXPECT_EQ(h::kindDescription(h::judgeWhichKind(c.row)), c.text);
  }
}

// The three lists are all qualifying cards, those of other characters and those of the same one.
// Kinds 22 and 32 reserve slot 1 for a same card and fill the rest from the full list without the
// card already taken, so n1, q1, n2 stay in that order. Kind 4 puts same cards in slots 1 and 4
// and others in 2 and 3. A reserved slot with no card for it stays empty while later slots still
// fill.
TEST(StepUpMaterialFill, TheExamplesOfEveryKind) {
  struct Case {
    const char* name;
    std::optional<int> kind;
    MaterialLists lists;
    MaterialSlots slots;
    bool suffice;
  } cases[] = {
      {"no qualifying card", 4, {}, {"", "", "", ""}, false},
      {"kind 1", 1, {{"a", "b"}, {"a", "b"}, {}}, {"a", "", "", ""}, true},
      {"kind 21 with one card", 21, {{"a"}, {"a"}, {}}, {"a", "", "", ""}, false},
      {"kind 31 with three", 31, {{"a", "n", "b"}, {"a", "b"}, {"n"}}, {"a", "n", "b", ""}, true},
      {"kind 22, two same, no other", 22, {{"n1", "n2"}, {}, {"n1", "n2"}}, {"n1", "n2", "", ""}, true},
      {"kind 32, two same, one other", 32, {{"n1", "q1", "n2"}, {"q1"}, {"n1", "n2"}}, {"n1", "q1", "n2", ""}, true},
      {"kind 4, two of each", 4, {{"q1", "n1", "q2", "n2"}, {"q1", "q2"}, {"n1", "n2"}}, {"n1", "q1", "q2", "n2"}, true},
      {"kind 32 without a same card", 32, {{"q1", "q2", "q3"}, {"q1", "q2", "q3"}, {}}, {"", "q1", "q2", ""}, false},
      {"kind 4 without a same card", 4, {{"q1"}, {"q1"}, {}}, {"", "q1", "", ""}, false},
      {"no kind opens nothing", std::nullopt, {{"a"}, {"a"}, {}}, {"", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(h::autoFill(c.kind, c.lists), c.slots);
    EXPECT_EQ(h::materialsSuffice(c.kind, c.lists), c.suffice);
    // Sufficiency is exactly "the fill leaves no open slot empty".
    const auto chosen = h::chosenMaterials(h::autoFill(c.kind, c.lists), h::openSlots(c.kind));
    // The test for more than zero slots matters for the row without a kind: there 0 chosen cards
    // equal 0 open slots, which would otherwise count as sufficient.
    EXPECT_EQ(c.suffice, h::openSlots(c.kind) > 0 && static_cast<int>(chosen.size()) == h::openSlots(c.kind));
  }
}

// Slots are numbered from 1 here, while MaterialSlots is indexed from 0. The picks build on each
// other, so their order matters. q9 is in none of the lists, yet it is accepted, because
// pickMaterial gets only the slots and cannot check a card against them.
TEST(StepUpMaterialPick, PickerListsAndTheSwap) {
  const MaterialLists lists{{"q1", "n1", "q2", "n2"}, {"q1", "q2"}, {"n1", "n2"}};
  EXPECT_EQ(h::pickerList(4, 1, lists), lists.same);
  EXPECT_EQ(h::pickerList(4, 3, lists), lists.others);
  EXPECT_EQ(h::pickerList(21, 1, lists), lists.all);

  MaterialSlots slots = h::autoFill(4, lists);  // n1 q1 q2 n2
  h::pickMaterial(slots, 1, "n2");
  EXPECT_EQ(slots, (MaterialSlots{"n2", "q1", "q2", "n1"})) << "a card held elsewhere swaps places";
  h::pickMaterial(slots, 3, "q9");
  EXPECT_EQ(slots, (MaterialSlots{"n2", "q1", "q9", "n1"})) << "a free card changes the tapped slot alone";
  h::pickMaterial(slots, 5, "q1");
  h::pickMaterial(slots, 2, "");
  EXPECT_EQ(slots, (MaterialSlots{"n2", "q1", "q9", "n1"})) << "no slot 5, no empty pick";
  // Only the first three slots are read, so n1 in the fourth is left out.
  EXPECT_EQ(h::chosenMaterials(slots, 3), (std::vector<std::string>{"n2", "q1", "q9"}));
}

// Each id passes through two tables: cards gives its c_id, as a number or as text, and details is
// keyed by that c_id as text. The input also repeats a and includes d, whose c_id 9 has no details
// row; the totals must still be 2 and 1.
TEST(StepUpMaterialPick, HigherClassCountByCardType) {
  const json cards = {{"a", {{"c_id", 1010}}}, {"b", {{"c_id", 1012}}}, {"c", {{"c_id", "1020"}}}, {"d", {{"c_id", 9}}}};
  const json details = {{"1010", {{"card_type", 1}}}, {"1012", {{"card_type", 3}}}, {"1020", {{"card_type", 2}}}};
  const h::BestCardCount n = h::judgeTheBestCardCount({"a", "b", "c", "d", "a"}, cards, details);
  EXPECT_EQ(n.elite, 2);
  EXPECT_EQ(n.legend, 1);
}

}  // namespace
