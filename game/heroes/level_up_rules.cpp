/*
 * Works out level-up previews and the pace of press-and-hold feeding from plain numbers. FeedHold
 * turns timer ticks into whole items fed, and feedExperience turns gained experience into levels
 * and bar fills. reset must supply the owned counts before a press, since a press starts from the
 * shown count.
 */
#include "game/heroes/level_up_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::heroes {

using engine::loose::field;
using engine::loose::numberText;
using engine::loose::toNumber;

double levelRequirement(const json& levelUpTable, const json& detail, double level) {
  const double baseType = toNumber(field(detail, "base_type")).value_or(0);
  // A base_type of 2 selects "need_exp_type2"; a missing or zero one with quality 4 selects
  // "need_exp_quality_4".
  const std::string column = baseType > 0 ? "need_exp_type" + numberText(baseType)
                                          : "need_exp_quality_" + numberText(toNumber(field(detail, "quality")).value_or(0));
  return toNumber(field(field(levelUpTable, numberText(level)), column)).value_or(0);
}

ExpFeed feedExperience(double level, double exp, double gained, const std::function<double(double)>& requirement,
                       const std::function<double()>& playerLevel) {
  ExpFeed out;
  out.level = level;
  out.exp = exp + gained;
  double from = exp;
  // Each pass reads the ceiling afresh; equal experience does not pass the level.
  while (requirement(out.level) < out.exp && out.level < playerLevel()) {
    // From level 5 with 80 experience, gaining 150 against needs of 100 and then 120 fills 80 to
    // 100, then 0 to 120, and leaves 10 at level 7. A missing row needs 0 and is passed as well,
    // so there the player's level is what ends the loop.
    const double need = requirement(out.level);
    out.fills.push_back({from, need, need});
    out.exp -= need;
    out.level += 1;
    from = 0;
  }
  out.fills.push_back({from, out.exp, requirement(out.level)});
  return out;
}

std::string itemCountParam(const std::array<double, 4>& owned, const std::array<double, 4>& shown) {
  std::string out;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    const double used = owned[i] - shown[i];
    if (i) out += "_";
    out += numberText(used > 0 ? std::floor(used) : 0);
  }
  return out;
}

bool anyUsed(const std::array<double, 4>& owned, const std::array<double, 4>& shown) {
  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (owned[i] - shown[i] > 0) return true;
  }
  return false;
}

void FeedHold::reset(const std::array<double, 4>& owned) {
  shown_ = owned;
  working_ = owned;
  speed_ = 1;
  pressed_ = -1;
  moved_ = false;
}

void FeedHold::press(int slot) {
  if (slot < 0 || slot >= 4) return;
  pressed_ = slot;
  moved_ = false;
  working_[slot] = shown_[slot];
  speed_ = 1;
}

FeedHold::Step FeedHold::tick(bool atPlayerLevel) {
  Step step;
  if (pressed_ < 0) {
    step.last = true;
    return step;
  }
  const FeedSlotSpec& spec = kFeedSlots[pressed_];
  // The threshold uses the speed before this tick's increase, the same for every slot.
  step.last = moved_ || shown_[pressed_] < 2 * std::min(10.0, 0.1 * speed_) || atPlayerLevel;
  speed_ *= 1.25;
  working_[pressed_] = std::max(0.0, working_[pressed_] - std::min(spec.cap, spec.rate * speed_));
  // working_ carries the fraction between ticks while shown_ moves by whole items. From 10 in slot
  // 0, the first tick takes 0.125, leaving 9.875, and feeds 1; the second takes 0.15625, leaving
  // 9.71875, and feeds 0.
  const double whole = std::floor(working_[pressed_]);
  step.label = whole;
  if (whole < shown_[pressed_]) {
    step.fed = shown_[pressed_] - whole;
    shown_[pressed_] = whole;
  }
  return step;
}

void FeedHold::release() {
  // pressed_ stays set, so a tick still due after the release finds its slot and takes its last
  // step.
  moved_ = true;
  speed_ = 1;
  if (pressed_ < 0) return;
  const double w = working_[pressed_];
  const double whole = w > 0 ? std::floor(w) : 0;
  working_[pressed_] = whole;
  shown_[pressed_] = whole;
}

}  // namespace game::heroes
