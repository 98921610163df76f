/*
 * Fills members of a loaded layout, looked up by name, for the guild views. Text goes to whichever
 * kind of label the member is, while portraits and text boxes are built through the shared game
 * utilities and centred in a holder node. A holder that is not found, or an absent utility object,
 * ends the work early.
 */
#include "game/guild/guild_screens.h"

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/guild/guild_rules.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "host/ui/edit_box.h"

namespace game::guild {

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

void setLabel(host::LayoutNode& layout, std::string_view member, const std::string& text) {
  if (auto label = layout.getLabelTTF(member)) {
    label->setString(text);
  } else if (auto bm = layout.getMember<engine::LabelBMFont>(member)) {
    bm->setString(text);
  }
}

void putPortrait(AppContext& cx, host::LayoutNode& layout, std::string_view holder, const nlohmann::json& row) {
  engine::NodePtr node = layout.getMember(holder);
  if (!node) return;
  // The old portrait goes before the new one is looked up, so a failed lookup cannot leave another
  // guild's picture in the holder.
  node->removeAllChildren();
  if (!cx.game_util) return;
  engine::SpritePtr portrait = cx.game_util->getProfileIcon(iconOf(row));
  if (!portrait) return;
  const engine::Size s = node->getContentSize();
  portrait->setScale(kPortraitScale);
  portrait->setAnchorPoint({0.5f, 0.5f});
  portrait->setPosition(s.width / 2, s.height / 2);
  node->addChild(portrait);
}

std::shared_ptr<host::EditBox> makeTextBox(AppContext& cx, host::LayoutNode& layout, std::string_view holder,
                                           const char* placeholder, float placeholderSize) {
  engine::NodePtr node = layout.getMember(holder);
  if (!node || !cx.game_util) return nullptr;
  // The sheet is loaded before the box is created because the background named below is one of its
  // frames.
  cx.engine.frames.addSpriteFramesWithFile("chat_resource/chat_resource.plist");
  EditBoxParams params;
  params.bgFileName = "youxiang_bg_textbox.png";
  params.size = node->getContentSize();
  params.maxLength = kTextMaxChars;
  params.placeHolder = placeholder;
  std::shared_ptr<host::EditBox> box = cx.game_util->createEditBox(params);
  if (!box) return nullptr;
  box->setPlaceholderFontSize(placeholderSize);
  const engine::Size s = node->getContentSize();
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(s.width / 2, s.height / 2);
  // Existing children stay, so calling this twice for one holder stacks two boxes.
  node->addChild(box);
  return box;
}

}  // namespace game::guild
