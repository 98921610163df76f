// `battles/open_battle`: the battle a player has started and not yet ended, which is what an end
// method pays against.
//
// Every start method (the stage's `forward.pre_forward`, `activity.battle`,
// `activity.world_boss_perfight`, `expedition.battle`, `commander.rob` with pre=1, the nation
// war's `challenge`; the arena's `arena.index`, which offers the opponents) checks what the
// client's screen checks and then opens the player's one battle: its kind and what the start
// named and checked (the stage and difficulty, the activity chapter, the tower stage, the rob's
// module and target, the offered arena ranks, the boss's defenders' health). A later start
// replaces it (the player left the earlier fight). Its end method pays only when the open battle
// is of its kind and names what the end names, then closes it, so each start pays once; an end
// without one is refused with kNotStarted and the state unchanged.
//
// The record is the player's "open_battle" part: {"kind", ...the start's fields}.
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "realm/types.h"

namespace realm::open_battle {

inline constexpr std::string_view kNotStarted = "error_battle";

// Opens the player's battle of `kind` with the start's fields (an object), replacing any other.
void open(Player& player, std::string_view kind, nlohmann::json fields);
// The open battle when it is of `kind` and each field of `named` equals the open battle's;
// nullptr otherwise.
const nlohmann::json* find(const Player& player, std::string_view kind, const nlohmann::json& named);
// Ends the open battle (its end has paid).
void close(Player& player);
// The refusal of an end that has no open battle of its own.
Reply not_started();

}  // namespace realm::open_battle
