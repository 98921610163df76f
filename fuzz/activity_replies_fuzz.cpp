// The activity screens' readers over any reply or config JSON: today's chapter of any activity
// row and chapter table for every weekday (an id of the row's list, or nothing only for an
// empty list), the attempt and purchase checks on any record, the world boss's state with its
// result lines (a share of 0 to 100 percent) and revive price, the gallery's cards (one per
// kind, in numeric order) and the hub's slots.
#include <algorithm>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"
#include "game/activity/world_boss.h"

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace activity = game::activity;
  using nlohmann::json;
  std::optional<json> value = engine::jsonDecode(rc_fuzz::text(data, size));
  if (!value) return 0;
  const json& v = *value;
  const json& row = v.is_object() && v.contains("row") ? v["row"] : v;
  const json& chapters = v.is_object() && v.contains("chapters") ? v["chapters"] : v;
  const json& ids = engine::loose::field(row, "active_chapterID");
  for (int day = 1; day <= 7; ++day) {
    std::optional<std::string> chapter = activity::chapterForDay(row, chapters, day);
    if (ids.is_array() && !ids.empty() && !chapter && engine::loose::idText(ids.back())) __builtin_trap();
    if (!ids.is_array() || ids.empty()) {
      if (chapter) __builtin_trap();
      continue;
    }
    if (chapter) {
      json record = v;
      activity::resetTags(record);
      (void)activity::attemptsLeft(record, engine::loose::field(chapters, *chapter), *chapter);
      const json* entry = activity::chapterEntry(record, *chapter);
      const activity::BuyCheck buy = activity::checkBuy(entry, engine::loose::field(chapters, *chapter), 100);
      if (buy.kind == activity::BuyCheck::Offer && buy.price > 100) __builtin_trap();
    }
  }
  const std::string boss = activity::firstBossId(v);
  const activity::WorldBossState state = activity::bossState(v, boss);
  const int share = activity::hurtShare(state);
  if (share < 0 || share > 100) __builtin_trap();
  if (activity::resultLines(state).size() != 3) __builtin_trap();
  (void)activity::revivePrice(v);
  (void)activity::reviveSeconds(v);
  const std::vector<std::string> cards = activity::galleryCards(v);
  if (activity::gallerySize(static_cast<int>(cards.size())) % 4 != 0) __builtin_trap();
  std::vector<std::string> sorted = cards;
  activity::sortByNumber(sorted);
  if (sorted != cards) __builtin_trap();
  for (const std::string& id : activity::combinerActivities(v)) (void)activity::slotOpen(engine::loose::field(v, id), cards);
  return 0;
}
