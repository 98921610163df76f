/*
 * Drives a battle on screen: tick advances the timers, runs at most one step of a status machine
 * and moves the script plays and the camera. The FightCore settles the fight and hands back lists
 * of frames; beginList takes a list, playOne works it off one frame per step, and skillFunc and
 * addBuff turn frames into plays keyed by sprite id. plays_, queues_ and lockNum_ have to change
 * together, since a release frame waits for the number of running plays to reach 0. Dialogues,
 * skill pops and guides hold the machine by turning loopOn_ off, while the timers go on.
 */
#include "game/battle/scene/battle_loop.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"

namespace game::battle {

namespace loose = engine::loose;
using nlohmann::json;

namespace {

// A value that cannot be read as an id gives empty text, so a frame without a flag ends in the
// unknown branch of playOne.
std::string textOf(const json& v) { return loose::idText(v).value_or(""); }
std::string paramText(const json& frame, const char* key) { return textOf(loose::field(loose::field(frame, "params"), key)); }

}  // namespace

BattleLoop::BattleLoop(FightCore& core, BattleStage& stage, BattleGlobals& globals)
    : core_(core), model_(core.model()), stage_(stage), globals_(globals) {}

BattleLoop::~BattleLoop() {
  // Plays refer to sprites; both go before the fighters they show.
  plays_.clear();
  ended_.clear();
}

// ---- entry and entrance ------------------------------------------------------------------

void BattleLoop::enter() {
  sprites_.clear();
  dropAllPlays();
  auto_ = globals_.global_auto;
  // PvP forces the automatic mode on without writing it to global_auto, so the stored choice is
  // kept for the next battle.
  if (model_.isInPvpMode()) auto_ = true;
  stage_.changeBattleWay(auto_);
  stage_.playBattleMusic();
  entrance(true);
}

void BattleLoop::entrance(bool first) {
  inPreWar_ = true;
  queues_.clear();
  stage_.showSkippingAnim(false);
  // Only the first wave is entered here. For a later wave changeWave, and for another attempt
  // core_.retry, has run before this call.
  if (first) core_.enterWave();
  std::optional<json> info = model_.getFightInfo();
  if (info && loose::toNumber(loose::field(*info, "fight_boss")).value_or(0) == 1) {
    // The rest of the entrance waits for the callback: until then no new sprites are made and no
    // entrance timer is set.
    stage_.openBossDialog([this] { entranceRest(); });
  } else {
    entranceRest();
  }
}

void BattleLoop::entranceRest() {
  // Sprites kept from the wave before play their entrance again, then makeSprites adds the ones
  // still lacking. The loop stays off until initTimer_ runs out in tick, which calls start.
  for (auto& [id, s] : sprites_) {
    s->setVisible(true);
    s->playSection("dengchang");
  }
  makeSprites();
  loopOn_ = false;
  stage_.roundUpdate();
  initTimer_ = kInitSeconds;
}

void BattleLoop::makeSprites() {
  for (Fighter* f : core_.fighters()) {
    // This runs for every wave, so ids that already have a sprite are passed over. A fighter for
    // which the stage gives no sprite stays without one, which is why the callers of sprite() test
    // for null.
    if (sprites_.count(f->id())) continue;
    auto s = stage_.createFighter(*f, f->record(), f->side(), f->pos());
    if (!s) continue;
    s->playSection("dengchang");
    sprites_[f->id()] = std::move(s);
  }
  for (const auto& c : core_.combiners()) {
    if (combinerSprites_.count(c->id())) continue;
    auto s = stage_.createCombiner(*c, c->record(), c->side());
    if (!s) continue;
    s->playSection("daiji");
    combinerSprites_[c->id()] = std::move(s);
  }
}

// Begins the wave at status 1 with the frame lock open; a lock left closed would hold the first
// lck frame for good.
void BattleLoop::start() {
  lock_ = false;
  lockNum_ = 0;
  index_ = 0;
  loopOn_ = true;
  frameTimerOn_ = true;
  timeDt_ = 0;
  status_ = 1;
}

// ---- the tick ----------------------------------------------------------------------------

void BattleLoop::tick(double dt) {
  // The order counts: timers and due callbacks run before the step, so it sees their effect in the
  // same tick, and ended plays are destroyed last. Pausing holds back only the step and the plays'
  // frame calls; the countdown, the delayed calls and the camera run on.
  if (halted_) return;
  if (waitTimer_) {
    *waitTimer_ -= dt;
    if (*waitTimer_ <= 1e-9) waitTimer_.reset();
  }
  if (countdownOn_) {
    countdownAcc_ += dt;
    // The tolerance absorbs rounding: ten ticks of 0.1 add up to slightly less than 1 and still
    // count as a second. Subtracting 1 instead of zeroing keeps the remainder, and one tick takes
    // off at most one second.
    if (countdownAcc_ >= 1 - 1e-9) {
      countdownAcc_ -= 1;
      --countdown_;
      if (countdown_ <= 0) {
        stopCountdown();
        stage_.enableSkipBtn(true);
      } else {
        stage_.updateCountDownTimeLb(countdown_);
      }
    }
  }
  if (!delayed_.empty()) {
    // Due calls are collected before they run, because a call may add to delayed_ or clear it,
    // which would break the iteration.
    std::vector<std::function<void()>> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      it->left -= dt;
      if (it->left <= 1e-9) {
        due.push_back(std::move(it->fn));
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& fn : due) {
      fn();
      if (halted_) return;
    }
  }
  if (dialogueWaiting_ && !stage_.dialogueOpen()) {
    // The dialogue went away without calling back: the fight goes on, once.
    engine::logFmt("battle: the dialogue closed without calling back; the fight goes on");
    // Copied first, because the call may open another dialogue and so replace dialogueDone_ while
    // it is running.
    std::function<void()> done = dialogueDone_;
    if (done) done();
  }
  if (loopOn_ && !paused_) step();
  if (halted_) return;
  if (frameTimerOn_) frameTimer(dt);
  if (camera_) camera_->option(dt);
  // The entrance's end starts the fight, whose first step comes on the next tick (as the
  // message "animOver" would).
  if (initTimer_) {
    *initTimer_ -= dt;
    if (*initTimer_ <= 1e-9) {
      initTimer_.reset();
      start();
    }
  }
  ended_.clear();
}

void BattleLoop::frameTimer(double dt) {
  timeDt_ += dt;
  // The excess over the threshold is dropped. At rhythm 1 with ticks of 1/60 s the sums 0.017 and
  // 0.033 wait and 0.05 passes 0.042, so plays advance on every third tick.
  if (timeDt_ <= 0.042 * globals_.global_rhythm) return;
  timeDt_ = 0;
  if (paused_) return;
  // The ids are copied and looked up again, since a frame call may end its play through skillOver,
  // which erases from plays_ and may start a queued one.
  std::vector<std::string> ids;
  ids.reserve(plays_.size());
  for (const auto& [id, p] : plays_) ids.push_back(id);
  for (const auto& id : ids) {
    auto it = plays_.find(id);
    if (it != plays_.end() && it->second) it->second->onFrameCall();
  }
}

// ---- the status machine ------------------------------------------------------------------

void BattleLoop::step() {
  // The statuses: 1 sets the wave up, 2 plays the opening or a record, 3 moves the bars, 4 takes a
  // turn, 8 plays frames, 9 follows a finished list, 10 settles the verdict, 11 changes the wave,
  // 12 ends the battle and 13 ends a replay. 0 matches no case and idles.
  switch (status_) {
    case 1: {
      // Has to come before the sprites are initialised, as they read the round value, which is
      // dereferenced without a test.
      core_.setUpWave();
      for (Fighter* f : core_.fighters())
        if (SceneSprite* s = sprite(f->id())) s->initialiseStatus(*core_.roundVal());
      // The status moves on before the dialogue opens: showDrama turns the loop off, and the fight
      // resumes at status 2 when it closes.
      status_ = 2;
      if (auto drama = model_.getDramaId(1)) showDrama(*drama);
      break;
    }
    case 2: {
      // A replay alternates between statuses 8 and 9, taking one recorded list after another, and
      // goes to 13 when no record is left. The core's turns are not used.
      if (model_.canPlayBattleData()) {
        if (auto rec = model_.getPlayBattleData()) {
          stage_.showSkillBtnLayer();
          beginList(*rec);
        } else {
          status_ = 13;
        }
        break;
      }
      json frames = core_.openingSkills();
      // Kept true while opening skills play, so that status 9 calls fightOpening once after them.
      // Without such frames the call is made right here.
      inPreWar_ = frames.is_array() && !frames.empty();
      if (inPreWar_) {
        beginList(std::move(frames));
      } else {
        fightOpening();
        status_ = 3;
      }
      break;
    }
    case 3: {
      // As the headless runner: a wave that is over (one side gone, the 30-action rule, a wave
      // that cannot be fought) ends before another bar tick; so does one that has ticked for
      // kWaveTickFrames frames (minutes) without ending.
      if (core_.waveOver() || core_.ticks() >= kWaveTickFrames) {
        status_ = 10;
        break;
      }
      // pressSkip only sets this flag, so a list that is playing runs to its end and the skip
      // takes hold when the bars would next move.
      if (model_.skip_battle) {
        stage_.showSkippingAnim(false);
        skip();
        break;
      }
      const bool ready = core_.advanceTick(auto_);
      for (Fighter* f : core_.fighters())
        if (SceneSprite* s = sprite(f->id())) s->refreshBars();
      stage_.updateSkillInfo();
      if (core_.stalled()) {
        status_ = 10;  // nobody can become ready any more: over as by the action limit
        break;
      }
      if (!ready) break;
      status_ = 4;
      if (model_.needGuideBattle() && core_.combinerState().queued(0)) {
        // Only the player's own queued skill stops a guided fight.
        loopOn_ = false;
        stage_.showSkillGuide();
      }
      break;
    }
    case 4: {
      // Status 9 returns here after a played action, so the core is asked for another turn before
      // the bars move. No turn, or one without frames, leads back to status 3.
      FightCore::Turn turn = core_.actNext();
      if (turn.kind == FightCore::Turn::combiner) {
        stage_.unlockSkillIcon();
        stage_.updateSkillInfo();
        beginList(std::move(turn.frames));
        break;
      }
      if (turn.kind == FightCore::Turn::none) {
        status_ = 3;
        break;
      }
      if (SceneSprite* s = sprite(turn.actor)) {
        if (turn.charged) s->chargeSkill();
      }
      for (Fighter* f : core_.fighters())
        if (SceneSprite* s = sprite(f->id())) s->refreshBars();
      if (!turn.acted || !turn.frames.is_array() || turn.frames.empty()) {
        status_ = 3;
        break;
      }
      beginList(std::move(turn.frames));
      break;
    }
    case 8:
      playOne();
      break;
    case 9: {
      if (model_.canPlayBattleData()) {
        if (auto rec = model_.getPlayBattleData()) beginList(*rec);
        else status_ = 13;
        break;
      }
      // The action has played: every bar shows the fight's numbers.
      for (Fighter* f : core_.fighters())
        if (SceneSprite* s = sprite(f->id())) s->refreshHp();
      removeDeadSprites();
      if (core_.waveOver()) {
        status_ = 10;
      } else if (inPreWar_) {
        inPreWar_ = false;
        fightOpening();
        status_ = 3;
      } else {
        stage_.updatePower();
        if (auto_) core_.combinerState().checkTorvane();
        status_ = 4;
      }
      break;
    }
    case 10: {
      win_ = core_.verdict();
      verdict_ = win_;
      // Only a won wave with another to come leads to 11; a loss ends the battle at once. The
      // status is set before the dialogue, which therefore plays ahead of the wave change or the
      // end.
      status_ = win_ && model_.hasMoreBattle() ? 11 : 12;
      if (auto drama = model_.getDramaId(2)) showDrama(*drama);
      break;
    }
    case 11:
      waveChange();
      break;
    case 12:
      status_ = 0;
      showBattleOver(win_);
      break;
    case 13:
      loopOn_ = false;
      status_ = 0;
      stage_.openScreen("game_resource_download", json::object());
      break;
    default:
      break;
  }
}

void BattleLoop::beginList(json frames) {
  // A value that is no array becomes an empty list, which playOne passes on to status 9. played_
  // keeps a copy of each list begun.
  frames_ = frames.is_array() ? std::move(frames) : json::array();
  played_.push_back(frames_);
  index_ = 0;
  status_ = 8;
}

void BattleLoop::fightOpening() {
  // While the countdown runs, skipping is barred twice: the button is disabled and pressSkip tests
  // countdown_.
  if (model_.needShowCountDown()) {
    startCountdown();
    stage_.enableSkipBtn(false);
  }
  if (model_.canShowSkillBtnLayer()) stage_.showSkillBtnLayer();
  stage_.showFunctionLayer(model_.canShowFuncLayer());
}

void BattleLoop::removeDeadSprites() {
  // The sprites go first, while the core's list still holds the dead fighters. A fighter whose
  // sprite a dth frame already took away is passed over by death.
  for (Fighter* f : core_.fighters())
    if (f->isDead()) death(f->id());
  core_.removeDead();
}

// ---- playback ----------------------------------------------------------------------------

void BattleLoop::playOne() {
  if (index_ >= frames_.size()) {
    // The end of the list waits for waitTimer_, which a substitution sets, but not for running
    // plays; a list that needs those finished has to contain an rls frame.
    if (waitTimer_) return;
    frames_ = json::array();
    index_ = 0;
    status_ = 9;
    return;
  }
  const json& frame = frames_[index_];
  const std::string flag = textOf(loose::field(frame, "flag"));
  const json& params = loose::field(frame, "params");
  if (flag == "lck") {
    if (lock_) return;
    lock_ = true;
  } else if (flag == "rls") {
    // Returning without moving index_ tries the same frame again on the next step. Queued frames
    // are waited for too, because skillOver starts the next one in the same call that lowers the
    // count.
    if (lockNum_ > 0) return;
    lock_ = false;
  } else if (flag == "skl" || flag == "atk") {
    skillFunc(frame);
  } else if (flag == "mkb" || flag == "bck") {
    addBuff(frame);
  } else if (flag == "rmb") {
    const std::string src = textOf(loose::field(params, "src"));
    if (SceneSprite* s = sprite(src)) {
      s->removeBuff(textOf(loose::field(params, "name")));
      s->removeBuffIcon(params);
    }
  } else if (flag == "dth") {
    death(textOf(loose::field(params, "src")));
    core_.playFrames(json::array({frame}));
  } else if (flag == "sbt") {
    substitution(params);
  } else if (flag == "skillpop") {
    showSkillPop(params);
  } else if (flag == "winer") {
    if (model_.isInVelkorMode()) {
      // The scripted battle has no end request: a "winer" ends the replay as an exhausted record.
      model_.recordData() = json::array();
      frames_ = json::array();
      index_ = 0;
      status_ = 13;
      return;
    }
    endAsLost();
    return;
  } else if (flag == "drama") {
    showDrama(textOf(params));
  } else if (flag == "rst" || flag == "buffS") {
    engine::logFmt("battle: the recorded frame '{}' shows nothing", flag);
  } else if (flag == "playcombiner") {
    loopOn_ = false;
    // Moved on here because this branch returns before the common increment; otherwise the frame
    // would play again when the loop resumes.
    ++index_;
    stage_.playCombinerAni(textOf(params), [this] { loopOn_ = true; });
    return;
  } else if (flag == "power") {
    const double val = loose::toNumber(loose::field(params, "val")).value_or(0);
    core_.combinerState().updatePowerPoint(1, val);
    stage_.updatePower();
    stage_.updateSkillInfo();
  } else if (flag == "showGuide") {
    ++index_;
    loopOn_ = false;
    showDrama(textOf(params), [this] { stage_.showVelkorGuide(); });
    return;
  } else if (flag == "sort" || flag == "next") {
    // nothing
  } else {
    engine::logFmt("battle: a frame of the unknown flag '{}' is skipped", flag);
  }
  ++index_;
}

bool BattleLoop::startFrame(json frame) {
  const std::string flag = textOf(loose::field(frame, "flag"));
  if (flag == "mkb" || flag == "bck") addBuff(std::move(frame));
  else skillFunc(std::move(frame));
  return true;
}

// Starts the play of a skill or attack frame, one at a time per source. Later frames are pushed at
// the front of the queue and taken from its back, so they play in the order they came.
void BattleLoop::skillFunc(json frame) {
  const std::string src = paramText(frame, "src");
  if (plays_.count(src)) {
    queues_[src].push_front(std::move(frame));
    return;
  }
  auto play = stage_.makePlay(frame);
  // A frame that yields no play is dropped without raising lockNum_, as no skillOver would ever
  // lower it again and rls would wait forever.
  if (!play || !play->play) return;
  if (SceneSprite* s = sprite(play->id)) s->showPropertyNode(false);
  plays_[play->id] = std::move(play->play);
  ++lockNum_;
}

void BattleLoop::addBuff(json frame) {
  const json& params = loose::field(frame, "params");
  const std::string des = textOf(loose::field(params, "des"));
  const std::string name = textOf(loose::field(params, "name"));
  SceneSprite* s = sprite(des);
  Fighter* f = core_.fighter(des);
  // Tested again when a queued frame is started, so a buff is dropped if its target has died or
  // gained the same buff in the meantime.
  if (!s || !f || f->isDead() || s->hasBuff(name)) return;
  frame["f"] = "add_buff";
  if (plays_.count(des)) {
    queues_[des].push_front(std::move(frame));
    return;
  }
  auto play = stage_.makePlay(frame);
  if (!play || !play->play) return;
  plays_[play->id] = std::move(play->play);
  ++lockNum_;
  if (SceneSprite* target = sprite(play->id)) target->attachBuffIcon(loose::field(frame, "params"));
}

// Ends the play of an id and starts its next queued frame. A second call for an ended play finds
// no entry and leaves the count alone.
void BattleLoop::skillOver(const std::string& id) {
  auto it = plays_.find(id);
  if (it == plays_.end()) return;
  ended_.push_back(std::move(it->second));  // the play may be the caller: dropped after the tick
  // Erased before startFrame, which would otherwise find the id busy and queue the frame again.
  plays_.erase(it);
  --lockNum_;
  auto q = queues_.find(id);
  if (q != queues_.end() && !q->second.empty()) {
    json next = std::move(q->second.back());
    q->second.pop_back();
    startFrame(std::move(next));
    return;
  }
  // Reached only with an empty queue, so a sprite goes back to its place after its last action and
  // not between two.
  if (SceneSprite* s = sprite(id)) {
    s->moveToFirst();
    s->showPropertyNode(true);
  } else if (SceneSprite* c = combinerSprite(id)) {
    c->moveToFirst();
  }
}

// Takes a sprite out of play: it moves from sprites_ to leaving_, which keeps the object alive for
// its last section while sprite() no longer finds the id. Repeated calls do nothing.
void BattleLoop::death(const std::string& id) {
  auto it = sprites_.find(id);
  if (it == sprites_.end()) return;
  SceneSprite& s = *it->second;
  // A death section that is already running is not started over.
  if (s.currentSection().find("siwang") == std::string::npos) s.playSection("siwang");
  queues_.erase(id);
  s.release();
  leaving_.push_back(std::move(it->second));
  sprites_.erase(it);
}

void BattleLoop::substitution(const json& params) {
  const int camp = loose::wholeInt(loose::toNumber(loose::field(params, "camp")).value_or(1), 1);
  const std::string src = textOf(loose::field(params, "src"));
  const int pos = loose::wholeInt(loose::toNumber(loose::field(params, "pos")).value_or(0));
  // The core decides who comes in; when it gives nobody, neither a sprite nor a wait follows.
  Fighter* f = core_.enterFromBench(camp, src, pos);
  if (!f) return;
  auto s = stage_.createFighter(*f, f->record(), f->side(), f->pos());
  if (s) {
    s->playSection("dengchang");
    if (core_.roundVal()) s->initialiseStatus(*core_.roundVal());
    sprites_[f->id()] = std::move(s);
  }
  // Holds only the end of the list, not the frames after this one, so that the newcomer's entrance
  // has time to show.
  waitTimer_ = kWaitSeconds;
}

void BattleLoop::showSkillPop(const json& params) {
  const std::string src = textOf(loose::field(params, "src"));
  SceneSprite* s = sprite(src);
  if (!s) s = combinerSprite(src);
  const std::string skillId = textOf(loose::field(params, "skillid"));
  json pop = {{"skillid", skillId}};
  int side = 1;
  // The side comes from the fighter, or else the combiner, with this id; for an unknown id it
  // stays 1.
  if (Fighter* f = core_.fighter(src)) side = f->side();
  else
    for (const auto& c : core_.combiners())
      if (c->id() == src) side = c->side();
  if (s) {
    engine::Vec2 at = s->position();
    pop["x"] = at.x;
    // The pop stands at the sprite's top edge: at y 200, with height 150 and a scale of 0.8, it
    // gets y 320.
    pop["y"] = at.y + s->contentHeight() * globals_.global_scale;
  }
  pop["LorR"] = side;
  stage_.openSkillPop(pop, s);
  const json row = stage_.skillRow(skillId);
  if (!row.is_object()) return;
  // A skill with a sound is held for its sound_time, or 0 when that is missing; one without a
  // sound gets the fixed hold.
  double hold = kSkillPopHold;
  if (!textOf(loose::field(row, "skill_sound")).empty())
    hold = loose::toNumber(loose::field(row, "sound_time")).value_or(0);
  loopOn_ = false;
  after(hold * stage_.delayFactor(), [this] {
    // A dialogue opened during the hold keeps the loop off; its own callback turns it on again.
    if (!dialogueWaiting_) loopOn_ = true;
  });
}

// Stops the loop until the dialogue reports its end, then runs `then`, or turns the loop back on
// when there is none. A `then` has to see to the loop itself.
void BattleLoop::showDrama(const std::string& dramaId, std::function<void()> then) {
  loopOn_ = false;
  const int number = ++dialogue_;
  dialogueWaiting_ = true;
  dialogueDone_ = [this, number, then] {
    // The number shuts out a late callback of an earlier dialogue and the flag a second call;
    // otherwise either could restart a loop that something else has stopped.
    if (number != dialogue_ || !dialogueWaiting_) return;  // once
    dialogueWaiting_ = false;
    if (then) then();
    else loopOn_ = true;
  };
  std::function<void()> done = dialogueDone_;
  if (!stage_.openDrama(dramaId, done)) {
    engine::logFmt("battle: the dialogue {} cannot open; the fight goes on", dramaId);
    // Run at once when the dialogue cannot open, so the loop is not left waiting for it.
    done();
  }
}

ScriptPlay* BattleLoop::playFor(const std::string& id) const {
  auto it = plays_.find(id);
  return it == plays_.end() ? nullptr : it->second.get();
}

size_t BattleLoop::queued(const std::string& id) const {
  auto it = queues_.find(id);
  return it == queues_.end() ? 0 : it->second.size();
}

SceneSprite* BattleLoop::sprite(const std::string& id) const {
  auto it = sprites_.find(id);
  return it == sprites_.end() ? nullptr : it->second.get();
}

SceneSprite* BattleLoop::combinerSprite(const std::string& id) const {
  auto it = combinerSprites_.find(id);
  return it == combinerSprites_.end() ? nullptr : it->second.get();
}

void BattleLoop::dropAllPlays() {
  // Moved to ended_ instead of being destroyed here, as a play may still be on the call stack. The
  // queues and the count go with them, so no release waits for a play that is gone.
  for (auto& [id, p] : plays_) ended_.push_back(std::move(p));
  plays_.clear();
  queues_.clear();
  lockNum_ = 0;
  lock_ = false;
}

// ---- skip, countdown, waves, the end -----------------------------------------------------

void BattleLoop::skip() {
  // The core fights the wave to its end without frames, then the sprites are matched to it: ids it
  // no longer knows play their death and leave, the others take over the new bar and health
  // values.
  core_.skipWave();
  // The fighters the skip killed leave the scene.
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (!core_.fighter(it->first)) {
      it->second->playSection("siwang");
      it->second->release();
      queues_.erase(it->first);
      leaving_.push_back(std::move(it->second));
      it = sprites_.erase(it);
    } else {
      it->second->refreshBars();
      it->second->refreshHp();
      ++it;
    }
  }
  status_ = 10;
}

void BattleLoop::startCountdown() {
  stopCountdown();
  countdown_ = kCountdown;
  countdownAcc_ = 0;
  countdownOn_ = true;
  stage_.showCountDownLb();
  stage_.updateCountDownTimeLb(countdown_);
}

void BattleLoop::stopCountdown() {
  // countdown_ keeps its value here, so a caller that stops the count early has to zero it, as
  // waveChange does, or pressSkip would go on refusing.
  if (!countdownOn_) return;
  countdownOn_ = false;
  stage_.hideCountDownLb();
}

void BattleLoop::waveChange() {
  // The machine idles at 0 from here on; the next wave begins through startNext.
  status_ = 0;
  stage_.hideSkillBtnLayer();
  stage_.showFunctionLayer(0);
  stopCountdown();
  countdown_ = 0;
  stage_.enableSkipBtn(true);
  std::map<std::string, double> heals;
  // Read before changeWave, which takes the buffs off and could alter the recovery. A negative
  // value counts as 0.
  for (Fighter* f : core_.fighters()) heals[f->id()] = std::max(0.0, f->sub(Sub::hp_recovery));
  for (auto& [id, s] : sprites_) s->removeAllStatus();
  core_.changeWave();  // buffs off, the heal, the next wave's line-up
  for (auto& [id, s] : sprites_) s->addRoundBlood(heals[id]);
  after(kWaitSeconds * stage_.delayFactor(), [this] {
    for (auto& [id, s] : sprites_) {
      s->playSection("qianjin2");
      s->showPropertyNode(false);
    }
    stage_.openChangeNext();
  });
}

void BattleLoop::startNext() {
  // The next wave was lined up when the last one was won (`changeWave`).
  entrance(false);
}

void BattleLoop::endAsLost() {
  status_ = 0;
  loopOn_ = false;
  verdict_ = false;
  showBattleOver(false);
}

void BattleLoop::showBattleOver(bool win) {
  model_.params()["is_win"] = win ? 1 : 0;
  // The combiner sprites are released and kept in leaving_ until another attempt clears them.
  for (auto& [id, s] : combinerSprites_) {
    s->release();
    leaving_.push_back(std::move(s));
  }
  combinerSprites_.clear();
  after(kWaitSeconds * stage_.delayFactor(), [this] { sendEnd(); });
}

void BattleLoop::sendEnd() {
  // Asks the core for the end request and acts on the reply's code: 0 opens the result screen, -1
  // sends again, -2 and -3 go to the main scene, and other codes do nothing.
  if (model_.sendsNoEndRequest()) {
    stage_.leaveBattle(true);
    return;
  }
  std::optional<BattleRequest> request = core_.endRequest(win_);
  if (!request) return;
  stage_.sendEndRequest(*request, [this](int code, const json& data) {
    if (code == 0) {
      json params = {{"data", data.is_null() ? json::object() : data}, {"battle_type", model_.kind()}};
      // Kind 2 is the activity battle, whose result merge looks up the chapter's entry and writes
      // the tag, so both travel along.
      if (model_.kind() == 2) {
        params["chapter"] = loose::field(model_.params(), "chapter");
        params["tag"] = loose::field(model_.params(), "tag");
      }
      stage_.openScreen("battle_over", params);
    } else if (code == -1) {
      sendEnd();
    } else if (code == -2 || code == -3) {
      stage_.openScreen("game_main_scene", json::object());
    }
  });
}

// Clears the scene and starts the battle over without leaving it. The sprites are removed from the
// stage before their owners are cleared, and the core is reset before entrance makes new ones from
// its fighters.
void BattleLoop::combatAgain() {
  stage_.closeResultScreens();
  stage_.hideSkillBtnLayer();
  dropAllPlays();
  camera_.reset();
  for (auto& [id, s] : sprites_) s->removeNow();
  sprites_.clear();
  for (auto& s : leaving_) s->removeNow();
  leaving_.clear();
  for (auto& [id, s] : combinerSprites_) s->removeNow();
  combinerSprites_.clear();
  // Drops calls still pending from the last attempt, such as a delayed end request, which would
  // otherwise fire during the new one.
  delayed_.clear();
  waitTimer_.reset();
  status_ = 0;
  verdict_.reset();
  core_.retry();
  entrance(false);
}

// ---- the player's controls ---------------------------------------------------------------

void BattleLoop::tapSkill(int index) {
  // A tap also answers the guide: it turns the loop back on and makes the callback of a waiting
  // dialogue ineffective. The icon is locked only if the cast was accepted, and is unlocked when
  // the combiner's turn comes.
  loopOn_ = true;
  dialogueWaiting_ = false;
  stage_.closeGuide();
  if (model_.isInVelkorMode()) return;
  if (core_.combinerState().prepareToCastByIndex(index)) stage_.lockSkillIcon(index);
}

void BattleLoop::toggleAuto() {
  auto_ = !auto_;
  // Stored globally as well, because enter takes its starting mode from there.
  globals_.global_auto = auto_;
  stage_.changeBattleWay(auto_);
}

void BattleLoop::pressSkip() {
  if (countdown_ > 0) return;
  stage_.showSkippingAnim(true);
  model_.skip_battle = true;
}

void BattleLoop::pause() {
  // A repeated call returns early, so the sprites are not paused twice.
  if (paused_) return;
  paused_ = true;
  for (auto& [id, s] : sprites_) s->pause();
}

void BattleLoop::resume() {
  if (!paused_) return;
  paused_ = false;
  for (auto& [id, s] : sprites_) s->resume();
}

// ---- the camera's host -------------------------------------------------------------------

engine::Vec2 BattleLoop::getCameraAnchor() const { return cameraHost_ ? cameraHost_->getCameraAnchor() : engine::Vec2(); }
// Passed on to cameraHost_. With none set the setters do nothing and the getters give defaults,
// such as scale 1 and a window of 960 by 640, so a camera can still be made.
void BattleLoop::setCameraAnchor(engine::Vec2 anchor) {
  if (cameraHost_) cameraHost_->setCameraAnchor(anchor);
}
float BattleLoop::getScale() const { return cameraHost_ ? cameraHost_->getScale() : 1.0f; }
void BattleLoop::setScale(float scale) {
  if (cameraHost_) cameraHost_->setScale(scale);
}
void BattleLoop::flushCameraFocal() {
  if (cameraHost_) cameraHost_->flushCameraFocal();
}
engine::Size BattleLoop::windowSize() const { return cameraHost_ ? cameraHost_->windowSize() : engine::Size(960, 640); }

}  // namespace game::battle
