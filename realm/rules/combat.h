// The player's combat value, user_status "combat": the one number the arena, the rankings, the
// profile and chat show of a player's strength. The realm keeps it computed from the player's
// own records, so a new player's figure is there from the first reply and follows every change
// of the line-up, the cards, the equipment and the fielded combiners.
//
// The rule is the client's own (game/rules/: the town's top bar shows the same figure): each
// line-up card's final attributes from its config row at its level and step, its cultivation,
// chains, the battle masters, the assistants, the equipment worn at its position with suits,
// the leader skill and the portraits; each fielded combiner from its record's `attrs`. The
// records are the cards_open objects the client downloads, and user_status.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "realm/types.h"

namespace realm {

struct Player;
struct Reply;

// The combat value of the player's records over these config tables (0 for a player without
// line-up records; no tables: the cards' rows are missing and count their cultivation only).
long long player_combat(const Player& player, const ConfigTables* configs);

// The five attributes a line-up view shows of one of the player's cards (hp, atk, pdef, mdef,
// speed): its final attributes by the same rule, each rounded down to a whole number; an empty
// object for a card the player does not own.
nlohmann::json shown_card_attrs(const Player& player, const ConfigTables* configs, const std::string& card_id);

// After a request for `player` that went through: user_status "combat" is set to the figure of
// the records as the request left them, and a reply that carries user_status carries it too. A
// player without a user_status record is left as it is.
void refresh_combat(Player& player, Reply& reply, const ConfigTables* configs);

}  // namespace realm
