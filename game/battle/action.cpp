/*
 * Settles one action of a fighter in a single call and writes it into a frame recorder.
 * `startBattle` builds a `Resolver` over the shared fighter list, host and recorder; the main
 * skill, the reactions and the death skills all go through `skillBlock`, so their frames come in
 * the same order. HP and buffs change on the fighters while the blocks run, so later steps can ask
 * `isDead` and `isInDizzyStatus` directly. Deaths among the skill's targets are settled after the
 * critical reaction and before the targets react.
 */
#include "game/battle/action.h"

#include <algorithm>

namespace game::battle {

namespace {

struct DamageEntry {
  Fighter* fighter;
  double damage;
  int status;
};
// Keyed by fighter, kept in fighter order.
using DamageMap = std::vector<DamageEntry>;

// Finds the fighter's entry by binary search or inserts a zeroed one at its sorted place. The
// reference holds only until the next insertion, which may move the vector's elements.
DamageEntry& entryFor(DamageMap& map, Fighter* f) {
  auto it = std::lower_bound(map.begin(), map.end(), f, [](const DamageEntry& e, Fighter* x) {
    return fighterBefore(*e.fighter, *x);
  });
  if (it != map.end() && it->fighter == f) return *it;
  return *map.insert(it, DamageEntry{f, 0, 0});
}

struct Resolver {
  const FighterList& fighters;
  ActionHost& host;
  FrameRecorder& rec;
  Fighter* starter;

  // `handleBuffs`: grants shown at once, and those shown after the skill.
  std::pair<std::vector<BuffGrant>, std::vector<BuffGrant>> buffs(Fighter& caster,
                                                                  const std::vector<std::string>& ids) {
    std::vector<BuffGrant> now, after;
    for (const auto& id : ids) {
      const BuffRow* row = host.config().buff(id);
      if (!row) continue;  // every id is expected to have a row; one without is left out
      FighterList targets = selectTargets(row->target, caster, fighters, starter, host.random());
      for (Fighter* t : targets) {
        if (t->isWorldBoss()) continue;
        int r = host.random().percent();
        if (r > row->rate) continue;
        // The buff is attached here even with condition 2; only its frame waits until after the
        // skill, so this skill's effects already run with it in place.
        Buff b = makeBuff(*row, caster);
        auto replaced = t->attachBUFF(b);
        (row->condition == 2 ? after : now).push_back(BuffGrant{t->id(), std::move(b), std::move(replaced)});
      }
    }
    return {std::move(now), std::move(after)};
  }

  // `handleEffects`: summed damage and joined statuses per target (nothing for no effects).
  std::optional<DamageMap> effects(Fighter& caster, const std::vector<std::string>& ids, int dead) {
    // No effects gives nothing, while effects without damage give an empty map; `skillBlock`
    // treats both as no damage.
    if (ids.empty()) return std::nullopt;
    DamageMap map;
    for (const auto& id : ids) {
      const EffectRow* row = host.config().effect(id);
      if (!row) continue;
      FighterList targets = selectTargets(row->target, caster, fighters, starter, host.random());
      auto res = computeEffect(caster, *row, &targets, fighters, dead, host.random());
      if (!res || !res->hasDamage) continue;
      for (const auto& h : res->hits) {
        DamageEntry& e = entryFor(map, h.target);
        // Two effects dealing 30 and 20 to one target leave a single entry of 50 with their status
        // bits joined.
        e.damage += h.damage;
        e.status |= h.status;
      }
    }
    return map;
  }

  // `handleSkillInfo`: one skill block.
  DamageMap skillBlock(const SkillInfo& skill, Fighter& caster, int dead) {
    rec.generateSkillPopInfo(caster, skill);
    rec.lockData(caster.id());
    const SkillRow* row = skill.detail;
    static const std::vector<std::string> none;
    auto [now, after] = buffs(caster, row ? row->buffs : none);
    rec.generateBuffData(now);
    auto map = effects(caster, row ? row->effects : none, dead);
    if (map && !map->empty()) {
      std::vector<std::string> ids;
      std::vector<std::pair<double, int>> results;
      // Damage is applied once all effects are computed, so a later effect of the same skill does
      // not see the HP lost to an earlier one.
      for (auto& e : *map) {
        e.fighter->balanceHP(e.damage);
        ids.push_back(e.fighter->id());
        results.emplace_back(e.damage, e.status);
      }
      rec.generateSkillData(caster.id(), skill, ids, results);
    }
    rec.unlockData(caster.id());
    rec.generateBuffData(after);
    return map ? std::move(*map) : DamageMap{};
  }

  void substitution(Fighter& dead) {
    if (auto id = host.substitutionId(dead)) rec.generateSubstitution(dead.side(), *id, dead.pos());
  }

  // `handleDeath`.
  void death(Fighter* f) {
    // The label is set before the death skill runs, so a second call for the same fighter stops
    // here and its death is recorded once.
    if (!f || !f->isDead() || f->deathLabel()) return;
    f->labelDeath();
    if (const SkillInfo* s = deathSkill(f->skills())) skillBlock(*s, *f, 0);
    rec.generateDeathData(*f);
    substitution(*f);
  }

  void expireBuffs(Fighter& actor) {
    for (const Buff& b : actor.getInvalidBuffs()) {
      actor.detachBuff(b);
      rec.generateRemoveBuffData(b, actor);
    }
  }
};

}  // namespace

ActionOutcome startBattle(const SkillInfo* skill, Fighter& actor, const FighterList& fighters,
                          ActionHost& host) {
  ActionOutcome out;
  if (host.skipping()) out.recorder.skipRecord();
  Resolver r{fighters, host, out.recorder, &actor};

  for (const auto& [group, b] : actor.buffs())
    if (b.effect == 1) out.recorder.generateRoundBuffData(b, actor);

  // A dizzy actor or a null skill ends the action here: expired buffs go, `hit` stays false and no
  // skill block is recorded.
  if (actor.isInDizzyStatus() || !skill) {
    r.expireBuffs(actor);
    return out;
  }

  if (!actor.isDead()) {
    // Counted before the skill strikes, so its own kills are not in the number; reactions pass 0
    // instead.
    int dead = host.deathManCount(actor, fighters);
    DamageMap map = r.skillBlock(*skill, actor, dead);
    bool critFlag = false;
    for (const auto& e : map) {
      if (e.status & kCrit) critFlag = true;
      if (!(e.status & kMissed)) out.hit = true;
    }
    if (critFlag) {
      actor.crit();
      if (const SkillInfo* s = passiveSkill(actor.skills(), 2)) r.skillBlock(*s, actor, 0);
    }
    for (const auto& e : map) r.death(e.fighter);
    for (const auto& e : map) {
      // Asked again for each target, because a counter-strike that kills the actor must end the
      // remaining reactions.
      if (actor.isDead()) break;
      Fighter* t = e.fighter;
      if (t->isDead() || t->isInDizzyStatus()) continue;
      // A miss is tested first, so a target carrying both bits gets the dodge reaction and no
      // counter-strike.
      if (e.status & kMissed) {
        if (const SkillInfo* s = passiveSkill(t->skills(), 0)) r.skillBlock(*s, *t, 0);
      } else if (e.status & kParried) {
        if (const SkillInfo* s = passiveSkill(t->skills(), 1)) r.skillBlock(*s, *t, 0);
        if (const SkillInfo* back = t->skillBack()) {
          out.recorder.generateStrikeBackEffect(*t);
          r.skillBlock(*back, *t, 0);
        }
        r.death(&actor);
      }
    }
  } else {
    r.death(&actor);
  }

  r.expireBuffs(actor);
  // The whole field is walked, not just the skill's targets, since reactions and death skills can
  // strike other fighters.
  for (Fighter* f : fighters) {
    if (auto shield = f->checkShieldStatus()) {
      f->detachBuff(*shield);
      out.recorder.generateRemoveBuffData(*shield, *f);
    }
  }
  return out;
}

}  // namespace game::battle
