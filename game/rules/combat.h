// The combat value: of a card from its final attributes, of a combiner from its server
// attributes, and of the whole line-up (the figure the town's top bar shows).
#pragma once
#include <cstdint>

#include "game/rules/attr_table.h"
#include "game/rules/call.h"

namespace game::rules {

// The combat value of a card with these final attributes, floor(value x multiplier).
std::int64_t cardCombatValue(const AttrTable& attrs, double multiplier = 1);
// The combat value of a combiner with these server attributes.
std::int64_t combinerCombatValue(const json& attrs, double multiplier = 1);
// A combiner the player owns, by id (0 when it is not owned).
std::int64_t combinerCombat(Call& call, const json& id, double multiplier = 1);
// Every card of the alignment (reserves included) and every fielded combiner, each floored
// before the sum, which saturates.
std::int64_t totalCombat(Call& call);

}  // namespace game::rules
