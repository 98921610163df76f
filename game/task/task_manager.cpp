/*
 * Drives the story quest through a state machine that runs from none through wait, ready, going
 * and done to completed. Server records enter through handleData, which either sets the state
 * directly or fires an event; the after-hooks then refresh the screen and open dramas and pops.
 * Quests with a building pause between states until the screen completes or cancels the walk,
 * while quests without one move on by themselves. A server reply kept in response_data is used
 * when a pop closes, and its mission record goes back into handleData to start the next round.
 */
#include "game/task/task_manager.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/debug.h"
#include "game/task/task_controller.h"

namespace game {

using json = nlohmann::json;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {

int numberOr(const json& v, int fallback) {
  auto n = toNumber(v);
  return n ? engine::loose::wholeInt(*n) : fallback;
}

// The one (id, status list) pair of a progress record's "result", or nothing.
const json* resultOf(const json& record) {
  // The result may sit in the record itself or in the first element of an array.
  const json* result = engine::loose::find(record, "result");
  if (!result && record.is_array() && !record.empty()) result = engine::loose::find(record[0], "result");
  if (!result || !result->is_object() || result->empty()) return nullptr;
  return result;
}

// A continuation that does nothing once the machine is gone (dramas and pops may outlive it).
std::function<void()> whileAlive(const std::shared_ptr<int>& alive, std::function<void()> fn) {
  // Only a weak reference is captured: a shared one would keep the token alive, and the check
  // would pass even after the manager that fn points to is gone.
  return [weak = std::weak_ptr<int>(alive), fn = std::move(fn)] {
    if (!weak.expired()) fn();
  };
}

}  // namespace

TaskManager::TaskManager(AppContext& ctx) : ctx_(ctx) {
  // The events and hooks must exist before init fires "startup".
  defineMachine();
  init();
}

TaskManager::~TaskManager() = default;

void TaskManager::defineMachine() {
  fsm_.addEvents({
      {"startup", {kNone}, kWait},
      {"taskready", {kWait}, kReady},
      {"taskaccept", {kReady}, kGoing},
      {"taskdone", {kGoing}, kDone},
      {"taskover", {kDone}, kCompleted},
  });
  fsm_.onBefore("taskready", [this](const host::FsmEvent&) { return taskCanOpen(); });
  // Leaving ready or done for a quest with a building: the controller walks the player there
  // and the transition stays held until the screen confirms the visit.
  fsm_.onLeave(kReady, [this](const host::FsmEvent&) {
    const int npc = npcOf("start_npc");
    if (npc <= 0) return host::FsmLeave::Go;
    // Without a controller nobody is asked to walk, yet the transition is still held.
    if (auto c = controller()) c->acceptTask(npc);
    return host::FsmLeave::Hold;
  });
  fsm_.onLeave(kDone, [this](const host::FsmEvent&) {
    const int npc = npcOf("finish_npc");
    if (npc <= 0) return host::FsmLeave::Go;
    if (auto c = controller()) c->submitTask(npc);
    return host::FsmLeave::Hold;
  });
  fsm_.onAfter("taskready", [this](const host::FsmEvent&) { afterReady(); });
  fsm_.onAfter("taskaccept", [this](const host::FsmEvent&) { afterAccept(); });
  fsm_.onAfter("taskdone", [this](const host::FsmEvent&) { afterDone(); });
  fsm_.onAfter("taskover", [this](const host::FsmEvent&) { afterOver(); });
  fsm_.onError([](const host::FsmEvent& e, host::FsmResult r, const std::string& message) {
    cclog("task_manager event refused", e.name, host::toString(r), message);
  });
}

void TaskManager::init() {
  // Only the none state starts up, so calling init again changes nothing.
  if (fsm_.is(kNone)) fsm_.fire("startup");
}

bool TaskManager::isInitialised() const { return !fsm_.is(kNone); }
bool TaskManager::isTaskOver() const { return fsm_.is(kCompleted); }

void TaskManager::setController(std::weak_ptr<TaskController> controller) { controller_ = std::move(controller); }

int TaskManager::level() const {
  // Without game data the level is 0, so only quests whose open_data is 0 or less can open.
  if (!ctx_.game_data) return 0;
  return numberOr(ctx_.game_data->getUserStatusDataByKey("level"), 0);
}

bool TaskManager::taskCanOpen() const {
  if (!task_cfg_.is_object()) return false;
  return level() >= numberOr(field(task_cfg_, "open_data"), 0);
}

int TaskManager::npcOf(const char* name) const { return numberOr(field(task_cfg_, name), 0); }

void TaskManager::setQuest(const std::string& id) {
  taskid_ = id;
  TablePtr table = ctx_.config.getConfigTable("mission");
  task_cfg_ = table ? field(*table, id) : json();
}

// Takes a record such as {"result": {"12": [a, b, 0]}}, where "12" is the quest id and the third
// list element its status. From the code below, 1 means done, 0 under way and -1 ready to be
// taken. A shorter list has no status, so none of these cases match.
void TaskManager::handleData(const json& record) {
  const json* result = resultOf(record);
  if (!result) return;
  // One quest per record; the first pair in key order when there are more.
  const std::string id = result->begin().key();
  const json& list = result->begin().value();
  const std::optional<double> status = list.is_array() && list.size() >= 3 ? toNumber(list[2]) : std::nullopt;
  TablePtr table = ctx_.config.getConfigTable("mission");
  // Checked before anything is changed, so a record for an unknown quest leaves the current quest
  // and its state alone.
  if (!table || !field(*table, id).is_object()) {
    cclog("task_manager: quest without a mission row, record ignored", id);
    return;
  }

  if (!taskid_) {
    // Restores the quest silently after a start of the game.
    setQuest(id);
    // Done is restored without the level test; the other states need the level. Otherwise the
    // machine stays in wait, from where a later record can open the quest.
    if (status == 1.0) {
      fsm_.setState(kDone);
    } else if (taskCanOpen()) {
      if (status == 0.0) fsm_.setState(kGoing);
      if (status == -1.0) fsm_.setState(kReady);
    }
    return;
  }
  if (*taskid_ == id) {
    if (status == 1.0 && fsm_.is(kGoing)) {
      taskdone();
      return;
    }
    // Reached when the same quest is reported again, for instance after the player has gained the
    // level it was waiting for. The expected status depends on the building: with a start building
    // the quest must still be untaken (-1), without one it must already be under way (0).
    if (taskCanOpen() && fsm_.is(kWait) && !fsm_.inTransition()) {
      const bool hasStart = npcOf("start_npc") > 0;
      if ((!hasStart && status == 0.0) || (hasStart && status == -1.0)) taskready();
    }
    return;
  }
  // Another quest: a walk still held for the old one is dropped first.
  if (fsm_.inTransition()) fsm_.cancelTransition();
  // The new row must be in place before taskready fires, because the level check and the hooks
  // read it.
  setQuest(id);
  fsm_.setState(kWait);
  if (taskCanOpen() && (status == 0.0 || status == -1.0)) taskready();
}

TaskInfo TaskManager::getTaskInfo() const {
  TaskInfo info;
  if (!task_cfg_.is_object()) return info;
  const std::string& s = fsm_.current();
  const char* tag = nullptr;
  const char* desField = nullptr;
  if (s == kWait) {
    tag = "[color=ffff0000](等级不足)[/color]";
  } else if (s == kReady) {
    tag = "[color=ffffdc00](可领取)[/color]";
    desField = "get_board";
  } else if (s == kGoing) {
    tag = "[color=ff00ff00](进行中)[/color]";
    desField = "obj1_board";
  } else if (s == kDone) {
    tag = "[color=ffffdc00](去领奖)[/color]";
    desField = "finish_board";
  } else if (s == kCompleted) {
    tag = "[color=ff00ff00](已完成)[/color]";
    desField = "finish_btn_story";
  }
  if (!tag) return info;
  info.title = idText(field(task_cfg_, "name")).value_or("") + tag;
  const json& des = desField ? field(task_cfg_, desField) : json();
  // The wait state picks no board field, so it ends in the line naming the level needed, as does a
  // state whose text can't be read.
  if (auto text = idText(des)) {
    info.des = *text;
  } else {
    info.des = fmt::format("达到{}级任务开启", numberOr(field(task_cfg_, "open_data"), 0));
  }
  return info;
}

// Returns the building and its mark: 1 when the quest can be taken there, 2 when it can be handed
// in, 0 for no mark.
std::pair<int, int> TaskManager::getCurrentNPC() const {
  if (!task_cfg_.is_object()) return {0, 0};
  const std::string& s = fsm_.current();
  if (s == kReady) return {npcOf("start_npc"), 1};
  if (s == kGoing) return {npcOf("start_npc"), 0};
  if (s == kDone) return {npcOf("finish_npc"), 2};
  if (s == kCompleted) return {npcOf("finish_npc"), 0};
  return {0, 0};
}

void TaskManager::doAction() {
  // During a held walk the state hasn't changed yet, so a second press would otherwise fire the
  // same event again.
  if (fsm_.inTransition()) return;
  if (fsm_.is(kReady) && can("taskaccept")) {
    taskaccept();
  } else if (fsm_.is(kGoing)) {
    if (auto c = controller()) c->doAction(field(task_cfg_, "obj1_action"));
  } else if (fsm_.is(kDone) && can("taskover")) {
    taskover();
  }
}

std::optional<TaskBlock> TaskManager::getblockCondition() const {
  if (!task_cfg_.is_object() || fsm_.is(kNone)) return std::nullopt;
  // A quest not yet accepted blocks the chapter and stage named in its row; from going onwards a
  // default TaskBlock is returned. No value at all means that no quest is loaded.
  if (fsm_.is(kWait) || fsm_.is(kReady)) return TaskBlock{field(task_cfg_, "block_chapter"), field(task_cfg_, "block_story")};
  return TaskBlock{};
}

void TaskManager::cancelAction() { fsm_.cancelTransition(); }

// Sets the state without an event, so no walk is asked for; afterAccept is therefore called by
// hand to show the start pop.
void TaskManager::directTaskAccept() {
  if (!taskid_) return;
  fsm_.setState(kGoing);
  afterAccept();
}

void TaskManager::directTaskOver() {
  if (!taskid_) {
    cclog("task_manager: a quest award arrived while no quest is known");
    return;
  }
  fsm_.setState(kCompleted);
  afterOver();
}

void TaskManager::openDrama(const json& dramaId, std::function<void()> then) {
  auto params = makeParams(json{{"dramaId", idText(dramaId).value_or("")}});
  params->callbacks["endCallFunc"] = [then = std::move(then)](const json&) { then(); };
  ctx_.framework.openView(kGuideDramaPop, params);
}

void TaskManager::afterReady() {
  if (auto c = controller()) c->updateTaskInfo();
  auto then = whileAlive(alive_, [this] {
    // Runs only once the drama has ended, or at once without one. A quest with no start building
    // then accepts itself, which leads straight to afterAccept.
    if (npcOf("start_npc") <= 0 && can("taskaccept")) taskaccept();
  });
  const json& drama = field(task_cfg_, "get_drama");
  // This drama counts as present whenever the field isn't null, while the start and finish dramas
  // need a number above 0.
  if (!drama.is_null()) {
    openDrama(drama, then);
  } else {
    then();
  }
}

void TaskManager::afterAccept() {
  if (can("taskaccept")) return;  // the walk was cancelled: still ready
  auto then = whileAlive(alive_, [this] {
    const json& action = field(task_cfg_, "obj1_board");
    json data = {{"mission_title", field(task_cfg_, "name")},
                 {"mission_action", action.is_null() ? json("test !!!!!!") : action},
                 {"mission_reward_show", field(task_cfg_, "reward")}};
    auto params = makeParams(json{{"missionid", taskid_.value_or("")}, {"data", std::move(data)}});
    params->callbacks["endCallFunc"] = [this, alive = std::weak_ptr<int>(alive_)](const json&) {
      if (!alive.expired()) closingStep();
    };
    ctx_.framework.openView(kTaskStartPop, params);
    if (auto c = controller()) c->updateTaskInfo();
  });
  if (numberOr(field(task_cfg_, "start_drama"), 0) > 0) {
    openDrama(field(task_cfg_, "start_drama"), then);
  } else {
    then();
  }
}

void TaskManager::afterDone() {
  if (auto c = controller()) c->updateTaskInfo();
  // Without a building to hand in at, the quest completes itself and afterOver follows.
  if (npcOf("finish_npc") <= 0 && can("taskover")) taskover();
}

void TaskManager::afterOver() {
  if (can("taskover")) return;  // the walk was cancelled: still done
  auto then = whileAlive(alive_, [this] {
    json data = json::object();
    if (response_data.is_object()) {
      const json& reward = field(response_data, "reward");
      // The reply may carry the reward under either name; "award" is read only when "reward" is
      // null.
      data["reward"] = reward.is_null() ? field(response_data, "award") : reward;
    }
    data["drama_mission_reward"] = field(task_cfg_, "reward");
    auto params = makeParams(json{{"data", std::move(data)}});
    params->callbacks["endCallFunc"] = [this, alive = std::weak_ptr<int>(alive_)](const json&) {
      if (!alive.expired()) closingStep();
    };
    ctx_.framework.openView(kTaskCompletePop, params);
    if (auto c = controller()) c->updateTaskInfo();
  });
  if (numberOr(field(task_cfg_, "finish_drama"), 0) > 0) {
    openDrama(field(task_cfg_, "finish_drama"), then);
  } else {
    then();
  }
}

void TaskManager::closingStep() {
  if (response_data.is_null()) return;
  // Copied, so the record doesn't point into response_data while handleData runs hooks that can
  // open further pops.
  const json mission = field(response_data, "mission");
  handleData(mission);
  // Clearing the reply makes a later pop's closing do nothing until a new reply is stored. It
  // happens after the complete pop has taken its reward from it.
  response_data = nullptr;
}

}  // namespace game
