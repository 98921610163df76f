// The rules of fragment synthesis. A fragment is an item whose config `sort` names its rule in
// config `exchange` {change_sort ("1" cards, "2" equipment), need_num, change_time,
// need_money}; the exchange log (change id -> syntheses done, 0 when absent) counts what the
// player has made under each rule. The n-th synthesis of a rule needs need_num[n] fragments,
// the last entry repeating; at most change_time syntheses can ever be made; each costs
// need_money.
//
// The entries of a fragment tab are one per stack, ordered: ready first (the stack covers the
// cell need), higher quality, the larger stack of one item, then the smaller id as text. The
// sort keys are read once per build.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shop/bag_rules.h"

namespace game {
class AppContext;
}

namespace game::shop {

using json = nlohmann::json;

double doneCount(const json& log, const json& changeId);
// need_num entry k (from 1), the last past the end; 0 for an empty list.
double needOf(const json& rule, double k);

struct SynthesisPlan {
  double count = 0, fragments = 0, money = 0;
  bool operator==(const SynthesisPlan&) const = default;
};
// Syntheses possible now with `owned` fragments after `done`, up to change_time.
SynthesisPlan possibleSyntheses(const json& rule, double done, double owned);
// The fragments and money of `count` syntheses after `done`.
SynthesisPlan synthesisCost(const json& rule, double done, double count);

// The change id of a fragment item (its config sort), "" for none.
std::string changeIdOf(AppContext& ctx, const std::string& itemId);
const json& ruleOf(AppContext& ctx, const std::string& changeId);
double cellNeed(AppContext& ctx, const std::string& itemId, const json& log);

std::vector<ItemEntry> patchEntries(AppContext& ctx, bool cards, const json& log);

}  // namespace game::shop
