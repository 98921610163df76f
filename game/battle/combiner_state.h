// Combiner skill state of both sides: per combiner two skill slots with a cooldown that fills
// over time, per side a pool of power points (30 at the start, capped at 200) and a queue of one
// skill id.
//
// A slot is ready when out of cooldown (progress >= `cd` x the full bar; a skill with `cd` 0 is
// never in cooldown) and its `need_anger` is within the side's power. A cast is queued by the
// player's button (side 1, only when nothing is queued) or automatically (`checkTorvane`: per
// side the first ready slot, replacing what was queued). When the control chooses who acts, a
// queued combiner skill goes first (side 1 before side 2, one cast per choice). A cast pays its
// power (no lower bound), empties every slot of the side holding that skill and clears the queue.
// Combiners are taken in the order they were added (the `combiner_in_use` order, attacker first).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/fighter.h"

namespace game::battle {

// The animation a combiner whose record names none is drawn with (its figure and portrait).
inline constexpr const char* kDefaultCombinerAnimation = "kelgranz";

class TorvaneSlot {
 public:
  TorvaneSlot(SkillInfo skill, double speed, Fighter* combiner)
      : skill_(std::move(skill)), speed_(speed), combiner_(combiner) {}
  void setRoundMax(double fullBar);
  void updateSpeedSlot() { slot_ += speed_; }
  void zeroSpeedSlot() { slot_ = 0; }
  bool isInCD() const { return slot_ < roundMax_; }
  std::pair<double, double> getCDInfo() const { return {slot_, roundMax_}; }
  Fighter* getTorvane() const { return combiner_; }
  const SkillInfo& getSkillInfo() const { return skill_; }
  bool equal(const std::string& id) const { return skill_.id == id; }
  bool isReady(double power) const;

 private:
  SkillInfo skill_;
  double slot_ = 0;
  double speed_;
  double roundMax_ = 0;
  Fighter* combiner_;
};

class CombinerState {
 public:
  static constexpr double kMaxPower = 200;
  static constexpr double kStartPower = 30;

  CombinerState() { initControl(); }
  void initControl();
  // The battle's combiners, in order.
  void initWithTorvanes(const std::vector<Fighter*>& combiners);
  void setRoundMax(double fullBar);
  void updateSpeedSlot();
  // Side index 0 (attacker) / 1 (defender): the slot list (nothing where a combiner lacks a skill).
  const std::vector<std::optional<TorvaneSlot>>& slots(int sideIndex) const { return slots_[sideIndex]; }
  double power(int sideIndex) const { return power_[sideIndex]; }
  const std::optional<std::string>& queued(int sideIndex) const { return waiting_[sideIndex]; }
  void checkTorvane();
  // slot 1..4 of side 1.
  bool prepareToCastByIndex(int slot);
  void prepareToCastBySkillid(int sideIndex, const std::string& id) { waiting_[sideIndex] = id; }
  bool isReady() const { return waiting_[0] || waiting_[1]; }
  // The combiner and skill of the cast to make now, or nothing.
  std::optional<std::pair<Fighter*, SkillInfo>> getReadyInfo() const;
  void torvaneCasted(const Fighter& combiner, const SkillInfo& skill);
  // side as m_LorR; the new power.
  double updatePowerPoint(int side, double amount);
  bool initCompleted() const { return initCompleted_; }

 private:
  std::array<std::vector<std::optional<TorvaneSlot>>, 2> slots_;
  std::array<double, 2> power_{};
  std::array<std::optional<std::string>, 2> waiting_;
  bool initCompleted_ = false;
};

}  // namespace game::battle
