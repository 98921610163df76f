/*
 * Computes what one effect row does to its targets: damage hits, instant buffs, or both.
 * `computeEffect` branches on `row.logic`, and most damage branches go through `hitLoop`, which
 * rolls the hit per target and hands the successful ones to `hitTarget` for defence, critical and
 * parry. Instant buffs are attached to their receivers during the call, while hits are only
 * recorded. The rolls share the generator passed in, so their order is part of the outcome.
 */
#include "game/battle/effects.h"

#include <algorithm>
#include <cmath>

namespace game::battle {

// Pierce `a` removes at most 70% of the defence, so at least 30% of it counts. With b 499.5, a 20
// and d 50, the defence left is 40 and the result is ceil(459.5) = 460.
double damageAfterDefence(double b, double a, double d, bool ignore) {
  if (ignore) return b;
  double dd = std::ceil(d * (100 - std::min(70.0, a)) * 0.01);
  double x = std::ceil(b - dd);
  return x <= 0 ? 1 : x;
}

// The multiplier stops at 300%, reached with a `critExtra` of 150. For x 101 and an extra of 20,
// 171.7 becomes 172.
double critDamage(double x, double critExtra) {
  return std::ceil(x * std::min(300.0, 150 + critExtra) * 0.01);
}

double parriedDamage(double x, double antiHurt) {
  return std::ceil(x * (100 - std::min(80.0, 50 + antiHurt)) * 0.01);
}

namespace {

// Accuracy 10 against dodge 30 gives a chance of 80, and a draw below 80 hits. `mustdodge` returns
// before the draw, so it also changes which draws the later rolls receive.
bool hitRoll(const Fighter& caster, const Fighter& target, BattleRandom& rng) {
  if (target.status(Status::mustdodge)) return false;
  int r = rng.percent();
  double chance = std::max(0.0, std::min(100.0, 100 + caster.sub(Sub::accuracy) - target.sub(Sub::dodge)));
  return r < chance;
}

// Forcing skips both the draw and the 70% cap. Otherwise a chance of 40 against an `antiCrit` of
// 15 leaves 25.
bool critRoll(double chance, double antiCrit, bool forced, BattleRandom& rng) {
  if (forced) return true;
  int r = rng.percent();
  return r < std::min(70.0, std::max(0.0, chance - antiCrit));
}

bool parryRoll(const Fighter& target, BattleRandom& rng) {
  if (target.status(Status::mustparry)) return true;
  int r = rng.percent();
  return r < std::min(70.0, target.sub(Sub::parry));
}

// `__hitTarget` after a successful hit roll.
std::pair<double, int> hitTarget(Fighter& caster, Fighter& target, const EffectRow& row, double b,
                                 const StrikeOptions& o, BattleRandom& rng) {
  const bool physical = row.def_type == 1;
  double pierce = caster.sub(physical ? Sub::parp : Sub::marp) + o.arp;
  double defence = target.real(physical ? Stat::pdef : Stat::mdef);
  double x = damageAfterDefence(b, pierce, defence, o.ignore_armor);
  int status = 0;
  // `ignore_crit` makes the hit critical, just as `mustcrit` on the caster does.
  bool forced = o.ignore_crit || caster.status(Status::mustcrit);
  if (critRoll(caster.sub(Sub::crit) + o.crit, target.sub(Sub::anti_crit), forced, rng)) {
    status |= kCrit;
    x = critDamage(x, caster.sub(Sub::crit_extra));
  }
  // Parry must follow the critical step because each rounds up: 101 becomes 152 and then 76 at the
  // base rates, while the reverse order would give 51 and then 77.
  if (parryRoll(target, rng)) {
    status |= kParried;
    target.parry();
    x = parriedDamage(x, target.sub(Sub::anti_hurt));
  }
  return {x, status};
}

void hitLoop(Fighter& caster, const FighterList& targets, const EffectRow& row, double percent,
             const StrikeOptions& o, BattleRandom& rng, EffectResult& out) {
  out.hasDamage = true;
  // One unrounded base serves all targets: attack 333 at 150 percent gives 499.5.
  const double b = caster.real(Stat::atk) * percent * 0.01;
  for (Fighter* t : targets) {
    if (hitRoll(caster, *t, rng)) {
      auto [x, s] = hitTarget(caster, *t, row, b, o, rng);
      out.hits.push_back({t, x, s});
    } else {
      out.hits.push_back({t, 0, kMissed});
    }
  }
}

void instant(EffectResult& out, Fighter* receiver, const std::string& name, double valType, double val) {
  Buff b = makeInstantBuff(name, valType, val);
  receiver->attachInstantBUFF(b);
  out.instant.emplace_back(receiver, std::move(b));
}

FighterList alliesOf(Fighter& caster, const FighterList& fighters, BattleRandom& rng) {
  return selectTargets(2, caster, fighters, &caster, rng);
}

}  // namespace

std::optional<EffectResult> computeEffect(Fighter& caster, const EffectRow& row,
                                          const FighterList* targetsPtr, const FighterList& fighters,
                                          int deadCount, BattleRandom& rng) {
  if (!targetsPtr) return std::nullopt;
  const FighterList& targets = *targetsPtr;
  EffectResult out;
  StrikeOptions o;  // reset at the start of every logic
  switch (row.logic) {
    case 1:
      o.arp = row.param2;
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      break;
    case 2:
      o.ignore_armor = row.param3 == 1;
      o.ignore_crit = row.param2 == 1;
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      break;
    case 3: {
      double heal = std::ceil(caster.real(Stat::atk) * row.param1 * 0.01);
      for (Fighter* t : targets) instant(out, t, "hp", 0, heal);
      break;
    }
    case 4: {
      o.ignore_armor = row.param3 == 1;
      o.ignore_crit = row.param2 == 1;
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      // `out.hits` is already complete here, so the bar change can leave out the targets that were
      // missed.
      for (const auto& h : out.hits)
        if (!(h.status & kMissed)) instant(out, h.target, "speed_slot", 1, row.param2);
      break;
    }
    case 5:
      o.crit = row.param2;
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      break;
    case 6: {
      // This logic bypasses `hitLoop` and draws nothing: each target is hit with status 0, neither
      // critical nor parried.
      out.hasDamage = true;
      const double b = caster.real(Stat::atk) * row.param1 * 0.01;
      const bool physical = row.def_type == 1;
      for (Fighter* t : targets) {
        double d = t->real(physical ? Stat::pdef : Stat::mdef);
        out.hits.push_back({t, damageAfterDefence(b, caster.sub(Sub::parp), d, false), 0});
      }
      break;
    }
    case 7: {
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      // Allies are selected after the hits with the same generator, so keep this order.
      for (Fighter* a : alliesOf(caster, fighters, rng)) instant(out, a, "speed_slot", 1, row.param2);
      break;
    }
    case 8:
      for (Fighter* t : targets) instant(out, t, "hp", 1, row.param1);
      break;
    case 9:
      for (Fighter* t : targets) instant(out, t, "speed_slot", 1, row.param2);
      break;
    case 10:
      // The percentage grows with the dead: param1 100, param2 20 and three dead give 160.
      hitLoop(caster, targets, row, row.param1 + deadCount * row.param2, o, rng, out);
      break;
    case 11: {
      hitLoop(caster, targets, row, row.param1, o, rng, out);
      double sum = 0;
      // The sum is the computed damage, not hit points actually lost, and misses add 0. A sum of
      // 100 over three allies heals each by 34.
      for (const auto& h : out.hits) sum += h.damage;
      FighterList allies = alliesOf(caster, fighters, rng);
      if (!allies.empty()) {
        double share = std::ceil(sum / static_cast<double>(allies.size()));
        for (Fighter* a : allies) instant(out, a, "hp", 0, share);
      }
      break;
    }
    default:
      return std::nullopt;  // no such logic: nothing computed
  }
  return out;
}

}  // namespace game::battle
