// The player's level, one rule for every road that gives the player experience (a won battle, a
// sweep, a mission, mail, the sign-in, a tutorial step, a chest).
//
// Experience past the config "role" row's `exp` of the level raises the level, the rest carried,
// while the table has the next level; experience exactly equal to the span stays in the level
// with a full bar, as the client's experience bars show it (they pass to the next level's row
// only while experience is left over after a full bar). A rise from level S to level E grants what the level-up
// pop shows: (E - S) x the `action_point` of row E in action points, and the energy ceiling
// `action_point_max` of row E; `exp_max` becomes row E's `exp` (what the new level needs). The
// team positions whose `position_lv` (keyed by position - 1) the level now reaches open: their
// "-1" in the line-up becomes "0", and the open counts (`open_position`, `battle_card_num`:
// positions 1 to 6 in battle, 7 to 9 in reserve) follow; so do the assistant positions whose
// `assistant_lv` the level reaches ("-1" in the assistant list becomes "0"). The level rewards
// of the player's missions (one-time ids below 2000, {id: [progress, target, status]}) take the
// level as their progress and turn claimable at their target.
#pragma once
#include <nlohmann/json.hpp>

namespace realm {

class CacheDelta;
struct Player;
struct Request;

// Adds `gain` experience (nothing for a gain of 0 or less) and applies the rise it brings.
// Gives reward_exp_player [gain, exp before, [[level, its exp], ...]] from the level before to
// the level after, as the result screens read it; `delta` gets the line-up changes.
nlohmann::json gain_player_experience(const Request& request, Player& player, double gain, CacheDelta& delta);

// Brings the level-bound parts of a record to its level (positions, assistant positions,
// counts, level rewards),
// without granting anything: what a new player's record is made with.
void settle_player_level(const Request& request, Player& player, CacheDelta& delta);

}  // namespace realm
