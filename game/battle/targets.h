// Target selection: a target code of a skill effect or buff row turned into the fighters it
// applies to, seen from the caster.
//
// Candidates are the fighters on the field in fighter order (scene position, then id); hit
// points are not looked at, so a fighter brought to 0 in this action can still be chosen.
// Combiners are never candidates; codes 5 (the caster) and 16 (the starter, the fighter whose
// action is being resolved) can return one. A combiner caster has no place: the lane codes search
// from lane 1 and code 25 takes the front row. Among fighters with equal values the stat codes
// take the first in fighter order. The random codes draw a whole number 1..n from the battle's
// generator whenever the side has fighters (also when it has just one).
#pragma once
#include <vector>

#include "game/battle/battle_random.h"
#include "game/battle/fighter.h"

namespace game::battle {

using FighterList = std::vector<Fighter*>;

// `selectTargets`.
FighterList selectTargets(int code, const Fighter& caster, const FighterList& fighters,
                          const Fighter* starter, BattleRandom& rng);

}  // namespace game::battle
