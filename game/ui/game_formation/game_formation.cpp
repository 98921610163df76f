/*
 * Builds the frame of the formation screen and swaps two child screens in and out of it. A tap on
 * the tab bar moves the highlight and sends the tab's tag as a message; the control then saves the
 * list being left, closes its view and opens the other. m_cur_view names the open view and has to
 * change with each openView, because both the save and the close rely on it.
 */
#include "game/ui/game_formation/game_formation.h"

#include "game/context.h"
#include "game/formation/formation_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_formation {

void View::onCreate() {
  m_layout = formation::loadLayout(*this, "ccb/ui_formation_base.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The callback lives in a bar that this view owns, so a strong pointer here would keep the view
  // alive through itself.
  std::weak_ptr<viewBase> weak = weak_from_this();
  VQTabBar::Options options;
  options.font = "title_font.fnt";
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  m_tabBar = VQTabBar::create(ctx().engine.frames, {{kTabLineUp, "阵  型"}, {kTabAssistants, "助  威"}},
                              guarded("formation tab", [weak](int tag) {
                                auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                if (!self) return;
                                if (self->m_tabBar) self->m_tabBar->setCurrentTag(tag);
                                self->updateMsg(tag);
                              }),
                              options);
  if (auto title = m_layout->getMember("title_node")) {
    title->addChild(m_tabBar);
  } else {
    m_layout->addChild(m_tabBar);
  }
  // Has to match the tab that Control::onEnter opens first.
  m_tabBar->setCurrentTag(kTabLineUp);
}

void Control::onEnter() {
  ctx().game_sound.playMusic(GameSound::music().at("background_home"), true);
  openView(kLineUpTab, makeParams());
  m_cur_view = kLineUpTab;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kTabLineUp || msg == kTabAssistants) {
    const bool toAssistants = msg == kTabAssistants;
    if (!m_cur_view.empty()) {
      // Each save checks both the target and the open view, so tapping the tab already open saves
      // nothing and only closes and reopens it.
      if (toAssistants && m_cur_view == kLineUpTab) formation::saveList(*m_model, formation::ListKind::lineUp);
      if (!toAssistants && m_cur_view == kAssistantsTab) formation::saveList(*m_model, formation::ListKind::assistants);
      closeView(m_cur_view);
    }
    m_cur_view = toAssistants ? kAssistantsTab : kLineUpTab;
    openView(m_cur_view, makeParams());
  } else if (msg == "callback_to_goback") {
    goBack();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation
