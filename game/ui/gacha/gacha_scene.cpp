/*
 * Keeps a tab bar on screen and swaps the panel that belongs to the chosen tab. The bar's callback
 * marks the tab and passes its tag to the control as a message, and the control closes the open
 * panel and opens the next. The control's m_cur_view names the open panel, so each switch has to
 * keep it in step with what is really open. The first panel is opened by the control itself on
 * entering.
 */
#include "game/ui/gacha/gacha_scene.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/ui/gacha/summon_support.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"

namespace game::ui::gacha {

const char* panelOfTab(int tag) {
  switch (tag) {
    case 101: return "gacha.card_gacha";
    case 102: return "gacha.equip_gacha";
    case 103: return "game_shop_scene.shop_general";
    default: return nullptr;
  }
}

void View::onCreate() {
  m_layout = gacha_support::loadLayout(*this, "ccb/gacha/ui_gacha_scenes", "onMainBtnFunc");
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  VQTabBar::Options options;
  options.anchor = 1;
  options.font = "title_font.fnt";
  options.height = 65;
  options.norImg = "btn_menu_n.png";
  options.selImg = "btn_menu_s.png";
  options.width1 = 143;
  options.width2 = 183;
  tagContrNode = VQTabBar::create(
      ctx().engine.frames, {{101, "卡牌召唤"}, {102, "装备召唤"}, {103, "商城"}},
      [weak](int tag) {
        auto self = std::dynamic_pointer_cast<View>(weak.lock());
        if (!self) return;
        // The member is still null while VQTabBar::create runs, hence the test.
        if (self->tagContrNode) self->tagContrNode->switchToTag(tag);
        self->curBtnTag = tag;
        self->updateMsg(tag, json::object());
      },
      options);
  // Without the holder node the bar is never attached to the scene, and no tab is selected.
  if (auto holder = m_layout->getMember("init_btn_node"); holder && tagContrNode) {
    tagContrNode->setPosition({20, 80});
    holder->addChild(tagContrNode, 10001);
    // Matches the panel that Control::onEnter opens, so the marked tab and the first panel agree.
    tagContrNode->switchToTag(101);
  }
}

void View::onEnter() {
  for (const char* sheet : {"public_res/public_res.plist", "public_res_1/public_res_1.plist", "public_res_2/public_res_2.plist"}) {
    ctx().engine.frames.addSpriteFramesWithFile(sheet);
  }
  // Drawing order belongs to the parent's list of children, so it can be set only once the root
  // has a parent.
  if (m_rootView && m_rootView->getParent()) m_rootView->getParent()->reorderChild(m_rootView, kSceneDrawOrder);
  gachaViewAddPoint();
}

void View::gachaViewAddPoint() {
  AppContext& cx = ctx();
  if (!tagContrNode || !cx.game_util || !cx.game_mark_data) return;
  // Both marks are read afresh and passed on even when false, since this runs again after a panel
  // reports a close and a mark may have gone since.
  const bool card = cx.game_mark_data->getTipsStatus("gacha", "card");
  const bool equip = cx.game_mark_data->getTipsStatus("gacha", "equip");
  if (auto b = tagContrNode->getChildByTag(101)) cx.game_util->addRedPointOnParent(b.get(), card, {40, 20});
  if (auto b = tagContrNode->getChildByTag(102)) cx.game_util->addRedPointOnParent(b.get(), equip, {40, 20});
}

void Control::onEnter() {
  // Tag 101 has a panel, so the pointer needs no null test before it becomes a string.
  m_cur_view = panelOfTab(101);
  openView(*m_cur_view);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  AppContext& cx = ctx();
  if (msg == "close_shop") {
    if (cx.game_mark_data && cx.game_mark_data->getTipsStatus("pack")) cx.game_mark_data->markRongLian();
    goBack();
  } else if (msg == "taikongquan_gacha_close") {
    // Named messages are tested first; a tab arrives as a bare number and is handled below.
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->gachaViewAddPoint();
  } else if (auto tag = msg.number()) {
    const char* panel = panelOfTab(static_cast<int>(*tag));
    // Looked up before anything is closed, so a number that is no tab leaves the open panel alone.
    // The tab already chosen is not excluded: pressing 101 twice closes its panel and opens it
    // again.
    if (!panel) return;
    if (m_cur_view) closeView(*m_cur_view);
    m_cur_view.reset();
    m_cur_view = panel;
    openView(panel);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::gacha
