/*
 * Runs two pop-ups, the founding page and its icon pop, on one pattern: the layout's buttons post
 * their tag as a message, and the screen's control gives the number its meaning. The name is read
 * from the view's text box at the moment of the press, and the icon comes from the cached net
 * data, so the models hold nothing for the request.
 */
#include "game/ui/game_union/create_union/create_union.h"

#include "game/context.h"
#include "game/game_data.h"
#include "game/guild/guild_rules.h"
#include "game/guild/guild_screens.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_union_create_union {

namespace rules = game::guild;

namespace {
constexpr int kPickIcon = 2;
constexpr int kFound = 3;
}  // namespace

void View::onCreate() {
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/union/create_union.ccbi");
  // Without a layout m_box stays null, and the founding button's handler allows for that.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout belongs to the view and keeps the callback, so a strong pointer captured here would
  // form a cycle and keep the view alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainFunc", guarded("guild founding button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  m_box = rules::makeTextBox(ctx(), *m_layout, "content_node", rules::kNamePlaceholder, 10);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kPickIcon) {
    openView(rules::kIconView);
  } else if (msg == kFound) {
    auto* v = dynamic_cast<View*>(m_view.get());
    // A missing view or box counts as an empty name and ends in the same tip, with no request
    // sent.
    const std::string name = v && v->m_box ? v->m_box->getText() : "";
    if (name.empty()) {
      if (ctx().game_util) ctx().game_util->addMoveTips(rules::kEnterRightInfo);
      return;
    }
    // May be null, which foundingIcon takes as a pointer; the local keeps the cached data alive
    // during that call.
    JsonPtr cached = ctx().game_data ? ctx().game_data->getCacheNetData(rules::kIconCacheKey) : nullptr;
    m_model->getNetData(rules::urlOf(ctx(), "guild_create"), json{{"icon", rules::foundingIcon(cached.get())}, {"name", name}},
                        [](TablePtr) {});
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_create_union

namespace game::ui::game_union_create_union_replace_icon {

namespace {
constexpr int kClose = 1;
}

void View::onCreate() {
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/union/replace_union_icon.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainFunc", guarded("guild icon button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  // Other tags of the layout fall through without effect.
  if (msg == kClose) closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_create_union_replace_icon
