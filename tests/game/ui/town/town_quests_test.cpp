// The town as the story quests' controller: the quest record of each main page fed to the
// machine, the one tracker and its texts, the building marks and walks, the visit confirmed on
// arrival (or cancelled on a failure), the tracker's and the entry's "task_click"/"get_task",
// and the registration as controller across entry and teardown.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/context.h"
#include "game/task/task_manager.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

using game::TaskManager;

// "A": taken at building 5, handed in at 8, a campaign objective. "B": no buildings.
json missionTable() {
  return {
      {"A",
       {{"name", "甲"}, {"open_data", 10}, {"start_npc", 5}, {"finish_npc", 8}, {"obj1_board", "打败敌人"},
        {"obj1_action", {1, 2, 3}}, {"get_board", "去领取"}, {"finish_board", "去交付"}, {"finish_btn_story", "完成"}}},
      {"B", {{"name", "乙"}, {"open_data", 10}, {"get_board", "乙领取"}}},
  };
}

// "A" and the quests "Q0" to "Q9" like it.
json missions() {
  json table = missionTable();
  for (int i = 0; i < 10; ++i) table["Q" + std::to_string(i)] = table["A"];
  return table;
}

json record(const std::string& id, int status) { return {{"result", {{id, {0, 0, status}}}}}; }

class TownQuests : public TownFixture {
 protected:
  TownQuests() {
    writeConfigs({{"mission", missions()}});
    for (const char* pop : {"guide/drama_dialog_pop", "guide/task_start_pop", "guide/task_complete_pop", "chapter"}) {
      addScreen(pop, popSpec());
    }
    game_test::ScreenSpec tracker = popSpec();
    tracker.closeOn = "close";
    addScreen("pops/task_pop_menu", tracker);
  }

  TaskManager& tm() { return ctx->task_manager; }
  // Opens the town and lets its entry ask for the main page.
  void enterTown(game::ScreenParamsPtr params = nullptr) {
    openTown(std::move(params));
    frames(2);
  }
  // Answers the pending main page with this quest record; the messages it queues are handled
  // one a tick.
  void mainPage(const json& mission) {
    answerMainPages({{"mission", mission}});
    frames(6);
  }
  size_t trackers() { return instances(std::string(town::kTracker)).size(); }
  // The "update_task" texts the trackers received, oldest first.
  std::vector<json> trackerUpdates() {
    std::vector<json> out;
    const std::string prefix = std::string(town::kTracker) + " got update_task ";
    for (const std::string& e : got(prefix)) out.push_back(json::parse(e.substr(prefix.size())));
    return out;
  }
  void send(const std::string& message, json data = nullptr) {
    root()->updateMsg(message, std::move(data));
    frames(2);
  }
};

TEST_F(TownQuests, EachMainPageFeedsTheQuestAndOneTrackerShowsTheNewestTexts) {
  enterTown();
  EXPECT_EQ(trackers(), 0u) << "no quest is known before the first main page";
  mainPage(record("A", -1));
  EXPECT_EQ(tm().current(), TaskManager::kReady);
  mainPage(record("A", -1));
  EXPECT_EQ(trackers(), 1u) << "two replies leave one tracker";
  const std::vector<json> updates = trackerUpdates();
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back()["title"], "甲[color=ffffdc00](可领取)[/color]");
  EXPECT_EQ(updates.back()["des"], "去领取");
  EXPECT_EQ(updates.back()["cfg"]["start_npc"], 5);
  EXPECT_NE(std::find(mapCalls.begin(), mapCalls.end(), "npc 5 1"), mapCalls.end()) << "the quest giver is marked";

  // A reply that carries a quest award is fed that instead of its "mission".
  root()->updateMsg("getTipsInfo");
  frames(2);
  answerMainPages({{"mission", record("A", -1)}, {"_mission_award", record("B", -1)}});
  frames(2);
  EXPECT_EQ(tm().taskid(), "B");
}

TEST_F(TownQuests, TheTrackerTapTakesTheQuestAtItsBuildingAndArrivalConfirmsIt) {
  enterTown();
  mainPage(record("A", -1));
  mapCalls.clear();
  send("task_click");  // no action list: the machine's step, taking the quest at building 5
  EXPECT_EQ(mapCalls, (std::vector<std::string>{"npc 5 1", "goto 5"}));
  ASSERT_TRUE(tm().transition()) << "the acceptance waits for the visit";

  control().arrivedNPC();
  ASSERT_TRUE(pendingIs("active_mission"));
  EXPECT_EQ(param(pending(), "award_id"), "A");
  reply({{"mission", record("A", 0)}});
  frames(2);
  EXPECT_EQ(tm().current(), TaskManager::kGoing);
  EXPECT_EQ(tm().response_data["mission"], record("A", 0)) << "the reply is kept for the start pop's close";
  EXPECT_FALSE(tm().transition());
}

TEST_F(TownQuests, ArrivalConfirmsByStateCancelsOnAFailureAndForcesWithNothingHeld) {
  enterTown();
  struct Case {
    const char* name;
    const char* from;   // the state the quest is brought to
    bool tap;           // the tracker tap first: a held transition
    bool fails;         // the confirmation fails
    const char* key;    // the request sent ("" none)
    const char* state;  // the state after the reply
  };
  int quest = 0;
  for (const Case& c : {
           Case{"ready, held, confirmed", TaskManager::kReady, true, false, "active_mission", TaskManager::kGoing},
           Case{"ready, held, refused", TaskManager::kReady, true, true, "active_mission", TaskManager::kReady},
           Case{"ready, nothing held: forced", TaskManager::kReady, false, false, "active_mission", TaskManager::kGoing},
           Case{"done, held, confirmed", TaskManager::kDone, true, false, "misson_reward", TaskManager::kCompleted},
           Case{"done, held, refused", TaskManager::kDone, true, true, "misson_reward", TaskManager::kDone},
           Case{"done, nothing held: forced", TaskManager::kDone, false, false, "misson_reward", TaskManager::kCompleted},
           Case{"going: no visit to confirm", TaskManager::kGoing, false, false, "", TaskManager::kGoing},
       }) {
    SCOPED_TRACE(c.name);
    // A new quest of the chain each case: offered, then as far as the case needs.
    const std::string id = "Q" + std::to_string(quest++);
    tm().handleData(record(id, -1));
    ASSERT_EQ(tm().current(), TaskManager::kReady);
    if (std::string(c.from) != TaskManager::kReady) tm().directTaskAccept();
    if (std::string(c.from) == TaskManager::kDone) tm().handleData(record(id, 1));
    ASSERT_EQ(tm().current(), c.from);
    if (c.tap) {
      send("task_click");
      ASSERT_TRUE(tm().transition());
    }
    fake->pending.clear();
    control().arrivedNPC();
    if (std::string(c.key).empty()) {
      EXPECT_TRUE(fake->pending.empty());
    } else {
      ASSERT_TRUE(pendingIs(c.key));
      EXPECT_EQ(param(pending(), "award_id"), id);
      if (c.fails) {
        fake->fail(game::kNetTransportFailure);
      } else {
        reply({{"mission", record(id, 1)}});
      }
      frames(2);
    }
    EXPECT_EQ(tm().current(), c.state);
    EXPECT_FALSE(tm().transition()) << "nothing stays held";
  }
}

TEST_F(TownQuests, CompletionClosesTheTrackerAndTheNextQuestOpensANewOne) {
  enterTown();
  mainPage(record("B", -1));  // offered; no buildings, so the tap takes it at once
  send("task_click");
  ASSERT_EQ(tm().current(), TaskManager::kGoing);
  ASSERT_EQ(trackers(), 1u);
  root()->updateMsg("getTipsInfo");
  frames(2);
  mainPage(record("B", 1));  // objective met: handed in at once
  EXPECT_EQ(tm().current(), TaskManager::kCompleted);
  EXPECT_EQ(trackers(), 0u);
  EXPECT_FALSE(view().taskMenuOpen());
  root()->updateMsg("getTipsInfo");
  frames(2);
  answerMainPages({{"mission", {{"result", json::object()}}}});  // the chain names no quest
  frames(2);
  EXPECT_EQ(trackers(), 0u) << "a later page does not reopen a completed quest's tracker";
  root()->updateMsg("getTipsInfo");
  frames(2);
  mainPage(record("A", -1));
  EXPECT_EQ(trackers(), 1u);
  EXPECT_TRUE(view().taskMenuOpen());
}

TEST_F(TownQuests, TrackerActionsAndGetTaskFromTheMaps) {
  enterTown();
  mainPage(record("A", 0));  // going
  struct Case {
    const char* message;
    json data;
    bool opensChapter;
    json chapterParams;
  };
  for (const Case& c : {
           Case{"task_click", {2, 1, 1}, false, nullptr},
           Case{"task_click", {1, 4, 2}, true, {1, 4, 2}},
           Case{"task_click", nullptr, true, {1, 2, 3}},  // the machine's objective
           Case{"get_task", nullptr, true, {1, 2, 3}},
           Case{"get_task", {{"npc", 5}}, false, nullptr},  // nothing held: nothing happens
       }) {
    SCOPED_TRACE(std::string(c.message) + " " + c.data.dump());
    mapCalls.clear();
    send(c.message, c.data);
    std::vector<game::ControlPtr> chapters = instances("chapter");
    ASSERT_EQ(chapters.size(), c.opensChapter ? 1u : 0u);
    if (c.opensChapter) {
      EXPECT_EQ(chapters[0]->m_model->m_params->data, c.chapterParams);
      root()->closeView("chapter");
    }
    EXPECT_TRUE(mapCalls.empty());
  }
}

TEST_F(TownQuests, TheTownOpenedToTakeAQuestWalksThereAfterTheMainPageRequest) {
  // The map's acceptance left the transition held and opened the town with the quest giver.
  tm().handleData(record("A", -1));
  ASSERT_EQ(tm().current(), TaskManager::kReady);
  tm().taskaccept();
  ASSERT_TRUE(tm().transition());
  enterTown(game::makeParams({{"action", "get_task"}, {"params", {{"npc", 5}}}}));
  EXPECT_TRUE(pendingIs("main_page")) << "getTipsInfo came first";
  EXPECT_NE(std::find(mapCalls.begin(), mapCalls.end(), "goto 5"), mapCalls.end());
  EXPECT_FALSE(rootParams().contains("action"));
  EXPECT_EQ(trackers(), 1u) << "a quest already known shows at once";
}

TEST_F(TownQuests, TheTownIsTheControllerWhileItLivesAndLeavesAnotherOneInPlace) {
  enterTown();
  EXPECT_EQ(tm().controller().get(), static_cast<game::TaskController*>(&control()));
  addScreen("elsewhere", {});
  open("elsewhere");
  EXPECT_FALSE(tm().controller()) << "the teardown unregistered the town";

  enterTown();
  struct Other : game::TaskController {
    void acceptTask(int) override {}
    void submitTask(int) override {}
    void updateTaskInfo() override {}
    void doAction(const json&) override {}
  };
  auto other = std::make_shared<Other>();
  tm().setController(other);  // the next screen registered before the town went
  open("elsewhere");
  EXPECT_EQ(tm().controller(), other);
}

}  // namespace
}  // namespace game_test
