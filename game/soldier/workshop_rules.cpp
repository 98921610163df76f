/*
 * Groups the recipe table into tabs, filters a tab's recipes by what the player owns, and answers
 * small lookups on titles, pictures, animation sections and rob rates. The usual path is to build
 * the tabs once, fetch one tab's list, keep its open recipes and resolve the stored selection
 * against that shorter list's size. Ownership is asked through a callback, so the rules hold no
 * player data. Values that can't be read fall back to defaults instead of raising errors.
 */
#include "game/soldier/workshop_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::soldier {

namespace loose = engine::loose;

namespace {

// A key that isn't a number counts as 0, so it sorts ahead of the positive ones.
double keyNumber(std::string_view key) { return loose::toNumber(key).value_or(0); }

}  // namespace

// The reference points into this object, or to a shared empty list when the sort is unknown, so it
// must not be used after the object is destroyed or its lists change.
const std::vector<RecipeEntry>& RecipeTabs::recipesOf(std::string_view sort) const {
  static const std::vector<RecipeEntry> none;
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i] == sort) return recipesByTab[i];
  }
  return none;
}

RecipeTabs buildRecipeTabs(const json& table) {
  RecipeTabs out;
  if (!table.is_object()) return out;
  for (const auto& [key, row] : table.items()) {
    if (!row.is_object()) continue;
    const std::string sort = loose::idText(loose::field(row, "sort")).value_or("");
    auto it = std::find(out.tabs.begin(), out.tabs.end(), sort);
    // For a new sort, the index equals the old tab count, which is where the tab and its list are
    // appended just below.
    size_t index = static_cast<size_t>(it - out.tabs.begin());
    if (it == out.tabs.end()) {
      out.tabs.push_back(sort);
      out.recipesByTab.emplace_back();
    }
    out.recipesByTab[index].push_back({key, row});
  }
  for (auto& list : out.recipesByTab) {
    // Stability keeps keys of equal numeric value, such as "7" and "07", in table order.
    std::stable_sort(list.begin(), list.end(),
                     [](const RecipeEntry& a, const RecipeEntry& b) { return keyNumber(a.key) < keyNumber(b.key); });
  }
  // Sort the tabs and their lists together.
  std::vector<size_t> order(out.tabs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Positions are sorted instead of the tabs, so one order can be applied to both vectors: tabs
  // "3", "1" give order 1, 0. The comparison reads out.tabs, so nothing may be moved out until the
  // sort is done.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return keyNumber(out.tabs[a]) < keyNumber(out.tabs[b]); });
  RecipeTabs sorted;
  for (size_t i : order) {
    sorted.tabs.push_back(std::move(out.tabs[i]));
    sorted.recipesByTab.push_back(std::move(out.recipesByTab[i]));
  }
  return sorted;
}

std::vector<std::string> recipeParts(const json& row) {
  std::vector<std::string> parts;
  const json& list = loose::field(row, "part");
  if (!list.is_array()) return parts;
  for (const json& id : list) {
    if (auto text = loose::idText(id)) parts.push_back(*text);
  }
  return parts;
}

bool isRecipeOpen(const json* row, const ItemCount& owned) {
  if (!row || !row->is_object()) return false;
  if (loose::toNumber(loose::field(*row, "is_show")).value_or(0) == 1) return true;
  const std::vector<std::string> parts = recipeParts(*row);
  if (parts.empty()) return true;
  // One owned module is enough. Without a callback nothing counts as owned, so a recipe that
  // reaches this line stays closed.
  return std::any_of(parts.begin(), parts.end(), [&](const std::string& id) { return owned && owned(id) > 0; });
}

std::vector<RecipeEntry> openRecipes(const std::vector<RecipeEntry>& recipes, const ItemCount& owned) {
  std::vector<RecipeEntry> out;
  for (const RecipeEntry& e : recipes) {
    if (isRecipeOpen(&e.data, owned)) out.push_back(e);
  }
  return out;
}

std::optional<size_t> storedSelection(const json& storedIndex, size_t listSize) {
  if (listSize == 0) return std::nullopt;
  const double index = loose::toNumber(storedIndex).value_or(1);
  // Written as a negation so that NaN also selects the first entry, as do 0 and negative numbers.
  // For a list of 3, stored 2 gives entry 1, and stored 5 gives entry 0.
  if (!(index >= 1) || index > static_cast<double>(listSize)) return 0;
  return static_cast<size_t>(index) - 1;
}

std::optional<TabTitle> tabTitle(std::string_view sort) {
  if (sort == "1") return TabTitle{201, "Dravvik"};
  if (sort == "2") return TabTitle{202, "Gellowan"};
  if (sort == "3") return TabTitle{203, "能量精华"};
  return std::nullopt;
}

// For example, config id 1234 belongs to recipe key "1230".
std::string recipeKeyOfSoldier(double cid) { return loose::numberText(std::floor(cid / 10) * 10); }

std::string modulePicture(std::string_view key, std::string_view icon) {
  const bool item = keyNumber(key) < 1000;
  return std::string(item ? "item/item_" : "equip/equip_") + std::string(icon) + ".png";
}

std::optional<SynthesisSections> synthesisSections(size_t partCount) {
  switch (partCount) {
    case 3:
      return SynthesisSections{"impact1", "impact2"};
    case 4:
      return SynthesisSections{"impact3", "impact4"};
    case 5:
      return SynthesisSections{"impact5", "impact6"};
    default:
      return std::nullopt;
  }
}

// substr stops at the end of the text, so a uid shorter than five characters simply compares
// unequal.
bool isRobotUid(std::string_view uid) { return uid.substr(0, 5) == "robot"; }

double robRate(const json& recipeRow, std::string_view uid) {
  // Without this check, an empty uid would be rated as a player and get pvp_rate.
  if (uid.empty()) return 0;
  return loose::toNumber(loose::field(recipeRow, isRobotUid(uid) ? "pve_rate" : "pvp_rate")).value_or(0);
}

}  // namespace game::soldier
