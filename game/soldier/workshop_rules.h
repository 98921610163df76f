// The soldier workshop's rules, free of screens: the recipe table `QZ_recipe` sorted into tabs,
// which recipes a tab lists, which one is selected on opening, the tab titles, the pictures of
// a recipe, the synthesis animation's sections by module count, and the rob chance of a target.
//
// Rules:
//  - Tabs are the distinct `sort` values, ascending as numbers; each tab's recipes are ascending
//    by the numeric value of their key. Rows that are not objects are skipped.
//  - A recipe is open (listed) when its `is_show` is 1, when it has no modules, or when the
//    player owns a unit of any of its modules, tested in that order. A key without a row is not.
//  - On opening, the stored list index (1-based, 1 when none) picks the selection; an index past
//    the list falls back to the first entry.
//  - A soldier (an equipment piece of sort 5 or 6) belongs to the recipe whose key is its
//    `c_id` divided by 10, rounded down, times 10.
//  - The synthesis plays an opening section then a closing section chosen by the module count
//    (3, 4 or 5); any other count has none, and the synthesis ends at once.
//  - A target whose uid starts with "robot" (case-sensitive) is rated with `pve_rate`, any other
//    with `pvp_rate`; the rate's level is 1 (up to 0.3), 3 (from 0.7) or 2 between.
// Failures: missing or malformed fields count as absent (no modules, rate 0, empty texts).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::soldier {

using json = nlohmann::json;

// Item 30 protects the player's modules from robbing; a rob costs 2 fuel.
inline constexpr int kShieldItem = 30;
inline constexpr double kRobFuelCost = 2;

struct RecipeEntry {
  std::string key;
  json data;
};

struct RecipeTabs {
  std::vector<std::string> tabs;                        // sorts as text, ascending numerically
  std::vector<std::vector<RecipeEntry>> recipesByTab;   // parallel to `tabs`
  // The recipes of a sort ("1", "2", "3"), empty for a sort without recipes.
  const std::vector<RecipeEntry>& recipesOf(std::string_view sort) const;
};

// Sorts every object row of the table into its tab.
RecipeTabs buildRecipeTabs(const json& recipeTable);

using ItemCount = std::function<double(const std::string& itemId)>;

// The module item ids of a recipe row as text, in order.
std::vector<std::string> recipeParts(const json& row);
// Whether a recipe row is listed (see the rules above); a null row is not.
bool isRecipeOpen(const json* row, const ItemCount& owned);
// The open entries of a tab's recipes, in their order.
std::vector<RecipeEntry> openRecipes(const std::vector<RecipeEntry>& recipes, const ItemCount& owned);
// The 0-based entry the stored index selects (1 when none); the first when past the list;
// nothing for an empty list.
std::optional<size_t> storedSelection(const json& storedIndex, size_t listSize);

// The tab tag (200 + sort) and title of a sort, nothing for a sort without a title.
struct TabTitle {
  int tag;
  std::string_view title;
};
std::optional<TabTitle> tabTitle(std::string_view sort);

// The recipe key of an owned soldier's config id.
std::string recipeKeyOfSoldier(double cid);
// The workshop's module-slot picture: "item/item_<icon>.png" for keys below 1000, else
// "equip/equip_<icon>.png".
std::string modulePicture(std::string_view key, std::string_view icon);

struct SynthesisSections {
  std::string_view opening, closing;
};
// The opening and closing sections of `anim_ui_mozu` for a module count.
std::optional<SynthesisSections> synthesisSections(size_t partCount);

// Whether a target uid is a computer target.
bool isRobotUid(std::string_view uid);
// The rob chance against that uid from the recipe row (0 when missing).
double robRate(const json& recipeRow, std::string_view uid);

}  // namespace game::soldier
