// "guide.task_complete_pop": what a handed-in quest (or a reported tutorial step) earned. With a
// granted reward the rewards float up as tips and the slots list "drama_mission_reward" as the
// start pop lists its rewards (marks for the empty slots); without one nothing is shown and the
// pop only waits for the tap. A touch that ends runs endCallFunc and closes the pop.
//
// Parameters: data "data" {reward (RewardBundle, or absent), drama_mission_reward (list of
// RewardTuple)}; callback "endCallFunc".
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::guide_task_complete_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(task_complete_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(task_complete_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(task_complete_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::guide_task_complete_pop
