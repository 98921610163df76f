// "guide.task_start_pop": announces an accepted quest: "接受任务: <title>", the objective, and up
// to three rewards in the slots "node_1".."node_3" (icon, "X<count>", name); the slots after the
// last reward carry the no-reward mark ("frame1_1.png" with "icon_cross.png"). A list longer
// than three shows its first three.
//
// Parameters: data "data" {mission_title, mission_action, mission_reward_show (list of
// RewardTuple)}, "missionid" (not shown); callback "endCallFunc".
//
// The touch layer takes every touch at GLOBAL_TOUCH_PRIORITY - 100; when a touch ends, the pop
// runs endCallFunc and then closes. The quest completion pop (guide.task_complete_pop) shares
// the slots and the closing.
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

namespace game::ui::guide_task_start_pop {

inline constexpr int kSlots = 3;

// Loads the sheets the quest pops draw from.
void loadQuestSheets(AppContext& ctx);
// Fills the slots node_1..node_3 of the layout with the rewards and marks the empty ones.
void fillRewardSlots(AppContext& ctx, host::LayoutNode& layout, const nlohmann::json& rewards);
// Gives the layout's "touch_layer" the closing touch: every touch is taken, and its end queues
// "pop_close" on the view's control.
void installClosingTouch(viewBase& view, host::LayoutNode& layout);
// The closing: the continuation, then the pop closes (once).
void closeQuestPop(controlBase& control);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(task_start_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(task_start_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(task_start_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::guide_task_start_pop
