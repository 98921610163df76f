// The fight core: the turn rules of a battle, run over a `BattleModel` with no scene. The battle
// screen drives it one step per tick and plays the frames it returns; the headless runner
// (`runBattle`) drives it to the end.
//
// One wave: `enterWave` (the wave's new fighters; the combiners once per battle), `setUpWave`
// (the full bar `roundVal` = 30 x the highest real speed, fixed the first time for the whole
// screen; every bar emptied; the combiner cooldowns sized), `openingSkills`, then turns until
// `waveOver`: `advanceTick` (combiner slots, auto or guided queueing, one bar tick) until someone
// is ready, then `actNext` (a queued combiner skill first, else the ready fighter the comparator
// picks). After each turn that was taken the caller plays its frames (`playFrames` brings a bench
// fighter in at a played "sbt") and removes the dead (`removeDead`); a fighter that is then
// already ready acts without another bar tick. `skipWave` computes the rest
// of the wave at once (no frames, no combiner, no bench entry). `changeWave` strips every buff,
// heals each survivor by its `hp_recovery` and lines the next wave up; `retry` starts the battle
// over from the kept start reply with the same `roundVal`.
//
// A fighter's turn: a charged skill is used without a new roll; otherwise a skill is rolled and a
// failed roll takes no turn (the fighter stays ready); a skill with `spell_speed` above 0 starts
// a charge. A fighter with no ready active skill at all still takes its turn: hand-over, turn
// count, buff frames, counters. Acting: the actor's bar is emptied and every other fighter set
// back by its overshoot, its buffs count down, the action is resolved, leaders are checked, its
// skill counters advance, and a hit gives its side 6 power and the other side 3.
//
// Bounds: a wave in which no fighter can become ready any more (speeds of 0 or below), or which
// passes `kWaveActionBound` turns (or `kWaveTickBound` bar ticks), ends as by the 30-action rule:
// won only when no defender stands. A wave set up with one side empty is over at once with the
// ordinary verdict: attackers against nobody win it (and the fight goes on to the next wave),
// defenders against nobody win it for their side, so it is lost. A wave with nobody on either
// side cannot be fought: it is over at once and lost (`unfought`), so its end request reports a
// defeat, never a win over nobody.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_model.h"
#include "game/battle/combiner_state.h"

namespace game::battle {

class FightCore {
 public:
  static constexpr int kWaveActionBound = 20000;   // turns in one wave
  static constexpr long kWaveTickBound = 2000000;  // bar ticks in one wave

  explicit FightCore(BattleModel& model) : model_(model) {}

  BattleModel& model() { return model_; }
  // The fighters on the scene, in fighter order (scene position, then id).
  const FighterList& fighters() const { return list_; }
  Fighter* fighter(const std::string& id) const;
  const std::vector<std::unique_ptr<Fighter>>& combiners() const { return combiners_; }
  CombinerState& combinerState() { return torvanes_; }
  std::optional<double> roundVal() const { return roundVal_; }

  // ---- a wave --------------------------------------------------------------------------
  void enterWave();
  // `createMember`: a fighter from its record; `position` is the place a bench fighter takes.
  Fighter& createMember(const std::string& id, const json& record, int position = 0);
  void setUpWave();
  json openingSkills();
  // One tick of the advance; true when a fighter is ready or a combiner skill is queued.
  bool advanceTick(bool autoBattle);

  struct Turn {
    enum Kind { none, fighter, combiner } kind = none;
    std::string actor;
    bool acted = false;  // a turn was taken (the bar emptied or a combiner cast)
    bool charged = false;  // the fighter began to charge its skill
    json frames = json::array();
  };
  Turn actNext();
  Turn memberStartBattle(Fighter& actor);
  Turn torvaneStartBattle(Fighter& combiner, const SkillInfo& skill);

  // What playback does with an action's frames that changes the field: "dth" removes the
  // fighter, "sbt" brings the bench fighter in.
  void playFrames(const json& frames);
  Fighter* enterFromBench(int side, const std::string& id, int pos);
  // Removes every fighter whose hit points are 0 or below.
  void removeDead();
  bool waveOver() const;
  bool anyReady() const;
  // Won when no defender stands, unless the wave could not be fought (`unfought`).
  bool verdict() const { return !unfought_ && model_.getBattleResult(list_); }
  // `skipBattle`: the rest of the wave; every turn taken is counted in `turns()`.
  void skipWave();
  void changeWave();
  void retry();
  // The end request of the kind with the verdict written into the screen parameters (`is_win`);
  // nothing for the scripted battle.
  std::optional<BattleRequest> endRequest(bool win);

  int turns() const { return turns_; }
  // Bar ticks of this wave so far.
  long ticks() const { return ticks_; }
  bool stalled() const { return stalled_; }
  // The wave was set up with nobody on either side: it is over at once, and lost.
  bool unfought() const { return unfought_; }

 private:
  void resort();
  void createCombiners();
  Fighter& addCombiner(const std::string& id, const json& record, int side);

  BattleModel& model_;
  std::vector<std::unique_ptr<Fighter>> members_;
  // Fighters that left the field: kept until a retry, since the scene still shows their deaths.
  std::vector<std::unique_ptr<Fighter>> gone_;
  FighterList list_;
  std::vector<std::unique_ptr<Fighter>> combiners_;
  CombinerState torvanes_;
  std::optional<double> roundVal_;
  int turns_ = 0;
  long ticks_ = 0;
  bool stalled_ = false;
  bool unfought_ = false;
};

struct RunOptions {
  bool autoBattle = true;
  bool skip = false;
};

// Runs a battle whose model was entered to its end: per wave the opening frames, the action
// frame lists and the verdict, then the end request ({"waves": [...], "win": ..., "end": ...}).
json runBattle(FightCore& core, const RunOptions& options);

}  // namespace game::battle
