/*
 * Turns the VIP config tables into sorted display rows and formats the player's line shown with
 * them. Both row builders collect each row beside its numeric sort key, sort on that key and then
 * strip it off. A row that cannot be read is skipped on its own, so the others still show, and a
 * table that is not an object gives an empty list. No state is kept between calls.
 */
#include "game/shop/vip/vip_pages.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "engine/platform/loose.h"

namespace game::shop::vip {

namespace loose = engine::loose;

namespace {

std::optional<long long> whole(const json& v) {
  std::optional<double> n = loose::toNumber(v);
  if (!n) return std::nullopt;
  return loose::wholeNumber(*n);
}

std::optional<long long> keyNumber(const std::string& key) { return whole(json(key)); }

// 2 picks kWords[1], "双"; 0 or 10 would index outside the table, so they are written as digits.
std::string times(long long multiplier) {
  static const char* kWords[] = {"一", "双", "三", "四", "五", "六", "七", "八", "九"};
  if (multiplier >= 1 && multiplier <= 9) return kWords[multiplier - 1];
  return std::to_string(multiplier);
}

}  // namespace

std::string playerLine(const json& vipLevel, const json& vipExp) {
  return "当前VIP等级：V" + std::to_string(whole(vipLevel).value_or(0)) + "    VIP经验：" +
         std::to_string(whole(vipExp).value_or(0));
}

std::vector<PageRow> privilegeRows(const json& vipTable, const json& vipLevel) {
  std::vector<std::pair<long long, PageRow>> keyed;
  const long long own = whole(vipLevel).value_or(0);
  if (vipTable.is_object()) {
    for (auto it = vipTable.begin(); it != vipTable.end(); ++it) {
      std::optional<long long> level = keyNumber(it.key());
      if (!level) continue;
      // An unreadable purchase count shows as 0 and keeps the row; only an unreadable key drops
      // it.
      const long long purchases = whole(loose::field(it.value(), "buy_point")).value_or(0);
      keyed.push_back({*level, {"V" + std::to_string(*level), "每日可购买体力" + std::to_string(purchases) + "次", *level == own}});
    }
  }
  // The table is walked in text order, where "10" comes before "2", so the rows need a sort by
  // number.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PageRow> out;
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

std::vector<PageRow> valuePackRows(const json& dailyLoop, const json& vipLevel) {
  std::vector<std::tuple<long long, long long, PageRow>> keyed;
  const long long own = whole(vipLevel).value_or(0);
  if (dailyLoop.is_object()) {
    for (auto it = dailyLoop.begin(); it != dailyLoop.end(); ++it) {
      std::optional<long long> day = keyNumber(it.key());
      const json& extra = loose::field(it.value(), "vip_extra");
      // The order of these tests matters: each one makes the next index valid, since indexing a
      // const JSON array does not check bounds.
      if (!day || !extra.is_array() || extra.empty() || !extra[0].is_array() || extra[0].size() < 2) continue;
      std::optional<long long> level = whole(extra[0][0]);
      std::optional<long long> multiplier = whole(extra[0][1]);
      if (!level || !multiplier) continue;
      // Reaching the level is enough here: a level 3 player owns the V1 and V3 rows, while the
      // privileges mark one exact level.
      keyed.emplace_back(*level, *day,
                         PageRow{"V" + std::to_string(*level),
                                 "每日签到第" + std::to_string(*day) + "天奖励" + times(*multiplier) + "倍", own >= *level});
    }
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<PageRow> out;
  for (auto& k : keyed) out.push_back(std::move(std::get<2>(k)));
  return out;
}

}  // namespace game::shop::vip
