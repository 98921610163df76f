/*
 * Computes what the summon screens show and allow from json replies and config rows, keeping no
 * changing state of its own. One constant table per twin holds the names, texts and pictures in
 * which cards and equipment differ. Json is read through the loose helpers, so an unreadable
 * number becomes 0 and a missing field ends in a default rather than an error. The draw checks
 * compare what the player owns with priceOf, and a preview collects ids with poolIds before
 * poolGroups sorts them into blocks.
 */
#include "game/gacha/gacha_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/platform/loose.h"
#include "game/shared/game_util_numbers.h"

namespace game::gacha {

namespace loose = engine::loose;

namespace {

// Filled by position, so the values must follow the field order of TwinInfo; two swapped texts
// would still compile. The string_views point at literals, which live as long as the program.
const TwinInfo kCard{
    Twin::Card,
    "gacha.card_gacha",
    "gacha.card_gacha.card_energy_gacha",
    "gacha.card_gacha.card_taikongquan_gacha",
    "gacha.card_gacha.gacha_pop",
    "gacha.card_gacha.card_gacha_yulan",
    "cardCid",
    "gacha_get_all_gacha",
    "gacha_get_gacha",
    "gacha",
    "gacha_box",
    "card_gacha_card",
    "card_free_times",
    "card_gacha_taikongquan",
    "card_gacha_energy",
    "ccb/gacha/ui_gacha_scene",
    "ccb/gacha/ui_gacha_scene_taikongquan",
    "ccb/gacha/ui_gacha_scene_energy",
    "card_quan_node",
    kCardTicket,
    "card",
    "再抽 [size=%d][color=ff00ff00]%d[/color][/size] 次必得[size=%d][color=ffff7200]%s[/color][/size]卡",
    "再抽 [size=%d][color=ff00ff00]%d[/color][/size] 次必得 [size=%d][color=ffff7200]%s[/color][/size] 卡",
    "橙",
    "能量块不足!",
    "item/item_nengliangkuai.png",
    "shilianchoudonghua",
    "card_gacha_open",
};

const TwinInfo kEquip{
    Twin::Equip,
    "gacha.equip_gacha",
    "gacha.equip_gacha.equip_energy_gacha",
    "gacha.equip_gacha.equip_taikongquan_gacha",
    "gacha.equip_gacha.equip_gacha_pop",
    "gacha.equip_gacha.equip_gacha_yulan",
    "equipCid",
    "equip_gacha_get_all_gacha",
    "equip_gacha_get_gacha",
    "equip_gacha",
    "equip_gacha_box",
    "equip_gacha_equip",
    "equip_free_times",
    "equip_gacha_taikongquan",
    "equip_gacha_energy",
    "ccb/gacha/ui_equip_gacha_scene",
    "ccb/gacha/ui_equip_gacha_scene_taikongquan",
    "ccb/gacha/ui_equip_gacha_scene_energy",
    "equip_quan_node",
    kEquipTicket,
    "equip",
    "再抽 [size=%d][color=ff00ff00]%d[/color][/size] 次必得[size=%d][color=ffc000ff]%s[/color][/size]装",
    "再抽 [size=%d][color=ff00ff00]%d[/color][/size] 次必得 [size=%d][color=ffc000ff]%s[/color][/size] 装",
    "紫",
    "能量金属不足!",
    "item/item_nengliangjinshu.png",
    "zhuangbeishilian",
    "equip_gacha_open",
};

double num(const json& v) { return loose::toNumber(v).value_or(0); }

const json& firstTuple(const json& row) {
  // Static because the function returns a reference. priceOf and priceItemOf see that null is not
  // an array and fall back to 0 and "".
  static const json none;
  const json& consume = loose::field(row, "consume");
  if (!consume.is_array() || consume.empty() || !consume[0].is_array()) return none;
  return consume[0];
}

// The id of an entry: its first element (a list entry) or the value itself.
std::optional<std::string> entryId(const json& entry) {
  if (entry.is_array()) return entry.empty() ? std::nullopt : loose::idText(entry[0]);
  return loose::idText(entry);
}

}  // namespace

const TwinInfo& twinInfo(Twin twin) { return twin == Twin::Card ? kCard : kEquip; }

bool isTutorialDraw(std::string_view id) { return id == "999" || id == "9099"; }

std::string tutorialDrawOf(double role) { return role == 2 ? "9099" : "999"; }

Slots fillSlots(const json& gachaAll, char singleLead, char tenLead) {
  Slots slots;
  if (!gachaAll.is_object()) return slots;
  // Held aside until the scan ends, since regular ids may come before or after it. Keys "2001",
  // "3001" and "999" with leads '2' and '3' give single "999" and ten "3001". If both tutorial ids
  // are offered, "9099" wins because it sorts before "999" as text.
  std::string tutorial;
  for (auto it = gachaAll.begin(); it != gachaAll.end(); ++it) {
    const std::string& id = it.key();
    if (id.empty()) continue;
    if (isTutorialDraw(id)) {
      if (tutorial.empty()) tutorial = id;
    } else if (id[0] == singleLead && slots.single.empty()) {
      slots.single = id;
    } else if (id[0] == tenLead && slots.ten.empty()) {
      slots.ten = id;
    }
  }
  if (!tutorial.empty()) slots.single = tutorial;
  return slots;
}

double priceOf(const json& row) {
  const json& t = firstTuple(row);
  // The count is the third element: a consume of [[1, 5, 300]] costs 300. A tuple with fewer than
  // three elements gives 0.
  return t.is_array() && t.size() > 2 ? num(t[2]) : 0;
}

std::string priceItemOf(const json& row) {
  const json& t = firstTuple(row);
  return t.is_array() && t.size() > 1 ? loose::idText(t[1]).value_or("") : "";
}

int drawsLeft(double energySlot) {
  // A slot of 37 gives floor(6.3) = 6. Anything above 90 gives 0 or less and is shown as 10.
  const int left = loose::wholeInt(std::floor((100 - energySlot) / 10));
  return left <= 0 ? 10 : left;
}

SlotDisplay slotOnEnter(double energySlot) {
  const int left = loose::wholeInt(std::floor((100 - energySlot) / 10));
  // The full state begins above 90, not at 100: a slot of 95 shows 10 left and an empty bar, while
  // 90 shows 1 left and a bar of 90.
  if (left <= 0) return {10, 0};
  return {left, loose::wholeInt(std::floor(energySlot / 100 * 100))};
}

SlotDisplay slotAfterDraw(double energySlot) {
  const int left = loose::wholeInt(std::floor((100 - energySlot) / 10));
  SlotDisplay d;
  // A slot of 100 leaves the count unset with a bar of 100, where slotOnEnter gives 10 and 0.
  if (left > 0) d.left = left;
  d.bar = loose::wholeInt(std::floor(energySlot / 100 * 100));
  return d;
}

std::string timeText(double seconds) {
  const TimeSplit t = GameUtilNumbers::judgeTime(seconds < 0 ? 0 : seconds);
  char buf[64];
  // The casts make the arguments match %lld; a mismatch between format and argument is undefined
  // behaviour.
  std::snprintf(buf, sizeof buf, "%lld:%lld:%02lld", static_cast<long long>(loose::wholeNumber(t.hours)),
                static_cast<long long>(loose::wholeNumber(t.minutes)),
                static_cast<long long>(loose::wholeNumber(std::floor(t.seconds))));
  return buf;
}

CountdownTick tickCountdown(double& remaining) {
  CountdownTick tick;
  if (remaining > 0) {
    // Lowers the caller's own variable, so the next tick goes on from it. Starting at 2, the calls
    // write 1 with "0:0:01", then 0 with "0:0:00", and the third writes 0 without a label and
    // stops.
    remaining -= 1;
    tick.write = remaining;
    tick.label = timeText(remaining);
  } else {
    tick.write = 0;
    tick.stop = true;
  }
  return tick;
}

DrawCheck checkDiamondSingle(const std::string& id, const json* row, std::optional<double> countdownNow, double coin) {
  if (id.empty()) return {};
  // Tested before the row, so a tutorial draw goes through even when the table has no row for it.
  if (isTutorialDraw(id)) return {DrawOutcome::Draw};
  if (!row) return {};
  if (countdownNow && *countdownNow <= 0) return {DrawOutcome::DrawFree};
  DrawCheck check{priceOf(*row) <= coin ? DrawOutcome::Draw : DrawOutcome::Tip};
  // This point is reached with a countdown above 0 or with none known; only the latter hides the
  // time.
  check.hideTime = !countdownNow.has_value();
  return check;
}

DrawCheck checkDiamondTen(const std::string& id, const json* row, double coin, double tickets) {
  if (id.empty() || !row) return {};
  if (coin >= priceOf(*row)) return {DrawOutcome::Draw};
  // One ticket is enough whatever the price: at a price of 2800, a player with 2799 coins and one
  // ticket still draws. The outcome does not tell which of the two pays.
  if (tickets >= 1) return {DrawOutcome::Draw};
  return {DrawOutcome::Tip};
}

DrawCheck checkEnergyDraw(const std::string& id, const json* row, double owned) {
  if (id.empty()) return {};
  if (isTutorialDraw(id)) return {DrawOutcome::Draw};
  if (!row) return {};
  const double price = priceOf(*row);
  // Owning nothing is refused even at a price of 0, which the second test alone would let through.
  if (owned <= 0 || owned < price) return {DrawOutcome::Tip};
  return {DrawOutcome::Draw};
}

AgainCost againCost(const TwinInfo& twin, int btntag, const json* continueRow) {
  AgainCost cost;
  cost.picture = (btntag == 400 || btntag == 401) ? std::string(twin.energyPicture) : std::string(kDiamondPicture);
  cost.count = continueRow ? priceOf(*continueRow) : 0;
  return cost;
}

std::string_view openerOf(const TwinInfo& twin, int btntag) {
  return (btntag == 400 || btntag == 401) ? twin.energyPop : twin.diamondPop;
}

std::vector<std::string> poolIds(const json& drawRow, const json& boxTable) {
  std::vector<std::string> ids;
  std::set<std::string> seen;
  auto take = [&](const json& list) {
    if (!list.is_array()) return;
    for (const json& e : list) {
      // insert reports whether the id is new, so a repeated id keeps its first place: a bad_item
      // of 7, 8 and a good_item of 8, 9 give 7, 8, 9.
      auto id = entryId(e);
      if (id && seen.insert(*id).second) ids.push_back(*id);
    }
  };
  const std::optional<double> isBox = loose::toNumber(loose::field(drawRow, "is_box"));
  const json& bad = loose::field(drawRow, "bad_item");
  // An empty optional equals neither 1.0 nor 0.0, so an is_box without a number is not mistaken
  // for 0 and gives an empty pool.
  if (isBox == 1.0) {
    if (bad.is_array() && !bad.empty()) {
      if (auto box = loose::idText(bad[0])) take(loose::field(boxTable, *box));
    }
  } else if (isBox == 0.0) {
    take(bad);
    take(loose::field(drawRow, "good_item"));
  }
  return ids;
}

std::vector<PoolGroup> poolGroups(Twin twin, const std::vector<std::string>& ids, const json& kindTable,
                                  const json& equipInfo) {
  // Serves as both the display order and the filter: a key not listed, such as 2 for a card, is
  // dropped below.
  const std::vector<int> order = twin == Twin::Card ? std::vector<int>{3, 1, 0} : std::vector<int>{4, 3, 2, 1};
  std::map<int, std::vector<std::pair<double, std::string>>> groups;
  for (const std::string& id : ids) {
    const json& row = loose::field(kindTable, id);
    if (!row.is_object()) continue;
    int key = -1;
    if (twin == Twin::Card) {
      // A row without a readable card_type counts as 0 and so lands in the normal group.
      key = loose::wholeInt(num(loose::field(row, "card_type")));
    } else {
      // Equipment needs two lookups: its row names an equip_id, and that row of equip_info holds
      // the sort. When nothing is found the key is 0, which is not in the equipment order, so the
      // id is left out.
      const std::string info = loose::idText(loose::field(row, "equip_id")).value_or("");
      key = loose::wholeInt(num(loose::field(loose::field(equipInfo, info), "sort")));
    }
    if (std::find(order.begin(), order.end(), key) == order.end()) continue;
    groups[key].emplace_back(num(loose::field(row, "quality")), id);
  }
  std::vector<PoolGroup> out;
  for (int key : order) {
    auto it = groups.find(key);
    if (it == groups.end() || it->second.empty()) continue;
    auto& list = it->second;
    // Ids are compared as text, so at equal quality "9" comes before "10".
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first > b.first;
      return a.second > b.second;
    });
    PoolGroup g;
    g.key = key;
    for (auto& e : list) g.ids.push_back(e.second);
    out.push_back(std::move(g));
  }
  return out;
}

float poolBlockHeight(std::size_t n) {
  if (n == 0) return 0;
  // Adding 3 before the integer division rounds up to whole lines: 4 entries give 210, 5 give 380.
  return 40.0f + 170.0f * static_cast<float>((n + 3) / 4);
}

}  // namespace game::gacha
