/*
 * Finds the chapter an activity offers on a weekday, then judges from the attempt record and
 * config rows whether it can be fought or another attempt bought. chapterEntry is the single way
 * to one chapter's counts; attemptsLeft builds on it, and checkBuy takes such an entry, null
 * included. The checks only return a verdict, so spending is left to the caller; resetTags is the
 * one function here that writes to the record.
 */
#include "game/activity/daily_activity.h"

#include "engine/platform/loose.h"

namespace game::activity {

namespace loose = engine::loose;

namespace {

double number(const json& v, double fallback = 0) { return loose::toNumber(v).value_or(fallback); }

// Has no fallback, so a missing value equals nothing, not even 0.
bool isNumber(const json& v, double wanted) {
  std::optional<double> n = loose::toNumber(v);
  return n && *n == wanted;
}

}  // namespace

int activityWeekday(int wday) { return wday == 0 ? 7 : wday; }

std::optional<std::string> chapterForDay(const json& activeRow, const json& chapterTable, int weekday) {
  const json& ids = loose::field(activeRow, "active_chapterID");
  if (!ids.is_array() || ids.empty()) return std::nullopt;
  for (const json& id : ids) {
    std::optional<std::string> key = loose::idText(id);
    if (!key) continue;
    const json& row = loose::field(chapterTable, *key);
    const json& sort = loose::field(row, "time_sort");
    if (isNumber(sort, 1)) return key;
    if (isNumber(sort, 2)) {
      const json& open = loose::field(row, "open");
      // The conditional yields a temporary copy, which the const reference keeps alive to the end
      // of the block.
      const json& pair = open.is_array() && !open.empty() ? open.front() : json();
      // Both ends must equal the day: [3, 3] matches on Wednesday, while [1, 5] matches no day and
      // the walk goes on.
      if (pair.is_array() && pair.size() >= 2 && isNumber(pair[0], weekday) && isNumber(pair[1], weekday)) return key;
    }
  }
  return loose::idText(ids.back());
}

// The pointer leads into the record itself, so writes through it reach every holder, and it must
// not outlive a removal of the entry.
json* chapterEntry(json& record, std::string_view chapter) {
  if (!record.is_object()) return nullptr;
  auto index = record.find("index");
  if (index == record.end() || !index->is_object()) return nullptr;
  auto entry = index->find(std::string(chapter));
  return entry == index->end() || !entry->is_object() ? nullptr : &*entry;
}

const json* chapterEntry(const json& record, std::string_view chapter) {
  // The cast only shares the lookup: the other overload writes nothing, and find never inserts.
  return chapterEntry(const_cast<json&>(record), chapter);
}

double attemptsLeft(const json& record, const json& chapterRow, std::string_view chapter) {
  // An existing entry wins over config even when its counts are missing; they then read as 0 and
  // leave 0 attempts.
  if (const json* entry = chapterEntry(record, chapter))
    return number(loose::field(*entry, "times")) - number(loose::field(*entry, "cur_times"));
  return number(loose::field(chapterRow, "times"));
}

void resetTags(json& record) {
  if (!record.is_object()) return;
  auto index = record.find("index");
  if (index == record.end() || !index->is_object()) return;
  for (auto& entry : *index)
    if (entry.is_object()) entry["tag"] = 1;
}

double minimumLevel(const json& row) {
  const json& level = loose::field(row, "level");
  if (level.is_array()) return level.empty() ? 0 : number(level.front());
  return number(level);
}

ChallengeCheck checkChallenge(double left, const json& detailRow, double level, double energy) {
  if (left <= 0) return {ChallengeCheck::NoAttempts};
  if (level >= minimumLevel(detailRow) && number(loose::field(detailRow, "action_point")) <= energy)
    return {ChallengeCheck::Battle};
  return {ChallengeCheck::BuyEnergy};
}

BuyCheck checkBuy(const json* entry, const json& chapterRow, double coin) {
  if (!entry) return {BuyCheck::Nothing};
  if (number(loose::field(*entry, "times")) - number(loose::field(*entry, "cur_times")) > 0)
    return {BuyCheck::AttemptsRemain};
  const json& prices = loose::field(chapterRow, "buy");
  const double bought = number(loose::field(*entry, "cur_buy_times"));
  const double count = prices.is_array() ? static_cast<double>(prices.size()) : 0;
  // The purchases made are also the index of the next price: with prices [10, 20, 30], 1 bought
  // gives 20 and 3 bought is sold out. This test must precede the indexing; a list that is no
  // array counts 0 and ends here.
  if (bought >= count || bought < 0) return {BuyCheck::SoldOut};
  const double price = number(prices[static_cast<size_t>(bought)]);
  if (price > coin) return {BuyCheck::CoinShort, price};
  return {BuyCheck::Offer, price};
}

}  // namespace game::activity
