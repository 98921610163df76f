// The smelting rules: the picker's candidates, auto-select for cards and equipment, the
// recombine check order, the skip window, the reborn key, its check order and its returns.
#include <gtest/gtest.h>

#include "game/smelting/smelting_rules.h"

namespace {

using nlohmann::json;
using namespace game::smelting;

// Checks the smelting and reborn decisions as plain functions over small lists, flags and numbers.
// For smelting, the picker offers candidates, auto-select fills five slots from them, and the
// recombine check judges the filled slots. For reborn, a key and a cost are read from tables, the
// facts are checked in a fixed order, and the returns are listed. These qualities are the ones
// open to smelting in most cases.
const std::set<int> kListed{1, 2, 3, 4};

// Sets id and quality alone; the group and rank that matter to equipment keep their defaults.
std::vector<Material> cards(std::initializer_list<std::pair<const char*, int>> list) {
  std::vector<Material> out;
  for (auto& [id, q] : list) out.push_back({id, q});
  return out;
}

// With empty slots any listed quality is offered, so "c" at 5 drops out. Once "a" at quality 2 is
// in a slot, just "d" is left: "b" has another quality and "a" is already used.
TEST(SmeltingPicker, ListedQualitiesWhileEmptyThenTheSlotsQuality) {
  const auto free = cards({{"a", 2}, {"b", 3}, {"c", 5}, {"d", 2}});
  EXPECT_EQ(pickerCandidates(free, normalised({}), 0, kListed), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(pickerCandidates(free, normalised({"a"}), 2, kListed), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(pickerCandidates({}, normalised({}), 0, kListed).empty());
}

// With no slot filled, a quality is chosen only if it has five candidates, and the lowest such
// quality wins. With slots filled, their quality is kept and the gaps are filled as far as the
// candidates go.
TEST(SmeltingAutoSelect, TheCasesOfTheCardTab) {
  struct Case {
    const char* what;
    std::vector<Material> candidates;
    SlotList slots;
    int quality;
    std::set<int> listed;
    SlotList expected;
    int expectedQuality;
    bool shortOfMaterial;
  };
  const auto twoAndThree = cards({{"q2a", 2}, {"q2b", 2}, {"q2c", 2}, {"q2d", 2}, {"q2e", 2},
                                  {"q3a", 3}, {"q3b", 3}, {"q3c", 3}, {"q3d", 3}, {"q3e", 3}});
  const auto oneAndFour = cards({{"q1a", 1}, {"q1b", 1}, {"q1c", 1}, {"q1d", 1},
                                 {"q4a", 4}, {"q4b", 4}, {"q4c", 4}, {"q4d", 4}, {"q4e", 4}});
  // With x and y in place, walking from the last gives w, then z, and skips the two already used.
  // The fifth slot stays empty, so the result is both partly filled and short.
  const auto threes = cards({{"x", 3}, {"y", 3}, {"z", 3}, {"w", 3}});
  const Case cases[] = {
      {"the lowest full quality, walked from the last", twoAndThree, {}, 0, kListed,
       {"q2e", "q2d", "q2c", "q2b", "q2a"}, 2, false},
      {"four of 1, five of 4", oneAndFour, {}, 0, kListed, {"q4e", "q4d", "q4c", "q4b", "q4a"}, 4, false},
      {"quality 4 unlisted", oneAndFour, {}, 0, {1, 2, 3}, {"", "", "", "", ""}, 0, true},
      {"two filled at 3 and two more", threes, {"x", "y"}, 3, kListed, {"x", "y", "w", "z", ""}, 3, true},
      {"all five filled", threes, {"a", "b", "c", "d", "e"}, 3, kListed, {"a", "b", "c", "d", "e"}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoSelect r = autoSelect(c.candidates, c.slots, c.quality, c.listed, false, 0);
    EXPECT_EQ(r.slots, c.expected);
    EXPECT_EQ(r.quality, c.expectedQuality);
    EXPECT_EQ(r.short_, c.shortOfMaterial);
  }
}

// Candidates are walked from the last, so sorting by descending rank makes the lowest ranks go
// first: 3, 7, 7, 1000 and 1005 are taken and 2001 is left.
TEST(SmeltingAutoSelect, EquipmentTakesTheLowestRanksAndNeverStartsWithSoldiers) {
  std::vector<Material> pieces;
  int n = 0;
  for (double rank : {1005.0, 2001.0, 3.0, 7.0, 7.0, 1000.0}) pieces.push_back({"p" + std::to_string(n++), 2, 1, rank});
  AutoSelect r = autoSelect(byRankDescending(pieces), {}, 0, kListed, true, 1);
  ASSERT_FALSE(r.short_);
  std::vector<double> ranks;
  // Looks the ranks up in slot order, so the comparison checks the order of picking as well as the
  // choice.
  for (const auto& id : r.slots) {
    for (const auto& p : pieces)
      if (p.id == id) ranks.push_back(p.rank);
  }
  EXPECT_EQ(ranks, (std::vector<double>{3, 7, 7, 1000, 1005}));

  std::vector<Material> soldiers;
  // Five of one quality would normally be enough; it is their group, 2, that keeps them from
  // starting a set.
  for (int i = 0; i < 5; ++i) soldiers.push_back({"s" + std::to_string(i), 3, 2, 0});
  EXPECT_TRUE(autoSelect(soldiers, {}, 0, kListed, true, 1).short_) << "five soldiers start nothing";

  std::vector<Material> mixed = soldiers;
  // The piece stands last and shares quality 3, so it would be picked first if the group of "s0"
  // were ignored.
  mixed.push_back({"e1", 3, 1, 0});
  AutoSelect fill = autoSelect(mixed, {"s0"}, 3, kListed, true, 1);
  EXPECT_EQ(fill.slots, (SlotList{"s0", "s4", "s3", "s2", "s1"})) << "the group of the first slot, never equipment";
}

// The order is empty slots, then the warning, then money. Money 0 against a cost of 100 still
// gives Warn, and a partial set with plenty of money gives NoMaterial. With the fourth argument
// true the warning is passed over and the money check is reached.
TEST(SmeltingRecombine, TheCheckOrder) {
  const SlotList full{"a", "b", "c", "d", "e"}, partial{"a", "b", "", "", ""};
  EXPECT_EQ(recombineCheck(full, 1, 0, false, 0, 100), Recombine::Warn);
  EXPECT_EQ(recombineCheck(partial, 1, 1, false, 1e9, 100), Recombine::NoMaterial) << "no warning with an empty slot";
  EXPECT_EQ(recombineCheck(full, 1, 0, true, 99, 100), Recombine::QuickBuy);
  EXPECT_EQ(recombineCheck(full, 0, 0, false, 100, 100), Recombine::Send) << "money equal to the cost";
  EXPECT_EQ(warningWord(1), "传奇卡");
  EXPECT_EQ(warningWord(0), "精英卡");
}

// One press is granted per window. After jieduan2Ended a further texiaoEnded doesn't open it
// again; reset is needed first.
TEST(SmeltingRecombine, TheSkipWindowOpensAtTheFirstTexiaoAndClosesAtJieduan2) {
  SkipWindow w;
  EXPECT_FALSE(w.press()) << "before the first texiao";
  w.texiaoEnded();
  EXPECT_TRUE(w.open());
  w.texiaoEnded();
  EXPECT_TRUE(w.press());
  EXPECT_FALSE(w.press()) << "one skip";
  w.reset();
  w.texiaoEnded();
  w.jieduan2Ended();
  EXPECT_FALSE(w.press()) << "the reveal has started";
  w.texiaoEnded();
  EXPECT_FALSE(w.open());
}

// The key joins the sort, quality, star and step in that order, and the cost is the third number
// of the consume entry, or 0 when the list is empty.
TEST(SmeltingReborn, KeyChecksAndReturns) {
  EXPECT_EQ(rebornKey(1, {{"quality", 5}, {"star", 3}, {"step", 2}}), "1-5-3-2");
  EXPECT_EQ(rebornCost({{"consume", {{5, 0, 40}}}}), 40);
  EXPECT_EQ(rebornCost({{"consume", json::array()}}), 0);

  struct Case {
    const char* what;
    RebornFacts facts;
    RebornRefusal refusal;
  };
  // Where several facts would refuse, the earliest check wins: with no id, the team, worn, level
  // and diamond facts all fail too, yet NoMaterial is returned. The soldier row has the team flag
  // set and still passes, since that check applies to cards.
  const Case cases[] = {
      {"nothing selected", {"", 1, true, true, 1, 0, false}, RebornRefusal::NoMaterial},
      {"a card in the team", {"c", 1, true, false, 1, 0, false}, RebornRefusal::InTeam},
      {"a card at level 1 step 0", {"c", 1, false, false, 1, 0, true}, RebornRefusal::LevelOneStepZero},
      {"a card at level 1 step 1", {"c", 1, false, false, 1, 1, true}, RebornRefusal::None},
      {"a card at level 2 step 0, short", {"c", 1, false, false, 2, 0, false}, RebornRefusal::Diamonds},
      {"a worn piece before its level", {"e", 2, false, true, 1, 0, true}, RebornRefusal::Worn},
      {"a soldier", {"s", 3, true, false, 3, 0, true}, RebornRefusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rebornCheck(c.facts), c.refusal);
  }
  EXPECT_EQ(refusalText(RebornRefusal::Diamonds), "钻石不足！");

  const json items = json::array({json::array({3, 10, 1}), json::array({3, 7, 1})});
  const json card = {{"cards_hist", {1010, 2020}}, {"exp_hist", 510}, {"money_hist", 5000}};
  // Past cards come first as [1, id, 1], then the items unchanged in their given order, then the
  // money. The money line is kept even with no history, as [4,0,0].
  EXPECT_EQ(rebornReturns(1, card, items),
            json::parse(R"([[1,1010,1],[1,2020,1],[3,10,1],[3,7,1],[4,0,5000]])"));
  EXPECT_EQ(rebornReturns(1, json::object(), json::array()), json::parse(R"([[4,0,0]])")) << "the money always last";
  EXPECT_EQ(rebornReturns(3, {{"equips_hist", {2120}}}, json::array()), json::parse(R"([[2,2120,1],[4,0,0]])"));
}

}  // namespace
