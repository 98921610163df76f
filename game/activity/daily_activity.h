// The rules of the daily activities' difficulty screen, headless: which chapter of an activity
// is open today, the attempts left in it, and the checks of a challenge and of a purchase of an
// extra attempt.
//
// The day is the weekday of the server clock in UTC+8, Monday 1 to Sunday 7. An activity's
// `active_chapterID` list is walked in order: a chapter open every day (`time_sort` 1) is taken
// at once, a weekday chapter (`time_sort` 2) when the first pair of its `open` list is [d, d];
// when nothing matches the last chapter is taken, and an empty list gives none.
//
// `activity_data` (the decoded `active_index` reply) is one table shared by the difficulty
// screen's model, the cache entry "activity_data" and the battle's result merge: every writer
// patches it in place, so a screen rebuilt from the back stack shows the battle's counts.
// The counts themselves come from the server; these rules never change them.
//
// Config values are read loosely (numbers or numeric text); a missing row or field counts as
// absent, never as a fault.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::activity {

using json = nlohmann::json;

// The cache key of the shared attempt record.
inline constexpr std::string_view kActivityDataKey = "activity_data";
// The quick buy's opener name, spelt as the quick-buy pops answer it.
inline constexpr std::string_view kDifficultyOpenType = "game_activity.game_activity_second_new_new";

// Monday 1 .. Sunday 7 of a calendar weekday 0 (Sunday) .. 6.
int activityWeekday(int wday);

// Today's chapter id of the activity, or nothing (no row, or an empty chapter list).
std::optional<std::string> chapterForDay(const json& activeRow, const json& chapterTable, int weekday);

// The chapter's entry of `index` in the record; nullptr when absent.
json* chapterEntry(json& record, std::string_view chapter);
const json* chapterEntry(const json& record, std::string_view chapter);

// Attempts left today, unclamped: the entry's times - cur_times, or the chapter's daily
// `times` from config when the record has no entry.
double attemptsLeft(const json& record, const json& chapterRow, std::string_view chapter);

// Sets `tag` = 1 on every entry of the record's index.
void resetTags(json& record);

// The outcome of a challenge: a refusal tip, the battle, or the energy quick buy.
struct ChallengeCheck {
  enum Kind { NoAttempts, Battle, BuyEnergy } kind = NoAttempts;
};
ChallengeCheck checkChallenge(double attemptsLeft, const json& detailRow, double level, double energy);

// The outcome of the add-attempts button: nothing, a refusal tip, or the buy pop at a price.
struct BuyCheck {
  enum Kind { Nothing, AttemptsRemain, SoldOut, CoinShort, Offer } kind = Nothing;
  double price = 0;
};
BuyCheck checkBuy(const json* entry, const json& chapterRow, double coin);

// The minimum player level of a config row (element 1 of `level`; 0 when absent).
double minimumLevel(const json& row);

}  // namespace game::activity
