/*
 * Turns config rows and attribute collections into the texts, orders and choices that the unit
 * pops display. Fields go through the lenient readers num and text, so missing or malformed data
 * becomes 0 or "" before a rule looks at it. Numbers to be shown are first made finite and whole,
 * then written by wholeText. The functions keep no state between calls; some results point into
 * the caller's table or into constant arrays.
 */
#include "game/previews/preview_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/loose.h"
#include "game/shared/game_data_util.h"

namespace game::previews {

namespace loose = engine::loose;

namespace {

// Missing and unreadable look the same as a real 0 to the callers, which is why previewAnimNames
// treats a row without a status as status 0.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }

// A whole number of a value already floored, without separators ("-1", "1279").
std::string wholeText(double floored) { return std::to_string(loose::wholeNumber(floored)); }

}  // namespace

// propertyTexts emits its pairs in this order, so moving an entry moves it in the result as well.
const std::array<PropertyLabel, 15> kPropertyLabels = {{
    {"atk", "atk_label", false},
    {"hp", "hp_label", false},
    {"speed", "speed_label", false},
    {"pdef", "pdef_label", false},
    {"mdef", "mdef_label", false},
    {"accuracy", "accuracy_label", true},
    {"dodge", "dodge_label", true},
    {"crit", "crit_label", true},
    {"anti_crit", "anti_crit_label", true},
    {"crit_extra", "crit_extra_label", true},
    {"hp_recovery", "hp_recovery_label", false},
    {"parry", "parry_label", true},
    {"anti_hurt", "anti_hurt_label", true},
    {"marp", "marp_label", true},
    {"parp", "parp_label", true},
}};

std::string propertyText(double value, bool percent) {
  // Infinity and NaN have no whole-number form, so they are replaced before the conversion. For
  // finite input the floor decides: 12.9 with percent gives "12%", and -0.5 gives "-1".
  if (!std::isfinite(value)) value = 0;
  std::string out = wholeText(std::floor(value));
  if (percent) out += "%";
  return out;
}

std::vector<std::pair<std::string, std::string>> propertyTexts(const AttrTable& attrs) {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(kPropertyLabels.size());
  for (const PropertyLabel& p : kPropertyLabels) out.emplace_back(std::string(p.label), propertyText(attrs.get(p.attr), p.percent));
  return out;
}

// StageKey compares its doubles exactly, which works for whole numbers whether the row holds them
// as numbers or as numeric text.
StageKey stageOf(const json& row) { return {num(loose::field(row, "quality")), num(loose::field(row, "star")), num(loose::field(row, "step"))}; }

std::vector<const json*> stepPathRows(const json& stepShow, const json& characterId) {
  std::vector<const json*> rows;
  if (!stepShow.is_object()) return rows;
  const std::string wanted = text(characterId);
  // Without this test an empty id would match each row whose own character_id is missing, since
  // both read as "".
  if (wanted.empty()) return rows;
  for (const auto& row : stepShow) {
    // Stores addresses of elements inside stepShow, so the result is usable only while that table
    // lives and is not changed.
    if (row.is_object() && text(loose::field(row, "character_id")) == wanted) rows.push_back(&row);
  }
  // nlohmann::json walks an object in key order as text, so key "10" comes before "2". The stable
  // sort keeps that order among rows with equal sort.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const json* a, const json* b) { return num(loose::field(*a, "sort")) < num(loose::field(*b, "sort")); });
  return rows;
}

// Indices 16 to 19 repeat the names of attack, the two defences and maximum life: index 1 and
// index 16 both give "攻击强度". The views point at static text and stay valid.
std::string_view stepAttrName(int index) {
  static constexpr std::array<std::string_view, 21> kNames = {
      "攻击强度", "物理防御", "能量防御", "生命上限", "行动速度", "命中率",   "闪避率",
      "格挡率",   "物理破甲", "能量破甲", "暴击率",   "抗暴率",   "暴击伤害", "格挡减伤",
      "生命恢复", "攻击强度", "物理防御", "能量防御", "生命上限", "全属性",   "装备属性"};
  return index >= 1 && index <= 21 ? kNames[static_cast<size_t>(index - 1)] : std::string_view{};
}

// Cuts the fraction toward zero, unlike propertyText: 12.9 gives 12 and -0.5 gives 0. An index
// without a name leaves only the "提升" part.
std::string stepRaiseText(int index, double percent) {
  if (!std::isfinite(percent)) percent = 0;
  return std::string(stepAttrName(index)) + "提升 " + wholeText(std::trunc(percent)) + "%";
}

StageChange readStageChange(const json& change) {
  StageChange out;
  // An empty list or a first entry that is not a filled array keeps the default kind None with no
  // texts.
  if (!change.is_array() || change.empty() || !change[0].is_array() || change[0].empty()) return out;
  const json& first = change[0];
  const double kind = num(first[0]);
  // Gives a null value instead of reading past the end of a short entry. The null is static
  // because the lambda returns a reference.
  auto at = [](const json& entry, size_t i) -> const json& {
    static const json kNull;
    return entry.is_array() && entry.size() > i ? entry[i] : kNull;
  };
  if (kind == 1) {
    out.skillA = text(at(first, 1));
    const json& b = at(first, 2);
    // A missing, null or zero third element means a new skill. [[1, 101, 0]] gives NewSkill with
    // skillA "101"; [[1, 101, 102]] gives UpgradeSkill with skillB "102".
    const bool upgrade = !b.is_null() && num(b) != 0;
    out.kind = upgrade ? StageChangeKind::UpgradeSkill : StageChangeKind::NewSkill;
    if (upgrade) out.skillB = text(b);
  } else if (kind == 2) {
    out.kind = StageChangeKind::AttrRaise;
    for (const json& entry : change) {
      // Counts finished lines, not entries, so a skipped malformed entry does not use up one of
      // the two places. [[2, 1, 10], 5, [2, 4, 8]] still gives two lines, for indices 1 and 4.
      if (out.lines.size() == 2) break;
      if (!entry.is_array()) continue;
      out.lines.push_back(stepRaiseText(loose::wholeInt(num(at(entry, 1))), num(at(entry, 2))));
    }
  }
  return out;
}

std::vector<float> raiseLineHeights(std::size_t lines) {
  if (lines == 0) return {};
  if (lines == 1) return {0.5f};
  // Also the answer for more than two lines; readStageChange stops at two, so its lines fit these
  // heights.
  return {0.8f, 0.2f};
}

// The same type means different things in the two pops: type 2 hides the rows of the single pop
// but leaves the double pop alone, and type 1 does something only in the double pop. Unknown
// types, including the -1 of openTypeOf, change nothing.
std::array<OpenRows, 2> skillOpenRows(bool doublePop, int openType) {
  if (!doublePop) {
    if (openType == 0) return {OpenRows::Locked, OpenRows::AsLaidOut};
    if (openType == 2) return {OpenRows::Hidden, OpenRows::AsLaidOut};
    return {OpenRows::AsLaidOut, OpenRows::AsLaidOut};
  }
  if (openType == 0) return {OpenRows::Locked, OpenRows::Locked};
  if (openType == 1) return {OpenRows::Hidden, OpenRows::Locked};
  return {OpenRows::AsLaidOut, OpenRows::AsLaidOut};
}

std::pair<std::string, std::string> previewAnimNames(const json& detailRow) {
  const std::string anim = text(loose::field(detailRow, "animation"));
  if (anim.empty()) return {};
  const double status = num(loose::field(detailRow, "status"));
  // Only the figure's name takes the status, while the atlas is shared: animation "x" with status
  // 2 gives "x2" and "x.plist".
  const std::string name = status == 0 || status == 1 ? anim : anim + loose::numberText(status);
  return {name, anim + ".plist"};
}

std::string equipValueText(int index, double value) {
  if (!std::isfinite(value)) value = 0;
  // Index 5 with 12.7 gives "12"; index 6 with 12.7 gives "12.7%".
  if (index < 6) return wholeText(std::floor(value));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", value);
  return buffer;
}

std::vector<std::pair<int, double>> equipPreviewRows(const AttrBuff& attrs) {
  std::vector<std::pair<int, double>> rows;
  attrs.forEach([&rows](int index, double value) {
    // The comparison is false for NaN as well, so zero, negative and NaN values all drop out
    // before the limit of rows is applied.
    if (value > 0) rows.emplace_back(index, value);
  });
  // forEach gives 1..21 ascending, then any other index in arrival order: sort them all.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Cutting after the sort keeps the lowest indices; cutting earlier would keep whichever arrived
  // first.
  if (rows.size() > static_cast<size_t>(kEquipPreviewRows)) rows.resize(kEquipPreviewRows);
  return rows;
}

SuitMemberLines suitMemberLines(const AttrBuff& attrs) {
  SuitMemberLines lines;
  // The lambda returns its vector by value, and the loop keeps that temporary alive until it ends.
  // Sorting first matters because each line takes the first two entries that fit: positive values
  // at 1, 3, 5 and 7 put 1 and 3 in upper, 7 in lower, and drop 5.
  for (const auto& [index, value] : [&attrs] {
         std::vector<std::pair<int, double>> all;
         attrs.forEach([&all](int i, double v) { all.emplace_back(i, v); });
         std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
         return all;
       }()) {
    if (!(value > 0) || index < 1) continue;
    auto& line = index <= 5 ? lines.upper : lines.lower;
    if (line.size() < 2) line.emplace_back(index, value);
  }
  return lines;
}

std::vector<int> suitBonusCounts(const json& suitRow) {
  std::vector<int> counts;
  for (int n = 2; n <= 6; ++n) {
    const json& list = loose::field(suitRow, "effect_" + std::to_string(n));
    if (list.is_array() && !list.empty()) counts.push_back(n);
  }
  return counts;
}

std::string suitBonusText(int index, double value) {
  if (!std::isfinite(value)) value = 0;
  // Cuts toward zero: index 16 with 7.8 gives "+7%", index 15 gives "+7".
  return "+" + wholeText(std::trunc(value)) + (index >= 16 ? "%" : "");
}

std::string suitMemberText(double value) {
  if (!std::isfinite(value)) value = 0;
  return "+" + wholeText(std::trunc(value));
}

const ResourceLook* resourceLook(int rewardType) {
  static constexpr std::array<ResourceLook, 5> kLooks = {{
      {"icon_quorath_money.png", "Quorath币", 3, "itemQuorathbiDescribe", ""},
      {"icon_taikongquan.png", "钻石", 5, "itemDiamondDescribe", ""},
      {"icon_tili_big.png", "体力", 4, "", ""},
      {"icon_exp.png", "经验", 5, "", "任务奖励经验，可以提升基地等级以解锁更多的游戏功能"},
      {"icon_reward.png", "荣誉", 3, "", ""},
  }};
  // The range test guards the offset: kind 4 reads entry 0 and kind 8 entry 4, while other kinds
  // give null. The pointer refers to static data, so callers do not free it.
  return rewardType >= 4 && rewardType <= 8 ? &kLooks[static_cast<size_t>(rewardType - 4)] : nullptr;
}

}  // namespace game::previews
