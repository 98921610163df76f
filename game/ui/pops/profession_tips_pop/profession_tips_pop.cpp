/*
 * Fills a ready-made layout once from a config table. View::onCreate loads the layout and installs
 * the close layer, and View::onEnter then writes icons and texts into it through numbered member
 * names. The close layer's message is the single one that Control handles.
 */
#include "game/ui/pops/profession_tips_pop/profession_tips_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_screen_support.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_profession_tips_pop {

namespace loose = engine::loose;

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_profession_tips_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  previews::installCloseLayer(*this, *m_layout, "m_root_layer", "", "receive_back_msg");
}

void View::onEnter() {
  if (!m_layout) return;
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("public_res_2/public_res_2.plist");
  auto table = cx.config.getConfigTable("profession_des");
  if (!table) return;
  // The same k names the config row and the layout members: k = 3 reads row "3" and fills
  // "profession_icon_3", "profession_name_3" and "profession_detail_3".
  for (int k = 1; k <= kProfessions; ++k) {
    const std::string n = std::to_string(k);
    const json& row = loose::field(*table, n);
    if (!row.is_object()) continue;
    if (auto icon = m_layout->getSprite("profession_icon_" + n)) {
      if (auto f = cx.engine.frames.spriteFrameByName(loose::idText(loose::field(row, "image")).value_or("") + ".png")) icon->setDisplayFrame(f);
    }
    // A row that exists but lacks a text blanks its label, whereas a row that is missing
    // altogether was skipped above and keeps the layout's own text.
    if (auto l = m_layout->getLabelTTF("profession_name_" + n)) l->setString(loose::idText(loose::field(row, "name")).value_or(""));
    if (auto l = m_layout->getLabelTTF("profession_detail_" + n)) l->setString(loose::idText(loose::field(row, "des")).value_or(""));
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "receive_back_msg") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_profession_tips_pop
