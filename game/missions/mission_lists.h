// The mission lists the missions screen ("game_mission_scene") and the welfare screen share,
// and the rules that build them from the server's replies.
//
// A `MissionRow` is [id, progress, target, status]: status 0 in progress, 1 goal met and
// claimable, 2 reward taken. A reply gives {"result": {id: [progress, target, status]}}. One-time
// reward ids are told apart by comparing them as text: below "2000" level rewards, "2000" to
// "3000" online-time rewards, above "3000" branch missions, above "9000" the unopened
// online-time panel's rewards (so "10001" sorts below "3000" and is no branch mission).
//
// `MissionLists` holds the five shared globals: the three lists (empty when either screen is
// created, none when either closes or a "go" leaves) and the two fetched flags. A fetched flag is
// set only when its request succeeded, so a failed fetch is tried again the next time its tab
// shows; and emptying a list clears its flag (`getOnceDataStatus` goes with
// `main_mission_data`, `getDailyDataStatus` with `daily_mission_data`), so a screen never shows
// an emptied list as fetched (a flag left over from a visit that ended without its close button
// would otherwise open the tab empty and hide claimable rewards).
//
// Branch list: the rows above "3000", sorted as text; the first row not taken of every thousand
// (id / 1000 as a number: one chain of branch missions each); then claimable rows first, then
// rows in progress, each ascending as text. Daily list: the claimable part, the part in
// progress (rows of other statuses dropped), then each "done_ids" id as [id, 2, 2, 2]; the first
// two parts ascending as text, the taken part ascending on the first fetch and in the reply's
// order when rebuilt after a claim. Online-time panel list: the one first row above "9000"
// (as text) that is not taken.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::missions {

using json = nlohmann::json;

struct MissionRow {
  std::string id;
  double progress = 0;
  double target = 0;
  int status = 0;
  bool goalMet() const { return progress >= target; }
  bool operator==(const MissionRow&) const = default;
};
using MissionList = std::vector<MissionRow>;

inline constexpr int kInProgress = 0;
inline constexpr int kClaimable = 1;
inline constexpr int kTaken = 2;

struct MissionLists {
  std::optional<MissionList> main_mission_data;
  std::optional<MissionList> daily_mission_data;
  std::optional<MissionList> online_mission_data;
  std::optional<bool> getDailyDataStatus;
  std::optional<bool> getOnceDataStatus;

  // A screen that shares them was created: the three lists become empty lists and the two
  // fetched flags none.
  void reset();
  // A screen that shares them closed, or a "go" left it: all five become none.
  void clear();
};

// The rows of a reply's "result" object, in its key order; entries that are no
// [progress, target, status] list are skipped.
MissionList rowsOf(const json& result);
// Text comparison of ids (the one-time rewards' ranges).
inline bool idAbove(std::string_view id, std::string_view bound) { return id > bound; }

MissionList branchList(const json& once);
MissionList dailyList(const json& daily, bool afterClaim);
// Online-time panel list: the rows above "9000" not yet taken, ascending as text, the first only.
MissionList onlinePanelList(const json& once);
bool anyClaimable(const MissionList& rows);

// The kind of a daily mission: (id mod 1000) / 10 rounded down; none for an id that is no whole
// number.
std::optional<int> dailyKind(std::string_view id);

// The feature a daily "go" opens by kind 0..9 (none for other kinds).
struct GoTarget {
  bool clearMapinfo = false;  // kind 0 clears the campaign record first
  std::string_view view;
  const char* params = nullptr;  // JSON text, nullptr for none
};
std::optional<GoTarget> goTargetOf(int kind);

// The smallest `open_data` of the `daily_mission` rows; 99 for an empty table.
int minimumDailyLevel(const json& dailyConfig);

}  // namespace game::missions
