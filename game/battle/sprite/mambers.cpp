/*
 * Runs one animated figure on the battle layer, from loading its animation to its death and
 * removal. The animation node reports each finished section and anchor text back through callbacks
 * registered at creation; the section handler then loops, returns to the idle section, or asks the
 * owner's callback what comes next. The status strip hangs under the figure's node, while floating
 * numbers and the running total sit on the layer and must be taken off separately. Removal waits
 * on shared state: a death flag, a lock count and whether the current move has ended. Once the
 * node is gone, methods turn into no-ops or return fallbacks.
 */
#include "game/battle/sprite/mambers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/battle/fighter.h"
#include "game/battle/script/skill_script.h"
#include "host/ui/ext_progress_time.h"

namespace game::battle::sprite {

namespace {

// Sections are matched by substring, so numbered variants such as "houtui2" are treated like
// "houtui".
bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Drops the fraction when the value is within 1e-9 of a whole number: 12.0 gives "12", 2.5 stays
// "2.5". From 1e15 upwards the double is formatted directly instead of going through wholeNumber.
std::string numberText(double v) {
  double r = std::round(v);
  if (std::fabs(v - r) < 1e-9 && std::fabs(r) < 1e15) return fmt::format("{}", engine::loose::wholeNumber(r));
  return fmt::format("{}", v);
}

// Never returns null: without the font the caller gets a plain node carrying the text as its name,
// so position, scale and actions still work on it. Code that wants to change the text must
// therefore check for a real label first.
engine::NodePtr numberLabel(const std::string& text, bool green, float spacing) {
  auto label = engine::LabelBMFont::create(text, green ? "font/green_number.fnt" : "font/red_number.fnt");
  if (!label) {
    auto stand = engine::Node::create();  // a font that cannot load: an empty mark, named by its text
    stand->setName(text);
    return stand;
  }
  label->setLetterSpacing(spacing);
  label->setName(text);
  return label;
}

// Gives null for a frame that is not in the cache, so callers can leave out a mark or icon whose
// picture is missing. The name set here is read again in floatMark to choose the drawing order.
engine::NodePtr frameSprite(const std::string& frame) {
  if (!engine::SpriteFrameCache::shared().hasSpriteFrame(frame)) return nullptr;
  auto s = engine::Sprite::createWithSpriteFrameName(frame);
  if (s) s->setName(frame);
  return s;
}

// Icons are stored and looked up without the script ending, so "abc.lua" and "abc" share one icon,
// drawn from "abc.png". A name that is nothing but ".lua" is left as it is.
std::string iconName(const std::string& name) {
  constexpr std::string_view kLua = ".lua";
  if (name.size() > kLua.size() && name.compare(name.size() - kLua.size(), kLua.size(), kLua) == 0)
    return name.substr(0, name.size() - kLua.size());
  return name;
}

}  // namespace

// Returns an object even when no animation can be loaded; node_ is then null and calls such as
// getPosition fall back to home_. The layer is kept as a plain pointer, so it must outlive the
// object's use of it.
std::shared_ptr<mambers> mambers::create(const std::string& name, const Place& place, SectionCallback callback,
                                         engine::Node& layer, Kind kind, SpriteEnv env) {
  std::shared_ptr<mambers> m(new mambers());
  m->name_ = name;
  m->kind_ = kind;
  m->env_ = std::move(env);
  m->data_ = place.cardData;
  m->home_ = {place.x, place.y};
  m->layer_ = &layer;
  m->callback_ = std::move(callback);
  m->id_ = engine::loose::idText(engine::loose::field(m->data_, "id")).value_or("");

  std::string timeline = name, atlas = name;
  if (kind == Kind::fighter && m->env_.cardAnimInfo) {
    const double cid = engine::loose::toNumber(engine::loose::field(m->data_, "c_id")).value_or(0);
    const json& enemy = engine::loose::field(m->data_, "is_enemy");
    // The flag may be a number or a JSON boolean; the boolean is consulted only when toNumber
    // gives nothing, and any other kind of value counts as not an enemy.
    const bool isEnemy = engine::loose::toNumber(enemy).value_or(enemy.is_boolean() && enemy.get<bool>() ? 1 : 0) != 0;
    // Only a card with a positive c_id that is not an enemy may swap its animation through
    // cardAnimInfo. The pair holds the atlas first and the timeline second; otherwise both keep
    // the passed name.
    if (cid > 0 && !isEnemy) {
      if (auto info = m->env_.cardAnimInfo(m->data_)) atlas = info->first, timeline = info->second;
    }
  }
  // Names come from the battle's records: only plain words reach a file path.
  if (script::isScriptWord(timeline) && script::isScriptWord(atlas) && m->env_.fullPath) {
    const std::string t = m->env_.fullPath(timeline + ".swf.sam"), a = m->env_.fullPath(atlas + ".plist");
    // Both the timeline and the atlas must resolve to a path; with one alone no node is made.
    if (!t.empty() && !a.empty()) m->node_ = host::SortNode::create(t, 0, a);
  }
  if (!m->node_) {
    engine::logFmt("mambers: no animation {}", name.substr(0, 80));
    return m;
  }
  if (kind == Kind::world_boss) {
    // The boss is put far below the default order of 0 so that the other figures on the layer are
    // drawn over it, and it takes no part in the sorting.
    m->node_->disableSort(true);
    layer.addChild(m->node_, -1000);
    m->node_->setAnchorPoint({0.75f, 0.3f});
  } else {
    layer.addChild(m->node_);
    m->node_->setAnchorPoint({0.5f, 0});
  }
  m->node_->setPosition(m->home_);
  const double gs = m->env_.globals ? m->env_.globals->global_scale : 0.8;
  m->node_->setScale(kind == Kind::combiner ? 1.0f : static_cast<float>(gs));

  // The node stores these handlers and this object owns the node, so a strong capture would form a
  // cycle and the destructor would never run. Each handler locks the weak pointer and does nothing
  // once the object is gone.
  std::weak_ptr<mambers> weak = m;
  m->node_->registerScriptTapHandler([weak](host::qxAnimNode&, int, const std::string& section) {
    if (auto self = weak.lock()) self->onSectionEnd(section);
  });
  m->node_->registerScriptAnchor([weak](host::qxAnimNode&, int, const std::string& text) {
    if (auto self = weak.lock()) self->onAnchorText(text);
  });
  m->node_->registerComponent([weak](host::qxAnimNode&, int, int number, float x, float y, float a, float b,
                                     float c, float d) {
    if (auto self = weak.lock(); self && self->componentCallBack_) self->componentCallBack_(*self, number, x, y, a, b, c, d);
  });
  m->playSection("daiji");
  m->isAnimEnd_ = true;
  return m;
}

// The node is also a child of the layer, so it has to be detached here; letting go of node_ alone
// would leave it on screen.
mambers::~mambers() {
  if (node_ && node_->getParent()) node_->removeFromParent();
}

void mambers::setFlipX(bool flip) {
  if (node_) node_->setFlipX(flip);
}

// ---- animation --------------------------------------------------------------------------------

void mambers::playSection(const std::string& name) {
  if (!node_) return;
  if (contains(name, "daiji")) {
    if (node_->getCurSectionName() == name && node_->isPlaying()) return;
    if (property_ && property_->inCharge()) {
      node_->playSection("xuli");
      return;
    }
  }
  if (name == "shengli") {
    node_->playSection(name);
    isAnimEnd_ = false;
    return;
  }
  // An unmatched figure does not play its "beiji" sections; it only turns red, and the running
  // section and isAnimEnd_ stay untouched. setUnmatched(false) restores white.
  if (unmatched_ && contains(name, "beiji")) {
    node_->setColor({255, 0, 0});
    return;
  }
  if (node_->hasSection(name)) {
    node_->playSection(name);
    // These sections are repeated by onSectionEnd and have no end to wait for, so they count as
    // ended from the start. Other sections stay unfinished until onSectionEnd marks them.
    isAnimEnd_ = contains(name, "daiji") || contains(name, "yuandifei") || contains(name, "binsi");
  } else {
    // A section the figure lacks counts as ended at once, since no end callback will come for it.
    isAnimEnd_ = true;
  }
}

// Decides what follows a finished section. The order of the tests matters: exact names come first,
// then the substring families, and only what is left reaches the owner's callback.
void mambers::onSectionEnd(const std::string& section) {
  if (!node_) return;
  // The callback or release() below may drop the last outside reference, so this one keeps the
  // object alive until the method returns.
  auto self = shared_from_this();
  if (section == "daiji" || section == "xuli") {
    node_->playSection(section);
  } else if (section == "dengchang" || section == "bianxing") {
    playSection("daiji");
  } else if (section == "qianjin2") {
    node_->setVisible(false);
    playSection("daiji");
  } else if (contains(section, "houtui")) {
    // The step back repeats until the action started by runAction has ended, because the section
    // may be shorter than the move.
    if (isActionEnd_) playSection("daiji");
    else node_->playSection("houtui");
  } else if (contains(section, "yuandifei")) {
    node_->playSection("yuandifei");
  } else if (contains(section, "binsi")) {
    // Whichever "binsi" section ended, "binsi2" follows, and it then repeats itself through this
    // same branch.
    node_->playSection("binsi2");
  } else if (contains(section, "shengli")) {
    node_->playSection("shengli");
  } else if (contains(section, "siwang")) {
    isAnimEnd_ = true;
    // Second half of the death sequence: release() removes the figure now if nothing holds it, or
    // else plays "siwang" again and gets another try at its end.
    if (hasDeath_) release();
  } else {
    isAnimEnd_ = true;
    bool taken = callback_ && callback_(*this, section);
    // A callback that returns true has chosen the next step itself. node_ is tested again because
    // the callback may have released the figure.
    if (!taken && node_) playSection("daiji");
  }
}

// Anchor texts are JSON. A "wav" event is used up here, whether or not a sound is found;
// everything else goes to anchorCallBack_, with a null value when the text does not parse.
void mambers::onAnchorText(const std::string& text) {
  auto event = engine::jsonDecode(text);
  if (event && event->is_object() && event->value("type", json()) == "wav") {
    const json& res = engine::loose::field(*event, "res");
    // The word test allows no slash or dot, so the name cannot lead out of the attack_effect
    // folder.
    if (res.is_string() && script::isScriptWord(res.get<std::string>()) && env_.fullPath && env_.playAttackSound) {
      const std::string path = env_.fullPath("sound/attack_effect/" + res.get<std::string>() + ".wav");
      if (!path.empty()) env_.playAttackSound(path);
    }
    return;
  }
  if (anchorCallBack_) anchorCallBack_(*this, event ? *event : json());
}

std::string mambers::getCurSectionName() const { return node_ ? node_->getCurSectionName() : ""; }
bool mambers::hasSection(const std::string& name) const { return node_ && node_->hasSection(name); }
void mambers::setRhythm(float rhythm) {
  if (node_) node_->setRhythm(rhythm);
}
void mambers::pause() {
  if (node_) node_->pause();
}
void mambers::resume() {
  if (node_) node_->resume();
}
engine::Vec2 mambers::getPosition() const { return node_ ? node_->getPosition() : home_; }
void mambers::setPosition(engine::Vec2 p) {
  if (node_) node_->setPosition(p);
}
// Runs an action and tracks its end in isActionEnd_, which the "houtui" loop and release() both
// wait for. The action must be a finite one, as the cast to FiniteTimeAction is not checked.
void mambers::runAction(engine::ActionPtr action) {
  if (!node_ || !action) return;
  isActionEnd_ = false;
  std::weak_ptr<mambers> weak = shared_from_this();
  auto done = engine::CallFunc::create([weak] {
    if (auto self = weak.lock()) self->isActionEnd_ = true;
  });
  node_->runAction(engine::Sequence::create(
      {std::static_pointer_cast<engine::FiniteTimeAction>(action), done}));
}
void mambers::moveTo(float seconds, engine::Vec2 p) { runAction(engine::MoveTo::create(seconds, p)); }
size_t mambers::numberOfRunningActions() const { return node_ ? node_->numberOfRunningActions() : 0; }
// The scale is relative to global_scale: with 0.8, setScale(1.5) puts 1.2 on the node.
void mambers::setScale(float s) {
  if (node_) node_->setScale(static_cast<float>((env_.globals ? env_.globals->global_scale : 0.8) * s));
}
engine::Size mambers::getContentSize() const { return node_ ? node_->getContentSize() : engine::Size{}; }
// Sends the figure back to home_ with the step-back section. With the fallback values the move
// takes 1.5 * 0.1 * 0.5 = 0.075 seconds; "houtui" repeats until then and the idle section follows.
void mambers::moveToFirst() {
  playSection("houtui");
  const double fd = env_.globals ? env_.globals->global_frame_delay : 0.1;
  const double r = env_.globals ? env_.globals->global_rhythm : 0.5;
  moveTo(static_cast<float>(1.5 * fd * r), home_);
}
void mambers::setComponentId(const std::string& name) {
  if (node_) node_->setComponentId(name);
}
void mambers::resetComponentId(const std::string& name) {
  if (node_) node_->resetComponentId(name);
}
void mambers::setOffReorder(bool off) {
  if (node_) node_->setOffReorder(off);
}
void mambers::setMatrixValue(float a, float b, float c, float d) {
  if (node_) node_->setMatrixValue(a, b, c, d);
}
void mambers::flushMatrix() {
  if (node_) node_->flushMatrix();
}
engine::Vec2 mambers::convertToWorldSpace(engine::Vec2 local) const {
  return node_ ? node_->convertToWorldSpace(local) : local;
}
void mambers::setVisible(bool visible) {
  if (node_) node_->setVisible(visible);
}
void mambers::setUnmatched(bool on) {
  unmatched_ = on;
  if (!on && node_) node_->setColor({255, 255, 255});
}

// ---- status strip -------------------------------------------------------------------------------

void mambers::initialiseStatus(double turnMaximum) {
  if (kind_ != Kind::fighter || !node_) return;
  if (strip_) {
    strip_->setVisible(true);
    return;
  }
  auto& frames = engine::SpriteFrameCache::shared();
  for (const char* sheet : {"battle_scene/battle_scene.plist", "buff_icon/buff_icon.plist"})
    if (!frames.isFileLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
  const engine::Size size = node_->getContentSize();
  strip_ = engine::Node::create();
  strip_->setPosition(0.15f * size.width, 0.9f * size.height);
  // As a child of the node the strip moves, scales and disappears with the figure.
  node_->addChild(strip_, 10);
  bloodNode_ = host::ExtProgressTime::createWithFrameName("fight_bg_xuetiao.png", "fight_xuetiao.png");
  if (bloodNode_) {
    const float hp = property_ ? static_cast<float>(property_->real(Stat::hp)) : 100;
    bloodNode_->setMaxValue(hp);
    bloodNode_->setCurValue(hp);
    strip_->addChild(bloodNode_);
  }
  speedNode_ = host::ExtProgressTime::createWithFrameName("fight_bg_xingdongcao.png", "fight_xingdongcao.png");
  if (speedNode_) {
    speedNode_->setMaxValue(static_cast<float>(turnMaximum));
    speedNode_->setCurValue(0);
    speedNode_->setPosition(12, 1);
    strip_->addChild(speedNode_);
  }
  buffNode_ = engine::Node::create();
  buffNode_->setPosition(15, -15);
  buffNode_->setScale(1.2f);
  strip_->addChild(buffNode_, 1);
  const json& badge = engine::loose::field(data_, "enemy_type");
  if (badge.is_string() && !badge.get<std::string>().empty()) {
    if (auto b = frameSprite(badge.get<std::string>() + ".png")) {
      b->setPosition(55, 35);
      strip_->addChild(b, 2);
    }
  }
}

void mambers::showPropertyNode(bool show) {
  if (strip_) strip_->setVisible(show);
}

// The two bars read different sources: the plain one the speed_slot stat, the charge bar
// getSpeedSlot().
void mambers::refreshSpeedBars() {
  if (!property_) return;
  if (speedNode_) speedNode_->setCurValue(static_cast<float>(property_->real(Stat::speed_slot)));
  if (xuliNode_) xuliNode_->setCurValue(static_cast<float>(property_->getSpeedSlot()));
}

void mambers::showInstantBuff(const std::string& name) {
  if (!property_) return;
  if (name == "hp" && bloodNode_) bloodNode_->setCurValue(static_cast<float>(property_->real(Stat::hp)));
  if (name == "speed_slot" && speedNode_) speedNode_->setCurValue(static_cast<float>(property_->real(Stat::speed_slot)));
}

// Shows the charge state: the "xuli" section, a second bar laid over the speed bar at the same
// place, and a hint mark. While that bar exists a further call only replays the section.
void mambers::chargeSkill() {
  if (hasSection("xuli")) node_->playSection("xuli");
  if (!strip_ || xuliNode_) return;
  xuliNode_ = host::ExtProgressTime::createWithFrameName("fight_bg_xingdongcao.png", "fight_xingdongcao_1.png");
  if (xuliNode_) {
    xuliNode_->setMaxValue(property_ ? static_cast<float>(property_->chargeMax()) : 100);
    xuliNode_->setCurValue(0);
    xuliNode_->setPosition(12, 1);
    strip_->addChild(xuliNode_, 3);
  }
  hint_ = frameSprite("fight_tishi.png");
  if (hint_) {
    hint_->setPosition(55, 25);
    strip_->addChild(hint_, 4);
  }
}

void mambers::resetCharge() {
  // Goes straight to the node: playSection("daiji") would choose "xuli" again for as long as the
  // property is still in charge.
  if (node_ && node_->getCurSectionName() == "xuli") node_->playSection("daiji");
  if (xuliNode_) xuliNode_->removeFromParent();
  if (hint_) hint_->removeFromParent();
  xuliNode_.reset();
  hint_.reset();
}

void mambers::removeAllStatus() {
  for (auto& i : statusIcon_)
    if (i.icon) i.icon->removeFromParent();
  statusIcon_.clear();
  removeAllBuffs();
}

// Shows the round's recovery on the bar and as numbers, then clears the running total after half a
// second. Zero or negative recovery shows nothing.
void mambers::addRoundBlood() {
  if (!property_ || !node_) return;
  const double heal = property_->sub(Sub::hp_recovery);
  if (heal <= 0) return;
  changedCurrentHp(heal, 0);
  std::weak_ptr<mambers> weak = shared_from_this();
  node_->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([weak] {
                                               if (auto self = weak.lock()) self->closeBigBlood();
                                             })}));
}

// ---- buff icons ---------------------------------------------------------------------------------

void mambers::attachBuffIcon(const std::string& name) {
  if (!buffNode_) return;
  const std::string n = iconName(name);
  for (auto& i : statusIcon_)
    if (i.name == n) return;
  auto icon = frameSprite(n + ".png");
  if (!icon) return;
  icon->setPosition(statusIcon_.empty() ? 0.f : statusIcon_.back().icon->getPositionX() + 30, 0);
  buffNode_->addChild(icon);
  statusIcon_.push_back({n, icon});
}

void mambers::removeBuffIcon(const std::string& name) {
  const std::string n = iconName(name);
  auto it = std::find_if(statusIcon_.begin(), statusIcon_.end(), [&](const Icon& i) { return i.name == n; });
  if (it == statusIcon_.end()) return;
  // The icons behind the removed one close the gap, each taking its predecessor's place: with
  // icons at 0, 30 and 60, removing the second moves the third to 30.
  float x = it->icon->getPositionX();
  it->icon->removeFromParent();
  it = statusIcon_.erase(it);
  for (; it != statusIcon_.end(); ++it, x += 30) it->icon->setPositionX(x);
}

std::vector<std::string> mambers::iconNames() const {
  std::vector<std::string> out;
  for (auto& i : statusIcon_) out.push_back(i.name);
  return out;
}

// Compares with the stored name, so pass it without ".lua"; {-1, -1} means there is no such icon.
engine::Vec2 mambers::iconPosition(const std::string& name) const {
  for (auto& i : statusIcon_)
    if (i.name == name) return i.icon->getPosition();
  return {-1, -1};
}

// ---- lasting buff animations --------------------------------------------------------------------

void mambers::willKeepBuff(const std::string& name) {
  if (!buffTeam_.count(name)) buffTeam_[name] = BuffAnim{};
}

// Takes an effect over only if the name is still reserved, has no effect yet and the figure is not
// removed. An effect that comes after removeBuff() is thus refused, and false tells the caller it
// was not kept.
bool mambers::keepBuff(std::shared_ptr<script::AnimEffect> effect, const std::string& name) {
  auto it = buffTeam_.find(name);
  if (it == buffTeam_.end() || it->second.effect || !effect || removed_) return false;
  effect->loopSections();
  it->second.effect = std::move(effect);
  return true;
}

void mambers::removeBuff(const std::string& name) {
  auto it = buffTeam_.find(name);
  if (it == buffTeam_.end()) return;
  if (it->second.effect) it->second.effect->remove();
  buffTeam_.erase(it);
}

bool mambers::hasBuff(const std::string& name) const { return buffTeam_.count(name) != 0; }

bool mambers::holdsBuffNode(const std::string& name) const {
  auto it = buffTeam_.find(name);
  return it != buffTeam_.end() && it->second.effect;
}

void mambers::removeAllBuffs() {
  for (auto& [name, b] : buffTeam_)
    if (b.effect) b.effect->remove();
  buffTeam_.clear();
}

// ---- hit points ---------------------------------------------------------------------------------

void mambers::changedCurrentHp(double delta, int status) {
  if (!node_) return;
  if (bloodNode_) bloodNode_->setCurValue(bloodNode_->getWantToValue() + static_cast<float>(delta));
  hpLabel(delta, status);
  chengedBigBlood(delta);
}

// Unlike changedCurrentHp, this sets the bar from the property's hp rather than adding to it, and
// leaves the running total alone.
void mambers::showHpChanged(double value) {
  if (!node_) return;
  if (bloodNode_ && property_) bloodNode_->setCurValue(static_cast<float>(property_->real(Stat::hp)));
  const engine::Vec2 p = node_->getPosition();
  const engine::Vec2 start{p.x, p.y + node_->getContentSize().height / 2};
  auto mark = numberLabel(numberText(value), value > 0, value > 0 ? -2.f : -1.f);
  floatMark(mark, start, 2.5f);
}

// A raised maximum lifts the hit points by the same amount, a lowered one only cuts them off. At
// 80 of 100, +20 gives 100 of 120, and -30 gives 70 of 70.
void mambers::changedHpMax(double delta) {
  if (!bloodNode_) return;
  const float target = bloodNode_->getWantToValue();
  const float max = bloodNode_->getMaxValue() + static_cast<float>(delta);
  bloodNode_->setMaxValue(max);
  bloodNode_->setCurValue(target);
  bloodNode_->setCurValue(delta > 0 ? target + static_cast<float>(delta) : std::min(target, max), true);
}

double mambers::getCurrentHp() const { return bloodNode_ ? bloodNode_->getWantToValue() : 100; }

// A gain is green and ignores status. A zero with bit 1 shows only the miss mark; other values are
// red, with the critical mark added for bit 2, so -120 with status 2 gives two marks. The caller
// must have checked node_.
void mambers::hpLabel(double delta, int status) {
  const engine::Vec2 p = node_->getPosition();
  const engine::Vec2 start{p.x, kind_ == Kind::world_boss ? p.y : p.y + node_->getContentSize().height / 2};
  std::vector<engine::NodePtr> marks;
  if (delta > 0) {
    marks.push_back(numberLabel(numberText(delta), true, -2));
  } else if (delta == 0 && (status & 1)) {
    if (auto miss = frameSprite("MISS.png")) marks.push_back(miss);
  } else {
    marks.push_back(numberLabel(numberText(delta), false, -1));
    if (status & 2)
      if (auto crit = frameSprite("lit_baoji.png")) marks.push_back(crit);
  }
  for (auto& m : marks) floatMark(m, start, 1);
}

void mambers::floatMark(engine::NodePtr mark, engine::Vec2 start, float scale) {
  if (!mark || !layer_) return;
  std::uniform_int_distribution<int> j(-5, 5);
  std::mt19937 fallback(1);
  std::mt19937& rnd = env_.displayRandom ? *env_.displayRandom : fallback;
  const float dx = static_cast<float>(j(rnd)), dy = static_cast<float>(j(rnd));
  mark->setPosition(start);
  mark->setScale(scale);
  layer_->addChild(mark, mark->getName() == "lit_baoji.png" ? 3 : 2);
  const engine::Vec2 up{start.x + dx, start.y + 20 + dy};
  // Marks fly into the running total. On the first hit there is none yet, so they aim 30 above the
  // start, the height at which chengedBigBlood will place it.
  const engine::Vec2 to = bigBlood_ ? bigBlood_->getPosition() : engine::Vec2{start.x + dx, start.y + 30};
  mark->runAction(engine::Sequence::create(
      {engine::MoveTo::create(0.05f, up),
       engine::Spawn::create({engine::FadeOut::create(0.5f), engine::MoveTo::create(0.5f, to)}),
       engine::RemoveSelf::create()}));
}

// Keeps one large label with the sum of the changes since closeBigBlood(), shown without its sign:
// +50 then +30 reads 80 in green. A zero change does not create a label. The caller must have
// checked node_.
void mambers::chengedBigBlood(double delta) {
  if (!layer_) return;
  auto place = [&] {
    const engine::Vec2 p = node_->getPosition();
    return kind_ == Kind::world_boss ? engine::Vec2{p.x, p.y + 30}
                                     : engine::Vec2{p.x, p.y + node_->getContentSize().height / 2 + 30};
  };
  auto make = [&](double total, bool green) {
    bigBlood_ = numberLabel(numberText(std::fabs(total)), green, -2);
    bigBloodGreen_ = green;
    bigBlood_->setScale(3);
    layer_->addChild(bigBlood_, 2);
  };
  if (!bigBlood_) {
    bigBloodValue_ = delta;
    if (delta == 0) return;
    make(delta, delta > 0);
    bigBlood_->setPosition(place());
    return;
  }
  const double old = bigBloodValue_, now = old + delta;
  // The colour is fixed by the label's font, so a change of sign needs a new label at the old
  // spot: 50 followed by -80 replaces the green 50 with a red 30.
  if (old != 0 && now != 0 && (old > 0) != (now > 0)) {
    const engine::Vec2 at = bigBlood_->getPosition();
    bigBlood_->removeFromParent();
    make(now, now > 0);
    bigBlood_->setPosition(at);
  }
  bigBloodValue_ = now;
  const std::string text = numberText(std::fabs(now));
  bigBlood_->setName(text);
  // The label may be the plain node numberLabel returns without a font; then only its name follows
  // the sum.
  if (auto* label = dynamic_cast<engine::LabelBMFont*>(bigBlood_.get())) label->setString(text);
  bigBlood_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.4f, 1.5f)}));
}

void mambers::closeBigBlood() {
  if (bigBlood_) bigBlood_->removeFromParent();
  bigBlood_.reset();
  bigBloodValue_ = 0;
}

// ---- life ---------------------------------------------------------------------------------------

void mambers::unlock() {
  --lock_;
  if (hasDeath_ && lock_ <= 0) release();
}

// Normally runs in two passes: the first sets hasDeath_ and plays "siwang", a later one removes
// the figure once no move is running and no lock is held. With one lock held, "siwang" repeats
// until unlock() brings the count to 0. force skips all of this.
void mambers::release(bool force) {
  if (removed_) return;
  showPropertyNode(false);
  removeAllBuffs();
  if (force || (isActionEnd_ && lock_ <= 0 && hasDeath_)) {
    removeNow();
    return;
  }
  hasDeath_ = true;
  if (node_) {
    node_->playSection("siwang");
    isAnimEnd_ = false;
  }
}

// Final step: removed_ makes later release() and keepBuff() calls do nothing. The total is closed
// explicitly because it hangs on the layer; the strip and its parts leave with the node, so only
// their pointers are dropped.
void mambers::removeNow() {
  removed_ = true;
  property_ = nullptr;
  closeBigBlood();
  if (node_) {
    node_->removeFromParent();
    node_.reset();
  }
  strip_.reset();
  bloodNode_.reset();
  speedNode_.reset();
  xuliNode_.reset();
  buffNode_.reset();
  hint_.reset();
  statusIcon_.clear();
}

}  // namespace game::battle::sprite
