// The nation tasks page "worldwar/nation_pop/world_task" of the nation pop. Its model asks
// `nation_task` (full loading pop; a failure opens nothing, the nation pop staying without a
// page) and reads `dynasty_castle`, `dynasty_task` and `dynasty_task_reward`.
//
// For task n (1, 2) of the set {task1, task2}: the city's picture (`image` of its castle row) in
// `m_building<n>`, the rank in `m_ranknum<n>`, the task's name in `m_task_text<n>`, and in
// `rewardNode<n>` the reward of the last matching reward row at the task's rank (icons at half
// scale, "name x count" below); the claim button `m_get_btn<n>` carries the task id as its tag.
// Claimed tasks hide `m_get_node<n>` and show `m_get_sp<n>`; both claimed show `timeBoard`.
//
// A claim (any tag but 99999, which closes) asks `get_task_reward` {task_id} silently (no
// loading pop, a failure changes nothing), one at a time: floating tips of `data.reward`, the
// reply's `data` becomes the task set and only the marks are drawn again.
#pragma once
#include <memory>

#include "engine/core/layer.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::worldwar_nation_pop_world_task {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(world_task_model);
  void onCreate() override;
  void onEnter() override;
  json m_tasks = json::object();
  bool m_claiming = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(world_task_view);
  void onCreate() override;
  void onDestroy() override;
  void drawMarks();
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_touchLayer;

 private:
  void drawTask(int n, const json& task);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(world_task_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_nation_pop_world_task
