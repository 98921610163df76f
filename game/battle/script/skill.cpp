/*
 * Turns one frame of the fight record into a running play: a skill under its caster, or a buff on
 * its target. `create` resolves the sprites and the script, then `onFrameCall` moves five
 * sequences (animation, position, scale, fade, nested effects) on by one script frame until none
 * has work left. Nested effects are plays of the same class that share the frame's data and report
 * to their parent when they end. Events from the caster's animation come in through `onAnchor` and
 * drive the damage ticks and screen effects. Whatever these leave unshown or switched on is
 * settled in `end`, before the control hears that the play is over.
 */
#include "game/battle/script/skill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"

namespace game::battle::script {

namespace {

constexpr int kDarkTag = 100;

double num(const json& v) { return v.is_number() ? v.get<double>() : 0; }

// Accepts one id or a list of ids. Integers become decimal text (7 gives "7"), and values of other
// kinds are skipped.
std::vector<std::string> idList(const json& v) {
  std::vector<std::string> out;
  auto one = [&](const json& x) {
    if (x.is_string()) out.push_back(x.get<std::string>());
    else if (x.is_number_integer()) out.push_back(std::to_string(x.get<long long>()));
  };
  if (v.is_array()) {
    for (const json& x : v) one(x);
  } else {
    one(v);
  }
  return out;
}

std::string text(const json& obj, const char* key) {
  if (!obj.is_object()) return "";
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : "";
}

bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

engine::Vec2 centreOf(engine::Node* node) {
  if (!node) return {};
  engine::Size s = node->getContentSize();
  return {s.width / 2, s.height / 2};
}

}  // namespace

// What a play and its nested plays share: the frame, its targets and their places in it.
struct skill::Shared {
  json params;
  ScriptStage* stage = nullptr;
  ScriptLibrary* library = nullptr;
  // A copy taken when the play starts, so a later change of scale or rhythm in the globals does
  // not reach a running play.
  BattleGlobals globals;
  std::string src;
  std::vector<std::string> des;
  SpritePtr caster;                  // a skill play's caster, a buff play's mover
  std::vector<SpritePtr> targets;    // present targets, in frame order
  std::vector<size_t> places;        // each target's place in the frame's lists
  std::vector<int> status;           // each target's HitStatus
};

skill::~skill() = default;

size_t skill::liveNested() const { return nested_.size(); }

// Shows the whole result of a frame that has no play. Ids are looked up one at a time so that `i`
// keeps matching the places in `hurt` and `htp`; a list that is too short counts as 0. `p` must be
// an object, since `value` throws on other kinds.
void skill::showAtOnce(ScriptStage& stage, const json& p) {
  const std::vector<std::string> des = idList(p.value("des", json()));
  const json hurt = p.value("hurt", json());
  const json htp = p.value("htp", json());
  for (size_t i = 0; i < des.size(); ++i) {
    auto found = stage.getMember({des[i]});
    if (found.empty()) continue;
    double amount = hurt.is_array() && i < hurt.size() ? num(hurt[i]) : 0;
    int status = htp.is_array() && i < htp.size() ? engine::loose::wholeInt(num(htp[i])) : 0;
    ScriptSprite& t = *found.front();
    if (amount != 0 || status != 0) t.changedCurrentHp(-amount, status);
    t.closeBigBlood();
    if (t.getCurrentHp() <= 0) t.playSection("binsi");
  }
}

skill::Started skill::create(const Request& r) {
  Started out;
  // An empty `Started` tells the caller that nothing runs, so no `skillOver` will follow.
  if (!r.battleControl || !r.library || !r.globals || !r.skillData.is_object()) return out;
  ScriptStage& stage = *r.battleControl;
  auto sh = std::make_shared<Shared>();
  sh->params = r.skillData;
  sh->stage = r.battleControl;
  sh->library = r.library;
  sh->globals = *r.globals;
  const json& p = sh->params;
  auto srcIds = idList(p.value("src", json()));
  sh->src = srcIds.empty() ? "" : srcIds.front();
  sh->des = idList(p.value("des", json()));
  const json hurt = p.value("hurt", json());
  const json htp = p.value("htp", json());

  std::shared_ptr<skill> play(new skill());
  play->shared_ = sh;

  if (text(p, "f") == "add_buff") {
    // A buff play: effects on the buff's target.
    play->skillName_ = text(p, "name");
    play->isBuff_ = true;
    play->effectScale_ = static_cast<float>(sh->globals.global_other_scale);
    auto targets = stage.getMember(sh->des);
    // Comes before the script lookup, so the number shows even for a buff that has no script to
    // play.
    if (hurt.is_number() && !targets.empty()) targets.front()->showHpChanged(hurt.get<double>());
    auto script = r.library->buff(play->skillName_);
    if (!script || targets.empty()) return out;
    play->script_ = script;
    play->timeline_ = &script->timeline;
    sh->caster = targets.front();
    sh->targets = targets;
    for (size_t i = 0; i < targets.size(); ++i) sh->places.push_back(i), sh->status.push_back(0);
    play->sprite_ = sh->caster.get();
    play->mover_ = play->sprite_;
    if (p.contains("hp_max") && p["hp_max"].is_number()) sh->caster->changedHpMax(p["hp_max"].get<double>());
    // `onNestedEnd` reads `keepBuff_` to offer the effects of a lasting buff to the sprite instead
    // of removing them.
    if (isLasting(script->start)) {
      play->keepBuff_ = true;
      sh->caster->willKeepBuff(play->skillName_);
    }
    // Side 0 cancels the sideways offsets that are multiplied by `camp_`, so attached effects sit
    // on the target's centre line, and no effect is flipped.
    play->camp_ = 0;
    out.id = sh->des.empty() ? "" : sh->des.front();
    out.play = std::move(play);
    return out;
  }

  // A skill play: the caster's timeline, damage ticks on the targets.
  play->skillName_ = skillScriptFor(p);
  play->effectScale_ = static_cast<float>(sh->globals.global_scale);
  auto casters = stage.getMember({sh->src});
  std::shared_ptr<const SkillScript> script;
  // The script is found by the caster's animation name, not by its id, so fighters with the same
  // animation share it.
  if (!casters.empty()) script = r.library->skill(casters.front()->getName(), play->skillName_);
  if (!script) {
    // No caster on the field or no script for it: the damage shows at once, nothing plays.
    if (!casters.empty())
      engine::logFmt("skill: no script {} for {}", play->skillName_, casters.front()->getName());
    showAtOnce(stage, p);
    return out;
  }
  play->script_ = script;
  play->timeline_ = &script->timeline;
  sh->caster = casters.front();
  // Absent ids are left out while `places` remembers the original index: ids a, b, c with b gone
  // give places 0 and 2, and c still reads `hurt[2]`.
  for (size_t i = 0; i < sh->des.size(); ++i) {
    auto found = stage.getMember({sh->des[i]});
    if (found.empty()) continue;
    sh->targets.push_back(found.front());
    sh->places.push_back(i);
  }
  // A frame that names no targets acts on the caster, with the first entries of `hurt` and `htp`.
  if (sh->des.empty()) {
    sh->targets.push_back(sh->caster);
    sh->places.push_back(0);
  }
  for (size_t k = 0; k < sh->targets.size(); ++k) {
    size_t i = sh->places[k];
    play->hurt_.push_back(hurt.is_array() && i < hurt.size() ? num(hurt[i]) : 0);
    sh->status.push_back(htp.is_array() && i < htp.size() ? engine::loose::wholeInt(num(htp[i])) : 0);
  }
  play->sprite_ = sh->caster.get();
  play->mover_ = play->sprite_;
  // Taken only once nothing can make `create` return early, because the locks are given back in
  // `onSkillEnd`. A caster that is also a target is locked twice and unlocked twice.
  play->lockAll();
  // The share of one hit, cut toward zero: 100 over 3 hits gives 33. `bao` shows 33, 33 and then
  // the remaining 34, so the sum stays exact. With no hits in the script the share is 0 and the
  // division is avoided.
  for (double amount : play->hurt_)
    play->avHurt_.push_back(script->bloodNum > 0 ? std::trunc(amount / script->bloodNum) : 0);
  play->bloodPoint_ = script->bloodNum;
  sh->caster->setUnmatched(true);
  play->camp_ = sh->caster->side();
  out.id = sh->src;
  out.play = std::move(play);
  return out;
}

bool skill::onFrameCall() {
  if (ended_) return false;
  auto self = shared_from_this();  // an end handler may drop the last other reference
  // Each result goes into its own variable because joining the calls with `||` would stop at the
  // first true one, and the later sequences would miss this frame. The animation goes first since
  // it may turn `frameIndex_` back, and the others must see the new value.
  bool a = runAnimSequence();
  bool p = runPosSequence();
  bool s = runScaleSequence();
  bool f = runFadeSequence();
  bool o = runOtherSequence();
  if (ended_) return false;
  if (!(a || p || s || f || o)) {
    end();
    return false;
  }
  ++frameIndex_;
  // Stops a play that would otherwise wait without end, for example on a section that keeps
  // reporting that it plays.
  if (frameIndex_ > kPlayFrameBound) {
    engine::logFmt("skill: {} passed {} frames and ends", skillName_, kPlayFrameBound);
    end();
    return false;
  }
  return true;
}

bool skill::runAnimSequence() {
  const auto& list = timeline_->anim;
  if (animIndex_ >= list.size()) {
    mover_->playSection("daiji");
    return false;
  }
  const AnimEntry& e = list[animIndex_];
  // Starts are matched by equality, and an entry is first looked at on the frame after its
  // predecessor ended. A start must therefore lie later than the previous end.
  if (e.start == frameIndex_) {
    isAniming_ = true;
    mover_->playSection(e.section.empty() ? "daiji" : e.section);
    mover_->setRhythm(static_cast<float>(e.speed * shared_->globals.global_rhythm));
  }
  // Without `wait` the entry ends on its fixed frame. With it, the entry also needs its section to
  // have finished, and never ends before `end`.
  if (e.wait == 0) {
    if (e.end == frameIndex_) {
      isAniming_ = false;
      ++animIndex_;
    }
  } else if (isAniming_ && !mover_->isPlaying() && e.end <= frameIndex_) {
    // For an entry ending at 10 whose section stops at frame 25, the counter returns to 10 and the
    // next call sees 11. An entry starting at 12 then begins two calls later.
    if (frameIndex_ > e.end) frameIndex_ = e.end;  // the rest keeps its spacing after the wait
    isAniming_ = false;
    ++animIndex_;
  }
  return true;
}

bool skill::runPosSequence() {
  const auto& list = timeline_->pos;
  // After the last entry the play stays alive until the mover's running actions are done, so a
  // move is not cut off.
  if (posIndex_ >= list.size()) return mover_->numberOfRunningActions() > 0;
  const PosEntry& e = list[posIndex_];
  if (e.start != frameIndex_) return true;
  const engine::Size win = shared_->stage->windowSize();
  const double gs = shared_->globals.global_scale;
  const engine::Vec2 here = mover_->getPosition();
  // Script coordinates are for a 960 x 640 screen. Modes 0 and 1 are offsets from the mover or the
  // first target, mode 2 is a screen place mirrored for the right side, and other modes are taken
  // as they are. In a window 1920 wide at scale 1, x = 96 on side -1 is 192 to the left in mode 0,
  // and 1920 - 192 = 1728 in mode 2.
  auto convert = [&](double x, double y, int mode) -> engine::Vec2 {
    switch (mode) {
      case 0:
      case 1: {
        engine::Vec2 base = here;
        if (mode == 1 && !shared_->targets.empty()) base = shared_->targets.front()->getPosition();
        return {static_cast<float>(base.x + x / 960 * win.width * camp_ * gs),
                static_cast<float>(base.y + y / 640 * win.height * gs)};
      }
      case 2: {
        double sx = x / 960 * win.width;
        return {static_cast<float>(camp_ >= 0 ? sx : win.width - sx), static_cast<float>(y / 640 * win.height)};
      }
      default:
        return {static_cast<float>(x), static_cast<float>(y)};
    }
  };
  engine::Vec2 from = convert(e.fromX, e.fromY, e.fromMode);
  // Both ends are worked out before the mover is placed, so a mode 0 end counts from where the
  // mover stood, not from `from`.
  engine::Vec2 to = convert(e.toX, e.toY, e.toMode);
  mover_->setPosition(from);
  // The length in frames becomes seconds: frames 10 to 22 with rhythm 1 and a frame delay of 0.05
  // take 0.6 s.
  const double seconds = (e.end - e.start) * shared_->globals.global_rhythm * shared_->globals.global_frame_delay;
  mover_->moveTo(static_cast<float>(seconds), to);
  ++posIndex_;
  return true;
}

// The scale changes in two steps, `from` on the start frame and `to` on the end frame, with
// nothing in between. When both fall on one frame, `to` is what stays.
bool skill::runScaleSequence() {
  const auto& list = timeline_->scale;
  if (scaleIndex_ >= list.size()) return false;
  const ScaleEntry& e = list[scaleIndex_];
  if (e.start == frameIndex_) {
    isScaling_ = true;
    mover_->setScale(static_cast<float>(e.from));
  }
  if (e.end == frameIndex_) {
    isScaling_ = false;
    ++scaleIndex_;
    mover_->setScale(static_cast<float>(e.to));
  }
  return true;
}

bool skill::runFadeSequence() {
  const auto& list = timeline_->fade;
  if (fadeIndex_ >= list.size()) return false;
  const FadeEntry& e = list[fadeIndex_];
  if (e.start == frameIndex_) isFading_ = true;
  if (e.end == frameIndex_) {
    isFading_ = false;
    ++fadeIndex_;
  }
  return true;
}

bool skill::runOtherSequence() {
  // A nested play has no list of its own, so nesting stops at one level.
  const std::vector<OtherEntry>* list = parent_ || !script_ ? nullptr : &script_->other;
  if (!list || otherIndex_ >= list->size()) {
    if (nested_.empty()) return false;
    // In slot order; a nested play that ends leaves the list during its own tick.
    for (size_t i = 0; i < nested_.size();) {
      std::shared_ptr<skill> n = nested_[i];
      n->onFrameCall();
      if (i < nested_.size() && nested_[i] == n) ++i;
    }
    return true;
  }
  // One entry at most starts per frame, and `<=` lets late ones catch up: three entries at frame 5
  // start at 5, 6 and 7. The nested plays get their first frame at 8, once the list is used up.
  if ((*list)[otherIndex_].start <= frameIndex_) {
    startOther(otherIndex_);
    ++otherIndex_;
  }
  return true;
}

void skill::startOther(size_t index) {
  const OtherEntry& e = script_->other[index];
  ScriptStage& stage = *shared_->stage;
  const engine::Size win = stage.windowSize();
  const engine::Vec2 off{static_cast<float>(e.x / 960 * win.width), static_cast<float>(e.y / 640 * win.height)};
  const engine::Vec2 here = mover_->getPosition();
  auto effect = stage.makeEffect(e.anim, static_cast<float>(shared_->globals.global_rhythm), effectScale_);
  if (!effect) return;
  // `index` is the place in the script's list, so only the second and third entries of these buffs
  // are additive, and reordering the entries changes the look.
  if ((e.anim == "buff_baonu" || e.anim == "buff_jingjue" || e.anim == "buff_bilei") &&
      (index == 1 || index == 2))
    effect->setAdditive();
  if (camp_ < 0 && !isBuff_) effect->setFlipX(true);
  engine::Node* node = mover_->animNode();
  const float side = static_cast<float>(camp_);
  // Mode 1 attaches the effect nowhere. Mode 2 puts it on the front layer where the mover stands
  // now, raised by half its height, and it does not follow. Mode 4 uses the origin of the layer
  // behind and ignores the offset. Other modes make it a child of the mover's node, which carries
  // it along; 3 draws it behind.
  switch (e.attach) {
    case 1:
      break;
    case 2: {
      float half = node ? node->getContentSize().height / 2 : 0;
      effect->attachTo(stage.frontLayer(), {here.x + off.x * side, here.y + off.y + half}, 0);
      break;
    }
    case 4:
      effect->attachTo(stage.behindLayer(), {0, 0}, 0);
      break;
    default:
      if (node) {
        engine::Vec2 c = centreOf(node);
        effect->attachTo(*node, {c.x + off.x * side, c.y + off.y}, e.attach == 3 ? -1 : 0);
      }
      break;
  }
  std::shared_ptr<skill> n(new skill());
  n->shared_ = shared_;
  n->skillName_ = skillName_ + "/" + e.anim;
  n->timeline_ = &e.timeline;
  n->script_ = script_;  // keeps the timeline alive
  // `mover_` is a plain pointer, and `effect_` on the next line is what keeps it valid.
  n->mover_ = effect.get();
  n->effect_ = effect;
  n->parent_ = this;
  n->camp_ = camp_;
  n->effectScale_ = effectScale_;
  nested_.push_back(std::move(n));
}

void skill::onNestedEnd(skill* child) {
  auto it = std::find_if(nested_.begin(), nested_.end(), [&](const auto& p) { return p.get() == child; });
  if (it == nested_.end()) return;
  // The child is still inside its own `end` here, so erasing the last reference would destroy it
  // while it runs.
  std::shared_ptr<skill> keep = *it;
  nested_.erase(it);
  auto effect = keep->effect_;
  if (!effect) return;
  if (keepBuff_ && !shared_->des.empty() &&
      shared_->stage->keepBuff(effect, skillName_, shared_->des.front())) {
    // Looping takes effect only at a section's next end, and this section may already be over, so
    // it is started again by hand.
    effect->loopSections();
    effect->playSection(effect->getCurSectionName());
  } else {
    effect->remove();
  }
}

void skill::end() {
  if (ended_) return;
  // Set before anything else, so a call that comes back from the stage or a nested play finds the
  // play closed and cannot end it twice.
  ended_ = true;
  // Nested plays still live (a play cut short) lose their effects.
  auto live = std::move(nested_);
  nested_.clear();
  for (auto& n : live) {
    // The flag is set directly because calling the child's `end` would go through `onNestedEnd`,
    // where a lasting buff could hand over an effect that was cut short.
    n->ended_ = true;
    if (n->effect_) n->effect_->remove();
  }
  if (parent_) {
    parent_->onNestedEnd(this);
    return;
  }
  if (isBuff_) {
    onBuffEnd();
  } else {
    onSkillEnd();
  }
}

// The order matters. The remaining damage comes before the hit-point checks that choose the final
// section, and the screen effects are undone before `skillOver`, which may start another play.
void skill::onSkillEnd() {
  auto sh = shared_;
  showRest();
  switchOffScreenEffects();
  for (auto& t : sh->targets) t->closeBigBlood();
  sh->stage->skillOver(sh->src);
  unlockAll();
  sh->caster->setUnmatched(false);
  for (auto& t : sh->targets) {
    if (t->getCurrentHp() <= 0) {
      t->playSection("binsi");
    } else if (!contains(t->getCurSectionName(), "shuaidao")) {
      t->playSection("daiji");
    }
  }
}

// Buff plays take no locks and have no `hurt_`, so there is nothing to unlock or catch up on. The
// id given back is the one `create` returned.
void skill::onBuffEnd() {
  auto sh = shared_;
  for (auto& t : sh->targets) t->closeBigBlood();
  sh->stage->skillOver(sh->des.empty() ? "" : sh->des.front());
  for (auto& t : sh->targets) t->playSection(t->getCurrentHp() <= 0 ? "binsi" : "daiji");
}

// Covers hits that never came: 100 over 3 hits with one shown leaves 67 to show here. Each rest is
// zeroed so that it cannot be shown again.
void skill::showRest() {
  for (size_t k = 0; k < shared_->targets.size() && k < hurt_.size(); ++k) {
    if (hurt_[k] == 0) continue;
    shared_->targets[k]->changedCurrentHp(-hurt_[k], shared_->status[k]);
    hurt_[k] = 0;
  }
}

void skill::lockAll() {
  shared_->caster->lock();
  for (auto& t : shared_->targets) t->lock();
}

void skill::unlockAll() {
  shared_->caster->unlock();
  for (auto& t : shared_->targets) t->unlock();
}

bool skill::onActionEnd(const std::string& section) {
  if (ended_ || !isAniming_ || animIndex_ >= timeline_->anim.size()) return false;
  const AnimEntry& e = timeline_->anim[animIndex_];
  const std::string current = e.section.empty() ? "daiji" : e.section;
  // An entry without `wait` lasts until its end frame, so a section that finishes sooner is
  // repeated to fill the time. True means that it was restarted. For a waiting entry the end is
  // what `runAnimSequence` is looking for.
  if (current == section && e.wait == 0) {
    mover_->playSection(section);
    return true;
  }
  return false;
}

void skill::onAnchor(const json& event) {
  // Only a skill's own play reacts to events; for buffs and nested effects they are ignored.
  if (ended_ || isBuff_ || parent_ || !event.is_object()) return;
  anchor(event);
}

// Does not test `ended_`, because `switchOffScreenEffects` calls it while the play is ending and
// `onAnchor` would refuse by then.
void skill::anchor(const json& event) {
  const std::string type = text(event, "type");
  ScriptStage& stage = *shared_->stage;
  const engine::Size win = stage.windowSize();
  if (type == "bao") {
    bao(event);
  } else if (type == "shock_screen") {
    engine::Node& layer = stage.battleLayer();
    if (layer.numberOfRunningActions() != 0) return;  // a shake still running: this one is dropped
    for (engine::Node* n : {&layer, &stage.bgLayer()}) {
      // The present place is taken as the one to return to. This holds only while the layer is at
      // rest, or the layer would stay shifted.
      engine::Vec2 p = n->getPosition();
      n->runAction(engine::Sequence::create({engine::MoveTo::create(1.0f / 60, {p.x, p.y - 25}),
                                             engine::MoveTo::create(1.0f / 30, p)}));
    }
  } else if (type == "baiping") {
    // Needs no flag for the cleanup: the layer goes from black to white in half a second and then
    // removes itself.
    auto flash = engine::LayerColor::create({0, 0, 0, 255}, win.width, win.height);
    stage.frontLayer().addChild(flash);
    flash->runAction(engine::Sequence::create({engine::TintTo::create(0.5f, 255, 255, 255),
                                               engine::RemoveSelf::create()}));
  } else if (type == "heiping") {
    int mode = engine::loose::wholeInt(num(event.value("mode", json())));
    if (mode == 1) {
      auto dark = engine::LayerColor::create({0, 0, 0, 255}, win.width, win.height);
      stage.behindLayer().addChild(dark, 0, kDarkTag);
      darkened_ = true;
      // Hides those who take no part and remembers their ids, not the sprites, so a fighter that
      // has left by the time the light returns is simply not found.
      for (auto& f : stage.getAllMember()) {
        const std::string& id = f->getId();
        if (id == shared_->src || std::find(shared_->des.begin(), shared_->des.end(), id) != shared_->des.end())
          continue;
        f->setVisible(false);
        tempData_.push_back(id);
      }
    } else if (mode == 0) {
      if (!stage.behindLayer().getChildByTag(kDarkTag)) return;
      stage.behindLayer().removeChildByTag(kDarkTag);
      darkened_ = false;
      auto hidden = stage.getMember(tempData_);
      for (auto& f : hidden) f->setVisible(true);
      tempData_.clear();
    }
  } else if (type == "bstart") {
    sprite_->setComponentId(sprite_->getName() + ".swf1.png");
    // The caster may be among its own targets; it drives the capture and is therefore not moved by
    // it, here, in "bend" and in `OnComponent`.
    for (auto& t : shared_->targets)
      if (t->getId() != sprite_->getId()) t->setOffReorder(true);
    capture_ = true;
  } else if (type == "bend") {
    sprite_->resetComponentId(sprite_->getName() + ".swf1.png");
    for (auto& t : shared_->targets) {
      if (t->getId() == sprite_->getId()) continue;
      t->moveToFirst();
      t->flushMatrix();
      t->setOffReorder(false);
    }
    capture_ = false;
  } else if (type == "camera") {
    const std::string f = text(event, "f");
    if (f == "start") {
      sprite_->setComponentId(sprite_->getName() + ".swf1.png");
      // Modes 2 to 4 are accepted without a near camera, and others, including a missing `m` (read
      // as 0), are logged. `camera_` is set in each case, so the end of the play resets the
      // camera.
      int m = engine::loose::wholeInt(num(event.value("m", json())));
      if (m == 1) {
        stage.setNearCamera(sprite_);
      } else if (m < 2 || m > 4) {
        engine::logLine("unknow camera mode");
      }
      camera_ = true;
    } else if (f == "end") {
      sprite_->resetComponentId(sprite_->getName() + ".swf1.png");
      stage.setNearCamera(nullptr);
      stage.setCameraScale(1);
      stage.setCameraAnchor({win.width / 2, win.height / 2});
      camera_ = false;
    }
  }
}

void skill::bao(const json& event) {
  Shared& sh = *shared_;
  ScriptStage& stage = *sh.stage;
  // Must be read before the count goes down: it is true only for the first hit, the one that may
  // show a marker.
  const bool first = bloodPoint_ == script_->bloodNum;
  --bloodPoint_;
  std::uniform_int_distribution<int> jitter(-20, 20);
  const json mode = event.value("mode", json());
  const bool light = mode.is_null() || num(mode) == 1;
  for (size_t k = 0; k < sh.targets.size(); ++k) {
    ScriptSprite& t = *sh.targets[k];
    const bool other = t.getId() != sh.caster->getId();
    double& rem = hurt_[k];
    const int status = sh.status[k];
    // Only damage brings the hurt effect and the hit section. A negative amount is a gain and goes
    // straight to the hit-point change below.
    if (rem > 0) {
      auto fx = stage.makeEffect(script_->hurtAnim, static_cast<float>(sh.globals.global_rhythm), effectScale_);
      if (fx && t.animNode()) {
        engine::Vec2 c = centreOf(t.animNode());
        int dx = jitter(stage.displayRandom());
        int dy = jitter(stage.displayRandom());
        fx->attachTo(*t.animNode(), {c.x + dx, c.y + dy}, 0);
        fx->removeWhenEnded();
        fx->playSection(script_->hurtSection);
      }
      if (other) t.playSection(light ? "beiji1" : "beiji2");
    }
    if (rem != 0) {
      // The last planned hit, and a first hit in a script that plans none, shows all that is left,
      // including what the cut shares lost.
      if (bloodPoint_ <= 0) {
        t.changedCurrentHp(-rem, status);
        rem = 0;
      } else {
        t.changedCurrentHp(-avHurt_[k], status);
        rem -= avHurt_[k];
      }
    } else {
      // A change of 0 still passes on the status. This also covers hits beyond the planned number.
      t.changedCurrentHp(0, status);
    }
    // The mask covers bits 1 and 4, and bit 1 wins: status 5 shows "buff_miss", status 4
    // "buff_gedang".
    if (other && first && (status & 5) != 0) {
      auto marker = stage.makeEffect((status & 1) ? "buff_miss" : "buff_gedang",
                                     static_cast<float>(sh.globals.global_rhythm), effectScale_);
      if (marker && t.animNode()) {
        marker->attachTo(*t.animNode(), centreOf(t.animNode()), 2);
        marker->removeWhenEnded();
        marker->playSection("impact");
      }
    }
  }
}

void skill::OnComponent(ScriptSprite& sprite, float x, float y, float a, float b, float c, float d) {
  if (ended_ || !capture_ || shared_->targets.empty()) return;
  const engine::Vec2 world = sprite.convertToWorldSpace({x, y});
  // Copied before the loop, because the first target is itself moved in it. With targets at (100,
  // 50) and (130, 40) and the component at (300, 200), they land at (300, 200) and (330, 190), so
  // the group keeps its shape.
  const engine::Vec2 p1 = shared_->targets.front()->getPosition();
  for (auto& t : shared_->targets) {
    if (t->getId() == shared_->caster->getId()) continue;
    const engine::Vec2 p = t->getPosition();
    t->setPosition({world.x + (p.x - p1.x), world.y + (p.y - p1.y)});
    t->setMatrixValue(a, b, c, d);
  }
}

// Runs the closing events that the animation did not send. Each flag is cleared by its own event,
// so an effect already closed is not undone twice.
void skill::switchOffScreenEffects() {
  if (darkened_) anchor({{"type", "heiping"}, {"mode", 0}});
  if (capture_) anchor({{"type", "bend"}});
  if (camera_) anchor({{"type", "camera"}, {"f", "end"}});
}

bool FrameTimer::tick(double dt, bool paused) {
  sum_ += dt;
  if (sum_ > 0.042 * globals_.global_rhythm) {
    // Starting again from 0 drops the excess. With rhythm 1 and ticks of 1/60 s the sum passes
    // 0.042 on the third tick, at 0.05, which gives 20 script frames a second. During a pause the
    // timer keeps running, but its frames are lost, not saved up.
    sum_ = 0;
    return !paused;
  }
  return false;
}

}  // namespace game::battle::script
