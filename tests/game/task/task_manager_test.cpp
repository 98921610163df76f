// The story-quest machine with a recording controller: the feed, held transitions, the pops it
// opens and the answers it gives the screens. The pops are stand-ins that record their opening,
// so the test reads which pop opened with what and runs their continuations itself.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/task/task_controller.h"
#include "game/task/task_manager.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::TaskManager;

// Quest "A" has a quest giver (3) and a hand-in building (8), "B" has neither; both open at
// level 10. "C" is a quest with a giver at level 10 and a blocked chapter.
json missionTable() {
  // The keys are chosen so that each text and drama id can be told apart in the checks. B's drama
  // ids are 0 and it names no building, which lets its steps run without a walk.
  return {
      {"A",
       {{"name", "甲"}, {"open_data", 10}, {"start_npc", 3}, {"finish_npc", 8}, {"get_drama", 5001},
        {"start_drama", 5002}, {"finish_drama", 5003}, {"obj1_board", "打败敌人"}, {"obj1_action", {1, 1, 1}},
        {"reward", {{4, 0, 300}}}, {"get_board", "去领取"}, {"finish_board", "去交付"}, {"finish_btn_story", "完成"},
        {"block_chapter", 2}, {"block_story", "先完成任务"}}},
      {"B",
       {{"name", "乙"}, {"open_data", 10}, {"get_drama", 0}, {"start_drama", 0}, {"finish_drama", 0},
        {"reward", {{5, 0, 20}}}}},
      {"C", {{"name", "丙"}, {"open_data", 10}, {"start_npc", 4}}},
  };
}

// A record maps the quest id to a list whose third entry is the status: -1 offered, 0 accepted, 1
// goal met. record("A", 0) gives {"result": {"A": [0, 0, 0]}}.
json record(const std::string& id, int status) { return {{"result", {{id, {0, 0, status}}}}}; }

// Calls are kept as text in the order they arrive, so a test can compare the whole sequence.
// acceptTask and submitTask return without completing anything, which leaves the machine's
// transition held until the test completes or cancels it.
class Recorder : public game::TaskController {
 public:
  void acceptTask(int npc) override { calls.push_back("accept " + std::to_string(npc)); }
  void submitTask(int npc) override { calls.push_back("submit " + std::to_string(npc)); }
  void updateTaskInfo() override { calls.push_back("update"); }
  void doAction(const json& action) override { calls.push_back("do " + action.dump()); }
  std::vector<std::string> calls;
};

class TaskManagerTest : public GameFixture {
 protected:
  // Calling fresh here is fine because controller, though declared last, is initialised before the
  // constructor's body runs.
  TaskManagerTest() { fresh(); }

  // Sets up the context (a fresh machine) with the quest table, the stand-in pops and a root
  // screen.
  void fresh() {
    writeConfigs({{"mission", missionTable()}});
    for (const char* pop : {"guide/drama_dialog_pop", "guide/task_start_pop", "guide/task_complete_pop"}) {
      addScreen(pop, popSpec());
    }
    addScreen("scene_a", {});
    open("scene_a");
    frame();
    tm().setController(controller);
    // This comes last so that opening the root screen leaves no entry in the journal the tests
    // read.
    reset();
  }

  TaskManager& tm() { return ctx->task_manager; }
  void level(int n) { ctx->game_data->setUserStatusDataByJsonData({{"level", n}}); }
  // The pops opened so far, as "<view name> <dramaId>" for dialogues.
  std::vector<std::string> pops() {
    std::vector<std::string> out;
    // Cutting off the journal prefix leaves the name the pop was opened under, in opening order.
    for (const std::string& e : got("model.onCreate ")) out.push_back(e.substr(std::string("model.onCreate ").size()));
    return out;
  }
  // The parameters of the newest pop open under the name.
  game::ScreenParamsPtr popParams(const char* name) {
    // Gives null when no pop of that name is open, so callers either test the pointer or expect
    // the pop to be there.
    auto all = instances(name);
    return all.empty() ? nullptr : all.back()->m_model->m_params;
  }
  // Ends the newest pop of that name as it ends itself: its continuation, then it closes.
  void finishPop(const char* name) {
    auto all = instances(name);
    ASSERT_FALSE(all.empty()) << name;
    // The control is taken before the continuation runs, because the continuation may open further
    // pops. The continuation comes first and the close second, so the machine has already moved on
    // when the pop goes away.
    auto control = all.back();
    control->m_model->m_params->call("endCallFunc");
    control->closeView();
  }
  void reset() {
    journal.clear();
    controller->calls.clear();
  }

  // The fixture owns the controller and the machine holds it weakly. Once a test has dropped it,
  // the fixture's reset must not be called, since it goes through this pointer.
  std::shared_ptr<Recorder> controller = std::make_shared<Recorder>();
};

TEST_F(TaskManagerTest, StartsInWaitWithoutAQuest) {
  EXPECT_TRUE(tm().isInitialised());
  EXPECT_EQ(tm().current(), "wait");
  EXPECT_FALSE(tm().taskid());
  EXPECT_EQ(tm().getCurrentNPC(), (std::pair<int, int>{0, 0}));
  // With no quest known there is no block condition at all, unlike an accepted quest, which
  // returns one with null fields.
  EXPECT_FALSE(tm().getblockCondition());
  EXPECT_FALSE(tm().getTaskInfo().title);
}

TEST_F(TaskManagerTest, FeedTable) {
  // How the machine stands before the fed record.
  enum class Before { nothing, waitA, waitB, readyA, goingA, goingB, completedB };
  struct Case {
    const char* name;
    Before before;
    std::string quest;
    int status;
    int level;
    std::string state;
    std::vector<std::string> calls;
    std::vector<std::string> pops;
  };
  const std::string drama = "guide/drama_dialog_pop", start = "guide.task_start_pop", complete = "guide.task_complete_pop";
  const Case cases[] = {
      // The first record restores the quest silently.
      {"first offered", Before::nothing, "A", -1, 10, "ready", {}, {}},
      {"first accepted", Before::nothing, "A", 0, 10, "going", {}, {}},
      {"first met below the level", Before::nothing, "A", 1, 5, "done", {}, {}},
      {"first offered below the level", Before::nothing, "A", -1, 5, "wait", {}, {}},
      {"first accepted below the level", Before::nothing, "B", 0, 5, "wait", {}, {}},
      {"first accepted, no buildings", Before::nothing, "B", 0, 10, "going", {}, {}},
      // The same quest moves on by its status.
      {"offered with a giver", Before::waitA, "A", -1, 10, "ready", {"update"}, {drama}},
      {"accepted with a giver", Before::waitA, "A", 0, 10, "wait", {}, {}},
      {"offered below the level", Before::waitA, "A", -1, 5, "wait", {}, {}},
      {"accepted without buildings", Before::waitB, "B", 0, 10, "going", {"update", "update"}, {drama, start}},
      {"offered without buildings", Before::waitB, "B", -1, 10, "wait", {}, {}},
      {"ready, accepted again", Before::readyA, "A", 0, 10, "ready", {}, {}},
      {"met with a hand-in building", Before::goingA, "A", 1, 10, "done", {"update"}, {}},
      {"met without buildings", Before::goingB, "B", 1, 10, "completed", {"update", "update"}, {complete}},
      {"completed stays", Before::completedB, "B", 0, 10, "completed", {}, {}},
      // Another quest starts over in wait.
      {"new accepted without buildings", Before::goingA, "B", 0, 10, "going", {"update", "update"}, {drama, start}},
      {"new offered with a giver", Before::goingB, "A", -1, 10, "ready", {"update"}, {drama}},
      {"new met", Before::goingA, "B", 1, 10, "wait", {}, {}},
      {"new below the level", Before::goingA, "B", 0, 5, "wait", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a new context, since a machine that has been fed once no longer treats a
    // record as the silent first one. The context is replaced before fresh, which works on ctx.
    ctx = std::make_unique<game::AppContext>(eng.services());
    fresh();
    switch (c.before) {
      case Before::nothing: break;
      // Level 1 is below the quest's opening level of 10, so the machine knows the quest but stays
      // in wait.
      case Before::waitA: level(1); tm().handleData(record("A", -1)); break;
      case Before::waitB: level(1); tm().handleData(record("B", 0)); break;
      case Before::readyA: level(10); tm().handleData(record("A", -1)); break;
      case Before::goingA: level(10); tm().handleData(record("A", 0)); break;
      case Before::goingB: level(10); tm().handleData(record("B", 0)); break;
      // A first record with status 1 stops short of completed, so taskover takes the last step.
      case Before::completedB: level(10); tm().handleData(record("B", 1)); tm().taskover(); break;
    }
    // Clears what the preparation recorded, so the expected calls and pops come from the tested
    // record alone.
    reset();
    level(c.level);
    tm().handleData(record(c.quest, c.status));
    // The dialogue of a quest without buildings ends at once here, so the machine goes on.
    if (auto p = popParams("guide/drama_dialog_pop"); p && c.quest == "B") finishPop("guide/drama_dialog_pop");
    // A newly offered A stops in ready after one refresh and the dialogue. An accepted B goes on
    // once its dialogue ends, which adds the second "update" and the start pop.
    EXPECT_EQ(tm().current(), c.state);
    // The id is taken over even when the quest is held in wait by the level.
    EXPECT_EQ(tm().taskid(), c.quest);
    EXPECT_EQ(controller->calls, c.calls);
    EXPECT_EQ(pops(), c.pops);
  }
}

TEST_F(TaskManagerTest, AfterStepsOpenTheirDramasAndPops) {
  // The level must be set before the first record, or A would stay in wait and the tap below would
  // have nobody to walk to.
  level(10);
  tm().handleData(record("A", -1));
  tm().handleData(record("Z", -1));  // no mission row: ignored
  EXPECT_EQ(tm().taskid(), "A");
  tm().doAction();  // held: walking to the giver
  ASSERT_TRUE(tm().transition());
  // The reply has to be stored before the transition is completed, because the steps that follow
  // read it.
  tm().response_data = {{"mission", record("A", 0)}};
  // The first pair of parentheses fetches the held transition, the second runs it.
  tm().transition()();
  // The state changes as soon as the transition runs, while the start pop has to wait for the
  // dialogue to end.
  EXPECT_EQ(tm().current(), "going");
  ASSERT_EQ(pops(), std::vector<std::string>{"guide/drama_dialog_pop"});
  EXPECT_EQ(popParams("guide/drama_dialog_pop")->get("dramaId"), "5002") << "the start drama";
  finishPop("guide/drama_dialog_pop");
  auto startParams = popParams("guide.task_start_pop");
  ASSERT_TRUE(startParams);
  EXPECT_EQ(startParams->get("missionid"), "A");
  // The texts and the reward come from the quest's row: name, obj1_board and reward.
  EXPECT_EQ(startParams->get("data"),
            (json{{"mission_title", "甲"}, {"mission_action", "打败敌人"}, {"mission_reward_show", {{4, 0, 300}}}}));
  // The tap asked for the walk to building 3, and the completed acceptance refreshed the screen.
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"accept 3", "update"}));
  finishPop("guide.task_start_pop");
  EXPECT_TRUE(tm().response_data.is_null()) << "the closing step clears the reply";
  EXPECT_EQ(tm().current(), "going") << "the fed record of the same quest changes nothing";

  // Handing in: the finish drama, then the completion pop with the reply's award.
  tm().handleData(record("A", 1));
  EXPECT_EQ(tm().current(), "done");
  tm().doAction();
  ASSERT_TRUE(tm().transition());
  // The award and the row's reward have different shapes, so the check on the pop's data can tell
  // which one landed under which key.
  tm().response_data = {{"award", {{"money", 300}}}, {"mission", record("B", -1)}};
  tm().transition()();
  EXPECT_EQ(popParams("guide/drama_dialog_pop")->get("dramaId"), "5003");
  finishPop("guide/drama_dialog_pop");
  EXPECT_EQ(popParams("guide.task_complete_pop")->get("data"),
            (json{{"reward", {{"money", 300}}}, {"drama_mission_reward", {{4, 0, 300}}}}));
  // The quest counts as over while the completion pop is still open. The next quest's record is
  // fed when that pop ends, so the id changes to B only after finishPop.
  EXPECT_TRUE(tm().isTaskOver());
  finishPop("guide.task_complete_pop");
  EXPECT_EQ(tm().taskid(), "B") << "the reply's record names the next quest";
  EXPECT_EQ(popParams("guide/drama_dialog_pop")->get("dramaId"), "0") << "get_drama 0 still plays drama \"0\"";
}

TEST_F(TaskManagerTest, HeldTransitionCompletedCancelledAndRefusingEvents) {
  level(10);
  tm().handleData(record("A", -1));
  // The recorder does not finish the walk, so the acceptance stays held and the state remains
  // ready for the checks that follow.
  tm().doAction();
  EXPECT_EQ(controller->calls, std::vector<std::string>{"accept 3"});
  EXPECT_EQ(tm().current(), "ready");
  for (const char* e : {"taskready", "taskaccept", "taskdone", "taskover"}) EXPECT_FALSE(tm().can(e)) << e;
  // Firing an event during the walk returns PendingTransition and leaves the held one in place.
  EXPECT_EQ(tm().taskaccept(), host::FsmResult::PendingTransition);
  tm().doAction();
  EXPECT_EQ(controller->calls.size(), 1u) << "a second tap during the walk does nothing";

  tm().cancelAction();
  EXPECT_EQ(tm().current(), "ready");
  EXPECT_TRUE(pops().empty()) << "a cancelled acceptance opens nothing";
  // Cancelling frees the machine without moving it, so the next tap asks the controller for the
  // same walk again.
  EXPECT_TRUE(tm().can("taskaccept"));
  tm().doAction();
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"accept 3", "accept 3"}));

  // A record naming another quest drops the walk first.
  tm().handleData(record("C", -1));
  // C could not start while A's acceptance was held, as events are refused then. With the walk
  // dropped, C reaches ready because it has a giver and the level is 10.
  EXPECT_FALSE(tm().transition());
  EXPECT_EQ(tm().taskid(), "C");
  EXPECT_EQ(tm().current(), "ready");
}

TEST_F(TaskManagerTest, AnswersByState) {
  struct Case {
    const char* state;
    // The first number is the building to visit, the second its mark: 1 when a quest can be picked
    // up, 2 when one can be handed in, otherwise 0.
    std::pair<int, int> npc;
    // The chapter is blocked up to acceptance, so wait and ready block it while going and done do
    // not.
    bool blocked;
    std::string title, des;
    std::vector<std::string> tapCalls;
  };
  const Case cases[] = {
      {"wait", {0, 0}, true, "甲[color=ffff0000](等级不足)[/color]", "达到10级任务开启", {}},
      {"ready", {3, 1}, true, "甲[color=ffffdc00](可领取)[/color]", "去领取", {"accept 3"}},
      {"going", {3, 0}, false, "甲[color=ff00ff00](进行中)[/color]", "打败敌人", {"do [1,1,1]"}},
      {"done", {8, 2}, false, "甲[color=ffffdc00](去领奖)[/color]", "去交付", {"submit 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ctx = std::make_unique<game::AppContext>(eng.services());
    fresh();
    const std::string s = c.state;
    // wait and ready are fed the same status of -1, and only the level tells them apart.
    level(s == "wait" ? 1 : 10);
    tm().handleData(record("A", s == "done" ? 1 : s == "going" ? 0 : -1));
    ASSERT_EQ(tm().current(), s);
    EXPECT_EQ(tm().getCurrentNPC(), c.npc);
    auto block = tm().getblockCondition();
    // The condition is present in all four states. When nothing is blocked its two fields are
    // null.
    ASSERT_TRUE(block);
    EXPECT_EQ(block->block_chapter, c.blocked ? json(2) : json());
    EXPECT_EQ(block->block_story, c.blocked ? json("先完成任务") : json());
    EXPECT_EQ(tm().getTaskInfo().title, c.title);
    EXPECT_EQ(tm().getTaskInfo().des, c.des);
    // Feeding the record may have refreshed the controller, and only the tap's own call is to be
    // compared.
    controller->calls.clear();
    tm().doAction();
    EXPECT_EQ(controller->calls, c.tapCalls);
    // The taps in ready and done leave a transition held. After the last case this also frees the
    // machine that the completed checks below go on using.
    tm().cancelAction();
  }
  // Completed: handed in, nothing more to do.
  tm().handleData(record("A", 1));
  // The quest is completed directly, with no walk to building 8 and no transition to run.
  tm().directTaskOver();
  EXPECT_EQ(tm().getCurrentNPC(), (std::pair<int, int>{8, 0}));
  EXPECT_EQ(tm().getTaskInfo().title, "甲[color=ff00ff00](已完成)[/color]");
  EXPECT_EQ(tm().getTaskInfo().des, "完成");
  controller->calls.clear();
  tm().doAction();
  EXPECT_TRUE(controller->calls.empty());
}

TEST_F(TaskManagerTest, ForcedStepsAndTheControllerHeldWeakly) {
  // No record has been fed yet, so the machine has no quest to complete.
  tm().directTaskOver();
  EXPECT_EQ(tm().current(), "wait") << "an award with no quest known does nothing";
  EXPECT_TRUE(pops().empty());

  level(10);
  tm().handleData(record("B", -1));
  EXPECT_EQ(tm().current(), "ready");
  // The acceptance takes effect at once, without a held transition, so the state can be checked on
  // the next line.
  tm().directTaskAccept();
  EXPECT_EQ(tm().current(), "going");
  EXPECT_EQ(pops(), std::vector<std::string>{"guide.task_start_pop"}) << "start_drama 0 opens no dialogue";

  // This drops the fixture's reference, and the empty controller() below shows that the machine
  // kept none of its own.
  controller.reset();
  EXPECT_FALSE(tm().controller());
  tm().directTaskOver();  // no controller to refresh: nothing is called on a gone screen
  EXPECT_TRUE(tm().isTaskOver());
  // The reward key is left out rather than set to null, while the row's own reward is still shown.
  EXPECT_EQ(popParams("guide.task_complete_pop")->get("data"), (json{{"drama_mission_reward", {{5, 0, 20}}}}))
      << "without a reply the pop gets no reward";
}

TEST_F(TaskManagerTest, RecordsWithoutAUsableResultChangeNothing) {
  level(10);
  // The inputs are null, an empty object, an empty result, an empty list and a list whose entry
  // has no result. They go to one machine in turn, so none may leave a quest behind for the next.
  for (const json& r : {json(), json::object(), json{{"result", json::object()}}, json::array(),
                        json::array({json{{"other", 1}}})}) {
    tm().handleData(r);
    EXPECT_FALSE(tm().taskid()) << r.dump();
  }
  tm().handleData(json::array({record("A", 0)}));
  EXPECT_EQ(tm().taskid(), "A") << "a record may come as a list";
  // Going straight to "going" shows that the ignored records did not count as the first one: A is
  // restored from its status as on a new machine.
  EXPECT_EQ(tm().current(), "going");
}

}  // namespace
}  // namespace game_test
