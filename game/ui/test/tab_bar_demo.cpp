/*
 * Puts a tab bar with a fixed tab list into a loaded layout, where a press moves only the bar's
 * own selection. The view binds the layout's buttons to messages, and the control answers one of
 * them by going back. Without the layout or its content node no bar is built.
 */
#include "game/ui/test/tab_bar_demo.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::test {

const std::vector<VQTabBarController::Tab>& demoTabs() {
  static const std::vector<VQTabBarController::Tab> kTabs{{100, "first"}, {200, "second"}, {300, "third"}};
  return kTabs;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_mail_pop.ccbi");
  if (!m_layout) {
    cclog("test: no layout");
    return;
  }
  getRootView()->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  engine::NodePtr content = m_layout->getMember("content_node");
  if (!content) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The view owns the bar, so the callback holds the view weakly to avoid a cycle.
  tagContrNode = VQTabBarController::create(ctx().engine.frames, demoTabs(), [weak](int tag) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (self && self->tagContrNode) self->tagContrNode->switchToTag(tag);
  });
  tagContrNode->setPosition({0, content->getContentSize().height / 2});
  content->addChild(tagContrNode, kTabBarZ);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kBackTag) goBack();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::test
