// One fighter (or combiner) of a battle with its properties: the numbers as they stand during
// the fight, the buffs it holds and the questions the fight asks about them.
//
// Main stats (`Stat`) are triples [base, real, max]: base is what the fighter came with, real the
// value in force (buffs applied; for hp the current hit points; for the action bar how far it has
// filled), max a cap that only hp and the action bar read, always equal to base. Sub-stats (`Sub`)
// are single numbers read as percent points by the damage rules; special statuses are flags.
// A fighter rolls no random numbers and records no frames.
//
// Rules kept exactly: the action bar has no cap and may pass its maximum; `zeroSpeedVal` returns
// the unrounded overshoot in ticks; `addjustSpeedSlot` lowers other bars by the floor of speed x
// time (nothing at a time of exactly 0, no lower bound); `moveToTop` is unrounded; the charge
// speed is floored. Hit points have no lower bound (`balanceHP`), only the maximum caps them;
// a shield takes damage first and may go below 0 until its buff is removed. Statuses are flags:
// removing one buff that set a status clears it. A real speed (or charge speed) of 0 or below
// gives no overshoot and no remaining time: such a fighter never becomes ready by waiting, and no
// bar is ever divided by 0.
//
// Held buffs are kept by group id, walked in the order of the group ids read as numbers.
// A buff (`Buff`, the game's `skill_buff`) is one timed change on one holder; instant buffs
// (`makeInstantBuff`) are the heals and action-bar shifts that effects make on the spot.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_config.h"

namespace game::battle {

enum class Stat { atk, pdef, mdef, speed, speed_slot, hp };
enum class Sub { accuracy, anti_crit, anti_hurt, crit, crit_extra, dodge, hp_recovery, marp, parp, parry };
enum class Status { dizzy, immunity, invincible, mustcrit, mustdodge, mustparry, shield, silence };
constexpr int kStatCount = 6, kSubCount = 10, kStatusCount = 8;

const char* statName(Stat s);
const char* subName(Sub s);

// What a buff's name changes.
struct BuffTarget {
  enum Kind { none, main, sub, status, fire } kind = none;
  int index = 0;  // the Stat, Sub or Status
};
// The target of a buff or stat name ("atk", "dodge", "dizzy", "fire", "speed_slot", ...).
BuffTarget buffTargetOf(const std::string& name);
// The name of a buff logic 1..21, "" for any other.
const char* buffLogicName(int logic);

struct Buff {
  std::string name;
  BuffTarget target;
  double val_type = 1;  // 1: percent of a base; else a fixed amount
  double val = 0;
  double remain = 0;
  int effect = 0;  // 0: applied once, undone on removal; 1: applied at each of the holder's turns
  int overlap = 1;
  std::string id;
  std::string from;
  const BuffRow* detail = nullptr;

  // `getBuffVal`: percent buffs round away from zero (ceil above 0, floor otherwise).
  double value(std::optional<double> base = std::nullopt) const;
  std::optional<std::string> groupId() const { return detail ? detail->group : std::nullopt; }
  double maxLevel() const { return detail ? detail->max_level : 1; }
  void roundUpdate() { remain -= 1; }
  bool valid() const { return remain > 0; }
};

class Fighter;
// `initBuffWithDetail`: a buff from its row cast by `caster` (fire and shield fix their value from
// the caster's real attack and hp now, rounded toward +infinity).
Buff makeBuff(const BuffRow& row, const Fighter& caster);
// `initInstantBuff`.
Buff makeInstantBuff(const std::string& name, double valType, double val);

// Orders group ids as numbers (text ids that are not numbers after them, as text).
struct GroupLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class Fighter {
 public:
  Fighter(std::string id, int side, int pos) : id_(std::move(id)), side_(side), pos_(pos) {}

  // ---- identity on the scene -----------------------------------------------------------
  const std::string& id() const { return id_; }
  int side() const { return side_; }  // 1 attacker (left), -1 defender (right)
  int pos() const { return pos_; }    // scene position 1..6; 0 for a combiner
  void setPos(int pos) { pos_ = pos; }
  int lane() const { return pos_ > 3 ? pos_ - 3 : pos_; }
  bool combiner() const { return combiner_; }
  const json& record() const { return record_; }

  // ---- creation and wave start ---------------------------------------------------------
  void initProperty(const json& record, bool combiner, const BattleConfig& config);
  void initialiseStatus(double fullBar);

  // ---- action bar and charge -----------------------------------------------------------
  void onUpdateSpeed();
  bool isReady() const;
  double getSpeedSlot() const;
  // Ticks left to a full bar (negative once passed); nothing when it can never fill by waiting.
  std::optional<double> getRemainTime() const;
  void moveToTop(std::optional<double> t = std::nullopt);
  double zeroSpeedVal();
  void addjustSpeedSlot(double t);
  void chargeSkill(const SkillInfo* skill, double start = 0);
  const SkillInfo* getChargedSkill() const;
  void resetCharge();
  bool inCharge() const { return inCharge_; }
  double chargeSpeed() const { return chargeSpeed_; }
  double chargeSlot() const { return chargeSlot_; }
  double chargeMax() const { return chargeMax_; }

  // ---- skills --------------------------------------------------------------------------
  std::vector<SkillInfo>& skills() { return skls_; }
  const std::vector<SkillInfo>& skills() const { return skls_; }
  const SkillInfo* skillBack() const { return skillBack_ ? &*skillBack_ : nullptr; }
  const SkillInfo* superSkill() const { return superSkill_ ? &*superSkill_ : nullptr; }
  void updateSkillInfo(const SkillInfo* used);
  void swapSuperSkill();
  void removePrewarSkill(const SkillInfo* skill);

  // ---- stats ---------------------------------------------------------------------------
  double base(Stat s) const { return stats_[idx(s)][0]; }
  double real(Stat s) const { return stats_[idx(s)][1]; }
  double max(Stat s) const { return stats_[idx(s)][2]; }
  void setReal(Stat s, double v) { stats_[idx(s)][1] = v; }
  double sub(Sub s) const { return sub_[static_cast<int>(s)]; }
  void setSub(Sub s, double v) { sub_[static_cast<int>(s)] = v; }
  bool status(Status s) const { return status_[static_cast<int>(s)]; }
  void setStatus(Status s, bool on) { status_[static_cast<int>(s)] = on; }
  bool isInDizzyStatus() const { return status(Status::dizzy); }
  bool isWorldBoss() const { return worldBoss_; }
  double shield() const { return shield_; }

  // ---- hit points and death ------------------------------------------------------------
  void balanceHP(double amount);
  bool isDead() const { return real(Stat::hp) <= 0; }
  void labelDeath() { death_ = true; }
  bool deathLabel() const { return death_; }

  // ---- buffs ---------------------------------------------------------------------------
  std::optional<Buff> attachBUFF(Buff buff);
  void attachInstantBUFF(const Buff& buff);
  void changePropertyValue(const Buff& buff);
  void detachBuff(const Buff& buff);
  void removeAllBuffs();
  const std::map<std::string, Buff, GroupLess>& buffs() const { return buffs_; }
  void roundUpdate();
  std::vector<Buff> getInvalidBuffs() const;
  std::optional<Buff> checkShieldStatus() const;

  // ---- counters ------------------------------------------------------------------------
  void crit() { ++critCount_; }
  int critCount() const { return critCount_; }
  void parry() { ++parryCount_; }
  int parryCount() const { return parryCount_; }
  int round() const { return round_; }

 private:
  static int idx(Stat s) { return static_cast<int>(s); }

  std::string id_;
  int side_;
  int pos_;
  bool combiner_ = false;
  json record_;

  std::array<std::array<double, 3>, kStatCount> stats_{};
  std::array<double, kSubCount> sub_{};
  std::array<bool, kStatusCount> status_{};
  std::map<std::string, Buff, GroupLess> buffs_;
  double shield_ = 0;
  int critCount_ = 0, parryCount_ = 0, round_ = 0;
  bool death_ = false;
  bool worldBoss_ = false;

  std::vector<SkillInfo> skls_;
  std::optional<SkillInfo> skillBack_;
  std::optional<SkillInfo> superSkill_;

  bool inCharge_ = false;
  std::optional<SkillInfo> chargeInfo_;
  double chargeSpeed_ = 0, chargeSlot_ = 0, chargeMax_ = 0;
};

// Fighter order where the game leaves it open: by scene position, then id.
bool fighterBefore(const Fighter& a, const Fighter& b);

}  // namespace game::battle
