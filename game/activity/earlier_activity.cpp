/*
 * Builds the weekday tabs' activity lists and the row arithmetic of the two difficulty screens.
 * weekdayActivities filters and sorts the config table; its listed ids are the input of
 * weekdayCards and combinerCards, which rely on that order. ovalRows and ovalDifficulty are two
 * directions of one mapping and must keep the same offset and cap. Everything is computed from the
 * arguments, with no state between calls.
 */
#include "game/activity/earlier_activity.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "game/activity/activity_gallery.h"
#include "game/activity/daily_activity.h"

namespace game::activity {

namespace loose = engine::loose;

namespace {

double numberAt(const json& row, std::string_view key, double fallback = 0) {
  return loose::toNumber(loose::field(row, key)).value_or(fallback);
}

bool openOn(const json& chapterRow, int weekday) {
  const double sort = numberAt(chapterRow, "time_sort");
  if (sort == 1) return true;
  if (sort != 2) return false;
  const json& open = loose::field(chapterRow, "open");
  if (!open.is_array() || open.empty() || !open[0].is_array() || open[0].size() < 2) return false;
  // The pair is a range with both ends included: [2, 5] opens Tuesday to Friday. An unreadable end
  // becomes -1, which closes every weekday; an unreadable start becomes 0, which leaves only the
  // end as a limit.
  const double from = loose::toNumber(open[0][0]).value_or(0), to = loose::toNumber(open[0][1]).value_or(-1);
  return weekday >= from && weekday <= to;
}

// Whether the record's index holds that chapter, its keys compared as numbers.
bool indexHolds(const json& record, const std::string& chapter) {
  const json& index = loose::field(record, "index");
  if (!index.is_object()) return false;
  const std::optional<double> wanted = loose::toNumber(std::string_view(chapter));
  for (auto it = index.begin(); it != index.end(); ++it) {
    if (it.key() == chapter) return true;
    // wanted is tested first because two empty optionals compare equal, which would let any
    // non-numeric key match a non-numeric chapter.
    if (wanted && loose::toNumber(std::string_view(it.key())) == wanted) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> firstChapter(const json& activeRow) {
  const json& list = loose::field(activeRow, "active_chapterID");
  if (!list.is_array() || list.empty()) return std::nullopt;
  return loose::idText(list[0]);
}

WeekdayActivities weekdayActivities(const json& activeTable, const json& chapterTable, const json& record, int weekday,
                                    double playerLevel) {
  WeekdayActivities out;
  if (!activeTable.is_object()) return out;
  std::vector<std::string> ids;
  for (auto it = activeTable.begin(); it != activeTable.end(); ++it) {
    if (activityKind(it.value()) == 1) continue;
    std::optional<std::string> chapter = firstChapter(it.value());
    if (!chapter || !openOn(loose::field(chapterTable, *chapter), weekday)) continue;
    ids.push_back(it.key());
    // Set before the level drop below, so a weekday can be open while its list ends up empty.
    if (indexHolds(record, *chapter)) out.open = true;
  }
  sortByNumber(ids);
  for (const std::string& id : ids) {
    const json& level = loose::field(loose::field(activeTable, id), "level");
    // Element 1 is the highest level allowed: with [10, 30] a player of level 30 keeps the
    // activity and one of 31 loses it. The fallback is the player's own level, so an unreadable
    // limit drops nothing.
    const bool tooHigh = level.is_array() && level.size() >= 2 && loose::toNumber(level[1]).value_or(playerLevel) < playerLevel;
    if (!tooHigh) out.listed.push_back(id);
  }
  return out;
}

std::vector<std::string> weekdayCards(const std::vector<std::string>& listed, const json& activeTable) {
  std::vector<std::string> cards;
  std::optional<std::string> combiner;
  for (const std::string& id : listed) {
    const int kind = activityKind(loose::field(activeTable, id));
    if (kind == 3 || kind == 4) {
      // Each later one overwrites the last: ids 1001 to 1004 of kinds 1, 3, 1, 4 give the cards
      // 1001, 1003, 1004.
      combiner = id;
    } else {
      cards.push_back(id);
    }
  }
  if (combiner) cards.push_back(*combiner);
  return cards;
}

std::vector<std::string> combinerCards(const std::vector<std::string>& listed, const json& activeTable) {
  std::vector<std::string> out;
  for (const std::string& id : listed) {
    const int kind = activityKind(loose::field(activeTable, id));
    if (kind == 3 || kind == 4) out.push_back(id);
  }
  return out;
}

int rememberedTag(const json& record, const std::string& chapter, int fallback) {
  // The chapter must match the index key as text here, unlike in indexHolds, which also accepts
  // equal numbers.
  const json* entry = chapterEntry(record, chapter);
  if (!entry) return fallback;
  std::optional<double> tag = loose::toNumber(loose::field(*entry, "tag"));
  return tag ? loose::wholeInt(*tag) : fallback;
}

std::vector<OvalRow> ovalRows(int difficulties) {
  std::vector<OvalRow> rows;
  // 3 difficulties give rows 1 to 7, of which 3 to 5 carry difficulties 1 to 3; 0 or fewer give
  // four blank rows.
  const int n = std::clamp(difficulties, 0, kOvalStars);
  for (int r = 1; r <= n + 4; ++r) {
    OvalRow row{r, 0, 0};
    if (r >= 3 && r <= n + 2) {
      row.difficulty = r - 2;
      row.stars = r - 2;
    }
    rows.push_back(row);
  }
  return rows;
}

std::optional<int> ovalDifficulty(int row, int difficulties) {
  // Capped like ovalRows, so a row drawn blank never answers with a difficulty: of 3, row 5 gives
  // 3 and row 6 nothing.
  if (row < 3 || row > std::min(difficulties, kOvalStars) + 2) return std::nullopt;
  return row - 2;
}

float equalGapLeft(int i, float width, float icon, int slots) {
  // There is one gap more than icons. For width 460 and 5 icons of 80 the gap is 60 / 6 = 10, and
  // icon 2 starts at 10 * 3 + 80 * 2 = 190.
  const float gap = (width - static_cast<float>(slots) * icon) / static_cast<float>(slots + 1);
  return gap * static_cast<float>(i + 1) + icon * static_cast<float>(i);
}

}  // namespace game::activity
