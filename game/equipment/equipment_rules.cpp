#include "game/equipment/equipment_rules.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/loose.h"

namespace game::equipment {

namespace {

std::string wholeText(double value) { return engine::loose::numberText(std::floor(value)); }

std::string oneDecimal(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

double number(const json& v) { return engine::loose::toNumber(v).value_or(0); }

}  // namespace

std::vector<AttrRow> shownAttrs(const AttrBuff& attrs, int limit) {
  std::vector<AttrRow> rows;
  attrs.forEach([&](int index, double value) {
    if (value > 0 && static_cast<int>(rows.size()) < limit) rows.push_back({index, value});
  });
  return rows;
}

double beforeValue(const AttrBuff& before, int index) { return before.has(index) ? before.get(index) : 0; }

std::string detailValueText(int index, double value) {
  return index <= kLastWholeIndex ? wholeText(value) : oneDecimal(value) + "%";
}

std::string rowValueText(int index, double value) {
  return index <= kLastWholeIndex ? wholeText(value) : oneDecimal(value);
}

std::string maxValueText(int index, double value) { return rowValueText(index, value) + "(MAX)"; }

EnhanceState enhanceState(double L, double P, double T) {
  if (L >= T) return EnhanceState::FullyEnhanced;
  if (L == P) return EnhanceState::AtPlayerLevel;
  // Above the player's level too (a piece's level never should be; the pop then shows the
  // next level and its price like any other, and its buttons send nothing).
  return EnhanceState::CanLevelUp;
}

LevelUpDecision decideLevelUp(double L, double P, double M, double T, std::optional<double> priceL) {
  if (L < P && L < T && priceL && *priceL <= M) return {LevelUpAction::Send, 0};
  if (L == P) return {LevelUpAction::TipLevelMax, 0};
  // At the table's top there is no next level to buy (the buttons are hidden then).
  if (L >= T || !priceL) return {LevelUpAction::Nothing, 0};
  // Below the player with the money short, or above the player: the quick buy when the money
  // is short, else nothing (the server would refuse a level past the player's).
  if (M < *priceL) return {LevelUpAction::QuickBuy, *priceL};
  return {LevelUpAction::Nothing, 0};
}

StepUpAction decideStepUp(const json& row, double P, double M, bool candidates) {
  if (!row.is_object() || row.empty()) return StepUpAction::TipTopStep;
  const double needLevel = number(engine::loose::field(row, "need_level"));
  const double needMoney = number(engine::loose::field(row, "need_money"));
  if (needLevel <= P && needMoney <= M && candidates) return StepUpAction::Send;
  if (!candidates) return StepUpAction::TipNoMaterial;
  if (P < needLevel) return StepUpAction::TipLevelLow;
  return StepUpAction::QuickBuy;
}

int pickerCellCount(int n) {
  if (n <= kPickerPage) return kPickerPage;
  return (n + kPickerPage - 1) / kPickerPage * kPickerPage;
}

EffectLight effectLight(bool worn, int count, int k) {
  if (!worn) return EffectLight::Yellow;
  if (count <= 1) return EffectLight::Grey;
  return k <= count - 1 ? EffectLight::Green : EffectLight::Yellow;
}

std::vector<int> listedEffects(const json& suitRow) {
  std::vector<int> out;
  for (int n = 2; n <= 6; ++n) {
    const json& list = engine::loose::field(suitRow, "effect_" + std::to_string(n));
    if (list.is_array() && !list.empty()) out.push_back(n);
  }
  return out;
}

std::string effectValueText(int index, double value) {
  const std::string v = "+" + wholeText(value);
  return index >= kFirstPercentEffect ? v + "%" : v;
}

SplitAttrs splitAttrs(const AttrBuff& attrs) {
  SplitAttrs out;
  attrs.forEach([&](int index, double value) {
    if (value <= 0) return;
    (index <= kLastWholeIndex ? out.whole : out.percent).push_back({index, value});
  });
  return out;
}

}  // namespace game::equipment
