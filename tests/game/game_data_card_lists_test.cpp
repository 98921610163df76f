// Player-state operations around card lists and the store's services: the queries of an earlier
// design that return nothing, the sort of a caller's card list, the one-second global task and
// the chat observer.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "host/base/util_json.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

using CardListsStoreTest = CardRecordsStoreTest;

TEST_F(CardListsStoreTest, QueriesOfAnEarlierDesignReturnNothingAndChangeNothing) {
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

TEST_F(CardListsStoreTest, SortsACallersCardListByTheFourOrders) {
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

TEST_F(CardListsStoreTest, GlobalSchedulerKeepsOneOneSecondTask) {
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

TEST_F(CardListsStoreTest, ChatObserverIsStartedOnceThenUpdatedUntilReset) {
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

}  // namespace
}  // namespace game_test
