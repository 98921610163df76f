/*
 * Keeps one fighter's numbers during a battle. `initProperty` fills the stat triples, sub-stats
 * and skills from a JSON record, and `initialiseStatus` must follow it, because it gives the
 * action bar its real length and empties it. Ticks then fill either the ordinary bar or, while a
 * skill is charging, a separate charge bar. Buffs are built from config rows, change the numbers
 * through `changePropertyValue` and are undone by `detachBuff`, so both must compute the same
 * amount from the same base.
 */
#include "game/battle/fighter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::battle {

namespace loose = engine::loose;

namespace {
// Indexed by `Stat`, so the order must follow the enum. The same texts are the JSON keys read in
// `initProperty` and the names matched by `buffTargetOf`; renaming one changes all three uses.
const char* const kStatNames[kStatCount] = {"atk", "pdef", "mdef", "speed", "speed_slot", "hp"};
const char* const kSubNames[kSubCount] = {"accuracy", "anti_crit", "anti_hurt", "crit", "crit_extra",
                                          "dodge", "hp_recovery", "marp", "parp", "parry"};
const char* const kStatusNames[kStatusCount] = {"dizzy", "immunity", "invincible", "mustcrit",
                                                "mustdodge", "mustparry", "shield", "silence"};
// Buff logics 1..21: name and whether it acts at each of the holder's turns.
struct LogicEntry {
  const char* name;
  int effect;
};
// Row i holds logic i + 1: logic 15 is "fire" and 16 is "shield", the two that `makeBuff` treats
// apart. Inserting a row would shift every logic after it.
const LogicEntry kLogics[21] = {
    {"pdef", 0},      {"mdef", 0},   {"speed", 0},     {"atk", 0},       {"parp", 0},
    {"marp", 0},      {"accuracy", 0}, {"dodge", 0},   {"crit", 0},      {"parry", 0},
    {"all", 0},       {"dizzy", 0},  {"silence", 0},   {"hp", 1},        {"fire", 1},
    {"shield", 0},    {"mustcrit", 0}, {"mustdodge", 0}, {"mustparry", 0}, {"immunity", 0},
    {"invincible", 0}};
}  // namespace

const char* statName(Stat s) { return kStatNames[static_cast<int>(s)]; }
const char* subName(Sub s) { return kSubNames[static_cast<int>(s)]; }

const char* buffLogicName(int logic) {
  return logic >= 1 && logic <= 21 ? kLogics[logic - 1].name : "";
}

// Compares whole names, and no name occurs in two of the tables, so the order of the loops does
// not affect the result. An unknown name gives `none`, which later changes nothing.
BuffTarget buffTargetOf(const std::string& name) {
  if (name == "fire") return {BuffTarget::fire, 0};
  for (int i = 0; i < kStatCount; ++i)
    if (name == kStatNames[i]) return {BuffTarget::main, i};
  for (int i = 0; i < kSubCount; ++i)
    if (name == kSubNames[i]) return {BuffTarget::sub, i};
  for (int i = 0; i < kStatusCount; ++i)
    if (name == kStatusNames[i]) return {BuffTarget::status, i};
  return {BuffTarget::none, 0};
}

double Buff::value(std::optional<double> base) const {
  if (val_type == 1 && base) {
    // With a base of 250, a value of 15 gives 37.5 and becomes 38; a value of -15 gives -37.5 and
    // becomes -38.
    double v = *base * val * 0.01;
    return val > 0 ? std::ceil(v) : std::floor(v);
  }
  // A fixed amount, and a percent with no base to take it of (sub-stats, statuses): the value
  // as it stands.
  return val;
}

Buff makeBuff(const BuffRow& row, const Fighter& caster) {
  Buff b;
  b.name = buffLogicName(row.logic);
  b.target = buffTargetOf(b.name);
  b.effect = row.logic >= 1 && row.logic <= 21 ? kLogics[row.logic - 1].effect : 0;
  b.val_type = row.value_type;
  b.val = row.param;
  // Fire and shield turn their percent into a fixed amount here, so later changes to the caster do
  // not alter the buff. With an attack of 120 and a param of -30, fire holds -36 and takes 36 hit
  // points a turn. Type 0 keeps `value` from applying a percent again.
  if (row.logic == 15) {
    b.val = std::ceil(caster.real(Stat::atk) * row.param * 0.01);
    b.val_type = 0;
  } else if (row.logic == 16) {
    b.val = std::ceil(caster.real(Stat::hp) * row.param * 0.01);
    b.val_type = 0;
  }
  b.remain = row.rounds;
  b.overlap = 1;
  b.id = row.id;
  b.from = caster.id();
  // A borrowed pointer: the row must outlive the buff and its copies, since `groupId` and
  // `maxLevel` read through it.
  b.detail = &row;
  return b;
}

// Has no row, therefore no group, so `attachBUFF` would ignore it; it is meant for
// `attachInstantBUFF`.
Buff makeInstantBuff(const std::string& name, double valType, double val) {
  Buff b;
  b.name = name;
  b.target = buffTargetOf(name);
  b.val_type = valType;
  b.val = val;
  b.remain = 1;
  b.effect = 0;
  return b;
}

bool GroupLess::operator()(const std::string& a, const std::string& b) const {
  auto na = loose::toNumber(std::string_view(a));
  auto nb = loose::toNumber(std::string_view(b));
  if (na && nb) {
    // Numeric order puts "9" before "10". Ids that read as the same number fall back to text
    // order, otherwise the map would take two different groups for one.
    if (*na != *nb) return *na < *nb;
    return a < b;
  }
  if (na != nb && (na || nb)) return na.has_value();  // numbers first
  return a < b;
}

bool fighterBefore(const Fighter& a, const Fighter& b) {
  if (a.pos() != b.pos()) return a.pos() < b.pos();
  return a.id() < b.id();
}

// ---- creation ----------------------------------------------------------------------------

void Fighter::initProperty(const json& record, bool combiner, const BattleConfig& config) {
  // Starts from a clean state, so a fighter can be initialised again. Clearing the buffs without
  // undoing them is enough, because the stats, sub-stats and statuses they changed are all
  // rewritten here.
  combiner_ = combiner;
  record_ = record;
  critCount_ = parryCount_ = round_ = 0;
  shield_ = 0;
  status_.fill(false);
  buffs_.clear();
  resetCharge();
  death_ = false;

  const json* attrs = loose::find(record, "attrs");
  const bool hasAttrs = attrs && attrs->is_object();
  // Main stats come from `attrs` when it is an object, else from the record itself. Sub-stats are
  // read from `attrs` alone and are 0 without it.
  const json& source = hasAttrs ? *attrs : record;
  for (int i = 0; i < kStatCount; ++i) {
    double v = num(source, kStatNames[i], 50);
    stats_[i] = {v, v, v};
  }
  for (int i = 0; i < kSubCount; ++i) sub_[i] = hasAttrs ? num(*attrs, kSubNames[i], 0) : 0;

  skillBack_.reset();
  superSkill_.reset();
  if (combiner) {
    skls_ = config.combinerSkills(loose::field(record, "skill"));
  } else {
    skls_ = config.memberSkills(record);
    skillBack_ = config.memberSkillBack(record);
    superSkill_ = config.superSkill(idOf(loose::field(record, "c_id")));
  }
  worldBoss_ = num(record, "is_boss") == 1;
}

void Fighter::initialiseStatus(double fullBar) {
  // The base is set along with the maximum, so that a percent shift of the bar is taken of its
  // full length.
  stats_[idx(Stat::speed_slot)] = {fullBar, 0, fullBar};
}

// ---- action bar --------------------------------------------------------------------------

void Fighter::onUpdateSpeed() {
  if (inCharge_) {
    chargeSlot_ += chargeSpeed_;
  } else {
    stats_[idx(Stat::speed_slot)][1] += real(Stat::speed);
  }
}

bool Fighter::isReady() const {
  if (inCharge_) return chargeSlot_ >= chargeMax_;
  return real(Stat::speed_slot) >= max(Stat::speed_slot);
}

double Fighter::getSpeedSlot() const { return inCharge_ ? chargeSlot_ : real(Stat::speed_slot); }

// A bar at 400 of 1000 with speed 60 needs 10 ticks; at 1060 the answer is -1. The speed is tested
// before the division, so 0 never divides.
std::optional<double> Fighter::getRemainTime() const {
  double left = inCharge_ ? chargeMax_ - chargeSlot_ : max(Stat::speed_slot) - real(Stat::speed_slot);
  double speed = inCharge_ ? chargeSpeed_ : real(Stat::speed);
  if (speed <= 0) {
    if (left <= 0) return 0.0;  // already full: ready now, no waiting
    return std::nullopt;        // never fills by waiting
  }
  return left / speed;
}

// Advances by t ticks at the speed in force, or sets the active bar exactly to its maximum when no
// time is given. Passing the full-bar time avoids a tick loop: 400 + 60 x 10 = 1000.
void Fighter::moveToTop(std::optional<double> t) {
  if (inCharge_) {
    chargeSlot_ = t ? chargeSlot_ + chargeSpeed_ * *t : chargeMax_;
  } else {
    auto& bar = stats_[idx(Stat::speed_slot)];
    bar[1] = t ? bar[1] + real(Stat::speed) * *t : bar[2];
  }
}

// Reads the overshoot before emptying the bar. At 1030 of 1000 with speed 60 it returns 0.5; a bar
// that is not yet full gives a negative result. The charge bar is not touched.
double Fighter::zeroSpeedVal() {
  auto& bar = stats_[idx(Stat::speed_slot)];
  double speed = real(Stat::speed);
  double over = speed > 0 ? (bar[1] - bar[2]) / speed : 0;
  bar[1] = 0;
  return over;
}

// Acts on the ordinary bar even during a charge. A speed of 45 and a time of 0.5 give 22.5, so 22
// is taken off.
void Fighter::addjustSpeedSlot(double t) {
  if (t == 0) return;
  stats_[idx(Stat::speed_slot)][1] -= std::floor(real(Stat::speed) * t);
}

// Copies the skill, so the charge does not depend on the caller's pointer or on later changes to
// the skill list. The ordinary bar stands still until `resetCharge`. A skill without detail gets
// charge speed 0 and can finish only through `moveToTop`.
void Fighter::chargeSkill(const SkillInfo* skill, double start) {
  if (!skill) return;
  chargeInfo_ = *skill;
  double spell = skill->detail ? skill->detail->spell_speed : 0;
  chargeSpeed_ = std::floor(spell * real(Stat::speed));
  chargeSlot_ = start;
  chargeMax_ = max(Stat::speed_slot);
  inCharge_ = true;
}

const SkillInfo* Fighter::getChargedSkill() const {
  return inCharge_ && chargeInfo_ ? &*chargeInfo_ : nullptr;
}

void Fighter::resetCharge() {
  inCharge_ = false;
  chargeInfo_.reset();
  chargeSpeed_ = chargeSlot_ = chargeMax_ = 0;
}

// ---- skills ------------------------------------------------------------------------------

void Fighter::updateSkillInfo(const SkillInfo* used) {
  std::string usedId = used ? used->id : std::string();
  for (auto& s : skls_) {
    s.counter += 1;
    if (used && s.id == usedId) s.counter = 0;
  }
}

void Fighter::swapSuperSkill() {
  // Without a skill to replace, the super skill is simply added.
  if (!superSkill_) return;
  SkillInfo super = *superSkill_;
  if (skls_.empty()) {
    skls_.push_back(super);
    return;
  }
  // The super skill takes over the counter of the skill it replaces, so the count goes on instead
  // of starting from the stored copy's value.
  super.counter = skls_.back().counter;
  skls_.back() = super;
}

// Erases the first entry with this id. Pointers into `skills()` from that entry on no longer refer
// to the same skill afterwards, including the argument if it came from there.
void Fighter::removePrewarSkill(const SkillInfo* skill) {
  if (!skill) return;
  std::string id = skill->id;
  auto it = std::find_if(skls_.begin(), skls_.end(), [&](const SkillInfo& s) { return s.id == id; });
  if (it != skls_.end()) skls_.erase(it);
}

// ---- hit points --------------------------------------------------------------------------

void Fighter::balanceHP(double amount) {
  double part = amount;
  // With a shield of 30, a hit of 50 leaves the shield at -20 and passes 20 on to the hit points.
  // A shield already at 0 or below absorbs nothing, even while its status is still set.
  if (status(Status::shield) && shield_ > 0) {
    shield_ -= amount;
    part = shield_ < 0 ? -shield_ : 0;
  }
  auto& hp = stats_[idx(Stat::hp)];
  hp[1] -= part;
  if (hp[1] > hp[2]) hp[1] = hp[2];
}

// ---- buffs -------------------------------------------------------------------------------

void Fighter::changePropertyValue(const Buff& b) {
  switch (b.target.kind) {
    case BuffTarget::main: {
      if (b.target.index == idx(Stat::speed_slot)) return;  // only instant buffs move the bar
      auto& st = stats_[b.target.index];
      // Percent buffs use the base, not the real value, so they add up instead of compounding: two
      // of 10 percent on a base of 200 give 240. That also lets them be undone in any order.
      st[1] += b.value(st[0]);
      if (b.target.index == idx(Stat::hp)) st[1] = std::clamp(st[1], 0.0, std::max(0.0, st[2]));
      return;
    }
    case BuffTarget::sub:
      sub_[b.target.index] += b.value();
      return;
    case BuffTarget::status:
      status_[b.target.index] = true;
      if (b.target.index == static_cast<int>(Status::shield)) shield_ = b.value();
      return;
    case BuffTarget::fire: {
      auto& hp = stats_[idx(Stat::hp)];
      hp[1] = std::clamp(hp[1] + b.value(), 0.0, std::max(0.0, hp[2]));
      return;
    }
    case BuffTarget::none:
      return;
  }
}

// One buff is held per group. The same caster's buff stacks up to `maxLevel` and after that only
// renews the remaining turns: with a maximum of 3 and a value of 10, the third cast holds 30 and
// the fourth adds nothing. Another caster's buff takes the place of the held one. Returned is the
// buff that was undone, if any; buffs acting per turn leave nothing to undo and are overwritten
// silently.
std::optional<Buff> Fighter::attachBUFF(Buff b) {
  auto group = b.groupId();
  if (!group) return std::nullopt;
  auto it = buffs_.find(*group);
  if (it != buffs_.end() && it->second.from == b.from) {
    Buff& old = it->second;
    if (old.overlap < old.maxLevel()) {
      if (b.effect == 0) changePropertyValue(b);
      b.overlap = old.overlap + 1;
      b.val = old.val + b.val;
      old = std::move(b);  // the old change stays applied; the summed value is undone later
    } else {
      old.remain = b.remain;
    }
    return std::nullopt;
  }
  std::optional<Buff> replaced;
  if (it != buffs_.end() && it->second.effect == 0) {
    replaced = it->second;
    // Must come before the new buff is applied: undoing the old one clears its status flag and
    // erases the group's entry, which would hit the new buff if done later. It also invalidates
    // `it`, hence the insertion by key below.
    detachBuff(*replaced);
  }
  if (b.effect == 0) changePropertyValue(b);
  buffs_.insert_or_assign(*group, std::move(b));
  return replaced;
}

void Fighter::attachInstantBUFF(const Buff& b) {
  if (b.target.kind != BuffTarget::main) return;
  auto& st = stats_[b.target.index];
  st[1] = std::clamp(st[1] + b.value(st[0]), 0.0, std::max(0.0, st[2]));
}

void Fighter::detachBuff(const Buff& held) {
  const Buff b = held;  // the caller may pass the held entry itself, which the erase destroys
  // A buff with no group is not held, but its change is still undone below.
  if (auto group = b.groupId()) buffs_.erase(*group);
  switch (b.target.kind) {
    case BuffTarget::main:
      // Hit points gained or lost are not given back, and held buffs never moved the bar.
      if (b.target.index == idx(Stat::hp) || b.target.index == idx(Stat::speed_slot)) return;
      stats_[b.target.index][1] -= b.value(stats_[b.target.index][0]);
      return;
    case BuffTarget::sub:
      sub_[b.target.index] -= b.value();
      return;
    case BuffTarget::status:
      status_[b.target.index] = false;
      if (b.target.index == static_cast<int>(Status::shield)) shield_ = 0;
      return;
    case BuffTarget::fire:
    case BuffTarget::none:
      return;
  }
}

void Fighter::removeAllBuffs() {
  while (!buffs_.empty()) {
    Buff b = buffs_.begin()->second;
    buffs_.erase(buffs_.begin());
    detachBuff(b);
  }
}

// Counts down before acting, so a buff with 1 turn left still acts this turn and is then reported
// by `getInvalidBuffs`. Nothing is erased here, which keeps the walk over the map valid.
void Fighter::roundUpdate() {
  for (auto& [group, b] : buffs_) {
    b.roundUpdate();
    if (b.effect == 1) changePropertyValue(b);
  }
  ++round_;
}

// Returns copies, so the caller can pass them to `detachBuff` while walking the result.
std::vector<Buff> Fighter::getInvalidBuffs() const {
  std::vector<Buff> out;
  for (const auto& [group, b] : buffs_)
    if (!b.valid()) out.push_back(b);
  return out;
}

// Finds the buff of a used-up shield so that it can be removed; the status flag stays set until
// then.
std::optional<Buff> Fighter::checkShieldStatus() const {
  if (!status(Status::shield) || shield_ > 0) return std::nullopt;
  for (const auto& [group, b] : buffs_)
    if (b.name == "shield") return b;
  return std::nullopt;
}

}  // namespace game::battle
