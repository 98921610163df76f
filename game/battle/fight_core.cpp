/*
 * Runs the waves of a battle by moving fighters between containers and letting the model resolve
 * each action. `members_` owns the fighters on the field, `list_` is a sorted view of raw pointers
 * into it, and `gone_` keeps those that left. A turn returns frames, and the field changes only
 * when the caller passes them to `playFrames` and then calls `removeDead`. `runBattle` shows the
 * full order of calls, from entering a wave to the end request.
 */
#include "game/battle/fight_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"

namespace game::battle {

namespace loose = engine::loose;

// Searches the field only: combiners and fighters already moved to `gone_` give null.
Fighter* FightCore::fighter(const std::string& id) const {
  for (Fighter* f : list_)
    if (f->id() == id) return f;
  return nullptr;
}

// Must follow every change to `members_`, or `list_` would miss a fighter or keep one that left.
// Sorting moves the owning pointers, not the fighters, so a `Fighter*` held elsewhere stays valid.
// Do not call it while looping over `list_`, which is rebuilt here.
void FightCore::resort() {
  std::sort(members_.begin(), members_.end(),
            [](const auto& a, const auto& b) { return fighterBefore(*a, *b); });
  list_.clear();
  for (auto& m : members_) list_.push_back(m.get());
}

Fighter& FightCore::createMember(const std::string& id, const json& record, int position) {
  // Record positions count from 0 and places from 1, so "pos" 2 becomes place 3 and a missing one
  // becomes 1. The cap just below the largest int keeps the + 1 from overflowing.
  int p = std::min(intNum(record, "pos", 0), std::numeric_limits<int>::max() - 1) + 1;
  // A place beyond 6 is not on the field, so the caller's `position` replaces it when one is
  // given.
  if (p > 6 && position > 0) p = position;
  int side = loose::truthy(loose::field(record, "defender")) ? -1 : 1;
  auto f = std::make_unique<Fighter>(id, side, p);
  f->initProperty(record, false, model_.config());
  Fighter& ref = *f;
  members_.push_back(std::move(f));
  resort();
  return ref;
}

// Combiners get position 0 and stay out of `members_`, so they never appear in `list_` and take no
// bar turns.
Fighter& FightCore::addCombiner(const std::string& id, const json& record, int side) {
  auto c = std::make_unique<Fighter>(id, side, 0);
  c->initProperty(record, true, model_.config());
  combiners_.push_back(std::move(c));
  return *combiners_.back();
}

void FightCore::createCombiners() {
  if (model_.isInVelkorMode()) {
    // This mode rebuilds its two combiners on each wave. The skill slots hold raw pointers to the
    // old ones, so `initWithTorvanes` below has to run before any slot is used again.
    combiners_.clear();
    addCombiner("left_torvane", model_.getVelkorCombainerData(1, "202"), 1);
    addCombiner("right_torvane", model_.getVelkorCombainerData(-1, "201"), -1);
  } else {
    if (!combiners_.empty()) return;  // later waves keep the combiners and their skill state
    for (const auto& rec : model_.getTorvaneData(1)) addCombiner("left_torvane" + text(rec, "c_id"), rec, 1);
    for (const auto& rec : model_.getTorvaneData(2)) addCombiner("right_torvane" + text(rec, "c_id"), rec, -1);
  }
  torvanes_.initControl();
  std::vector<Fighter*> list;
  for (auto& c : combiners_) list.push_back(c.get());
  torvanes_.initWithTorvanes(list);
}

// `members_` is not cleared, so survivors of the last wave stand beside the new fighters. The bars
// are not ready until `setUpWave` has run.
void FightCore::enterWave() {
  turns_ = 0;
  ticks_ = 0;
  stalled_ = false;
  unfought_ = false;
  for (const auto& [id, rec] : model_.getInitData().items()) createMember(id, rec);
  createCombiners();
}

void FightCore::setUpWave() {
  // A wave with nobody on either side cannot be fought. One side alone is an ordinary end: the
  // wave is over at once, won when only attackers stand and lost when only defenders do.
  unfought_ = list_.empty();
  if (!roundVal_) {
    // Starting from 0 keeps the bar from going negative when all speeds are below 0. A top speed
    // of 120 gives a bar of 3600.
    double top = 0;
    for (Fighter* f : list_) top = std::max(top, f->real(Stat::speed));
    roundVal_ = 30 * top;
  }
  for (Fighter* f : list_) f->initialiseStatus(*roundVal_);
  torvanes_.setRoundMax(*roundVal_);
}

json FightCore::openingSkills() { return model_.handlePreWar(list_); }

// Every fighter gets its tick before the result is decided, so several can become ready at once.
// Combiner cooldowns move first, which lets a slot that has just filled be queued in the same
// tick.
bool FightCore::advanceTick(bool autoBattle) {
  ++ticks_;
  torvanes_.updateSpeedSlot();
  if (autoBattle || model_.needGuideBattle()) torvanes_.checkTorvane();
  bool anyReady = false, canFill = false;
  for (Fighter* f : list_) {
    f->onUpdateSpeed();
    if (f->isReady()) anyReady = true;
    if (f->getRemainTime()) canFill = true;
  }
  if (anyReady || torvanes_.isReady()) return true;
  // Reached only when nobody is ready. A combiner still cooling down does not prevent the stall.
  if (!canFill || ticks_ >= kWaveTickBound) stalled_ = true;
  return false;
}

FightCore::Turn FightCore::actNext() {
  if (torvanes_.isReady()) {
    // When the queue yields no cast, control falls through to the fighters. With no fighter chosen
    // either, the empty turn has `acted` false.
    if (auto info = torvanes_.getReadyInfo()) return torvaneStartBattle(*info->first, info->second);
  }
  FighterList ready;
  for (Fighter* f : list_)
    if (f->isReady()) ready.push_back(f);
  Fighter* actor = model_.selectCastMember(ready);
  if (!actor) return {};
  return memberStartBattle(*actor);
}

FightCore::Turn FightCore::memberStartBattle(Fighter& actor) {
  Turn turn;
  turn.kind = Turn::fighter;
  turn.actor = actor.id();
  // Counted before the early returns below, so failed rolls and started charges also use up
  // `kWaveActionBound` and cannot keep a wave going forever.
  ++turns_;
  std::optional<SkillInfo> skill;
  if (const SkillInfo* charged = actor.getChargedSkill()) {
    // Copied before the reset, since `charged` points to skill data obtained from the actor.
    skill = *charged;
    actor.resetCharge();
  } else {
    if (!readySkills(actor.skills()).empty()) {
      skill = model_.getReadySkillInfo(actor);
      if (!skill) return turn;  // every roll failed: no turn, the fighter stays ready
      // Starting a charge returns before the hand-over, with `acted` false. The skill is cast on a
      // later turn through the `getChargedSkill` branch above.
      if (skill->detail && skill->detail->spell_speed > 0) {
        actor.chargeSkill(&*skill, 0);
        turn.charged = true;
        return turn;
      }
    }
    // No ready active skill at all: the turn is still taken, with no skill.
  }
  turn.acted = true;
  double t = actor.zeroSpeedVal();
  for (Fighter* f : list_)
    if (f != &actor) f->addjustSpeedSlot(t);
  // Runs before the action is resolved, so buffs the actor gains from this action are not counted
  // down in the same turn.
  actor.roundUpdate();
  auto tb = model_.handleTestBattle(actor, list_, skill ? &*skill : nullptr);
  if (auto super = model_.checkSuperStatus(list_)) {
    (void)super;  // the screen shows the super skill's banner; nothing more to compute
  }
  actor.updateSkillInfo(skill ? &*skill : nullptr);
  if (tb.hit) {
    torvanes_.updatePowerPoint(actor.side(), 6);
    torvanes_.updatePowerPoint(-actor.side(), 3);
  }
  turn.frames = std::move(tb.frames);
  return turn;
}

// A combiner's cast leaves every fighter's bar and buff countdown alone and earns no power.
// `skill` refers to the copy held in `actNext`, so it stays valid while `torvaneCasted` empties
// the slots.
FightCore::Turn FightCore::torvaneStartBattle(Fighter& combiner, const SkillInfo& skill) {
  Turn turn;
  turn.kind = Turn::combiner;
  turn.actor = combiner.id();
  turn.acted = true;
  ++turns_;
  auto tb = model_.handleTestBattle(combiner, list_, &skill);
  torvanes_.torvaneCasted(combiner, skill);
  turn.frames = std::move(tb.frames);
  return turn;
}

// `side` only selects the bench to search; the side the fighter fights on comes from its record.
Fighter* FightCore::enterFromBench(int side, const std::string& id, int pos) {
  auto rec = model_.getSubstitutionMember(side, id);
  if (!rec) return nullptr;
  Fighter& f = createMember(id, *rec, pos);
  // Before the bar size is known this is left to `setUpWave`, which initialises everyone on the
  // field.
  if (roundVal_) f.initialiseStatus(*roundVal_);
  return &f;
}

// Frames take effect in order, so a death listed before an entry is removed first. An id that is
// no longer on the field is ignored.
void FightCore::playFrames(const json& frames) {
  if (!frames.is_array()) return;
  for (const auto& fr : frames) {
    const std::string flag = text(fr, "flag");
    const json& p = loose::field(fr, "params");
    if (flag == "dth") {
      std::string id = text(p, "src");
      auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m->id() == id; });
      if (it != members_.end()) {
        // The move leaves a null entry in `members_`, which must be erased before `resort`
        // dereferences the entries.
        gone_.push_back(std::move(*it));
        members_.erase(it);
        resort();
      }
    } else if (flag == "sbt") {
      enterFromBench(intNum(p, "camp", 1), text(p, "src"), intNum(p, "pos", 0));
    }
  }
}

void FightCore::removeDead() {
  // A partition keeps the dead intact at the end of the vector, so they can still be moved to
  // `gone_`.
  auto dead = std::stable_partition(members_.begin(), members_.end(), [](const auto& m) { return !m->isDead(); });
  if (dead == members_.end()) return;
  for (auto it = dead; it != members_.end(); ++it) gone_.push_back(std::move(*it));
  members_.erase(dead, members_.end());
  resort();
}

bool FightCore::anyReady() const {
  return std::any_of(list_.begin(), list_.end(), [](const Fighter* f) { return f->isReady(); });
}

bool FightCore::waveOver() const {
  return stalled_ || turns_ >= kWaveActionBound || model_.checkCombatOver(list_);
}

// Jumps straight to the next ready fighter instead of ticking. With remaining times 12, 5 and 9,
// the second is filled and the others are moved on by 5; on a tie the first in `list_` wins. The
// frames of each turn are dropped, so deaths are handled by `removeDead` alone.
void FightCore::skipWave() {
  while (!waveOver()) {
    Fighter* next = nullptr;
    double least = 0;
    for (Fighter* f : list_) {
      auto t = f->getRemainTime();
      if (t && (!next || *t < least)) {
        next = f;
        least = *t;
      }
    }
    if (!next) {
      stalled_ = true;
      break;
    }
    next->moveToTop();
    for (Fighter* f : list_)
      if (f != next) f->moveToTop(least);
    FighterList ready;
    for (Fighter* f : list_)
      if (f->isReady()) ready.push_back(f);
    if (Fighter* actor = model_.selectCastMember(ready)) memberStartBattle(*actor);
    else ++turns_;  // cannot happen (the moved fighter is full); counted so the loop stays bounded
    removeDead();
  }
}

void FightCore::changeWave() {
  for (Fighter* f : list_) {
    f->removeAllBuffs();
    double heal = f->sub(Sub::hp_recovery);
    // `balanceHP` takes a loss, so healing is passed as a negative amount.
    if (heal > 0) f->balanceHP(-heal);
  }
  // Must come before `enterWave`, which reads the new wave's fighters from the model. The caller
  // still has to run `setUpWave`.
  model_.initNextBattle();
  enterWave();
}

// Destroys all fighters and combiners, so pointers obtained earlier become invalid. Emptying
// `combiners_` also makes `createCombiners` build them anew instead of returning early.
void FightCore::retry() {
  model_.restartBattle();
  members_.clear();
  gone_.clear();
  list_.clear();
  combiners_.clear();
  torvanes_.initControl();
  enterWave();
}

std::optional<BattleRequest> FightCore::endRequest(bool win) {
  json& params = model_.params();
  // Written into the model's own parameters, so the verdict is stored even for a kind that sends
  // no request.
  params["is_win"] = win ? 1 : 0;
  BattleRequest r;
  auto field = [&](const char* k) { return loose::field(params, k); };
  switch (model_.kind()) {
    case 0: {
      r.key = "battle_end";
      for (const auto& [k, v] : params.items()) {
        if (v.is_object() || v.is_array()) {
          engine::logFmt("battle: end parameter '{}' is a table and is not sent", k);
          continue;
        }
        r.params[k] = v;
      }
      return r;
    }
    case 2:
      r.key = "activity_battle_end";
      r.params = {{"is_win", params["is_win"]}, {"chapter", field("chapter")}, {"active_id", field("active_id")}};
      return r;
    case 3:
      r.key = "arena_battle";
      r.params = {{"is_win", params["is_win"]}, {"rank", field("rank")}};
      return r;
    case 4: {
      r.key = "activity_world_boss_fight";
      // A win reports the total kept for the defending camp. Otherwise it is the boss's missing
      // hit points: base 10000 with 7600.5 left gives 2399.5, sent as 2399, and with no defender
      // it is 0.
      double hurt = model_.getCampInfo(-1).total;
      if (!win) {
        // The boss is the defender marked `is_boss`; without one, the first defender found.
        const Fighter* boss = nullptr;
        for (const Fighter* f : list_)
          if (f->side() == -1 && f->isWorldBoss()) { boss = f; break; }
        if (!boss)
          for (const Fighter* f : list_)
            if (f->side() == -1) { boss = f; break; }
        hurt = boss ? boss->base(Stat::hp) - boss->real(Stat::hp) : 0;
      }
      // The realm takes a whole hurt: the fraction a percent skill leaves is dropped.
      r.params = {{"is_win", params["is_win"]}, {"boss_id", field("boss_id")}, {"hurt", numberJson(std::floor(hurt))}};
      return r;
    }
    case 5:
      r.key = "expedition_complete";
      r.params = {{"stage_info", 0}, {"is_win", params["is_win"]}, {"stage", field("stage_id")}};
      return r;
    case 6:
      r.key = "commander_rob";
      r.params = {{"pre", 0}, {"is_win", params["is_win"]}, {"item_id", field("item_id")},
                  {"target_uid", field("target_uid")}};
      return r;
    default:
      return std::nullopt;
  }
}

// ---- the headless run ----------------------------------------------------------------------

json runBattle(FightCore& core, const RunOptions& options) {
  BattleModel& model = core.model();
  json out = {{"waves", json::array()}};
  bool win = false;
  // Every wave, plus the bound on waves a reply can hold.
  for (int wave = 0; wave < 1000; ++wave) {
    // Later waves are entered by `changeWave` at the bottom of the loop.
    if (wave == 0) core.enterWave();
    core.setUpWave();
    json w = {{"page", model.page()}};
    json opening = core.openingSkills();
    // Opening deaths and entries are settled before the first `waveOver` check, so a wave can end
    // without a single turn.
    core.playFrames(opening);
    core.removeDead();
    w["opening"] = opening;
    json actions = json::array();
    if (options.skip) model.skip_battle = true;
    bool actNow = false;
    while (!core.waveOver()) {
      if (model.skip_battle) {
        core.skipWave();
        break;
      }
      // After an action's frames, a fighter that is already ready (or a queued combiner skill)
      // acts without another bar tick, as on the screen.
      if (!actNow) {
        while (!core.advanceTick(options.autoBattle)) {
          if (core.waveOver()) break;
        }
      }
      actNow = false;
      if (core.waveOver()) break;
      FightCore::Turn turn = core.actNext();
      // `actNow` is false here, so a failed roll or a new charge waits at least one bar tick
      // before the next attempt.
      if (!turn.acted) continue;
      if (!turn.frames.empty()) {
        actions.push_back({{"actor", turn.actor}, {"frames", turn.frames}});
      }
      core.playFrames(turn.frames);
      core.removeDead();
      // A turn without frames is missing from "actions" but still counts in "turns".
      if (turn.frames.empty()) continue;
      if (core.waveOver()) break;
      // Queueing again here lets a combiner skill that the last turn's power made affordable go
      // next, without another tick.
      if (options.autoBattle) core.combinerState().checkTorvane();
      actNow = core.anyReady() || core.combinerState().isReady();
    }
    w["actions"] = std::move(actions);
    w["turns"] = core.turns();
    win = core.verdict();
    w["win"] = win;
    out["waves"].push_back(std::move(w));
    if (win && model.hasMoreBattle()) {
      core.changeWave();
      continue;
    }
    break;
  }
  out["win"] = win;
  auto end = core.endRequest(win);
  // "end" is null when the kind has no end request.
  out["end"] = end ? json{{"key", end->key}, {"params", end->params}} : json();
  return out;
}

}  // namespace game::battle
