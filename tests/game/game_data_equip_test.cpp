// Owned equipment with its orders and slots, the item stacks, and the bag queries.
#include <gtest/gtest.h>

#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// The pieces differ in kind, quality and level so that each sort order and filter has a distinct
// answer. The id table is the store's own ordered list, so order() shows the result of the latest
// sort.
class EquipTest : public StoreFixture {
 protected:
  // w2: weapon q2 worn at position 4; w5: weapon q5 lv3 in the bag; a4: armour q4 lv9;
  // s2: soldier q2 lv20; w2b: weapon q2 lv5 (same kind as w2).
  void loadPieces() {
    store().setCardsByJsonData({{"K", card("K", 101)}});
    // K sits at index 3, and the slot row below has the key "3". The two must agree, since the
    // store finds the wearer of a piece through that index and reports it as position 4.
    store().setTeamByJsonData(team({"0", "0", "0", "K"}));
    json row = json::array({"w2", 0, 0, 0, 0, 0});
    store().setEquipPosDataByJsonData({{"3", row}});
    // No piece sets pos, so even w2 carries -1. It counts as worn because its id stands in the
    // slot row.
    store().setEquipDataByJsonData({{"w2", piece("w2", 201, 1, 1, 3)},
                                    {"w5", piece("w5", 202, 1, 3)},
                                    {"a4", piece("a4", 203, 2, 9)},
                                    {"s2", piece("s2", 205, 5, 20)},
                                    {"w2b", piece("w2b", 201, 1, 5)}});
  }
  std::vector<std::string> order() { return ids(store().getEquipIdTable()); }
};

// The orders can be traced from the loaded values. By quality they run 5, 4, 2, 2, 2, with s2
// (kind 205) ahead of the two of kind 201. By level they run 20, 9, 5, 3, 3, where w5 beats w2 on
// quality. By type they run 5, 2, 1, 1, 1. In these three orders the worn w2 gets no precedence
// and comes last.
TEST_F(EquipTest, OrdersPutWornPiecesFirstUnderDefault) {
  loadPieces();
  struct Case {
    std::optional<std::string_view> name;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // worn first, then quality, then c_id; the two q2 weapons of kind 201 tie
      {"quality", {"w5", "a4", "s2", "w2b", "w2"}},
      {"lv", {"s2", "a4", "w2b", "w5", "w2"}},
      // type (sort), then quality, c_id, level
      {"sort", {"s2", "a4", "w5", "w2b", "w2"}},
  };
  // No sort has been asked for yet, so this is the order that loading itself produces.
  EXPECT_EQ(order().front(), "w2") << "a worn quality-2 piece before an unworn quality-5 one";
  EXPECT_EQ(order()[1], "w5");
  for (const Case& c : cases) {
    store().equipSortByTypeName(c.name);
    // The message dereferences the name, so the table may hold named sorts only; the call without
    // a name is checked apart from it.
    EXPECT_EQ(order(), c.expected) << *c.name;
  }
  store().equipSortByTypeName(std::nullopt);
  EXPECT_FALSE(store().getEquipSortType().has_value()) << "nothing stays nothing";
  EXPECT_EQ(order().front(), "w2") << "and sorts as default";
}

// Of the three pieces in the update, n6 is new and of quality 4, n2 is new but of quality 2, and
// a4 has quality 4 but was already owned. Only n6 may be marked.
TEST_F(EquipTest, MergeMarksOnlyNewPiecesOfQuality4AndUp) {
  loadPieces();
  json update = {{"a4", piece("a4", 203, 2, 10)},
                 {"n6", piece("n6", 206, 3)},
                 {"n2", piece("n2", 201, 1)}};
  store().updateMoreEquipDataByJsonData(update);
  EXPECT_EQ(store().getEquipCount(), 7);
  EXPECT_EQ((*store().getEquipDataById("a4").equip)["level"], 10);
  const json& set = marks().getTipsTable()["pack"]["equip"];
  EXPECT_TRUE(set.contains("n6"));
  EXPECT_FALSE(set.contains("n2"));
  EXPECT_FALSE(set.contains("a4"));
  // Removing n6 must also take its mark away. It was the only one, so the whole pack status goes
  // back to false.
  store().removeMoreEquipDataByIdTable(json::array({"n6", "w5"}));
  EXPECT_EQ(store().getEquipCount(), 5);
  EXPECT_EQ(store().getEquipData()->size(), 5u);
  EXPECT_FALSE(marks().getTipsStatus("pack"));
}

TEST_F(EquipTest, WhereAPieceIsWornAndWhatACardWears) {
  loadPieces();
  // The first argument is the piece's type and selects the slot: type 1 looks at the first entry
  // of a row. The match in row "3" gives position 4, and the same index in the line-up gives K.
  game::EquipPlace place = store().equipInEquipPos(1, "w2");
  EXPECT_TRUE(place.worn);
  EXPECT_EQ(place.position, 4);
  EXPECT_EQ(place.cardId, "K");
  ASSERT_NE(place.row, nullptr);
  EXPECT_EQ(*place.row, (*store().getEquipPosData())["3"]);
  // In row "3" the second slot holds 0, so a search by type 2 misses w2 although it is worn.
  EXPECT_FALSE(store().equipInEquipPos(2, "w2").worn) << "looked for in its own type's slot only";
  EXPECT_FALSE(store().equipInEquipPos(std::nullopt, "w2").worn);

  auto worn = store().getEquipDataByCardId("K");
  ASSERT_NE(worn[0], nullptr);
  EXPECT_EQ((*worn[0])["id"], "w2");
  // The zeros in the remaining slots come back as null pointers, so a caller has to test each
  // entry before using it.
  for (int s = 1; s < 6; ++s) EXPECT_EQ(worn[s], nullptr) << s;
  auto nothing = store().getEquipDataByCardId("nobody");
  for (auto* p : nothing) EXPECT_EQ(p, nullptr);
}

TEST_F(EquipTest, LookupsByKindTypeAndCounts) {
  loadPieces();
  // Both w2 and w2b are of kind 201, so the check is on the kind and not on which copy is
  // returned.
  auto [byKind, row] = store().getEquipDataByCId(201);
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ((*byKind)["c_id"], 201);
  ASSERT_NE(row, nullptr);
  auto [none, row2] = store().getEquipDataByCId(206);
  EXPECT_EQ(none, nullptr) << "a kind the player does not own";
  // Kind 206 has a config row though no piece of it is owned, so the second result is present
  // while the first is null.
  EXPECT_NE(row2, nullptr);
  // The second argument names a piece to leave out. An id that is not owned excludes nothing and
  // leaves w2b as the one free copy; naming w2b brings the count to 0.
  EXPECT_EQ(store().getEquipCountByCid(201, "nothing"), 1) << "the worn copy does not count";
  EXPECT_EQ(store().getEquipCountByCid(201, "w2b"), 0);
  auto weapons = store().getEquipDataByEquipType(1);
  EXPECT_EQ(weapons.size(), 3u);
  // Both -1 and no type at all switch the filter off. Worn pieces are included, as they are in the
  // three weapons above.
  EXPECT_EQ(store().getEquipDataByEquipType(-1).size(), 5u);
  EXPECT_EQ(store().getEquipDataByEquipType(std::nullopt).size(), 5u);
  // The index starts at 1, so with five pieces 0 and 6 are out of range and give an empty entry,
  // while 5 is the last piece.
  EXPECT_FALSE(store().getEquipDataByIndex(0));
  EXPECT_FALSE(store().getEquipDataByIndex(6));
  EXPECT_TRUE(store().getEquipDataByIndex(5));
}

TEST_F(EquipTest, SuitPartsCountOnlyMatchingPiecesInTheirSlots) {
  // Each part is a pair of type and required quality: a weapon of 5, an armour of 4, a shield of
  // 4.
  writeConfig("equip_suit", {{"9", {{"part", {{1, 5}, {2, 4}, {3, 4}}}}}});
  loadPieces();
  store().setEquipPosDataByJsonData({{"0", {"w5", "a4", 0, 0, 0, 0}}, {"1", {"w2", "a4", 0, 0, 0, 0}}});
  // Position 1 reads row "0", where w5 and a4 both match. Position 2 reads row "1", where w2 has
  // quality 2 instead of 5 and only a4 counts. Position 3 has no row and gives 0.
  EXPECT_EQ(store().getEquipSuitActivedCount(1, 9), 2);
  EXPECT_EQ(store().getEquipSuitActivedCount(2, 9), 1) << "a weapon of the wrong quality";
  EXPECT_EQ(store().getEquipSuitActivedCount(3, 9), 0);
}

TEST_F(EquipTest, EquipPosRowsAreCutToSixSlots) {
  store().setEquipPosDataByJsonData({{"0", {1, 2, 3, 4, 5, 6, 7, 8}}});
  EXPECT_EQ((*store().getEquipPosData())["0"].size(), 6u);
}

TEST_F(EquipTest, StepUpMaterialsAndSpareCounts) {
  loadPieces();
  // For w2b the other pieces drop out too: w5 has quality 5, a4 and s2 are of other types, and w2b
  // is never its own material. That leaves w2c.
  store().updateMoreEquipDataByJsonData({{"w2s", piece("w2s", 204, 1)}, {"w2c", piece("w2c", 201, 1)}});
  // Same type and quality, step 0, not worn: w2 is worn and w2s has step 1.
  auto got = store().getEquipStepUpMaterial("w2b");
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"w2c"}));

  auto unused = store().getNoUseEquipCountTab();
  // The table is indexed by type minus one. The weapons are w2, w5, w2b, w2s and w2c, less the
  // worn w2. Index 4 stays 0 even though s2 is not worn.
  EXPECT_EQ(unused[0], 5 - 1) << "five weapons, one worn";
  EXPECT_EQ(unused[1], 1);
  EXPECT_EQ(unused[4], 0) << "soldier pieces are never added";
  EXPECT_FALSE(store().getEquipGuideFlag());
  // Only the slot rows change between the two checks: the flag turns true once row "0" has a4 in
  // its armour slot and nothing in its weapon slot.
  store().setEquipPosDataByJsonData({{"0", {0, "a4", 0, 0, 0, 0}}});
  EXPECT_TRUE(store().getEquipGuideFlag());
}

class ItemsTest : public StoreFixture {};

TEST_F(ItemsTest, AmountsSumStacksAndDeltasReplaceThem) {
  // Each key holds a list of stacks, and the amount of a kind is the sum of its list. The total of
  // 5 further down counts stacks (2 + 2 + 1), not amounts.
  store().setItemsDataByJsonData({{"3", {5, 99}}, {"12", {3, 4}}, {"7", {{1, 1, 1}}}});
  EXPECT_EQ(store().getItemCountByCid(3), 104);
  EXPECT_EQ(store().getItemCountByCid("3"), 104);
  EXPECT_EQ(store().getItemCountByCid(7), 3) << "a list entry adds its length";
  EXPECT_EQ(store().getItemsCount(), 5);
  // The delta carries the complete new list for a kind, so 12 ends at 7 and not at 3 + 4 + 7. An
  // empty list leaves the key in place with an amount of 0.
  store().updateMoreItemDataByJsonData({{"12", {7}}, {"9", json::array()}});
  EXPECT_EQ(store().getItemCountByCid("12"), 7);
  EXPECT_EQ(store().getItemCountByCid("9"), 0);
  EXPECT_TRUE(store().getItemsData()->contains("9"));
  // Ids may be numbers or strings, and one that is not owned is skipped. Unlike an empty list, a
  // removal also drops the key.
  store().removeMoreItemDataById(json::array({12, "nothing"}));
  EXPECT_EQ(store().getItemCountByCid("12"), 0);
  EXPECT_FALSE(store().getItemsData()->contains("12"));
}

TEST_F(ItemsTest, BagListsFragmentsAndSorts) {
  writeConfig("item", {{"1", {{"sort", 0}, {"quality", 2}}},
                       {"2", {{"sort", 0}, {"quality", 4}}},
                       {"3", {{"sort", 0}, {"quality", 4}}},
                       {"87", {{"sort", 1}}},
                       {"110", {{"sort", 1}}},
                       {"203", {{"sort", 1}}},
                       {"50", {{"sort", 2}}}});
  // One change_sort is a number and the other a string, and fragments of both sorts must still
  // reach their lists.
  writeConfig("exchange", {{"1", {{"change_sort", 1}}}, {"2", {{"change_sort", "2"}}}});
  store().setItemsDataByJsonData({{"1", {9}}, {"2", {1}}, {"3", {5}}, {"87", {1}}, {"110", {1}},
                                  {"203", {1}}, {"50", {1}}, {"999", {1}}});
  // Items 1, 2 and 3 have sort 0 and make up the bag. Item 999 has no config row and is left out.
  EXPECT_EQ(store().getPackItemData().size(), 3u);
  auto [cards, equips] = store().getPatchIdTable();
  // Compared as text, the ids would come out as 110, 203, 87.
  EXPECT_EQ(cards, (std::vector<std::string>{"87", "110", "203"})) << "numeric order";
  EXPECT_EQ(equips, (std::vector<std::string>{"50"}));

  json list = {"1", "2", "3"};
  // The list is reordered in place. Items 2 and 3 share quality 4, so the amounts 1 and 5 put 3
  // first; item 1 has quality 2 and comes last despite its amount of 9.
  store().itemsSortByTableAndTypeName(list, "quality");
  EXPECT_EQ(list, json({"3", "2", "1"})) << "quality, then amount";
  store().itemsSortByTableAndTypeName(list, "count");
  EXPECT_EQ(list, json({"1", "3", "2"}));
  store().itemsSortByTableAndTypeName(list, std::nullopt);
  EXPECT_EQ(list, json({"1", "2", "3"}));
  EXPECT_FALSE(store().getItemSortType().has_value());

  EXPECT_EQ(store().getItemIdAndCountAt(1), std::make_pair(std::string("1"), 9.0));
  store().setItemsDataByJsonData(json::object());
  // An empty store answers with the pair "0" and 0, so callers get a value even when the index
  // points at nothing.
  EXPECT_EQ(store().getItemIdAndCountAt(1), std::make_pair(std::string("0"), 0.0));
}

TEST_F(ItemsTest, CardStepUpCandidatesAndExperienceFields) {
  store().setCardsByJsonData({{"M", card("M", 103)},
                              {"same", card("same", 103)},
                              {"other", card("other", 105)},
                              {"team", card("team", 105)},
                              {"stepped", card("stepped", 111)}});
  store().setTeamByJsonData(team({"team"}));
  // M itself and the line-up card are left out, and so is the stepped card, which differs in
  // quality and step. The full list is the same-kind and other-kind lists together.
  auto m = store().getStepUpMaterial("M", 3);
  auto names = [](const std::vector<json*>& v) {
    std::vector<std::string> out;
    for (auto* r : v) out.push_back((*r)["id"]);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(m.all), (std::vector<std::string>{"other", "same"}));
  EXPECT_EQ(names(m.same), (std::vector<std::string>{"same"}));
  EXPECT_EQ(names(m.others), (std::vector<std::string>{"other"}));
  EXPECT_EQ(store().getCardCountByCid(105, "x"), 1) << "the line-up copy does not count";

  writeConfig("character_detail", {{"1", {{"base_type", 2}, {"quality", 4}}},
                                   {"2", {{"base_type", 0}, {"quality", 4}}}});
  writeConfig("level_up", {{"10", {{"need_exp_type2", 700}, {"need_exp_quality_4", 400}}}});
  // Character kind 1 has a non-zero base_type, so need_exp_type2 is used and its quality 4 is
  // ignored. Kind 2 has base_type 0 and falls back to need_exp_quality_4. Kind 3 has no row and
  // gives null.
  EXPECT_EQ(store().getMaxExpByLevel(1, 10), 700);
  EXPECT_EQ(store().getMaxExpByLevel(2, 10), 400);
  EXPECT_TRUE(store().getMaxExpByLevel(3, 10).is_null());
}

}  // namespace
}  // namespace game_test
