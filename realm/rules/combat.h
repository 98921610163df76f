// The player's combat value, user_status "combat": the one number the arena, the rankings, the
// profile and chat show of a player's strength. The realm keeps it computed from the player's
// own records, so a new player's figure is there from the first reply and follows every change
// of the line-up, the cards and the fielded combiners.
//
// The rule is the client's (its town shows the same formula over its own final attributes),
// here over the attributes the realm stores in each record:
//   - a card in any of the nine line-up positions, from its record's `attrs` (the secondary
//     ones in percent points, divided by 100; absent ones count 0):
//       atk x 6.09 x speed / 100 x (1 + crit x (0.5 + crit_extra) + accuracy / 2)
//       + (pdef + mdef) x 2 x (1 + dodge x 0.8 + anti_hurt x 0.5 + dodge x anti_hurt + 0.3 x anti_crit)
//       + hp, floored;
//   - a combiner of `combiner_in_use` the player holds, from its record's `attrs`:
//       atk x (1 + crit / 100 x 0.5 + max(marp, parp) / 100 x 0.6) x 0.5 x 6.09, floored;
//   - the total is the sum of the floored terms. A term below 0 counts 0 and one above
//     kMaxCombatTerm counts that, and the sum stops at kMaxCombatTotal, so a hand-edited record
//     cannot overflow it.
#pragma once
#include <nlohmann/json.hpp>

namespace realm {

struct Player;
struct Reply;

inline constexpr double kMaxCombatTerm = 1e15;
inline constexpr long long kMaxCombatTotal = 10'000'000'000'000'000;  // 1e16

// The combat value of the player's records (0 for a player without line-up records).
long long player_combat(const Player& player);

// After a request for `player` that went through: user_status "combat" is set to the figure of the records as the
// request left them, and a reply that carries user_status carries it too. A player without a
// user_status record is left as it is.
void refresh_combat(Player& player, Reply& reply);

}  // namespace realm
