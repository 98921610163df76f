// The daily sign-in's rules, free of screens: the two tracks' day lists built from their config
// rows and the server's record, the red dots those lists decide, the tap rule of a cell, the
// VIP multiplier badge and the grid the cells stand on.
//
// Daily track: config `daily_award_loop`, the record's `score` (today's day) and `reward` (a
// claim token, present while today is unclaimed). Luxury track: config `month_award_coin`,
// `coin_days` (days claimed) and `coin_status` (0: a recharge is needed before the next day).
// Day keys are compared by number; a key that is not a number is left out of the list.
//
// Each list says the red dot it sets (nothing when it decides none): the daily dot follows
// today's token, the luxury dot `coin_status` on its next day; with every luxury day done the
// luxury dot is left as it was.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game::sign_in {

using json = nlohmann::json;

inline constexpr int kDailyTab = 101;
inline constexpr int kLuxuryTab = 102;
inline constexpr int kCellsPerRow = 6;

// A cell's state.
enum class Sign { ahead = 0, current = 1, done = 2 };

struct SignInEntry {
  std::string sort;  // the row's key
  double day = 0;    // the key as a number
  json reward;       // the config row
  Sign sign = Sign::ahead;
};

struct TrackList {
  std::vector<SignInEntry> entries;  // by day, smallest first
  std::optional<bool> dot;           // the red dot the list sets
};

// The claim token of the record: the first entry of its `reward`, or nothing once claimed.
std::optional<json> dailyToken(const json& record);

TrackList dailyList(const json& loopTable, const json& record);
TrackList luxuryList(const json& coinTable, const json& record);

enum class TapAction { describe, claimDaily, claimLuxury, rechargeTips };
// The tap on a cell of the tab's list (position from 1); nothing for a position outside it.
std::optional<TapAction> tapAction(const TrackList& list, int position, int tab, const json& record);

// The first award tuple of a row (null when it has none).
const json& firstAward(const json& row);

// The VIP badge of a row: "V" + level + the multiplier's word + "倍" ("V3双倍"), nothing when
// the row's `vip_extra` gives no level; a multiplier outside 1 to 9 is written in digits.
std::optional<std::string> vipBadge(const json& row);

// The grid of `count` cells in rows of six from the top: the container's size (never lower
// than the view) and each cell's origin.
struct Grid {
  engine::Size container;
  std::vector<engine::Vec2> origins;
};
Grid grid(int count, engine::Size cell, engine::Size view);

}  // namespace game::sign_in
