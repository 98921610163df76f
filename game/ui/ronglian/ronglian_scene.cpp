/*
 * Frames the smelting scene and shows one tab's content inside it. A press on the tab bar moves
 * the highlight, stores the tag in the model's m_selBtnId and sends the tag as a message; the
 * control's onHandle turns that number into openTab, which swaps the content view. The same
 * m_selBtnId sets the first highlight and the first content, so the two start on the same tab.
 * contentOfTab decides which tags exist, both for the entry parameter and for later messages.
 */
#include "game/ui/ronglian/ronglian_scene.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/guide/guide_chain.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::ronglian {

namespace loose = engine::loose;

// Returns null for an unknown tag; callers use that as the validity test, so a new tab needs a
// case here as well as an entry in the tab bar.
const char* contentOfTab(int tag) {
  switch (tag) {
    case 101: return "ronglian.hero_split";
    case 102: return "ronglian.equip_split";
    case 103: return "ronglian.reborn";
    default: return nullptr;
  }
}

void Model::onEnter() {
  if (!m_params) return;
  const std::optional<double> tab = loose::toNumber(m_params->get("btnID"));
  // An unknown tag leaves the default: btnID 102 selects 102, while 999 keeps 101.
  if (tab && contentOfTab(loose::wholeInt(*tab))) m_selBtnId = loose::wholeInt(*tab);
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_ronglian_scene");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  auto model = shop::modelOf<Model>(control().get());
  // The view holds the tab bar, so a strong pointer to the view in the bar's callback could keep
  // both alive in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  VQTabBar::Options options;
  options.anchor = 1;
  options.font = "title_font.fnt";
  options.height = 69;
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  options.width1 = 133;
  options.width2 = 171;
  tagContrNode = VQTabBar::create(
      ctx().engine.frames, {{101, "卡牌重组"}, {102, "装备重组"}, {103, "重 生"}},
      [weak](int tag) {
        auto self = std::dynamic_pointer_cast<View>(weak.lock());
        if (!self) return;
        if (self->tagContrNode) self->tagContrNode->switchToTag(tag);
        if (auto m = shop::modelOf<Model>(self->control().get())) m->m_selBtnId = tag;
        self->updateMsg(tag, json::object());
      },
      options);
  if (auto holder = m_layout->getMember("title_node"); holder && tagContrNode) {
    tagContrNode->setPosition({20, holder->getContentSize().height + 5});
    holder->addChild(tagContrNode, 1000);
    tagContrNode->switchToTag(model ? model->m_selBtnId : 101);
  }
}

void View::onEnter() {
  if (m_rootView && m_rootView->getParent()) m_rootView->getParent()->reorderChild(m_rootView, -2);
  refreshRedPointStatus();
}

void View::refreshRedPointStatus() {
  AppContext& cx = ctx();
  if (!tagContrNode || !cx.game_util || !cx.game_mark_data) return;
  if (auto b = tagContrNode->getChildByTag(101))
    cx.game_util->addRedPointOnParent(b.get(), cx.game_mark_data->getTipsStatus("ronglian", "card"), {40, 20});
  if (auto b = tagContrNode->getChildByTag(102))
    cx.game_util->addRedPointOnParent(b.get(), cx.game_mark_data->getTipsStatus("ronglian", "equip"), {40, 20});
}

void View::checkGuide() {
  if (!m_layout) return;
  auto stage = std::make_shared<heroes::LayoutGuideStage>(m_layout, std::map<std::string, std::string, std::less<>>{});
  guide::runGuideRule(ctx(), kViewName, stage);
}

// An unknown tag returns before anything closes, so the current content stays. The tag already
// showing is not filtered out: 102 while 102 is open closes that view and opens it anew.
void Control::openTab(int tag) {
  const char* content = contentOfTab(tag);
  if (!content) return;
  if (m_cur_view) closeView(*m_cur_view);
  m_cur_view.reset();
  m_cur_view = content;
  openView(content);
}

void Control::onEnter() {
  auto model = shop::modelOf<Model>(this);
  openTab(model ? model->m_selBtnId : 101);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  AppContext& cx = ctx();
  auto view = std::dynamic_pointer_cast<View>(m_view);
  // Must be tested before the numeric branch, which would pass 99999 to openTab, where it is
  // ignored and the scene would stay open.
  if (msg == 99999) {
    if (cx.game_mark_data) cx.game_mark_data->clearTipsStatus("ronglian");
    goBack();
  } else if (msg == "card_split_over" || msg == "equip_split_over") {
    // The mark is cleared before the refresh, since refreshRedPointStatus reads it back to set the
    // dots.
    if (cx.game_mark_data) cx.game_mark_data->clearTipsStatus("ronglian", msg == "card_split_over" ? "card" : "equip");
    if (view) view->refreshRedPointStatus();
  } else if (msg == "checkguide") {
    if (view) view->checkGuide();
  } else if (auto tag = msg.number()) {
    openTab(static_cast<int>(*tag));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::ronglian
