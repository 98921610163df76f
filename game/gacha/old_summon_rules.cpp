// The older summon scenes' rules (see old_summon_rules.h).
#include "game/gacha/old_summon_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/gacha/gacha_rules.h"
#include "game/shared/game_util_numbers.h"

namespace game::gacha::old_summon {

// A reply that is no object gives an empty list, so no button gets a type. JSON objects iterate in
// text order, so the keys "1000", "20" and "3" arrive like that and leave as "3", "20", "1000".
std::vector<std::string> sortedDrawTypes(const json& gachaAll) {
  std::vector<std::string> keys;
  if (!gachaAll.is_object()) return keys;
  for (auto it = gachaAll.begin(); it != gachaAll.end(); ++it) keys.push_back(it.key());
  // Stable, so keys that convert to the same number keep the order in which the object gave them.
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    const std::optional<double> na = engine::loose::toNumber(std::string_view(a));
    const std::optional<double> nb = engine::loose::toNumber(std::string_view(b));
    if (na && nb) return *na < *nb;
    // Reached when at least one key is no number, so unequal here means that exactly one is. Two
    // non-numbers compare equal as empty optionals and fall through to the text order.
    if (na != nb) return na.has_value();  // numbers first
    return a < b;
  });
  return keys;
}

std::string typeOfButton(const std::vector<std::string>& types, int button) {
  const int position = button - kItemButton;
  // The negative test must come before the cast: a button below 300 would turn into a huge
  // unsigned index.
  if (position < 0 || static_cast<size_t>(position) >= types.size()) return "";
  return types[static_cast<size_t>(position)];
}

bool hasTutorialDraw(const json& gachaAll) {
  if (!gachaAll.is_object()) return false;
  for (auto it = gachaAll.begin(); it != gachaAll.end(); ++it) {
    const std::optional<double> n = engine::loose::toNumber(std::string_view(it.key()));
    if (n && (*n == 999 || *n == 9099)) return true;
  }
  return false;
}

std::optional<bool> diamondButtonsOn(const json& gachaAll) {
  // The empty result differs from false, so a caller must test for a value first and then read it;
  // testing the optional alone says only that keys were present.
  if (!gachaAll.is_object() || gachaAll.empty()) return std::nullopt;
  return !hasTutorialDraw(gachaAll);
}

int costKind(const json& row) {
  const json* consume = engine::loose::find(row, "consume");
  // Each missing level of the tuple gives 0, which matches neither 3 nor 5, so checkPress answers
  // Nothing.
  if (!consume || !consume->is_array() || consume->empty()) return 0;
  const json& first = (*consume)[0];
  if (!first.is_array() || first.empty()) return 0;
  return engine::loose::wholeInt(engine::loose::toNumber(first[0]).value_or(0));
}

int guaranteeCount(double energySlot) {
  // Slot 185 gives floor(1.5) = 1; slot 205 gives floor(-0.5) = -1, held at 0.
  return std::max(0, engine::loose::wholeInt(std::floor((kSlotFull - energySlot) / 10)));
}

// Not held at 0 like the count: slot 185 gives 7, slot 205 gives -3.
int guaranteeBar(double energySlot) { return engine::loose::wholeInt(std::floor((kSlotFull - energySlot) / 2)); }

std::string countdownText(double seconds) {
  // Written as a negation so that NaN also ends here.
  if (!(seconds > 0)) return std::string(kNoTime);
  const TimeSplit t = GameUtilNumbers::judgeTime(seconds);
  auto whole = [](double v) { return std::to_string(engine::loose::wholeNumber(v)); };
  return whole(t.hours) + ":" + whole(t.minutes) + ":" + whole(t.seconds);
}

PressCheck checkPress(int button, const json* row, double owned, double coin, std::optional<double> countdownNow,
                      const Tips& tips) {
  PressCheck out;
  if (!row) return out;
  const int kind = costKind(*row);
  const double price = priceOf(*row);
  switch (button) {
    case kItemButton:
      if (kind != 3) return out;
      // The first test refuses an empty stock even when the price is 0.
      if (owned <= 0 || owned < price) return {Press::Tip, false, tips.itemShort};
      return {Press::Draw, false, {}};
    case kSingleButton:
      if (kind != 5) return out;
      if (!countdownNow) return {Press::Draw, true, {}};
      // A countdown at 0 skips the price. With 30 seconds left and a price of 100, 100 coins draw
      // and 99 give the tip.
      if (*countdownNow <= 0 || price <= coin) return {Press::Draw, false, {}};
      return {Press::Tip, false, tips.coinShort};
    case kTenButton:
      if (kind != 5) return out;
      if (coin >= price) return {Press::Draw, false, {}};
      return {Press::Tip, false, tips.coinShort};
    default:
      return out;
  }
}

}  // namespace game::gacha::old_summon
