// `TaskController`: what a screen that shows the story quest offers the quest machine
// (`task_manager`, game/task/task_manager.h). The town, the chapter map and the stage map
// implement it and register while they are open; the machine holds its controller weakly, so a
// screen that is gone is never called.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

class TaskController {
 public:
  virtual ~TaskController() = default;
  // Lead the player to quest building `npc` to take the quest; once the server confirmed the
  // visit, complete the machine's held transition (or cancel it).
  virtual void acceptTask(int npc) = 0;
  // The same for handing the quest in at building `npc`.
  virtual void submitTask(int npc) = 0;
  // Refresh the quest display (tracker texts, building marks; close the tracker once the quest
  // is completed).
  virtual void updateTaskInfo() = 0;
  // Carry out the objective's action list {kind, chapter_id, stage_id}.
  virtual void doAction(const nlohmann::json& action) = 0;
};

}  // namespace game
