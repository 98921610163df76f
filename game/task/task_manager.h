// `task_manager`: the story-quest machine. The server hands out one story quest at a time in a
// chain; the machine mirrors the current quest in a state machine over host::StateMachine:
//
//   none -startup-> wait -taskready-> ready -taskaccept-> going -taskdone-> done -taskover-> completed
//
// `taskready` is refused below the quest's `open_data` level. Leaving ready for a quest with a
// start building (`start_npc`) asks the controller to walk there and holds the transition open
// until the screen confirms the visit (calls `transition()`) or drops it (`cancelAction`); the
// same for leaving done with a finish building (`finish_npc`). While a transition is held every
// event is refused. The after-steps open the dramas and the start and completion pops; closing
// a pop feeds the "mission" of `response_data` (the reply that confirmed the step) back in.
//
// The machine draws nothing and knows no screen: it talks to its `TaskController` (held weakly;
// the town and the maps register while open) and opens pops by view name.
//
// Feeds (`handleData`) come from the main-page reply, the accept and reward replies and the
// battle's quest award: the first record restores the quest silently; the same quest moves on
// by its status; another quest starts over in wait (a transition still held for the old quest
// is dropped first). Records without a usable "result", and quest ids without a `mission` row
// (logged), change nothing. A quest award with no quest known does nothing.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/ui/state_machine.h"

namespace game {

class AppContext;
class TaskController;

// The tracker texts of the current quest; both empty when there is nothing to show.
struct TaskInfo {
  std::optional<std::string> title;
  std::optional<std::string> des;
};

// The chapter that may not be entered, and the text shown instead (null when absent).
struct TaskBlock {
  nlohmann::json block_chapter;
  nlohmann::json block_story;
};

class TaskManager {
 public:
  // State names.
  static constexpr const char* kNone = "none";
  static constexpr const char* kWait = "wait";
  static constexpr const char* kReady = "ready";
  static constexpr const char* kGoing = "going";
  static constexpr const char* kDone = "done";
  static constexpr const char* kCompleted = "completed";

  // Creates the machine and fires `startup`: the state is wait, with no quest.
  explicit TaskManager(AppContext& ctx);
  ~TaskManager();
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Fires `startup` when the state is still none.
  void init();
  bool isInitialised() const;
  bool isTaskOver() const;
  // Registers the controller (an empty pointer unregisters).
  void setController(std::weak_ptr<TaskController> controller);
  std::shared_ptr<TaskController> controller() const { return controller_.lock(); }
  // The player's level is at least the quest's `open_data`.
  bool taskCanOpen() const;
  // Feeds a `mission` progress record.
  void handleData(const nlohmann::json& record);
  // Title (quest name and the state's tag) and description.
  TaskInfo getTaskInfo() const;
  // The quest's config row, or null.
  const nlohmann::json& getTaskCfg() const { return task_cfg_; }
  // (building number, mark): mark 1 to take a quest there, 2 to hand one in, 0 none.
  std::pair<int, int> getCurrentNPC() const;
  // The tracker's tap.
  void doAction();
  // While wait or ready: the blocked chapter and its text; nothing when there is no quest row
  // or the state is none; both null otherwise.
  std::optional<TaskBlock> getblockCondition() const;
  // Drops the held transition, if any.
  void cancelAction();
  // Reach going / completed without an event and run that event's after-step.
  void directTaskAccept();
  void directTaskOver();

  // The events, fired directly.
  host::FsmResult taskready() { return fsm_.fire("taskready"); }
  host::FsmResult taskaccept() { return fsm_.fire("taskaccept"); }
  host::FsmResult taskdone() { return fsm_.fire("taskdone"); }
  host::FsmResult taskover() { return fsm_.fire("taskover"); }
  bool can(const std::string& event) const { return fsm_.can(event); }

  const std::string& current() const { return fsm_.current(); }
  const std::optional<std::string>& taskid() const { return taskid_; }
  // The held transition: call it to complete, `cancel()` to drop; empty when none is held.
  host::FsmTransition transition() const { return fsm_.transition(); }

  // The reply that completes a quest step (set by the town before it completes or forces a
  // step, by the battle's win screen before directTaskOver); cleared when a pop closes.
  nlohmann::json response_data;

 private:
  void defineMachine();
  void setQuest(const std::string& id);
  void afterReady();
  void afterAccept();
  void afterDone();
  void afterOver();
  void openDrama(const nlohmann::json& dramaId, std::function<void()> then);
  void closingStep();
  int npcOf(const char* field) const;
  int level() const;

  AppContext& ctx_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  host::StateMachine fsm_;
  std::optional<std::string> taskid_;
  nlohmann::json task_cfg_;
  std::weak_ptr<TaskController> controller_;
};

}  // namespace game
