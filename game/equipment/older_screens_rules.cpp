/*
 * Turns JSON rows and plain numbers into row sets, names, gains, texts and button decisions,
 * without touching a node. Names and row sets are fixed lists read with 1-based numbers, while
 * gains and the earlier scene's values go through the shared preview functions. The level-up and
 * step-up decisions only adapt their inputs and hand over to the live rules, so a change there
 * reaches these screens too. No result is kept between calls, and unreadable numbers count as 0.
 */
#include "game/equipment/older_screens_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/platform/loose.h"
#include "game/game_display_tables.h"
#include "game/shared/game_util_preview.h"

namespace game::equipment::older {

namespace {

using engine::loose::field;
using engine::loose::numberText;

double number(const json& v) { return engine::loose::toNumber(v).value_or(0); }

// Entry i of a list, a null value when absent.
const json& at(const json& list, size_t i) {
  static const json none;
  return list.is_array() && i < list.size() ? list[i] : none;
}

std::string_view fromList(std::span<const std::string_view> names, int index) {
  // Index 0 would pass the size test alone, so the lower bound is what prevents a read before the
  // first name. With the four type names, 4 gives the last and 5 gives "".
  return index >= 1 && static_cast<size_t>(index) <= names.size() ? names[static_cast<size_t>(index - 1)] : "";
}

// In these lists the place is the meaning: the i-th entry names index i, so an insertion or swap
// renames the attributes after it. They differ in wording and length, so one cannot stand in for
// another.
constexpr std::array<std::string_view, 19> kSceneNames{
    "攻击强度", "物理防御", "能量防御", "机体生命", "机体速度", "命中",     "闪避",     "格挡",     "物理破甲", "能量破甲",
    "暴击",     "抗暴",     "爆伤",     "格挡免伤", "生命回复", "攻击加成", "物防加成", "能防加成", "生命加成"};
constexpr std::array<std::string_view, 15> kDetailNames{"攻击力",   "物理防御", "能量防御", "生命",   "速度",
                                                        "命中率",   "闪避率",   "格挡率",   "物理破甲", "能量破甲",
                                                        "暴击率",   "抗暴率",   "暴击伤害", "格挡免伤", "生命回复"};
constexpr std::array<std::string_view, 15> kEarlierNames{"攻击力",   "物理防御", "能量防御", "生命",   "速度",
                                                         "命中",     "闪避",     "格挡",     "物理破甲", "能量破甲",
                                                         "暴击",     "抗暴",     "暴击伤害", "格挡减伤", "生命回复"};
constexpr std::array<std::string_view, 19> kFolderNames{
    "攻击力", "物理防御", "能力防御", "生命",     "速度",     "命中",     "闪避",     "格挡",     "物理破甲", "能量破甲",
    "暴击",   "抗暴",     "暴击伤害", "格挡减伤", "生命回复", "攻击加成", "物防加成", "能防加成", "生命加成"};
constexpr std::array<std::string_view, 4> kTypeNames{"武器", "装甲", "能量盾", "转化核心"};

// The first attribute key of an index in COMM_PROPERTY_TABLE, "" when it has none.
std::string_view firstKey(int index) {
  const auto* row = game_config::COMM_PROPERTY_TABLE.find(index);
  return row && !row->attrs.empty() ? row->attrs[0] : std::string_view();
}

// `sets` must not be empty. The n-th set serves n abilities and a larger n falls back to the last:
// six abilities in the old scene still give rows 1 to 4, while 0 gives none.
std::vector<int> pick(const std::vector<std::vector<int>>& sets, int n) {
  if (n < 1) return {};
  const size_t i = std::min(static_cast<size_t>(n), sets.size());
  return sets[i - 1];
}

}  // namespace

std::string_view sceneAttrName(int index) { return fromList(kSceneNames, index); }
std::string_view detailAttrName(int index) { return fromList(kDetailNames, index); }
std::string_view earlierAttrName(int index, bool folderVariant) {
  return folderVariant ? fromList(kFolderNames, index) : fromList(kEarlierNames, index);
}
std::string_view typeName(int sort) { return fromList(kTypeNames, sort); }

std::vector<int> sceneRows(int n) { return pick({{2}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4}}, n); }

std::vector<int> earlierRows(int n) {
  return pick({{3}, {3, 4}, {2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}}, n);
}

// Differs from `earlierRows` only for three, four and five abilities; three use rows 1, 3, 5 here
// and 2, 3, 4 there.
std::vector<int> earlierEnhanceRows(int n) {
  return pick({{3}, {3, 4}, {1, 3, 5}, {1, 2, 5, 6}, {1, 2, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}, n);
}

double shownValue(const json& attrAbilitys, int index) {
  return std::floor(number(field(attrAbilitys, std::to_string(index))));
}

RowsMode modeOfTab(int tab) {
  if (tab == 201) return RowsMode::LevelUp;
  if (tab == 202) return RowsMode::StepUp;
  return RowsMode::Plain;
}

int tabOfOpenType(std::string_view openType) {
  if (openType == "equip_levelup") return 201;
  if (openType == "equip_stepup") return 202;
  // "equip_detail" needs no branch of its own, since it shares the fallback tab.
  return 200;
}

std::optional<double> rowGain(RowsMode mode, int index, const json& kind, const json& target, double L, double P) {
  const std::string_view key = firstKey(index);
  // An index without an attribute key yields 0 on both sides of a difference, so its gain is 0 and
  // not absent.
  auto valueAt = [&](const json& row, double level) {
    return key.empty() ? 0.0 : GameUtilPreview::previewEquipPropertyData(&row, level).get(key);
  };
  switch (mode) {
    case RowsMode::Plain:
      return std::nullopt;
    case RowsMode::LevelUp:
      // Only equality with the player's level forces 0. A piece at 12 with the player at 10 still
      // gets the difference between levels 13 and 12.
      return L == P ? 0.0 : valueAt(kind, L + 1) - valueAt(kind, L);
    case RowsMode::StepUp:
      // Both values are taken at the same level L, so the difference comes from the change of kind
      // alone.
      return target.is_object() && !target.empty() ? valueAt(target, L) - valueAt(kind, L) : 0.0;
  }
  return std::nullopt;
}

std::string gainText(double gain) { return "+" + numberText(std::trunc(gain)); }

std::string signedText(double value) {
  const double v = std::trunc(value);
  // Only the plus is added here, as `numberText` writes the minus itself. Truncation goes towards
  // zero, so -2.7 is shown as "-2".
  return (v >= 0 ? "+" : "") + numberText(v);
}

LevelUpDecision decideOldLevelUp(double L, double P, double M, std::optional<double> priceL) {
  // With an infinite top no finite level counts as the table's end; that end shows only as a
  // missing price. For example L 5, P 10, M 80 and a price of 100 give QuickBuy with a count of
  // 100.
  return decideLevelUp(L, P, M, std::numeric_limits<double>::infinity(), priceL);
}

StepUpAction decideOldStepUp(const json& stepRow, double pieceLevel, double M, bool candidates) {
  // The order of checks still holds with the piece's level as P: a piece at 15 against a
  // `need_level` of 20 reports the missing material first if there is no candidate either.
  return decideStepUp(stepRow, pieceLevel, M, candidates);
}

std::string_view stepUpTip(StepUpAction a) {
  switch (a) {
    case StepUpAction::TipTopStep:
      return "该装备已达最高阶数，不能再进阶!!!";
    case StepUpAction::TipNoMaterial:
      return "该装备没有同品质同类型的装备材料，不能进阶!!!";
    case StepUpAction::TipLevelLow:
      return "等级不足，请升级!!!";
    case StepUpAction::QuickBuy:
      return kTipShortMoney;
    case StepUpAction::Send:
      break;
  }
  return "";
}

std::string matchedKind(const json& equipTable, const std::string& equipId, double quality) {
  if (!equipTable.is_object()) return "";
  std::string first;
  for (auto it = equipTable.begin(); it != equipTable.end(); ++it) {
    const json& row = *it;
    if (engine::loose::idText(field(row, "equip_id")).value_or("") != equipId || number(field(row, "quality")) != quality) {
      continue;
    }
    // A step-0 kind wins at once, even when a kind of another step was met earlier. Object keys
    // are ordered as text, so "10" is visited before "9", which decides the fallback.
    if (number(field(row, "step")) == 0) return it.key();
    if (first.empty()) first = it.key();
  }
  return first;
}

float bonusCellHeight(size_t entries) {
  if (entries <= 3) return 80;
  if (entries == 4) return 100;
  if (entries == 5) return 120;
  return 140;
}

std::optional<GridPlace> bonusGridPlace(size_t i) {
  if (i < 1 || i > 4) return std::nullopt;
  // Entries fill the grid row by row: 1 and 2 share y 0.6, 3 and 4 share 0.4. Entry 3 is odd, so
  // it takes the left columns, 0.15 and 0.17.
  const bool top = i <= 2;
  const bool left = i % 2 == 1;
  return GridPlace{top ? 0.6f : 0.4f, left ? 0.15f : 0.5f, left ? 0.17f : 0.52f};
}

double abilityAt(const json& ability, double level) {
  // Level 1 gives the base alone. For [1, 100, 12] at level 5 the result is 100 + 4 x 12 = 148.
  return number(at(ability, 1)) + (level - 1) * number(at(ability, 2));
}

std::vector<OverviewRow> overviewBaseRows(const json& abilitys, double level, size_t limit) {
  // attrName -> value, in the order each name first appears.
  std::vector<std::pair<std::string, double>> byName;
  if (abilitys.is_array()) {
    for (const json& a : abilitys) {
      const auto* row = game_config::EQUIP_ABILITY_TABLE.find(engine::loose::wholeNumber(number(at(a, 0))));
      if (!row) continue;
      const std::string name(row->attrName);
      const double v = abilityAt(a, level);
      auto it = std::find_if(byName.begin(), byName.end(), [&](const auto& p) { return p.first == name; });
      if (it == byName.end()) {
        byName.emplace_back(name, v);
      } else {
        // The later value replaces the earlier one, but the name keeps the place where it first
        // appeared.
        it->second = v;
      }
    }
  }
  std::vector<OverviewRow> out;
  for (const auto& entry : byName) {
    // The limit applies after merging, so an ability far down the list can still replace the value
    // of a row that is shown.
    if (out.size() >= limit) break;
    std::string title;
    for (const auto& r : game_config::EQUIP_ABILITY_TABLE) {
      if (r.attrName == entry.first) {
        title = std::string(r.name);
        break;
      }
    }
    out.push_back({title, "+" + numberText(std::floor(entry.second))});
  }
  return out;
}

std::vector<OverviewRow> overviewExtraRows(const json& extra, size_t limit) {
  std::vector<OverviewRow> out;
  if (!extra.is_array()) return out;
  for (const json& pair : extra) {
    // Pairs are not merged as in the base rows: a repeated index takes a row each time and uses up
    // the limit.
    if (out.size() >= limit) break;
    // EQUIP_ABILITY_TABLE names the five base abilities; a rate or bonus index takes its
    // equipment name from COMM_PROPERTY_TABLE, its number being its type value.
    const int index = engine::loose::wholeInt(number(at(pair, 0)));
    const auto* row = game_config::EQUIP_ABILITY_TABLE.find(index);
    const auto* property = game_config::COMM_PROPERTY_TABLE.find(index);
    std::string value = "+" + numberText(number(at(pair, 1)));
    if ((row ? row->typeValue : index) >= kFirstPercentEffect) value += "%";
    // An index that neither table knows still gets its row, with an empty title.
    out.push_back({row ? std::string(row->name) : property ? std::string(property->equip_name) : std::string(), value});
  }
  return out;
}

std::vector<int> overviewBonusCounts(const json& suitRow) {
  const json& parts = field(suitRow, "part");
  const int n = parts.is_array() ? static_cast<int>(parts.size()) : 0;
  std::vector<int> out;
  const std::vector<int> listed = listedEffects(suitRow);
  // The part count caps the result: three parts with lists for 2, 4 and 5 give only 2. A missing
  // part list makes n 0 and the loop never runs.
  for (int k = n; k >= 2; --k) {
    if (std::find(listed.begin(), listed.end(), k) != listed.end()) out.push_back(k);
  }
  return out;
}

// Position -1 is never greyed, whatever is worn. Elsewhere two worn parts light the block for 2
// and grey the one for 3.
bool bonusGreyed(int pos, int k, int worn) { return pos != -1 && worn < k; }

bool partMasked(double partEquipId, double partQuality, double wornEquipId, double wornQuality) {
  return !(partEquipId == wornEquipId && partQuality == wornQuality);
}

std::string overviewBonusText(int attr, double value) {
  const auto* row = game_config::COMM_PROPERTY_TABLE.find(attr);
  std::string out = "+" + numberText(value);
  // The percent sign follows the table's rule, not the index threshold used for the extra rows; an
  // attribute without a row is written as flat.
  if (row && row->rule == 1) out += "%";
  return out;
}

std::string earlierValueText(const json& ability, double level) {
  const SixValues six = GameUtilPreview::previewEquipChange(ability, level, "equip_detail_data");
  const int id = engine::loose::wholeInt(number(at(ability, 0)));
  // Ability id 1 reads slot 0 and id 6 slot 5, so the range test must come before the subscript.
  // An empty slot gives no text rather than a 0.
  if (id < 1 || id > 6 || !six[static_cast<size_t>(id - 1)]) return "";
  return numberText(std::ceil(*six[static_cast<size_t>(id - 1)]));
}

std::string earlierLevelGainText(const json& ability, double level) {
  // The mode string is the only difference in the preview call from `earlierValueText`; the slot
  // lookup and the rounding up are the same.
  const SixValues six = GameUtilPreview::previewEquipChange(ability, level, "equip_level_up");
  const int id = engine::loose::wholeInt(number(at(ability, 0)));
  if (id < 1 || id > 6 || !six[static_cast<size_t>(id - 1)]) return "";
  return "+" + numberText(std::ceil(*six[static_cast<size_t>(id - 1)]));
}

std::string earlierStepGainText(const std::array<std::optional<double>, 6>& gains, int id) {
  if (id < 1 || id > 6) return "";
  // Unlike the two texts above, an empty slot counts as 0 here and gives "+0". Rounding up turns a
  // gain of 2.1 into "+3".
  return "+" + numberText(std::ceil(gains[static_cast<size_t>(id - 1)].value_or(0)));
}

std::vector<float> earlierBonusLineHeights(size_t n) {
  switch (n) {
    case 0:
      return {};
    case 1:
      return {0.5f};
    case 2:
      return {0.8f, 0.2f};
    case 3:
      return {0.8f, 0.6f, 0.4f};
    case 4:
      return {0.8f, 0.6f, 0.4f, 0.2f};
    case 5:
      return {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    default:
      // Seven or more entries also get these six heights, so the result can be shorter than n and
      // must be indexed by its own size.
      return {1.0f, 0.85f, 0.7f, 0.55f, 0.4f, 0.25f};
  }
}

std::vector<engine::Vec2> chainPlaces(size_t n) {
  switch (n) {
    case 1:
      return {{0.6f, 0.4f}};
    case 2:
      return {{0.4f, 0.4f}, {0.8f, 0.4f}};
    case 3:
      return {{0.6f, 0.6f}, {0.4f, 0.2f}, {0.8f, 0.2f}};
    case 4:
      return {{0.4f, 0.6f}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0.8f, 0.2f}};
    // Covers 0 as well as five and more: past four, none of the labels gets a place, not just the
    // surplus ones.
    default:
      return {};
  }
}

std::string chainMarkup(std::string_view name, std::string_view des) {
  return "[color=ffffdc00]" + std::string(name) + "[/color]:" + std::string(des);
}

ItemNeed earlierItemNeed(const json& stepRow, double owned) {
  ItemNeed out;
  const json& items = field(stepRow, "need_item");
  // Any failed condition returns the default need, hidden and not short, so `shortOf` tells
  // nothing about the item unless `shown` is true.
  if (number(field(stepRow, "material_type")) != 2 || !items.is_array() || items.empty()) return out;
  // Only the first entry counts, with its id in slot 1 and its amount in slot 2. Owning 3 of 5
  // gives "3/5" and short; owning exactly 5 is enough.
  const json& first = items[0];
  out.shown = true;
  out.itemId = engine::loose::idText(at(first, 1)).value_or("");
  const double need = number(at(first, 2));
  out.text = numberText(owned) + "/" + numberText(need);
  out.shortOf = owned < need;
  return out;
}

}  // namespace game::equipment::older
