/*
 * Keeps a tab bar and exactly one page name in step. A tab press first changes the look of the bar
 * in the view, then posts its tag; the control turns the tag into a page name, closes the page in
 * m_openPage and opens the new one. Layout buttons and tabs share this message path, so their tags
 * must not overlap.
 */
#include "game/ui/game_union/game_union.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/guild/guild_screens.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_union {

namespace {
constexpr int kBack = 99999;
constexpr int kTabBarZ = 10001;
}  // namespace

// Null marks a tag that is no tab, which lets the control ignore the layout's other buttons.
const char* pageOf(int tag) {
  switch (tag) {
    case kListTab: return guild::kApplyView;
    case kFoundTab: return guild::kCreateView;
    default: return nullptr;
  }
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res_2/public_res_2.plist");
  m_layout = host::LayoutNode::create("ccb/union/game_union.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainFuncClick", guarded("guild button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  engine::NodePtr holder = m_layout->getMember("init_btn_node");
  if (!holder) return;
  VQTabBar::Options look;
  look.anchor = 1;
  look.font = "title_font.fnt";
  look.height = 65;
  look.norImg = "btn_menu_n.png";
  look.selImg = "btn_menu_s.png";
  look.width1 = 143;
  look.width2 = 183;
  m_tabBar = VQTabBar::create(ctx().engine.frames, {{kListTab, "公 会"}, {kFoundTab, "创建公会"}},
                              guarded("guild tab", [weak](int tag) {
                                auto self = std::static_pointer_cast<View>(weak.lock());
                                if (!self) return;
                                // m_tabBar is assigned only after create returns, hence the check.
                                if (self->m_tabBar) self->m_tabBar->switchToTag(tag);
                                self->updateMsg(tag);
                              }),
                              look);
  if (!m_tabBar) return;
  m_tabBar->setPosition(20, 70);
  holder->addChild(m_tabBar, kTabBarZ);
  // Marks the tab only; Control::onEnter opens the page itself, so both must name the same one.
  m_tabBar->setCurrentTag(kListTab);
}

void Control::onEnter() {
  m_openPage = guild::kApplyView;
  openView(m_openPage);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == kBack) {
    goBack();
    return;
  }
  std::optional<int64_t> tag = msg.number();
  const char* page = tag ? pageOf(static_cast<int>(*tag)) : nullptr;
  // Leaves before anything is closed, so an unknown tag keeps the current page.
  if (!page) return;
  // Pressing the tab that is already open also passes here: its page is closed and opened anew.
  if (!m_openPage.empty()) closeView(m_openPage);
  m_openPage = page;
  openView(page);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union
