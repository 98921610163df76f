// The rules of the earlier activity screens, headless: the weekday scene "game_activity" (seven
// weekday tabs over a row of activity cards) and its two difficulty screens, one a selectable
// list ("game_activity/game_activity_second_new"), one an oval scroll of starred rows
// ("game_activity/game_activity_second").
//
// A weekday lists every activity whose `is_active` is not 1 and whose first chapter is open
// every day (`time_sort` 1) or on that weekday (`time_sort` 2, d within the first pair of
// `open`, both ends included), by numeric id; those whose `level[2]` is below the player's
// level are dropped. The weekday is open when the record's index holds the first chapter of
// any activity it lists before that drop (ids compared as numbers). The cards are the listed
// activities other than kinds 3 and 4, then one card for the last activity of kind 3 or 4.
//
// The earlier screens always use an activity's first chapter, read `activity_data` only, and
// remember the battle's `tag` of the chapter's entry: the list screen's selected position
// (1 without one), the oval screen's row (3, the first difficulty, without one). The oval
// rows are 1 to n + 4 with blank ends 1, 2, n + 3 and n + 4; row r shows difficulty r - 2 with
// r - 2 of five stars.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::activity {

using json = nlohmann::json;

inline constexpr const char* kNotOpenTip = "活动未开启!!!";
inline constexpr int kOvalStars = 5;

// The first chapter id of an activity row (as text), or nothing.
std::optional<std::string> firstChapter(const json& activeRow);

struct WeekdayActivities {
  std::vector<std::string> listed;  // after the level drop, by numeric id
  bool open = false;
};
WeekdayActivities weekdayActivities(const json& activeTable, const json& chapterTable, const json& record, int weekday,
                                    double playerLevel);

// The cards of a weekday's list: kinds other than 3 and 4 in order, then the last of kind 3 or 4.
std::vector<std::string> weekdayCards(const std::vector<std::string>& listed, const json& activeTable);
// The activities of kinds 3 and 4 of a weekday's list, in order.
std::vector<std::string> combinerCards(const std::vector<std::string>& listed, const json& activeTable);

// The remembered tag of the chapter's entry, else the fallback.
int rememberedTag(const json& record, const std::string& chapter, int fallback);

struct OvalRow {
  int row = 0;         // from 1
  int difficulty = 0;  // 0: a blank end
  int stars = 0;
};
std::vector<OvalRow> ovalRows(int difficulties);
// The difficulty of an oval row (row - 2), or nothing for a blank end of n difficulties.
std::optional<int> ovalDifficulty(int row, int difficulties);

// The left edge of icon i (from 0) of `slots` icons of `icon` width spread with equal gaps over
// `width`: gap = (width - slots * icon) / (slots + 1).
float equalGapLeft(int i, float width, float icon, int slots);

}  // namespace game::activity
