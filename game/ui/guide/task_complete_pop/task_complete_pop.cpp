/*
 * Builds the quest completion pop on the start pop's helpers: the view loads the shared sheets,
 * fills the reward slots and arms the closing touch, and the control answers that touch's
 * "pop_close" with the shared closing.
 */
#include "game/ui/guide/task_complete_pop/task_complete_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/ui/guide/task_start_pop/task_start_pop.h"
#include "host/anim/layout_node.h"

namespace game::ui::guide_task_complete_pop {

using json = nlohmann::json;
using engine::loose::field;

void View::onCreate() {
  guide_task_start_pop::loadQuestSheets(ctx());
  m_layout = host::LayoutNode::create("ccb/ui_task_complete_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  const json& data = params ? params->get("data") : json();
  const json& reward = field(data, "reward");
  // Slots are filled only beside a granted reward. If that reward comes without a
  // drama_mission_reward list, fillRewardSlots counts zero entries and marks all three slots
  // empty.
  if (!reward.is_null()) {
    if (ctx().game_util) ctx().game_util->rewardTipsByDataTable(reward);
    guide_task_start_pop::fillRewardSlots(ctx(), *m_layout, field(data, "drama_mission_reward"));
  }
  guide_task_start_pop::installClosingTouch(*this, *m_layout);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == "pop_close") guide_task_start_pop::closeQuestPop(*this);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::guide_task_complete_pop
