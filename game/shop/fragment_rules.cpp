/*
 * Works out what fragment syntheses cost, how many are possible, and how the fragment stacks are
 * ordered. An item leads through changeIdOf to its change id, and that id leads to both its rule
 * and its count in the exchange log. needOf prices a single synthesis, and the plans and the cell
 * need are built on it. patchEntries uses that need to bring the stacks that are ready to the
 * front.
 */
#include "game/shop/fragment_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"

namespace game::shop {

namespace {

namespace loose = engine::loose;
using loose::field;

double num(const json& v) { return loose::toNumber(v).value_or(0); }

}  // namespace

double doneCount(const json& log, const json& changeId) {
  return num(field(log, loose::idText(changeId).value_or("")));
}

double needOf(const json& rule, double k) {
  const json& needs = field(rule, "need_num");
  if (!needs.is_array() || needs.empty()) return 0;
  // With needs 10, 20, 30, k = 5 is held at 3 and reads 30, and k = 0 is raised to 1 and reads 10.
  const double at = std::clamp(std::floor(k), 1.0, static_cast<double>(needs.size()));
  return num(needs[static_cast<size_t>(loose::wholeNumber(at, 1)) - 1]);  // nan reads as 1
}

SynthesisPlan possibleSyntheses(const json& rule, double done, double owned) {
  SynthesisPlan plan;
  const double cap = num(field(rule, "change_time"));
  double total = 0;
  // Prices rise with the number already done, so each synthesis is priced on its own. With needs
  // 10, 20, 30, done 1, cap 5 and 60 owned, the second costs 20 and the third 30; the fourth would
  // bring 50 to 80, so the plan is 2 syntheses for 50 fragments.
  for (double k = done + 1; k <= cap; ++k) {
    const double need = needOf(rule, k);
    if (total + need > owned) break;
    total += need;
    ++plan.count;
  }
  plan.fragments = total;
  plan.money = plan.count * num(field(rule, "need_money"));
  return plan;
}

SynthesisPlan synthesisCost(const json& rule, double done, double count) {
  SynthesisPlan plan;
  plan.count = count;
  // Prices the requested count as given, without looking at change_time or the fragments owned;
  // done 1 and count 2 with needs 10, 20, 30 cost 20 + 30 = 50.
  for (double n = done + 1; n <= done + count; ++n) plan.fragments += needOf(rule, n);
  plan.money = num(field(rule, "need_money")) * count;
  return plan;
}

std::string changeIdOf(AppContext& ctx, const std::string& itemId) {
  const json* row = ctx.game_data ? ctx.game_data->getItemConfigById(Id(itemId)) : nullptr;
  const std::string sort = row ? loose::idText(field(*row, "sort")).value_or("0") : "0";
  // Sort "0" marks an ordinary item without a rule, and a missing config row is treated the same
  // way.
  return sort == "0" ? "" : sort;
}

const json& ruleOf(AppContext& ctx, const std::string& changeId) {
  static const json none;
  TablePtr table = ctx.config.getConfigTable("exchange");
  return table && !changeId.empty() ? field(*table, changeId) : none;
}

double cellNeed(AppContext& ctx, const std::string& itemId, const json& log) {
  const std::string change = changeIdOf(ctx, itemId);
  // The log holds finished syntheses, so the one the cell shows is the next: after 2 done, the
  // third entry.
  return needOf(ruleOf(ctx, change), doneCount(log, change) + 1);
}

std::vector<ItemEntry> patchEntries(AppContext& ctx, bool cards, const json& log) {
  std::vector<ItemEntry> entries;
  if (!ctx.game_data) return entries;
  const auto lists = ctx.game_data->getPatchIdTable();
  const JsonPtr items = ctx.game_data->getItemsData();
  struct Keys {
    double need = 0, quality = 0;
  };
  std::map<std::string, Keys> keys;
  for (const std::string& id : cards ? lists.first : lists.second) {
    const json* row = ctx.game_data->getItemConfigById(Id(id));
    keys[id] = {cellNeed(ctx, id, log), row ? num(field(*row, "quality")) : 0};
    const json& stacks = items ? field(*items, id) : field(json(), "");
    if (stacks.is_array())
      for (const json& s : stacks) entries.emplace_back(id, num(s));
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const ItemEntry& a, const ItemEntry& b) {
    const Keys& ka = keys[a.first];
    const Keys& kb = keys[b.first];
    // Readiness is judged per stack, not per item: with a need of 10, stacks of 12 and 3 of one
    // fragment are split, the 12 among the ready ones and the 3 behind them all.
    const bool ra = a.second >= ka.need, rb = b.second >= kb.need;
    if (ra != rb) return ra;
    if (ka.quality != kb.quality) return ka.quality > kb.quality;
    if (a.first == b.first) return a.second > b.second;
    return a.first < b.first;
  });
  return entries;
}

}  // namespace game::shop
