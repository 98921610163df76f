// The reply refresh: the fixed order of user_status, the _client_cache_update leaves and
// data.inreview.
#include <gtest/gtest.h>

#include "host/base/util_json.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// Each test starts from a loaded store, so a leaf that is skipped shows up as an old value that
// survived.
class RefreshTest : public StoreFixture {
 protected:
  void SetUp() override {
    // The line-up goes in before the cards because the default order puts line-up cards first: A
    // has quality 2 and still ranks ahead of B with quality 3.
    store().setTeamByJsonData(team({"A", "0", "0"}));
    store().setAssistantByJsonData(team({"0"}));
    store().setCardsByJsonData({{"A", card("A", 104)}, {"B", card("B", 103)}});
    store().setEquipPosDataByJsonData(rows());
    store().setOpenPositionDataByJsonData(json::array({1, 2}));
    store().setBattleCardNumByJsonData({{"position_num", 3}, {"alternate_num", 1}});
    store().setItemsDataByJsonData({{"12", {3, 4}}, {"13", {1}}});
    store().setCombinerInUseByJsonData(json::array({"1"}));
  }
  static json rows() {
    json r = json::object();
    // The first slot of each row holds the row's own number, so rows that are lost or swapped show
    // up in a comparison.
    for (int p = 0; p < 9; ++p) r[std::to_string(p)] = {p, 0, 0, 0, 0, 0};
    return r;
  }
  // A reply root with data, the delta and optionally a player record.
  static json reply(json delta, json status = nullptr) {
    json root = {{"status", "0"}, {"msg", ""}, {"data", json::object()},
                 {"_client_cache_update", std::move(delta)}};
    // A null status leaves the key out of the root altogether. A null delta, on the other hand,
    // stays in the root as a null member; the tests of the player record pass one to send no
    // leaves.
    if (!status.is_null()) root["user_status"] = std::move(status);
    return root;
  }
  void refresh(const json& root) {
    // Through the request layer's hook, as a parsed reply node.
    game::responseGameData(*ctx, host::util_json::fromValue(root));
  }
};

TEST_F(RefreshTest, AReplyWithoutDataRefreshesOnlyTheReplyTime) {
  host::HostClock::shared().setTime(1'800'000'050'000);
  json root = reply({{"cards", {{"cards", {{"update", {card("N", 101)}}}}}}}, {{"coin", 9}});
  // With data gone, both the new card and the player record in the same root must be ignored. The
  // reply time still moves, from clock milliseconds to 1'800'000'050 seconds.
  root.erase("data");
  refresh(root);
  EXPECT_EQ(store().getLastRequestTime(), 1'800'000'050);
  EXPECT_TRUE(store().getUserStatusData()->empty());
  EXPECT_EQ(store().getCardsCount(), 2);
}

// N stands in both lists. Were the removal to run first, the update would bring N back and four
// cards would be left instead of A, B and M. N's mark has to go along with the card, while M, a
// new card of quality 4, keeps its own.
TEST_F(RefreshTest, UpdateThenRemoveOfOneIdLeavesItGoneAndUnmarked) {
  refresh(reply({{"cards", {{"cards", {{"update", {card("N", 101), card("M", 102)}},
                                       {"remove", {"N"}}}}}}}));
  EXPECT_FALSE(store().getCardDataById("N"));
  EXPECT_TRUE(store().getCardDataById("M"));
  EXPECT_EQ(ids(store().getCardsIdTable()).size(), 3u);
  const json& pack = marks().getTipsTable()["pack"]["card"];
  EXPECT_FALSE(pack.contains("N"));
  EXPECT_TRUE(pack.contains("M"));
}

TEST_F(RefreshTest, CardsAreSortedBeforeTheLineUpOfTheSameReplyIsApplied) {
  // B (q3) moves into the line-up in this reply; the card update re-sorts with the old line-up
  // (A first), and the alignment lands afterwards.
  refresh(reply({{"cards",
                  {{"cards", {{"update", {card("B", 103, 2)}}}},
                   {"alignment", {{"update", team({"B", "0", "0"})}}}}}}));
  // B has the higher quality, so A can lead only because the sort still saw the old line-up. The
  // line-up itself already names B, and the list catches up at the next sort.
  EXPECT_EQ(ids(store().getCardsIdTable()), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ((*store().getTeamData())[0], "B");
  store().cardsSortByTypeName("default");
  EXPECT_EQ(ids(store().getCardsIdTable()), (std::vector<std::string>{"B", "A"}));
}

TEST_F(RefreshTest, OpenPositionAndFormationTravelOnlyWithTheCardsLeaf) {
  store().setFormationDataByJsonData({{"own", {{"1", "A"}}}, {"list", {1}}});
  // There is no cards leaf here, so the open positions and the formation are passed over while the
  // alignment in the same group is applied.
  refresh(reply({{"cards",
                  {{"open_position", {{"update", {1, 2, 3}}}},
                   {"formation", {{"update", {{"own", {{"2", "B"}}}}}}},
                   {"alignment", {{"update", team({"B", "A", "0"})}}}}}}));
  EXPECT_EQ(store().getOpenPositionData(), json({1, 2}));
  EXPECT_EQ((*store().getFormationData())["own"], json({{"1", "A"}}));
  EXPECT_EQ((*store().getTeamData())[1], "A") << "the alignment still applies";

  // An empty card update is enough to let the other two leaves through. The new own map replaces
  // the old one whole, so the entry for "1" is gone rather than merged.
  refresh(reply({{"cards",
                  {{"cards", {{"update", json::array()}}},
                   {"open_position", {{"update", {1, 2, 3}}}},
                   {"formation", {{"update", {{"own", {{"2", "B"}}}}}}}}}}));
  EXPECT_EQ(store().getOpenPositionData(), json({1, 2, 3}));
  EXPECT_EQ((*store().getFormationData())["own"], json({{"2", "B"}}));
  EXPECT_EQ((*store().getFormationData())["list"], json({1})) << "only own is replaced";
}

TEST_F(RefreshTest, PartialEquipPosReplacesOnlyTheRowsItCarries) {
  // This copies the value. A held pointer could show the patched rows and make the comparison
  // below meaningless.
  json before = *store().getEquipPosData();
  // The row arrives with eight entries and is cut to six, just as in a full load.
  json update = {{"3", {"e9", 0, 0, 0, 0, 0, 0, 0}}};
  json delta;
  delta["equip"]["equip_pos"]["update"] = update;
  refresh(reply(delta));
  const json& after = *store().getEquipPosData();
  EXPECT_EQ(after["3"], json({"e9", 0, 0, 0, 0, 0}));
  for (int p = 0; p < 9; ++p) {
    if (p != 3) {
      EXPECT_EQ(after[std::to_string(p)], before[std::to_string(p)]) << p;
    }
  }
}

TEST_F(RefreshTest, EquipmentItemsAndCombinerLeaves) {
  store().setEquipDataByJsonData({{"e1", piece("e1", 201, 1)}});
  // The leaves are independent of each other: a bad value in one, such as the number for
  // combiner_in_use, leaves its old list in place and does not stop the rest. The combiner removal
  // gives the number 2 and still deletes the key "2".
  refresh(reply({{"equip", {{"_equip", {{"update", {{"e2", piece("e2", 203, 2)}}}, {"remove", {"e1"}}}}}},
                 {"item", {{"items", {{"update", {{"12", {7}}}}, {"remove", json::array()}}}}},
                 {"combiner",
                  {{"combiner_in_use", {{"update", 5}}},
                   {"_combiner", {{"update", {{"1", {{"quality", 2}}}, {"2", {{"quality", 1}}}}},
                                  {"remove", {2}}}}}}}));
  EXPECT_EQ(ids(store().getEquipIdTable()), (std::vector<std::string>{"e2"}));
  EXPECT_TRUE(marks().getTipsStatus("pack", "equip")) << "a new quality-4 piece";
  EXPECT_EQ(store().getItemCountByCid(12), 7) << "an empty remove deletes nothing";
  EXPECT_EQ(store().getItemCountByCid(13), 1);
  EXPECT_EQ(*store().getCombinersInUseData(), json({"1"})) << "a number is not a list";
  EXPECT_EQ(store().getCombinersIdTable(), (std::vector<std::string>{"1"}));

  // A leaf that lacks its required remove still applies its update.
  refresh(reply({{"item", {{"items", {{"update", {{"13", {4}}}}}}}}}));
  EXPECT_EQ(store().getItemCountByCid(13), 4);
}

TEST_F(RefreshTest, StatusReviewAndCountsApplyInOrder) {
  json root = reply({{"cards",
                      {{"position_num", {{"update", "4"}}},
                       {"alternate_num", json::object()},
                       {"leader_card_id", {{"update", "A"}}},
                       {"assis_active", {{"update", {true, false}}}},
                       {"battle_master_hist", {{"update", {3, 4}}}}}}},
                    {{"level", 9}, {"action_point_rate", 300}});
  root["data"]["inreview"] = {101};
  refresh(root);
  // The count arrives as the string "4" and is stored as a number.
  EXPECT_EQ(store().getBattleCardNumData()["position_num"], 4);
  EXPECT_EQ(store().getBattleCardNumData()["alternate_num"], 1) << "no update: unchanged";
  // The previous count is kept as temp_position_num. Going from 3 to 4 raises the alert, which
  // reports the new count along with the flag.
  EXPECT_EQ(store().getBattleCardNumData()["temp_position_num"], 3);
  EXPECT_EQ(store().getOpenFormationAlertFlag(), std::make_pair(true, json(4)));
  EXPECT_EQ(store().getLeaderIdData(), "A");
  EXPECT_EQ(*store().getAssisActiveData(), json({true, false}));
  EXPECT_EQ(*store().getBattleMasterHist(), json({3, 4}));
  EXPECT_FALSE(store().isViewOpenByID("101"));
  EXPECT_EQ(store().getUserStatusDataByKey("level"), 9);
  EXPECT_EQ(store().getActionPointAddTime(), 300);

  // A later record without coin has no coin; a later reply without inreview keeps 101 closed.
  refresh(reply(nullptr, {{"level", 10}}));
  EXPECT_FALSE(store().getUserStatusData()->contains("action_point_rate"));
  EXPECT_EQ(store().getActionPointAddTime(), 360);
  // The id is accepted as a number here and as a string above.
  EXPECT_FALSE(store().isViewOpenByID(101));

  // A reply with an error status refreshes the store just the same.
  json failed = reply(nullptr, {{"level", 11}});
  failed["status"] = "error_7";
  refresh(failed);
  EXPECT_EQ(store().getUserStatusDataByKey("level"), 11);
}

TEST_F(RefreshTest, ARecordHandedOutBeforeAReplyIsNotChangedByIt) {
  // The player record is replaced by a new object on each reply, so this pointer keeps the empty
  // one. The leader record works the other way and is refilled in place.
  game::JsonPtr before = store().getUserStatusData();
  refresh(reply(nullptr, {{"level", 3}}));
  EXPECT_TRUE(before->empty());
  EXPECT_EQ(store().getUserStatusDataByKey("level"), 3);

  // A card and a piece held across a reply that updates both (a before/after view) keep their
  // old values; the store's next read gives the new ones.
  store().setEquipDataByJsonData({{"e1", piece("e1", 201, 1, 2)}, {"e2", piece("e2", 203, 2)}});
  game::CardEntry heldCard = store().getCardDataById("A");
  // The same card is fetched by id and by index, since both ways of reading must protect the
  // holder from the update.
  game::CardEntry heldTwice = store().getCardDataByIndex(*store().getIndexByCardId("A"));
  game::EquipEntry heldPiece = store().getEquipDataById("e1");
  game::EquipEntry gone = store().getEquipDataById("e2");
  ASSERT_TRUE(heldCard && heldTwice && heldPiece && gone);
  refresh(reply({{"cards", {{"cards", {{"update", {card("A", 104, 9)}}}}}},
                 {"equip", {{"_equip", {{"update", {{"e1", piece("e1", 201, 1, 5)}}},
                                        {"remove", {"e2"}}}}}}}));
  EXPECT_EQ((*heldCard.card)["level"], 1);
  EXPECT_EQ((*heldTwice.card)["level"], 1);
  EXPECT_EQ((*heldPiece.equip)["level"], 2);
  EXPECT_EQ((*store().getCardDataById("A").card)["level"], 9);
  EXPECT_EQ((*store().getEquipDataById("e1").equip)["level"], 5);
  // A record removed by the reply stays readable where it is held.
  EXPECT_FALSE(store().getEquipDataById("e2"));
  // The entry keeps its record alive after the store has dropped it, so reading it here is valid.
  EXPECT_EQ((*gone.equip)["c_id"], 203);
  // A full load replaces held records the same way.
  game::CardEntry beforeLoad = store().getCardDataById("B");
  store().setCardsByJsonData({{"A", card("A", 104, 9)}, {"B", card("B", 103, 40)}});
  EXPECT_EQ((*beforeLoad.card)["level"], 1);
  EXPECT_EQ((*store().getCardDataById("B").card)["level"], 40);
  // Nobody holds the record any more: the next reply replaces it where it is.
  const json* stored = store().getCardDataById("B").card;
  refresh(reply({{"cards", {{"cards", {{"update", {card("B", 103, 41)}}}}}}}));
  // The same address proves that the record was overwritten where it lies. Had an entry still held
  // it, the store would have had to put a new record in its place.
  EXPECT_EQ(store().getCardDataById("B").card, stored);
  EXPECT_EQ((*stored)["level"], 41);
  // The id list handed out is patched in place.
  game::JsonPtr list = store().getCardsIdTable();
  refresh(reply({{"cards", {{"cards", {{"update", {card("Z", 103)}}}}}}}));
  EXPECT_EQ(list->size(), 3u);
}

}  // namespace
}  // namespace game_test
