// The soldier upgrade scene's rules, free of screens: its refine item list, the `materials` of
// its refine request, the order of its attribute rows, its advance button, its head and cell
// texts, and the feeding check of its refine panel.
//
// Refine items: the products of the `QZ_recipe` rows of sort 3, by quality ascending (a missing
// quality counts 1), equal qualities by id; with the sample recipes that is 29, 31, 32, the
// order of the live refine pop.
//
// Materials: the amounts fed per refine item in list order, padded with "0" to at least four
// entries, joined by "_" (3 of the first of three items: "3_0_0_0"; of five: "3_0_0_0_0").
//
// Feeding check: the live refine pop's check (game/soldier/refine_feed.h) with the player's
// level and the soldier's `lv_limit` as caps, plus the scene's own stop at a level whose need
// is below 1 ("达到最高级"), so a hold stops at the cap as the live pop's does. The batch of a
// tick is the live rule's; the panel's factor starts at 1.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/soldier/refine_feed.h"

namespace game::soldier::upgrade {

using json = nlohmann::json;

inline constexpr int kMaterialsMinEntries = 4;
inline constexpr int kAttrRows = 4;
inline constexpr double kPanelStartFactor = 1;
inline constexpr std::string_view kTipPickMaterial = "请选择升级材料";
inline constexpr std::string_view kTipNoCandidate = "该材料卡没有同品质同类型的装备!";

// The refine item ids of the recipe table.
std::vector<std::string> refineItemIds(const json& recipeTable);

// The refine request's `materials`.
std::string materialsParam(const std::vector<double>& fed);

// The attribute ids of "after" sorted as text, at most four.
std::vector<std::string> attrRowIds(const json& after);

// Whether the advance button is enabled: a target exists and the money covers need_money.
bool advanceEnabled(bool hasTarget, double money, double needMoney);

// The head's type label: "Gellowan" for family "5", "Dravvik" for "6", "" otherwise.
std::string_view typeLabel(std::string_view equipId);

// A module cell's step label: "+ " and the step above 0, else "".
std::string cellStepText(double step);

// `willSelectSomeMaterial`: how many of n units of an item giving `perUnit` can be fed now, and
// the verdict. Pass k of 0..n stops at the player's level (-1), at the soldier's `lv_limit`
// (0; kept beside the table's end so a hold never feeds past the soldier's cap) and at the
// table's end (0), each seeing the levels the first k - 1 units reached, then takes unit k's
// experience: the unit that reaches a limit is still let through, the next one stops.
FeedCheck willSelect(double perUnit, int n, double level, double exp, const FeedCaps& caps, const NeedOf& need);

}  // namespace game::soldier::upgrade
