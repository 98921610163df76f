// What a battle reads of the player, gathered in one place: from the game's player state and
// tutorial controller (the battle screen), or from a player record as the local realm stores it
// (the headless runner and the tests).
#pragma once
#include <nlohmann/json.hpp>

#include "game/battle/battle_model.h"

namespace game {
class AppContext;
}

namespace game::battle {

// From the player state: team slots, cards, status, and the tutorial step of team 1 (the larger
// of the server's `guide` entry and the step recorded on this device; -1 when neither exists).
PlayerView playerViewOf(const AppContext& ctx);

// From a stored player record: `user_status`, `cards_open.alignment`, `cards_open.cards`; the
// tutorial step from `user_status.guide["1"]`.
PlayerView playerViewOfRecord(const nlohmann::json& record);

}  // namespace game::battle
