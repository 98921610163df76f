// The town and tutorial services that start-up loads as the last three of its globals:
// `game_button_open` (feature-unlock rules), `game_guide_controller` (the tutorial controller)
// and `task_manager` (the story quests). Start-up relies on their presence and calls only the
// tutorial controller's init; the town and tutorial parts of the game give them the rest of
// their operations.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

class GameButtonOpen {};

class GameGuideController {
 public:
  // Copies the tutorial progress (`guide` of the player status) into the controller's own step
  // map when the status holds one; without a status the map stays as it is (empty at start).
  void init(const nlohmann::json* userStatus);
  // The tutorial steps by team, as copied by init.
  const nlohmann::json& steps() const { return steps_; }

 private:
  nlohmann::json steps_ = nlohmann::json::object();
};

class TaskManager {};

}  // namespace game
