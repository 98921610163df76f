/*
 * Computes roll decisions, bar values and change texts from plain numbers, without touching
 * screens or stored state.
 */
#include "game/heroes/cultivation_rules.h"

#include <cmath>

#include "engine/platform/loose.h"

namespace game::heroes {

RollDecision decideRoll(int mode, int count, RollCost perRoll, double item35, double money, double coin) {
  if (mode < 1 || mode > 3) return RollDecision::noMode;
  // Owning exactly the cost is enough: at 5 items per roll, 10 rolls pass with 50 and fall short
  // with 49.
  if (item35 < perRoll.item * count) return RollDecision::itemShort;
  const double currency = perRoll.currency * count;
  if (mode == 1 && money < currency) return RollDecision::moneyShort;
  if (mode != 1 && coin < currency) return RollDecision::coinShort;
  return RollDecision::send;
}

std::optional<int> barPercent(std::optional<double> kept, std::optional<double> pending, double cap) {
  if (!kept && !pending) return std::nullopt;
  if (cap == 0) return std::nullopt;
  const double total = kept.value_or(0) + pending.value_or(0);
  // total x 100 / cap: the same number as total / cap x 100 without its rounding noise
  // (-7 / 100 x 100 would floor to -8).
  return engine::loose::wholeInt(std::floor(total * 100 / cap));
}

ChangeLabel changeLabel(double change) {
  // Truncation drops the fraction towards zero, so 2.7 reads "+2" and -2.7 reads "-2"; the colour
  // follows the sign of the full value.
  const std::string whole = engine::loose::numberText(std::trunc(change));
  if (change >= 0) return {"+" + whole, {9, 233, 0}};
  return {whole, {238, 35, 35}};
}

}  // namespace game::heroes
