/*
 * Tracks skill slots, power and one waiting skill id per side, with side 1 at index 0. After
 * initControl, initWithTorvanes must fill the slots before setRoundMax has any effect.
 * checkTorvane or prepareToCastByIndex then marks a skill, getReadyInfo resolves it to its caster,
 * and torvaneCasted charges the power and frees the side for another choice.
 */
#include "game/battle/combiner_state.h"

#include <algorithm>

namespace game::battle {

void TorvaneSlot::setRoundMax(double fullBar) {
  // Once a non-zero length is set, later calls cannot refill a running cooldown.
  if (roundMax_ != 0) return;
  roundMax_ = skill_.cd * fullBar;
  slot_ = roundMax_;  // every combiner skill starts out of cooldown
}

bool TorvaneSlot::isReady(double power) const {
  double need = skill_.detail ? skill_.detail->need_anger : 0;
  return !isInCD() && need <= power;
}

void CombinerState::initControl() {
  slots_[0].clear();
  slots_[1].clear();
  power_ = {kStartPower, kStartPower};
  waiting_ = {std::nullopt, std::nullopt};
  initCompleted_ = false;
}

void CombinerState::initWithTorvanes(const std::vector<Fighter*>& combiners) {
  initCompleted_ = true;
  for (Fighter* c : combiners) {
    auto& list = slots_[c->side() == 1 ? 0 : 1];
    const auto& skills = c->skills();
    double speed = c->real(Stat::speed);
    for (std::size_t i = 0; i < 2; ++i) {
      if (i < skills.size()) {
        list.emplace_back(TorvaneSlot(skills[i], speed, c));
      } else {
        // The empty entry keeps two positions per combiner, so a side's second combiner starts at
        // slot 3.
        list.emplace_back(std::nullopt);
      }
    }
  }
}

void CombinerState::setRoundMax(double fullBar) {
  if (!initCompleted_) return;
  for (auto& list : slots_)
    for (auto& s : list)
      if (s) s->setRoundMax(fullBar);
}

void CombinerState::updateSpeedSlot() {
  for (auto& list : slots_)
    for (auto& s : list)
      if (s) s->updateSpeedSlot();
}

void CombinerState::checkTorvane() {
  for (int side = 0; side < 2; ++side) {
    for (const auto& s : slots_[side]) {
      // The first ready slot wins and replaces an earlier choice; with none ready, that choice
      // stays.
      if (s && s->isReady(power_[side])) {
        waiting_[side] = s->getSkillInfo().id;
        break;
      }
    }
  }
}

bool CombinerState::prepareToCastByIndex(int slot) {
  if (waiting_[0]) return false;
  if (slot < 1 || slot > static_cast<int>(slots_[0].size()) || !slots_[0][slot - 1]) return false;
  waiting_[0] = slots_[0][slot - 1]->getSkillInfo().id;
  return true;
}

std::optional<std::pair<Fighter*, SkillInfo>> CombinerState::getReadyInfo() const {
  // When both sides wait, index 0 is answered until its cast clears the mark.
  for (int side = 0; side < 2; ++side) {
    if (!waiting_[side]) continue;
    for (const auto& s : slots_[side])
      if (s && s->equal(*waiting_[side])) return std::make_pair(s->getTorvane(), s->getSkillInfo());
  }
  return std::nullopt;
}

void CombinerState::torvaneCasted(const Fighter& combiner, const SkillInfo& skill) {
  int side = combiner.side() == 1 ? 0 : 1;
  power_[side] -= skill.detail ? skill.detail->need_anger : 0;
  // Matching is by id, so slots of this side sharing the skill restart together.
  for (auto& s : slots_[side])
    if (s && s->equal(skill.id)) s->zeroSpeedSlot();
  waiting_[side].reset();
}

double CombinerState::updatePowerPoint(int side, double amount) {
  int i = side == 1 ? 0 : 1;
  // Gain above kMaxPower is lost.
  power_[i] = std::min(kMaxPower, power_[i] + amount);
  return power_[i];
}

}  // namespace game::battle
