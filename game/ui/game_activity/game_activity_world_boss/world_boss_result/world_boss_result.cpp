/*
 * Fills a summary of a finished boss fight from the parameters the pop was opened with; its
 * control does nothing but close.
 */
#include "game/ui/game_activity/game_activity_world_boss/world_boss_result/world_boss_result.h"

#include "game/activity/world_boss.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_activity_game_activity_world_boss_world_boss_result {

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 99999 || msg == 102) closeView();
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_world_boss_result_pop.ccbi");
  auto c = control();
  if (!m_layout || !c || !c->m_model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  // Without parameters a null value goes on to stateOf, so the lines are still built and set.
  const json boss = c->m_model->m_params ? c->m_model->m_params->get("boss_data") : json();
  const std::vector<std::string> lines = activity::resultLines(activity::stateOf(boss));
  shop::setText(*m_layout, "label_top_title", activity::resultTitle());
  // Labels count from 1 and lines from 0: lines[0] goes to label_info1, and the number of lines
  // decides how many labels are written.
  for (size_t i = 0; i < lines.size(); ++i) shop::setText(*m_layout, "label_info" + std::to_string(i + 1), lines[i]);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_game_activity_world_boss_world_boss_result
