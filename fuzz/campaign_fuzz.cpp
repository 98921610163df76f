// The campaign's rules over any server reply: the input is decoded as a campaign record and as a
// tower record (with config-like tables taken from the same document), and every rule the
// campaign screens apply to them runs. None may crash, loop or read out of bounds, and the
// world progress never falls below its floor.
#include <random>

#include "engine/platform/json.h"
#include "fuzz/fuzz_support.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/tower_rules.h"

namespace cp = game::campaign;
using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<json> decoded = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!decoded) return 0;
  const json& r = *decoded;
  const json& tables = r.is_object() && r.contains("tables") ? r["tables"] : r;
  const json& chapterRow = tables.is_object() && tables.contains("chapter") ? tables["chapter"] : json();
  if (cp::worldProgress(r).percent < cp::kWorldProgressFloor) __builtin_trap();
  for (const char* id : {"101", "102", "0", ""}) {
    (void)cp::chapterStatus(r, id);
    (void)cp::stageStatus(r, id, "10201");
    (void)cp::chestStatus(r, id, "1", tables);
    (void)cp::wonDifficulties(cp::chapterEntry(r, id));
    (void)cp::battleParams(chapterRow, id, "10201", 3);
    (void)cp::chapterRewardIds(tables, id);
    (void)cp::actionStage(r.is_object() ? r.value("action", json()) : json(), r, id);
  }
  (void)cp::factionChapters(tables, r.is_object() ? r.value("role", json()) : json());
  (void)cp::worldRewardClaimable(tables, r);
  (void)cp::actionChapter(r.is_object() ? r.value("action", json()) : json(), r);
  const json& stage = r.is_object() && r.contains("stage") ? r["stage"] : json();
  const json& dict = r.is_object() && r.contains("dict") ? r["dict"] : json();
  for (const cp::DifficultyRow& row : cp::difficultyRows(stage, dict, tables))
    (void)cp::rowButtons(row.status, row.level, cp::attemptsLeft(stage, dict), cp::resetPossible(tables, 0));
  (void)cp::resetPrice(cp::resetPrices(tables), cp::resetsBought(r, "10201"));
  const json& bundle = r.is_object() && r.contains("bundle") ? r["bundle"] : json();
  (void)cp::sweepRowMoney(bundle, stage);
  (void)cp::sweepRowRewards(bundle, nullptr, nullptr);
  if (cp::expFills(r.is_object() && r.contains("exp") ? r["exp"] : r).size() > 4096) __builtin_trap();
  json merged = r;
  cp::mergeChapterEntries(merged, r.is_object() && r.contains("map_info") ? r["map_info"] : json());
  // The tower.
  const std::vector<std::string> stages = cp::towerStages(tables);
  const std::string current = cp::towerCurrent(r, stages);
  for (const std::string& id : stages) (void)cp::towerBlockStatus(tables, current, id);
  (void)cp::fleetPlan(r, stages, false);
  (void)cp::bonusColumns(cp::bonusRow(tables, r.is_object() ? r.value("buff", json()) : json()));
  std::mt19937 rng(1);
  if (r.is_array() && r.size() >= 4 && r[0].is_number() && r[1].is_number() && r[2].is_number() && r[3].is_number()) {
    // A bounded segment: the map is 3000 x 640.
    auto clampTo = [](double v) { return v > 4000 ? 4000 : v < -4000 ? -4000 : v; };
    (void)cp::routeDots({clampTo(r[0].get<double>()), clampTo(r[1].get<double>())},
                        {clampTo(r[2].get<double>()), clampTo(r[3].get<double>())}, rng);
  }
  (void)cp::summaryPlaces(r.is_array() ? r.size() : 0, 500, 200);
  return 0;
}
