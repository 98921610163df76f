/*
 * Builds the day lists of both sign-in tracks from config and record, and derives tap results,
 * badge text and cell positions. A table becomes entries sorted by day, all marked ahead; the list
 * function of the track then marks them against the record and decides the dot. tapAction trusts
 * those marks, so it needs the list built from the same record, with the matching tab.
 */
#include "game/sign_in/sign_in_rules.h"

#include <algorithm>
#include <array>

#include "engine/platform/loose.h"

namespace game::sign_in {

namespace loose = engine::loose;

namespace {

// The rows of a table with numeric keys, sorted by day.
std::vector<SignInEntry> rowsByDay(const json& table) {
  std::vector<SignInEntry> rows;
  if (!table.is_object()) return rows;
  for (auto it = table.begin(); it != table.end(); ++it) {
    std::optional<double> day = loose::toNumber(std::string_view(it.key()));
    if (!day) continue;
    rows.push_back({it.key(), *day, it.value(), Sign::ahead});
  }
  // Stable, so two keys that read as the same number keep the table's order.
  std::stable_sort(rows.begin(), rows.end(), [](const SignInEntry& a, const SignInEntry& b) { return a.day < b.day; });
  return rows;
}

// A field that does not read as a number counts as 0.
double numberOf(const json& record, std::string_view key) {
  return loose::toNumber(loose::field(record, key)).value_or(0);
}

}  // namespace

std::optional<json> dailyToken(const json& record) {
  const json& reward = loose::field(record, "reward");
  // A null first entry counts as claimed, the same as an empty or missing reward.
  if (!reward.is_array() || reward.empty() || reward.front().is_null()) return std::nullopt;
  return reward.front();
}

// With score 3 and a token, days 1 and 2 are done, 3 is current, 4 is ahead and the dot is on;
// without the token, day 3 is done and the dot is off. If no row matches the score, the dot stays
// undecided.
TrackList dailyList(const json& loopTable, const json& record) {
  TrackList list{rowsByDay(loopTable), std::nullopt};
  const double score = numberOf(record, "score");
  const bool unclaimed = dailyToken(record).has_value();
  for (SignInEntry& e : list.entries) {
    if (e.day < score) {
      e.sign = Sign::done;
    } else if (e.day == score) {
      e.sign = unclaimed ? Sign::current : Sign::done;
      list.dot = unclaimed;
    }
  }
  return list;
}

// With coin_days 3, days 1 to 3 are done and day 4 is current. The dot is set only when a row for
// day 4 exists.
TrackList luxuryList(const json& coinTable, const json& record) {
  TrackList list{rowsByDay(coinTable), std::nullopt};
  const double days = numberOf(record, "coin_days");
  const bool open = numberOf(record, "coin_status") == 1;
  for (SignInEntry& e : list.entries) {
    if (e.day <= days) {
      e.sign = Sign::done;
    } else if (e.day == days + 1) {
      e.sign = Sign::current;
      list.dot = open;
    }
  }
  return list;
}

std::optional<TapAction> tapAction(const TrackList& list, int position, int tab, const json& record) {
  if (position < 1 || static_cast<size_t>(position) > list.entries.size()) return std::nullopt;
  if (list.entries[static_cast<size_t>(position - 1)].sign != Sign::current) return TapAction::describe;
  if (tab == kDailyTab) return TapAction::claimDaily;
  // An unreadable coin_status reads as 0, so it leads to the recharge tip and not to a claim.
  return numberOf(record, "coin_status") == 0 ? TapAction::rechargeTips : TapAction::claimLuxury;
}

const json& firstAward(const json& row) {
  // Static because the function returns a reference: the null must outlive the call. Otherwise the
  // result points into the row, which the caller has to keep alive.
  static const json none;
  const json& award = loose::field(row, "award");
  return award.is_array() && !award.empty() ? award.front() : none;
}

std::optional<std::string> vipBadge(const json& row) {
  static constexpr std::array<const char*, 9> kWords = {"一", "双", "三", "四", "五", "六", "七", "八", "九"};
  const json& extra = loose::field(row, "vip_extra");
  if (!extra.is_array() || extra.empty() || !extra.front().is_array() || extra.front().empty()) return std::nullopt;
  const json& pair = extra.front();
  std::optional<double> level = loose::toNumber(pair[0]);
  if (!level) return std::nullopt;
  // A pair that holds only a level counts as multiplier 1.
  const double times = pair.size() > 1 ? loose::toNumber(pair[1]).value_or(1) : 1;
  const long long k = loose::wholeNumber(times);
  // The equality test keeps fractions out of the word table: 2.5 differs from any whole k, so it
  // is written in digits.
  const std::string word = (k >= 1 && k <= 9 && static_cast<double>(k) == times)
                               ? std::string(kWords[static_cast<size_t>(k - 1)])
                               : loose::numberText(times);
  return "V" + loose::numberText(*level) + word + "倍";
}

Grid grid(int count, engine::Size cell, engine::Size view) {
  Grid g;
  const int n = std::max(0, count);
  const int rows = (n + kCellsPerRow - 1) / kCellsPerRow;
  // Origins are measured from the bottom, so the height must be final before the loop. With 7
  // cells of 100 x 100 in a 600 x 500 view there are 2 rows and the height stays 500; the first
  // row sits at y 400 and the seventh cell at (0, 300).
  g.container = {std::max(view.width, cell.width * kCellsPerRow), std::max(view.height, cell.height * static_cast<float>(rows))};
  for (int i = 0; i < n; ++i) {
    const int row = i / kCellsPerRow;
    const int col = i % kCellsPerRow;
    g.origins.push_back({cell.width * static_cast<float>(col), g.container.height - cell.height * static_cast<float>(row + 1)});
  }
  return g;
}

}  // namespace game::sign_in
