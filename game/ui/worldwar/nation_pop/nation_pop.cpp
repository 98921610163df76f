/*
 * Runs a two-tab pop whose pages are separate screens, and builds the plain nation page. A tab
 * click reaches Control::onHandle(), which updates m_tab, has the view redraw the tab buttons,
 * then closes one page by name and opens the other. The pages share no state with the pop, so the
 * pop has to close them itself before it goes.
 */
#include "game/ui/worldwar/nation_pop/nation_pop.h"

#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::worldwar_nation_pop {

std::shared_ptr<engine::Layer> addPageTouchLayer(engine::Node& root) {
  auto layer = engine::Layer::create();
  layer->registerScriptTouchHandler([](engine::TouchEvent, float, float) { return true; }, false, 0, false);
  layer->setTouchEnabled(true);
  root.addChild(layer);
  return layer;
}

void View::onCreate() {
  consumeTouch(true);
  m_layout = host::LayoutNode::create("ccb/ui_world_nation_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  if (auto hero = m_layout->getSprite("m_hero")) {
    if (auto texture = ctx().engine.textures.addImage("ccbResources/guozhan_liu.png")) hero->setTexture(texture);
  }
}

// Any tag other than 11 is drawn as the tasks tab. Disabling the button of the tab on show keeps
// it from being clicked again.
void View::showTab(int tag) {
  if (!m_layout) return;
  const bool nation = tag == 11;
  auto button = [&](const char* member, bool onShow) {
    if (auto b = m_layout->getControlButton(member)) {
      b->setHighlighted(!onShow);
      b->setEnabled(!onShow);
    }
  };
  button("m_tab_btn_1", nation);
  button("m_tab_btn_2", !nation);
  auto z = [&](const char* member, int order) {
    if (engine::NodePtr n = m_layout->getMember(member)) n->setZOrder(order);
  };
  // For tag 11, m_node2 goes to -1 and m_node1 to 1; otherwise the two swap.
  z(nation ? "m_node2" : "m_node1", -1);
  z(nation ? "m_node1" : "m_node2", 1);
  game::shop::setShown(*m_layout, "m_bottom", nation);
}

// The first tab is set up directly, not through onHandle(). Setting m_tab to 12 here makes a later
// tag 12 a no-op until the other tab has been shown.
void Control::onEnter() {
  controlBase::onEnter();
  if (auto* v = dynamic_cast<View*>(m_view.get())) v->showTab(12);
  m_tab = 12;
  openView(kTasksPage);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  const auto tag = *msg.number();
  auto* v = dynamic_cast<View*>(m_view.get());
  if (tag == 1) {
    // Both names are closed without checking m_tab, so the order of tab changes does not matter
    // here.
    closeView(kTasksPage);
    closeView(kNationPage);
    closeView();
  } else if ((tag == 11 || tag == 12) && tag != m_tab) {
    m_tab = static_cast<int>(tag);
    if (v) v->showTab(m_tab);
    closeView(tag == 11 ? kTasksPage : kNationPage);
    openView(tag == 11 ? kNationPage : kTasksPage);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_nation_pop

namespace game::ui::worldwar_nation_pop_world_nation {

void View::onCreate() {
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/ui_content_nation.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  m_touchLayer = worldwar_nation_pop::addPageTouchLayer(*m_rootView);
}

void View::onDestroy() {
  // The layer is null when the layout failed to load, since onCreate() returned before creating
  // it.
  if (m_touchLayer) m_touchLayer->unregisterScriptTouchHandler();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_nation_pop_world_nation
