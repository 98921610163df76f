// What the player cards share: filling the labels and portrait of a card's layout from a
// `PlayerSummary`, and the private chat that either switches an open chat pop to the player
// ("privateChat") or opens the chat pop on that player.
#pragma once
#include <nlohmann/json.hpp>

#include "game/friends/player_summary.h"

namespace host {
class LayoutNode;
}

namespace game {
class AppContext;
class controlBase;
}  // namespace game

namespace game::friends {

// Level, name, combat and portrait into "player_level_label", "player_name_label",
// "zhandouli_label" and "player_icon_node" (emptied first; no portrait without a key).
void fillCard(AppContext& ctx, host::LayoutNode& layout, const PlayerSummary& player);
// Private chat from `control` with the player `uid` (nothing without a uid).
void privateChat(controlBase& control, const nlohmann::json& uid);

}  // namespace game::friends
