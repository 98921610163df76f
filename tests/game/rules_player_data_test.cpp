// The superseded player-data module: its ten-position alignment, four-slot equipment rows,
// orders, new marks and small getters.
#include <gtest/gtest.h>

#include "game/game_player_data.h"
#include "tests/game/rules_fixture.h"

namespace game_test {
namespace {

// Configuration for the cases below: card kinds 1, 2 and 3 have distinct quality and race values,
// so every sort has one clear order. Kind 23 has no sort of its own, only equip_id 6, which leads
// to sort 3 in equip_info.
class PlayerData : public RulesFixture {
 protected:
  // The base fixture is built before the members, so ctx already exists when data is bound to it.
  PlayerData() : data(*ctx) {
    writeConfig("character_detail", {{"1", {{"quality", 5}, {"race", 2}, {"exchange_id", 1}, {"name", "雷霆"}}},
                                     {"2", {{"quality", 2}, {"race", 3}, {"exchange_id", 1}}},
                                     {"3", {{"quality", 4}, {"race", 1}, {"exchange_id", 0}}}});
    writeConfig("equip", {{"21", {{"quality", 3}, {"sort", 1}}}, {"22", {{"quality", 5}, {"sort", 2}}},
                          {"23", {{"quality", 4}, {"equip_id", 6}}}});
    writeConfig("equip_info", {{"6", {{"sort", 3}}}});
  }
  // These records keep the level under lv, where the fixture's card() uses level. The name is
  // built from the id because a piece's owner is later reported by that name.
  static json oldCard(const std::string& id, int cid, int lv) {
    return {{"id", id}, {"c_id", cid}, {"lv", lv}, {"name", "卡" + id}};
  }
  std::vector<std::string> cardOrder() {
    std::vector<std::string> out;
    for (const json& id : *data.getCardsIdTable()) out.push_back(id.get<std::string>());
    return out;
  }
  game::GamePlayerData data;
};

// Covers the whole download in one call, then position changes on the state it leaves, so the
// later checks depend on the earlier swaps.
TEST_F(PlayerData, TheDownloadBuildsTenPositionsAndFourTextSlots) {
  data.updateCardsOpenByJsonData(
      {{"alignment", {{"a", "b"}, {"c", "d", "e", "f"}}},
       {"assistant", {"x", "0"}},
       {"equip_pos", {{"0", {"w1", 0, "w2", 0, "w3", 0}}}},
       {"formation", {{"own", {{"1", "a"}}}}},
       {"open_position", {1, 2}},
       {"cards", {{"a", oldCard("a", 1, 1)}}},
       {"equip", {{"w1", {{"c_id", 21}}}}}});
  // Each alignment row becomes five entries filled up with "-1". The back row keeps c, d and e and
  // drops its fourth card f, so its last two entries are "-1".
  EXPECT_EQ(*data.getTeamData(), json({"a", "b", "-1", "-1", "-1", "c", "d", "e", "-1", "-1"}));
  // Six slots are cut to the first four, which loses w3, and the number 0 becomes the text "0".
  EXPECT_EQ((*data.getEquipPosData())["0"], json({"w1", "0", "w2", "0"}));
  EXPECT_EQ(*data.getAssistant(), json({"x", "0"}));
  // The position may be given as text or as a number; 3 is not in the downloaded list.
  EXPECT_TRUE(data.getOpenPositionFlagByIndex("2"));
  EXPECT_FALSE(data.getOpenPositionFlagByIndex(3));
  EXPECT_EQ(data.getCardsCount(), 1);
  EXPECT_EQ(data.getEquipCount(), 1);
  EXPECT_EQ((*data.getFormationData())["own"]["1"], "a");
  EXPECT_EQ(data.getTeamFrontRowCount(), 2);

  // A swap moves the cards and their equipment rows; positions outside 1..10 do nothing.
  data.exchangeTeamDataByTwoPos(1, 10);
  // Positions count from 1, but the array and the equipment keys count from 0, so position 10 is
  // index 9 and row "9". Position 10 had no equipment row, so row "0" disappears instead of
  // staying empty.
  EXPECT_EQ((*data.getTeamData())[9], "a");
  EXPECT_FALSE(data.getEquipPosData()->contains("0"));
  EXPECT_EQ((*data.getEquipPosData())["9"], json({"w1", "0", "w2", "0"}));
  data.exchangeTeamDataByTwoPos(1, 11);
  EXPECT_EQ((*data.getTeamData())[0], "-1");
  data.setTeamByPosAndCardId(10, "z");
  data.setTeamByPosAndCardId(11, "y");
  // Position 11 would need an eleventh entry; the write is dropped and the array keeps its ten.
  EXPECT_EQ(data.getTeamData()->size(), 10u);
  EXPECT_EQ((*data.getTeamData())[9], "z");
}

// Card x has kind 99, which has no config row, and leads every order. The default order then takes
// the line-up card c, the assistant b and the rest; the other orders are descending, with
// "profession" reading race.
TEST_F(PlayerData, CardOrdersPutCardsWithoutAConfigRowFirst) {
  data.setTeamByJsonData({{"-1", "c"}, json::array()});
  data.setAssistantByJsonData({"b"});
  data.setCardsByJsonData({{"a", oldCard("a", 1, 1)}, {"b", oldCard("b", 2, 9)}, {"c", oldCard("c", 3, 5)},
                           {"x", oldCard("x", 99, 50)}});
  struct Case {
    std::string name;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"default", {"x", "c", "b", "a"}},
      {"lv", {"x", "b", "c", "a"}},
      {"quality", {"x", "a", "c", "b"}},
      {"profession", {"x", "b", "a", "c"}},
  };
  for (const Case& c : cases) {
    data.cardsSortByTypeName(c.name);
    EXPECT_EQ(cardOrder(), c.order) << c.name;
    EXPECT_EQ(data.getCardSortType(), c.name);
  }
  // Sorting a caller's list changes that list in place and leaves the module's own order alone.
  // The index checks below still see the last order of the loop, x, b, a, c, counted from 1.
  json ids = {"b", "c", "a"};
  data.cardsSortByTypeNameWithTable("quality", ids);
  EXPECT_EQ(ids, json({"a", "c", "b"}));
  // Asking for 2 also returns a, whose quality is 5, so this is no exact match. Card c has quality
  // 4 but exchange_id 0 and is left out.
  EXPECT_EQ(data.getCardsDataByQuality(2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(data.getIndexByCardId("b"), 2);
  EXPECT_EQ(data.getCardIdByIndex(1), std::optional<std::string>("x"));
  EXPECT_FALSE(data.getCardDataByIndex(5));
  EXPECT_EQ((*data.getCardDataById("a").detail)["race"], 2);
  EXPECT_EQ(data.getTeamCardDataByPos(2).card->at("id"), "c");
  EXPECT_FALSE(data.getTeamCardDataByPos(1)) << "a locked position";
}

TEST_F(PlayerData, NewCardsAboveQualityTwoAndEveryNewPieceAreMarked) {
  // Card a comes twice in one list; the second record overwrites the first, and a counts as one
  // new card.
  data.updateMoreCardDataByJsonData({oldCard("a", 1, 1), oldCard("b", 2, 1), oldCard("a", 1, 2)});
  EXPECT_TRUE(data.isNewCardById("a"));
  EXPECT_FALSE(data.isNewCardById("b")) << "quality 2";
  EXPECT_EQ(data.getNewCardCount(), 1);
  EXPECT_EQ((*data.getTableCardsData())["a"]["lv"], 2) << "the later record replaces the first";
  // Removing a card clears its new mark too, and an unknown id is skipped. Only b is left.
  data.removeMoreCardDataByIdTable({"a", "nope"});
  EXPECT_FALSE(data.isNewCardById("a"));
  EXPECT_EQ(data.getNewCardCount(), 0);
  EXPECT_EQ(data.getCardsCount(), 1);

  // The record of b arrived without an s_2 entry, so the call has to create it.
  data.activationCardSkill("b", 2);
  EXPECT_EQ((*data.getTableCardsData())["b"]["s_2"]["avail"], 2);

  // Pieces come as an object keyed by id, while cards came as a list. Quality plays no part here:
  // w1 has quality 3 and is marked.
  data.updateMoreEquipDataByJsonData({{"w1", {{"c_id", 21}}}, {"w2", {{"c_id", 22}}}});
  EXPECT_TRUE(data.isNewEquipById("w1"));
  EXPECT_EQ(data.getNewEquipCount(), 2);
  data.removeOneEquipDataById("w2");
  EXPECT_EQ(data.getNewEquipCount(), 1);
}

TEST_F(PlayerData, EquipmentOrdersSlotsAndPlaces) {
  data.setCardsByJsonData({{"a", oldCard("a", 1, 1)}});
  data.setTeamByJsonData({{"0", "0", "a"}, json::array()});
  // Row "2" belongs to card a, the third in the line-up. Row "0" has a piece but no card standing
  // there, so w3 counts as worn without an owner.
  data.setEquipPosDataByJsonData({{"2", {"w1", 0, 0, 0}}, {"0", {0, "w3", 0, 0}}});
  data.setEquipDataByJsonData({{"w1", {{"c_id", 21}, {"lv", 1}}},
                               {"w2", {{"c_id", 22}, {"lv", 7}}},
                               {"w3", {{"c_id", 23}, {"lv", 3}}},
                               {"w4", {{"c_id", 21}, {"lv", 2}}}});
  auto order = [&] {
    std::vector<std::string> out;
    for (const json& id : *data.getEquipIdTable()) out.push_back(id.get<std::string>());
    return out;
  };
  // Worn first (w3 quality 4 before w1 quality 3), then by quality.
  EXPECT_EQ(order(), (std::vector<std::string>{"w3", "w1", "w2", "w4"}));
  // Being worn no longer matters in this order: w4 comes before w1, though both have sort 1 and
  // only w1 is worn.
  data.equipSortByTypeName("sort");
  EXPECT_EQ(order(), (std::vector<std::string>{"w3", "w2", "w4", "w1"})) << "sort 3 from equip_info";
  data.equipSortByTypeName(std::nullopt);
  EXPECT_FALSE(data.getEquipSortType());
  EXPECT_EQ(order().front(), "w3");

  // The owner is the name of the card at the row's position. Where no card stands, it is the
  // position's label counted from 1, so row "0" gives "1号位".
  game::GamePlayerData::EquipPlace place = data.equipInEquipPos("w1");
  EXPECT_TRUE(place.worn);
  EXPECT_EQ(place.owner, "卡a");
  EXPECT_EQ(data.equipInEquipPos("w3").owner, "1号位");
  EXPECT_FALSE(data.equipInEquipPos("w2").worn);

  // The card's line-up position selects the row; a filled slot becomes the piece's record and an
  // empty one stays "0".
  json slotsOfA = data.getEquipDataByCardId("a");
  EXPECT_EQ(slotsOfA[0]["c_id"], 21);
  EXPECT_EQ(slotsOfA[1], "0");
  EXPECT_EQ(data.getEquipDataByEquipType(3), std::vector<std::string>{"w3"});
  EXPECT_EQ(data.getEquipDataByEquipType(std::nullopt).size(), 4u);
  // Kind 21 covers w1 and w4. Worn pieces are not counted, nor is the piece named by the second
  // argument, so naming w4 leaves 0.
  EXPECT_EQ(data.getEquipCountByCid(21, "w9"), 1) << "w1 is worn";
  EXPECT_EQ(data.getEquipCountByCid(21, "w4"), 0);
  // Unworn pieces are counted by sort, starting at 1: w4 falls under sort 1 and w2 under sort 2.
  EXPECT_EQ(data.getNoUseEquipCountTab(), (std::array<int, 4>{1, 1, 0, 0}));
}

TEST_F(PlayerData, RecordsBattleNumbersAndItems) {
  data.setUserStatusDataByJsonData({{"level", 12}, {"action_point_rate", 300}});
  EXPECT_EQ(data.getUserStatusDataByKey("level"), 12);
  EXPECT_EQ(data.getActionPointAddTime(), 300);
  // The new record replaces the old one rather than merging with it, so the rate falls back to
  // 360.
  data.setUserStatusDataByJsonData(json::object());
  EXPECT_EQ(data.getActionPointAddTime(), 360);

  data.setBattleCardNumByJsonData({{"position_num", 3}, {"alternate_num", 1}});
  EXPECT_EQ(data.getOpenFormationAlertFlag(), std::make_pair(false, json(3)));

  // Items live in the shared game data, and each id may hold several stacks. Stacks are numbered
  // from 1 across ids: 99 and 40 of item 101, then 12 of item 102. Past the end the result is "0"
  // with count 0.
  store().setItemsDataByJsonData({{"101", {99, 40}}, {"102", {12}}});
  EXPECT_EQ(data.getItemIdAndCountAt(2), std::make_pair(std::string("101"), 40.0));
  EXPECT_EQ(data.getItemIdAndCountAt(3), std::make_pair(std::string("102"), 12.0));
  EXPECT_EQ(data.getItemIdAndCountAt(4), std::make_pair(std::string("0"), 0.0));

  EXPECT_FALSE(data.getMaxLvCardFlag());
}

}  // namespace
}  // namespace game_test
