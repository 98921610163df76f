/*
 * Prepares what the upgrade scene shows and sends, and decides how many units of a refine item may
 * be fed. The functions keep no state and don't call each other; the feeding check gets its limits
 * and its need per level from the caller. List results are put in a fixed order, because the
 * request text pairs amounts with items by position alone.
 */
#include "game/soldier/upgrade_scene_rules.h"

#include <algorithm>

#include "engine/platform/loose.h"

namespace game::soldier::upgrade {

namespace {
using engine::loose::field;
using engine::loose::numberText;
double number(const json& v, double fallback = 0) { return engine::loose::toNumber(v).value_or(fallback); }
}  // namespace

std::vector<std::string> refineItemIds(const json& recipeTable) {
  struct Entry {
    double quality;
    double idNumber;
    std::string id;
  };
  std::vector<Entry> entries;
  if (recipeTable.is_object()) {
    for (const json& row : recipeTable) {
      if (number(field(row, "sort")) != 3) continue;
      auto id = engine::loose::idText(field(row, "unique_equip_id"));
      if (!id || id->empty()) continue;
      // The id is wrapped in json again so that number() can read its text; an id that isn't
      // numeric sorts as 0.
      entries.push_back({number(field(row, "quality"), 1), number(json(*id)), *id});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.quality != b.quality) return a.quality < b.quality;
    if (a.idNumber != b.idNumber) return a.idNumber < b.idNumber;
    // Ids with the same numeric value fall back to text order, so the result doesn't depend on the
    // sort's handling of ties.
    return a.id < b.id;
  });
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.id);
  return out;
}

std::string materialsParam(const std::vector<double>& fed) {
  std::string out;
  const size_t n = std::max(fed.size(), static_cast<size_t>(kMaterialsMinEntries));
  for (size_t i = 0; i < n; ++i) {
    if (i) out += "_";
    out += i < fed.size() ? numberText(fed[i]) : "0";
  }
  return out;
}

std::vector<std::string> attrRowIds(const json& after) {
  std::vector<std::string> ids;
  if (after.is_object()) {
    for (auto it = after.begin(); it != after.end(); ++it) ids.push_back(it.key());
  }
  // Text order puts "10" before "2". Sorting comes before the cut, so the rows kept are the first
  // four in that order.
  std::sort(ids.begin(), ids.end());
  if (ids.size() > static_cast<size_t>(kAttrRows)) ids.resize(kAttrRows);
  return ids;
}

bool advanceEnabled(bool hasTarget, double money, double needMoney) { return hasTarget && money >= needMoney; }

std::string_view typeLabel(std::string_view equipId) {
  if (equipId == "5") return "Gellowan";
  if (equipId == "6") return "Dravvik";
  return "";
}

std::string cellStepText(double step) { return step > 0 ? "+ " + numberText(step) : ""; }

// Experience is added at the end of a pass and turned into levels in the next, after that pass's
// limit checks. With 10 per unit, need 15, level 1, no experience, top level 2, a higher player
// level and at least one rise allowed per unit, two units reach level 2, pass 2 still gets
// through, and pass 3 returns 3 with verdict 0.
FeedCheck willSelect(double perUnit, int n, double level, double exp, const FeedCaps& caps, const NeedOf& need) {
  double L = level;
  double E = exp;
  const int maxRises = risesPerUnit(caps);
  for (int k = 0; k <= n; ++k) {
    // The checks of pass k see the levels the first k - 1 units reached.
    if (caps.playerLevel <= L) return {k, -1, kTipPlayerLevel};
    if (caps.topLevel <= L) return {k, 0, kTipTopByFeeding};
    // An empty need function reads as 0, so feeding then stops here on the first pass that gets
    // past both caps.
    const double now = need ? need(L) : 0;
    if (now < 1) return {k, 0, kTipRowEnd};
    for (int r = 0; r < maxRises; ++r) {
      const double m = need ? need(L) : 0;
      // The comparison is strict: experience exactly equal to the need doesn't raise the level
      // yet.
      if (!(m > 0 && m < E)) break;
      E -= m;
      L += 1;
    }
    E += perUnit;
  }
  return {n, 1, kTipCanFeed};
}

}  // namespace game::soldier::upgrade
