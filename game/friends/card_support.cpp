/*
 * Writes one player's summary into whichever layout the caller passes, and routes a private chat
 * through the caller's control. No state is kept here, so the same layout can be filled again for
 * another player.
 */
#include "game/friends/card_support.h"

#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/chat/chat_rows.h"
#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"

namespace game::friends {

namespace {
// A member that is absent or no LabelTTF is skipped, so layouts carrying only some of the labels
// can share fillCard.
void setLabel(host::LayoutNode& layout, const char* name, const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(layout.getMember(name))) label->setString(text);
}
}  // namespace

void fillCard(AppContext& ctx, host::LayoutNode& layout, const PlayerSummary& player) {
  setLabel(layout, "player_level_label", shown(player.level));
  setLabel(layout, "player_name_label", shown(player.name));
  setLabel(layout, "zhandouli_label", shown(player.combat));
  engine::NodePtr icon = layout.getMember("player_icon_node");
  if (!icon) return;
  // Emptied before the key is checked: a refilled layout whose new player has no usable head shows
  // no portrait rather than the former player's.
  icon->removeAllChildren();
  if (!(player.head.is_string() || player.head.is_number()) || !ctx.game_util) return;
  if (engine::SpritePtr portrait = ctx.game_util->getProfileIcon(player.head)) {
    const engine::Size s = icon->getContentSize();
    portrait->setAnchorPoint({0.5f, 0.5f});
    portrait->setPosition(s.width / 2, s.height / 2);
    icon->addChild(portrait);
  }
}

void privateChat(controlBase& control, const nlohmann::json& uid) {
  if (uid.is_null()) return;
  const nlohmann::json params = {{"channel", "friend"}, {"friend_uid", uid}};
  if (control.hasChild(chat::kChatPop)) {
    control.updateMsg("privateChat", params, chat::kChatPop);
  } else {
    control.openView(chat::kChatPop, makeParams(params));
  }
}

}  // namespace game::friends
