// Effects and damage: one `skill_effect` row computed on the targets target selection picked.
//
// Damage logics (1, 2, 4, 5, 6, 7, 10, 11) roll, per target in the given order, the hit, then the
// critical hit, then the parry (each a draw 0..100 from the battle's generator unless forced), and
// give a damage map and a status map (`HitStatus` bits) without applying the damage: the action
// resolution sums the damage of all the skill's effects and applies it once. Heals and action-bar
// changes (logics 3, 4, 7, 8, 9, 11) are instant buffs that take hold at once on the receivers.
// The hit options (`StrikeOptions`) are set back to their defaults at the start of every logic.
//
// Rounding kept exactly: the base damage is unrounded; after defence ceil(b - d'), at least 1,
// except when defence is ignored (the base itself, unrounded: 499.5 stays 499.5); critical and
// parried damage are rounded up. An effect logic outside 1..11 computes nothing.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "game/battle/battle_random.h"
#include "game/battle/targets.h"

namespace game::battle {

// `HitStatus` bits.
enum HitBits { kMissed = 1, kCrit = 2, kParried = 4 };

struct StrikeOptions {
  double arp = 0;
  double crit = 0;
  bool ignore_armor = false;
  bool ignore_crit = false;
};

struct EffectHit {
  Fighter* target;
  double damage;
  int status;
};

struct EffectResult {
  bool hasDamage = false;           // logics 3, 8, 9 give no damage and no status map
  std::vector<EffectHit> hits;      // one per target, in target order
  std::vector<std::pair<Fighter*, Buff>> instant;  // instant buffs attached, in order
};

// `cacaulateSkillEffect`; nothing when `targets` is missing.
std::optional<EffectResult> computeEffect(Fighter& caster, const EffectRow& row,
                                          const FighterList* targets, const FighterList& fighters,
                                          int deadCount, BattleRandom& rng);

// The damage rules, exposed for the tests of their numbers.
double damageAfterDefence(double base, double pierce, double defence, bool ignore);
double critDamage(double x, double critExtra);
double parriedDamage(double x, double antiHurt);

}  // namespace game::battle
