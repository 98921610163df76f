/*
 * Runs a tabbed scene that shows one tab panel at a time. The model turns openType into tab rows,
 * the view draws the tab bar from them, and the control opens the first row's panel on entry. A
 * numeric message then swaps panels through m_cur_view, which also names the receiver of item_use
 * and item_sell.
 */
#include "game/ui/game_pack_scene/game_pack_scene.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_pack_scene {

void Model::onEnter() {
  m_openType = m_params ? engine::loose::toNumber(m_params->get("openType")).value_or(0) : 0;
  m_tagControlTable = shop::bagTabs(m_openType);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_pack_scene.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  m_tabBar = shop::addTitleTabBar(*this, *m_layout, model->m_tagControlTable, 1);
}

void Control::onEnter() {
  auto model = shop::modelOf<Model>(this);
  if (!model || model->m_tagControlTable.empty()) return;
  m_cur_view = model->m_tagControlTable.front().view;
  openView(*m_cur_view);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  // Tested ahead of the number branch, because the back tag is a number too.
  if (msg == kTagBack) {
    if (ctx().game_mark_data) ctx().game_mark_data->clearTipsStatus("pack");
    goBack();
  } else if (auto tag = msg.number()) {
    // Looked up before the close, so a number that belongs to no tab leaves the current panel
    // open.
    auto panel = shop::bagPanelOf(static_cast<int>(*tag));
    if (!panel) return;
    if (m_cur_view) closeView(*m_cur_view);
    m_cur_view = panel;
    openView(*panel);
  } else if (msg == "item_use" || msg == "item_sell") {
    if (m_cur_view) updateMsg(msg, data, *m_cur_view);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pack_scene
