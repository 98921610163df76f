// The rules of a card's cultivation: what a roll of n needs and which shortage comes first, the
// fill of an attribute's bar, and the text and colour of a pending change.
//
// A roll costs n times the mode's per-roll cost of item 35 and of its currency (money for mode
// 1, coin for modes 2 and 3). Item 35 is tested first, then the currency. A bar shows
// floor((kept + pending) / cap x 100), unclamped (the bar clamps its own drawing); an attribute
// with neither value sets no bar, and a cap of 0 sets none either (no division by zero).
#pragma once
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace game::heroes {

enum class RollDecision { send, noMode, itemShort, moneyShort, coinShort };

struct RollCost {
  double item = 0;      // item 35, one roll
  double currency = 0;  // money (mode 1) or coin (modes 2, 3), one roll
};

// What a roll of `count` in `mode` (0: none chosen) does with the amounts owned.
RollDecision decideRoll(int mode, int count, RollCost perRoll, double item35, double money, double coin);

// The bar's value for an attribute; nothing when neither value is present or the cap is 0.
std::optional<int> barPercent(std::optional<double> kept, std::optional<double> pending, double cap);

struct ChangeLabel {
  std::string text;
  engine::Color3B color;
};
// "+%d" green for 0 or more, "%d" red below 0.
ChangeLabel changeLabel(double change);

}  // namespace game::heroes
