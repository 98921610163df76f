/*
 * Loads one fixed layout, binds its tagged buttons to the control and closes the pop on either of
 * two tags, keeping no state of its own.
 */
#include "game/ui/daily_sign/recharge_tips/recharge_tips.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::daily_sign_recharge_tips {

void Model::onCreate() { getData(); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // Either button just closes the pop; other messages are ignored here.
  if (msg == 1002 || msg == 1003) closeView();
}

void View::onCreate() {
  auto layout = host::LayoutNode::create("ccb/ui_dailysign_tips_pop.ccbi");
  if (!layout) return;
  m_rootView->addChild(layout);
  shop::bindTags(*layout, "onMainBtnClick", *this);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::daily_sign_recharge_tips
