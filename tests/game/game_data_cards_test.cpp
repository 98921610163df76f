// The owned cards (orders, merge and removal, lookups) and the line-up with its assistants.
#include <gtest/gtest.h>

#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

class CardsTest : public StoreFixture {
 protected:
  // Six cards: A q5 lv10, B q4 lv50, C q3 (kind 103) lv30, D q3 (kind 105) lv30, E q2 lv80,
  // F q3 (kind 103) lv40. E stands in the line-up, C among the assistants.
  void loadSix() {
    store().setTeamByJsonData(team({"E", "0", "0"}));
    store().setAssistantByJsonData(team({"C"}));
    json cards = {{"A", card("A", 101, 10)}, {"B", card("B", 102, 50)}, {"C", card("C", 103, 30)},
                  {"D", card("D", 105, 30)}, {"E", card("E", 104, 80)}, {"F", card("F", 103, 40)}};
    store().setCardsByJsonData(cards);
  }
  std::vector<std::string> order() { return ids(store().getCardsIdTable()); }
};

TEST_F(CardsTest, TheFourOrdersPutGroupsFirstAndBreakTiesAsTheirKeysSay) {
  loadSix();
  struct Case {
    const char* name;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // line-up, assistants, then quality, c_id and level, all descending
      {"default", {"E", "C", "A", "B", "D", "F"}},
      // level, then quality, then c_id
      {"lv", {"E", "B", "F", "D", "C", "A"}},
      // quality, then c_id, then level
      {"quality", {"A", "B", "D", "F", "C", "E"}},
      // profession, then quality, c_id and level
      {"profession", {"B", "D", "F", "C", "E", "A"}},
  };
  for (const Case& c : cases) {
    store().cardsSortByTypeName(c.name);
    EXPECT_EQ(order(), c.expected) << c.name;
    EXPECT_EQ(store().getCardSortType(), c.name);
  }
  // An unknown name is stored and reorders nothing.
  store().cardsSortByTypeName("stars");
  EXPECT_EQ(store().getCardSortType(), "stars");
  EXPECT_EQ(order(), cases[3].expected);
}

TEST_F(CardsTest, DefaultOrderHoldsAtLoadBecauseTheLineUpIsAppliedFirst) {
  loadSix();
  // A line-up card of quality 2 before an assistant card, before everything else.
  EXPECT_EQ(order().front(), "E");
  EXPECT_EQ(order()[1], "C");
}

TEST_F(CardsTest, MergeAppendsAndMarksOnlyNewIdsAndResortsOnce) {
  loadSix();
  EXPECT_FALSE(marks().getTipsStatus("pack", "card"));

  // Known card D levels up (now ahead of F in "default"); G is new, quality 4; H new, quality 3.
  json update = json::array({card("D", 105, 31), card("G", 102, 1), card("H", 103, 1)});
  store().updateMoreCardDataByJsonData(update);
  EXPECT_EQ(store().getCardsCount(), 8);
  EXPECT_EQ(order(), (std::vector<std::string>{"E", "C", "A", "B", "G", "D", "F", "H"}));
  EXPECT_EQ((*store().getCardDataById("D").card)["level"], 31);
  const json& pack = marks().getTipsTable()["pack"]["card"];
  EXPECT_TRUE(pack.contains("G"));
  EXPECT_FALSE(pack.contains("H")) << "quality 3 raises no red dot";
  EXPECT_FALSE(pack.contains("D")) << "a card already owned is never marked";

  // Ids list and map stay in step.
  EXPECT_EQ(store().getTableCardsData()->size(), store().getCardsIdTable()->size());
}

TEST_F(CardsTest, RemovalKeepsListAndMapInStepAndClearsMarks) {
  loadSix();
  store().updateMoreCardDataByJsonData(json::array({card("G", 102, 1)}));
  ASSERT_TRUE(marks().getTipsStatus("pack"));
  const std::vector<std::string> before = order();

  store().removeMoreCardDataByIdTable(json::array({"G", "A", "nobody"}));
  std::vector<std::string> expected;
  for (auto& id : before)
    if (id != "G" && id != "A") expected.push_back(id);
  EXPECT_EQ(order(), expected) << "the rest keeps its order";
  EXPECT_FALSE(store().getTableCardsData()->contains("A"));
  EXPECT_FALSE(store().getTableCardsData()->contains("G"));
  EXPECT_FALSE(marks().getTipsStatus("pack")) << "the mark went with the card";

  // Removing an id that is not owned changes nothing but still clears its mark.
  marks().markNewCard("ghost", card("ghost", 101));
  ASSERT_TRUE(marks().getTipsStatus("pack", "card"));
  store().removeOneCardDataById("ghost");
  EXPECT_EQ(order(), expected);
  EXPECT_FALSE(marks().getTipsStatus("pack", "card"));

  // Anything but a list is ignored.
  store().removeMoreCardDataByIdTable(json("B"));
  EXPECT_EQ(store().getCardsCount(), 5);
}

TEST_F(CardsTest, LookupsConvertIdsToTextAndGiveNothingOutsideTheRange) {
  store().setCardsByJsonData({{"40", card("40", 101)}, {"127.5", card("127.5", 102)}});
  EXPECT_TRUE(store().getCardDataById(40));
  EXPECT_TRUE(store().getCardDataById(40.0));
  EXPECT_TRUE(store().getCardDataById(127.5));
  EXPECT_TRUE(store().getCardDataById(json(40)));
  game::CardEntry e = store().getCardDataById("40");
  ASSERT_TRUE(e);
  ASSERT_NE(e.detail, nullptr);
  EXPECT_EQ((*e.detail)["quality"], 5);
  ASSERT_NE(e.info, nullptr);
  EXPECT_EQ((*e.info)["profession"], 1);

  game::CardEntry none = store().getCardDataById("41");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.detail, nullptr);
  EXPECT_FALSE(store().getCardDataByIndex(0));
  EXPECT_FALSE(store().getCardDataByIndex(3));
  EXPECT_TRUE(store().getCardDataByIndex(2));
  EXPECT_EQ(store().getIndexByCardId(store().getCardIdByIndex(2).value()), 2);
  EXPECT_FALSE(store().getIndexByCardId("41"));
}

TEST_F(CardsTest, FullLoadTwiceKeepsEachIdOnce) {
  loadSix();
  loadSix();
  EXPECT_EQ(store().getCardsCount(), 6);
  // Nothing given changes nothing.
  store().setCardsByJsonData(json());
  EXPECT_EQ(store().getCardsCount(), 6);
  // Text that does not decode to a map empties the cards.
  store().setCardsByJsonData(json("broken"));
  EXPECT_EQ(store().getCardsCount(), 0);
}

TEST_F(CardsTest, MaterialQueriesLeaveOutTheTeamAndSortByQualityThenLevel) {
  json a = card("A", 101, 9), b = card("B", 103, 5), c = card("C", 103, 2), d = card("D", 104, 7),
       e = card("E", 104, 1);
  for (json* x : {&a, &b, &c, &d, &e}) (*x)["is_chosen"] = 1;
  a["quality"] = 5, b["quality"] = 3, c["quality"] = 3, d["quality"] = 2, e["quality"] = 2;
  store().setTeamByJsonData(team({"E"}));
  store().setCardsByJsonData({{"A", a}, {"B", b}, {"C", c}, {"D", d}, {"E", e}});
  std::vector<std::string> got;
  for (json* r : store().getEnhanceMaterialCards("A")) got.push_back((*r)["id"]);
  EXPECT_EQ(got, (std::vector<std::string>{"D", "C", "B"}));

  // quality >= 4 and exchange_id > 0: only kind 101.
  EXPECT_EQ(store().getCardsDataByQuality(4), (std::vector<std::string>{"A"}));
}

class TeamTest : public StoreFixture {};

TEST_F(TeamTest, SwappingTwoPositionsMovesTheirEquipmentRows) {
  store().setTeamByJsonData(team({"-1", "X", "0", "0", "0", "0", "0", "Y", "-1"}));
  store().setEquipPosDataByJsonData({{"1", {"w1", 0, 0, 0, 0, 0}}, {"4", {0, "a4", 0, 0, 0, 0}}});

  store().exchangeTeamDataByTwoPos(2, 8);
  EXPECT_EQ((*store().getTeamData())[1], "Y");
  EXPECT_EQ((*store().getTeamData())[7], "X");
  const json& pos = *store().getEquipPosData();
  EXPECT_EQ(pos["7"], json({"w1", 0, 0, 0, 0, 0}));
  EXPECT_FALSE(pos.contains("1")) << "a key that had no row ends without one";
  EXPECT_EQ(pos["4"], json({0, "a4", 0, 0, 0, 0}));

  // Positions outside 1..12 change neither the line-up nor the rows.
  const json teamBefore = *store().getTeamData(), posBefore = pos;
  for (auto [a, b] : {std::pair{0, 3}, {3, 13}, {-1, 2}}) {
    store().exchangeTeamDataByTwoPos(a, b);
    EXPECT_EQ(*store().getTeamData(), teamBefore);
    EXPECT_EQ(*store().getEquipPosData(), posBefore);
  }
}

TEST_F(TeamTest, PositionTestsAndCounts) {
  store().setCardsByJsonData({{"X", card("X", 101)}});
  store().setTeamByJsonData(team({"-1", "X", "0", "-1", "0"}));
  store().setAssistantByJsonData(team({"0", "0", "X"}));
  EXPECT_FALSE(store().getTeamCardDataByPos(1));
  EXPECT_TRUE(store().getTeamCardDataByPos(2));
  EXPECT_FALSE(store().getTeamCardDataByPos(3));
  EXPECT_FALSE(store().getTeamCardDataByPos(12));
  EXPECT_TRUE(store().heroInTeamById("X"));
  EXPECT_TRUE(store().heroInTeamById("0")) << "an open empty position matches \"0\"";
  EXPECT_FALSE(store().heroInTeamById("-1"));
  EXPECT_EQ(store().getTeamFrontRowCount(), 3) << "open empty positions count as well";
  EXPECT_TRUE(store().getAssistantCardDataByPos(3));
  EXPECT_TRUE(store().getAssistantCardDataByPos("3"));
  EXPECT_FALSE(store().getAssistantCardDataByPos(1));
  EXPECT_TRUE(store().heroInAssistantById("X"));

  struct Flag {
    int a, b;
    bool expected;
  };
  // Both front or both back always may; across, some other front position must stay usable.
  const Flag flags[] = {{2, 3, true}, {7, 8, true}, {0, 3, false}, {2, 11, false},
                        {2, 7, true}, {2, 9, true}};
  for (const Flag& f : flags) {
    EXPECT_EQ(store().getExchangeTeamDataByTwoPosFlag(f.a, f.b), f.expected) << f.a << "," << f.b;
  }
  store().setTeamByJsonData(team({"-1", "X", "-1", "-1", "-1"}));
  EXPECT_FALSE(store().getExchangeTeamDataByTwoPosFlag(2, 9)) << "the last front card may not go";

  store().exchangeAssistantDataByTwoPos(3, 1);
  EXPECT_EQ((*store().getAssistant())[0], "X");
  store().exchangeAssistantDataByTwoPos(1, 13);
  EXPECT_EQ((*store().getAssistant())[0], "X");
}

TEST_F(TeamTest, ListsAreStoredAsTextAndShared) {
  store().setTeamByJsonData(json::array({101, "0", -1}));
  EXPECT_EQ(*store().getTeamData(), json({"101", "0", "-1"}));
  auto mine = std::make_shared<json>(team({"A"}));
  store().setTeamData(mine);
  EXPECT_EQ(store().getTeamData(), mine) << "stored without copying";
  store().setTeamByPosAndCardId(10, "Z");
  EXPECT_EQ((*mine)[9], "Z");
  store().setTeamByPosAndCardId(11, "Q");
  EXPECT_EQ(mine->size(), 10u);
  store().setTeamByJsonData(json());
  EXPECT_EQ(store().getTeamData(), mine) << "nothing changes nothing";
}

}  // namespace
}  // namespace game_test
