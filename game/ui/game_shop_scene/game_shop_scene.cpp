/*
 * Runs two shop panels, one at a time, under a common tab bar. A press goes from the bar's
 * callback through the view to Control::onHandle, which closes the open panel and opens the one
 * panelOf names. The view owns the bar and the balance labels, while Control::m_panel remembers
 * what must be closed at the next change. The "update_money" message makes the view write the
 * balances again from the player state.
 */
#include "game/ui/game_shop_scene/game_shop_scene.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_shop_scene {

namespace {

namespace loose = engine::loose;

constexpr engine::Color4B kBackdrop{30, 40, 60, 255};
constexpr int kBackdropOrder = -100;

// Gives null for a tag without a panel; Control::onHandle then leaves the open panel alone.
const char* panelOf(int tag) {
  if (tag == 101) return "game_shop_scene.shop_general";
  if (tag == 102) return "game_shop_scene.shop_mysterious";
  return nullptr;
}

}  // namespace

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_shop_scene.ccbi");
  if (!m_layout) return;
  // The scene's backdrop lies beneath everything: the general shop draws itself beneath the
  // scene's layout (its tab bar and balances), so an opaque layout would hide its goods.
  m_rootView->addChild(engine::LayerColor::create(kBackdrop), kBackdropOrder);
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{99999, "back"}});
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The view owns the bar, so a strong pointer to the view in the bar's callback would keep both
  // alive for good.
  m_tabBar = VQTabBar::create(ctx().engine.frames, {{101, "商 店"}, {102, "神秘商店"}}, [weak](int tag) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self) return;
    if (self->m_tabBar) self->m_tabBar->switchToTag(tag);
    if (auto c = self->control())
      if (auto m = std::dynamic_pointer_cast<Model>(c->m_model)) m->m_tag = tag;
    self->updateMsg(tag, json::object());
  });
  if (auto holder = m_layout->getMember("tab_tag_node"); holder && m_tabBar) {
    holder->addChild(m_tabBar, 1000);
    // Must match the panel that Control::onEnter opens first.
    m_tabBar->switchToTag(101);
  }
}

void View::onEnter() { showBalances(); }

void View::showBalances() {
  if (!m_layout || !ctx().game_data) return;
  const json status = *ctx().game_data->getUserStatusData();
  shop::setText(*m_layout, "label_taikongjuan", loose::numberText(loose::toNumber(loose::field(status, "coin")).value_or(0)));
  shop::setText(*m_layout, "label_quorathbi", loose::numberText(loose::toNumber(loose::field(status, "money")).value_or(0)));
}

void Control::onEnter() {
  m_panel = panelOf(101);
  openView(*m_panel);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") {
    goBack();
  } else if (msg == "update_money") {
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->showBalances();
  } else if (auto tag = msg.number()) {
    const char* panel = panelOf(static_cast<int>(*tag));
    if (!panel) return;
    // Comes before m_panel is overwritten, because closing needs the old name. Pressing the tab
    // that is already open closes its panel and opens it again.
    if (m_panel) closeView(*m_panel);
    m_panel = panel;
    openView(panel);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_shop_scene
