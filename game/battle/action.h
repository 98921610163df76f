// Action resolution: one action of a fighter or combiner (its turn's skill, a combiner's skill, an
// opening skill), settled at once and recorded as frames.
//
// `startBattle` grants the skill's buffs, runs its effects and applies the summed damage, fires
// the reactions (after a critical hit, after a dodge, after a parry, the counter-strike), marks
// deaths (death skill, "dth", "sbt" for a bench fighter of the lane), removes the actor's expired
// buffs and every spent shield. The outcome is final when it returns; playback only shows it.
//
// Orders the game leaves open are fixed here: the damage and status maps, and so the "skl"
// lists, the death blocks and the reactions, follow fighter order (scene position, then id); a
// fighter's buffs follow their group ids as numbers. Draws, in order: per buff of the skill its
// target pick and its grant rolls per target (the world boss skipped, no draw), then per effect
// its target pick and its hit/crit/parry rolls, then the same for each reaction.
//
// What the resolution needs of the battle is the `ActionHost`: the generator, the skip flag, the
// dead count of a camp and the bench fighter of a lane (the battle model provides it).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/battle/effects.h"
#include "game/battle/frame_recorder.h"

namespace game::battle {

class ActionHost {
 public:
  virtual ~ActionHost() = default;
  virtual BattleRandom& random() = 0;
  virtual bool skipping() const = 0;
  virtual const BattleConfig& config() const = 0;
  // `getDeathManCount` of the fighter's camp over the fighters on the field.
  virtual int deathManCount(const Fighter& f, const FighterList& fighters) const = 0;
  // `getSubstitutionId`: the bench record of the dead fighter's lane, or nothing.
  virtual std::optional<std::string> substitutionId(const Fighter& dead) const = 0;
};

struct ActionOutcome {
  FrameRecorder recorder;
  bool hit = false;  // some target of the skill's damage effects was not missed
};

// `startBattle`: skill may be null (handled like a dizzy turn).
ActionOutcome startBattle(const SkillInfo* skill, Fighter& actor, const FighterList& fighters,
                          ActionHost& host);

}  // namespace game::battle
