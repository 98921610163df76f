// Player-state operations no screen calls yet: the queries that return nothing, the sort of a
// caller's card list, the one-second global task, the chat observer, the character-38 level
// flag, the leader-mode record and the leader cards.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "host/base/util_json.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

class LeftoverStoreTest : public StoreFixture {
 protected:
  // Kinds 101 (q5, profession 1), 102 (q4, profession 8), 103 (q3, profession 4), 104 (q2,
  // profession 2); D in the alignment, C among the assistants.
  void loadCards() {
    store().setTeamByJsonData(team({"D", "0"}));
    store().setAssistantByJsonData(team({"C"}));
    json a = card("A", 101, 1);
    a["lv"] = 99;  // a field the records of this store do not use
    store().setCardsByJsonData({{"A", a}, {"B", card("B", 102, 10)}, {"C", card("C", 103, 30)},
                                {"D", card("D", 104, 5)}});
  }
  // A snapshot of what the store holds.
  json snapshot() {
    return {*store().getTableCardsData(), *store().getCardsIdTable(), *store().getTeamData(),
            *store().getAssistant(),      *store().getEquipPosData(),  *store().getEquipData(),
            *store().getUserStatusData(), store().getCardSortType()};
  }
  // A valid cards_open data part (the required members) with extra members.
  static json cardsOpen(json extra) {
    json data = {{"assistant", team({"0"})},
                 {"alignment", team({"0"})},
                 {"equip_pos", json::object()},
                 {"leader_card_id", ""},
                 {"assis_active", json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) data[it.key()] = *it;
    return data;
  }
};

TEST_F(LeftoverStoreTest, QueriesOfAnEarlierDesignReturnNothingAndChangeNothing) {
  static_assert(std::is_void_v<decltype(std::declval<game::GameData&>().getAddstarMaterialCards())>);
  static_assert(std::is_void_v<decltype(std::declval<game::GameData&>().isEquipInTeamPosByEquipid(
                    json(), json()))>);
  loadCards();
  store().setEquipPosDataByJsonData({{"0", {"E1", 0, 0, 0, 0, 0}}});
  store().setEquipDataByJsonData({{"E1", piece("E1", 201, 1, 1, 0)}});
  const json before = snapshot();
  store().getAddstarMaterialCards();
  store().isEquipInTeamPosByEquipid("E1", 1);
  store().isEquipInTeamPosByEquipid(nullptr, nullptr);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(LeftoverStoreTest, SortsACallersCardListByTheFourOrders) {
  loadCards();
  const std::vector<std::string> storeOrder = ids(store().getCardsIdTable());
  struct Case {
    std::string name;
    json expected;
  };
  const std::vector<Case> cases = {
      // alignment, then assistants, then quality; ids not owned last, as they came
      {"default", {"D", "C", "A", "B", "X", 7}},
      // the record's level, not its lv
      {"lv", {"C", "B", "D", "A", "X", 7}},
      {"quality", {"A", "B", "C", "D", "X", 7}},
      {"profession", {"B", "C", "D", "A", "X", 7}},
      {"bogus", {"A", "X", "B", 7, "C", "D"}},
  };
  for (const Case& c : cases) {
    json list = {"A", "X", "B", 7, "C", "D"};
    store().cardsSortByTypeNameWithTable(c.name, list);
    EXPECT_EQ(list, c.expected) << c.name;
  }
  EXPECT_EQ(store().getCardSortType(), "default") << "the stored order name stays";
  EXPECT_EQ(ids(store().getCardsIdTable()), storeOrder) << "the store's own list stays";
  json notAList = {{"a", "A"}};
  store().cardsSortByTypeNameWithTable("lv", notAList);
  EXPECT_EQ(notAList, json({{"a", "A"}}));
}

TEST_F(LeftoverStoreTest, GlobalSchedulerKeepsOneOneSecondTask) {
  {
    game::GameData data(*ctx);
    data.initGlobalScheduler();
    data.initGlobalScheduler();  // replaces the first task
    for (int i = 0; i < 6; ++i) eng.director.step(0.5f);
    // Calls at 1, 2 and 3 s add up the time elapsed; one task only, or the total would double.
    EXPECT_NEAR(data.getGlobalSchedulerTime(), 3.0, 1e-4);
    eng.director.step(0.5f);
    EXPECT_NEAR(data.getGlobalSchedulerTime(), 3.0, 1e-4) << "no call between the seconds";
    eng.director.step(0.5f);
    EXPECT_NEAR(data.getGlobalSchedulerTime(), 4.0, 1e-4);
  }
  // The store is gone: its task is cancelled and never runs on it.
  for (int i = 0; i < 4; ++i) eng.director.step(0.5f);
}

class FakeChatObserver : public game::ChatObserver {
 public:
  explicit FakeChatObserver(std::vector<std::string>* calls) : calls_(calls) {}
  void startChat() override { calls_->push_back("start"); }
  void updateState() override { calls_->push_back("update"); }
  void close() override { calls_->push_back("close"); }

 private:
  std::vector<std::string>* calls_;
};

TEST_F(LeftoverStoreTest, ChatObserverIsStartedOnceThenUpdatedUntilReset) {
  store().startChat();
  EXPECT_EQ(store().getChatObserver(), nullptr);
  EXPECT_EQ(log.count("no chat observer"), 1);
  store().resetChatObserver();  // nothing to close

  std::vector<std::string> calls;
  int made = 0;
  store().setChatObserverFactory([&] {
    ++made;
    calls.push_back("make");
    return std::make_shared<FakeChatObserver>(&calls);
  });
  store().startChat();
  const std::shared_ptr<game::ChatObserver> first = store().getChatObserver();
  ASSERT_NE(first, nullptr);
  store().startChat();
  store().startChat();
  EXPECT_EQ(store().getChatObserver(), first);
  store().resetChatObserver();
  EXPECT_EQ(store().getChatObserver(), nullptr);
  store().startChat();
  EXPECT_NE(store().getChatObserver(), first);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"make", "start", "update", "update", "close", "make",
                                             "start"}));
}

TEST_F(LeftoverStoreTest, MaxLevelFlagNeedsTwoCardsOfCharacter38AndOneAtItsEvolutionLevel) {
  json kinds = standardConfigs()["character_detail"];
  kinds["381"] = {{"character_id", 38}, {"quality", 3}};
  kinds["382"] = {{"character_id", 38}, {"quality", 4}};
  writeConfig("character_detail", kinds);
  auto of38 = [](const std::string& id, int cid, int level) {
    return json{{"id", id}, {"c_id", cid}, {"character_id", 38}, {"level", level}};
  };
  struct Case {
    std::string what;
    json cards;
    bool flag;
  };
  const std::vector<Case> cases = {
      {"one card at its level", {{"a", of38("a", 382, 50)}, {"o", card("o", 101, 90)}}, false},
      {"two below their levels", {{"a", of38("a", 381, 19)}, {"b", of38("b", 382, 39)}}, false},
      {"the quality-3 card at 20", {{"a", of38("a", 381, 20)}, {"b", of38("b", 382, 1)}}, true},
      {"the quality-4 card at 40", {{"a", of38("a", 381, 1)}, {"b", of38("b", 382, 40)}}, true},
      {"a quality without a row", {{"a", of38("a", 381, 1)}, {"b", of38("b", 101, 99)}}, false},
  };
  store().setCardsByJsonData(cases[2].cards);
  EXPECT_FALSE(store().getMaxLvCardFlag()) << "no evolution table";
  writeConfig("evolution", {{"3", {{"need_level", 20}}}, {"4", {{"need_level", 40}}}});
  for (const Case& c : cases) {
    store().setCardsByJsonData(c.cards);
    EXPECT_EQ(store().getMaxLvCardFlag(), c.flag) << c.what;
  }
}

TEST_F(LeftoverStoreTest, LeaderInfoIsOneRecordRefreshedInPlace) {
  const game::JsonPtr held = store().getLeaderInfoData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, json::object());

  const json atLogin = {{"leader_c_id", 9001}, {"leader_card_id", "A"}, {"leader_lv", 3},
                        {"leader_in_use", 1},
                        {"leader", {{"1", {{"actived", true}, {"skin_step", 0}}}}}};
  ASSERT_TRUE(store().updateCardsOpenByJsonData(cardsOpen({{"leader_info", atLogin}})));
  EXPECT_EQ(*held, atLogin) << "the holder sees the downloaded record";

  json changed = atLogin;
  changed["leader_in_use"] = 2;
  changed["leader"]["2"] = {{"actived", true}, {"skin_step", 1}};
  auto reply = [](json delta) {
    return json{{"status", "0"}, {"data", json::object()}, {"_client_cache_update", delta}};
  };
  store().responseGameData(reply({{"cards", {{"leader_info", {{"update", changed}}}}}}));
  EXPECT_EQ(*held, changed) << "a delta replaces the record before the callback runs";
  EXPECT_EQ(store().getLeaderInfoData(), held);

  // Replies and downloads without the record leave it as it is.
  store().responseGameData(reply({{"cards", {{"alignment", {{"update", team({"0"})}}}}}}));
  ASSERT_TRUE(store().updateCardsOpenByJsonData(cardsOpen(json::object())));
  EXPECT_EQ(*held, changed);
  store().responseGameData(reply({{"cards", {{"leader_info", {{"update", 5}}}}}}));
  EXPECT_EQ(*held, json::object()) << "a record that is not a map decodes to an empty one";
}

TEST_F(LeftoverStoreTest, LeaderCardsAreOwnedCardsOfLeaderCharacters) {
  json characters = standardConfigs()["character_info"];
  characters["1"]["is_leader"] = 1;
  characters["3"]["is_leader"] = 1;
  characters["2"]["is_leader"] = 0;
  writeConfig("character_info", characters);
  // Kinds 101 and 111 are character 1, 103 character 3.
  store().setCardsByJsonData({{"B", card("B", 102)}, {"K", card("K", 111, 20)},
                              {"A", card("A", 101, 5)}, {"C", card("C", 103, 1)}});
  const std::vector<std::string> leaders = {"A", "C", "K"};
  EXPECT_EQ(store().getAllLeaderCardsId(), leaders);
  store().cardsSortByTypeName("lv");
  EXPECT_EQ(store().getAllLeaderCardsId(), leaders) << "the same list while the cards stay";

  struct Case {
    json alignment;
    std::string leader;  // "" for none
  };
  const std::vector<Case> cases = {
      {team({"-1", "0", "B", "C", "A"}), "C"},  // the first leader card of the line-up
      {team({"B", "K"}), "K"},
      {team({"B", "0"}), ""},
      {team({"Z", "-1", "B"}), ""},  // a card not owned is no leader card
  };
  for (const Case& c : cases) {
    store().setTeamByJsonData(c.alignment);
    game::CardEntry leader = store().getLeaderCard();
    EXPECT_EQ(leader ? (*leader.card)["id"].get<std::string>() : "", c.leader) << c.alignment;
  }
  // Replacing the leader card in the line-up (as the captain exchange does) moves the leader.
  store().setTeamByJsonData(team({"B", "C"}));
  auto lineUp = std::make_shared<json>(*store().getTeamData());
  (*lineUp)[1] = "K";
  store().setTeamData(lineUp);
  ASSERT_TRUE(store().getLeaderCard());
  EXPECT_EQ((*store().getLeaderCard().card)["id"], "K");

  writeConfig("character_info", standardConfigs()["character_info"]);
  EXPECT_TRUE(store().getAllLeaderCardsId().empty()) << "no character is a leader";
}

}  // namespace
}  // namespace game_test
