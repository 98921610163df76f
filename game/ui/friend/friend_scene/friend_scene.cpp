/*
 * Frames the friends pages: it draws the background and tab bar and keeps one page open on top. A
 * tab's number is the thread through it all: the view highlights the tab and sends the number on,
 * and the control looks up the page, closes the open one and opens the new one. `m_openPage`
 * remembers what to close, so it has to be updated with each change of page.
 */
#include "game/ui/friend/friend_scene/friend_scene.h"

#include "engine/core/director.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::friend_friend_scene {

namespace {
constexpr int kBack = 99999;
constexpr engine::Vec2 kRedPointOffset{40, 20};
}  // namespace

// Null means the number is no tab, and the control then ignores the message. The cases have to
// match the tags given to the tab bar in `View::onCreate`.
const char* pageOf(int tag) {
  switch (tag) {
    case 101: return "friend.friend_list";
    case 102: return "friend.vitality_receive";
    case 103: return "friend.friend_commend";
    case 104: return "friend.news_list";
    default: return nullptr;
  }
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/friend/ui_friend_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("friends button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  // The picture of the town: the layout becomes its holder; the parameters let go of it.
  ControlPtr c = control();
  if (c && c->m_model && c->m_model->m_params) {
    auto& nodes = c->m_model->m_params->nodes;
    if (auto it = nodes.find("screenShoot"); it != nodes.end()) {
      // Moved out before the erase, which destroys the entry. From here the view holds the
      // picture, and `onEnter` puts it into the layout.
      m_snapshot = std::move(it->second);
      nodes.erase(it);
    }
  }
  if (engine::NodePtr holder = m_layout->getMember("friend_btn_node")) {
    VQTabBar::Options look;
    look.anchor = 0;
    look.font = "title_font.fnt";
    look.height = 65;
    look.norImg = "btn_menu_n.png";
    look.selImg = "btn_menu_s.png";
    look.width1 = 143;
    look.width2 = 183;
    m_tabBar = VQTabBar::create(ctx().engine.frames,
                                {{101, "好友列表"}, {102, "燃料领取"}, {103, "推荐好友"}, {104, "消息列表"}},
                                guarded("friends tab", [weak](int tag) {
                                  auto self = std::static_pointer_cast<View>(weak.lock());
                                  if (!self) return;
                                  // The highlight is changed by the view itself; the control deals
                                  // only with pages.
                                  self->selectTab(tag);
                                  self->updateMsg(tag);
                                }),
                                look);
    if (m_tabBar) {
      holder->addChild(m_tabBar);
      // Sets the bar alone. `Control::onEnter` opens `kFirstPage` separately, so a different
      // starting tab needs a change in both places.
      m_tabBar->setCurrentTag(101);
    }
  }
}

void View::onEnter() {
  if (m_snapshot && m_layout) {
    if (engine::NodePtr layer = m_layout->getMember("screen_layer")) {
      // The render texture shows its picture centred on its own position; an anchor would
      // move it again by half its size.
      const engine::Size s = layer->getContentSize();
      // For a layer of 960 x 640 this gives (480, 320).
      m_snapshot->setPosition(s.width / 2, s.height / 2);
      layer->addChild(m_snapshot);
    }
  }
  refreshRedPoints();
}

void View::selectTab(int tag) {
  if (m_tabBar) m_tabBar->switchToTag(tag);
}

void View::refreshRedPoints() {
  if (!m_tabBar || !ctx().game_util) return;
  // Without mark data both states are false. They are passed on even then, so one call handles a
  // dot that is due and one that is not.
  const bool action = ctx().game_mark_data && ctx().game_mark_data->getTipsStatus("friend", "action");
  const bool apply = ctx().game_mark_data && ctx().game_mark_data->getTipsStatus("friend", "apply");
  if (engine::NodePtr tab = m_tabBar->getChildByTag(102)) ctx().game_util->addRedPointOnParent(tab.get(), action, kRedPointOffset);
  if (engine::NodePtr tab = m_tabBar->getChildByTag(104)) ctx().game_util->addRedPointOnParent(tab.get(), apply, kRedPointOffset);
}

void Control::onEnter() {
  // Recorded so that the first tab press knows which page to close.
  m_openPage = kFirstPage;
  openView(kFirstPage);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kBack) {
    goBack();
    return;
  }
  if (msg == "action_or_apply_over") {
    if (auto* v = dynamic_cast<View*>(m_view.get())) v->refreshRedPoints();
    return;
  }
  // Text messages have no number and so reach no page; back and the red point message were dealt
  // with above.
  std::optional<int64_t> tag = msg.number();
  const char* page = tag ? pageOf(static_cast<int>(*tag)) : nullptr;
  // Returns before anything is closed, so an unknown number leaves the present page open.
  if (!page) return;
  // The old page goes before the new one opens, so two pages never stack. A message for the page
  // already open closes it and opens it afresh.
  if (!m_openPage.empty()) closeView(m_openPage);
  m_tag = static_cast<int>(*tag);
  m_openPage = page;
  openView(page);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::friend_friend_scene
