// The nation war's pop-ups' decisions, free of their screens: the city battle's leading fighter
// texts and queue rows, the nation task's reward row, and the rankings' reward taps and paging.
//
// Leading fighters: an empty guild shows "无", and so does a title that names no
// `dynasty_official` row (`ttl` "" or a missing row; the row's key is `ttl` + 1); the troops'
// percentage is the whole part of hp / hp_x x 100 followed by "%", "0%" when `hp_x` is 0 (no
// division by zero). Queue rows: at least 6, rows 1 and 2 "上阵" and the rest "等待", a stripe on
// every even row, blank rows past the queue.
//
// The task reward: the rows of `dynasty_task_reward` read in key order "1" to "N"; the last row
// whose `type` is the task id (as text) and whose rank range holds the rank gives the reward.
//
// Reward taps: the invisible buttons over the rewards carry 1000 + i; the tap shows reward
// (tag - 1000), so a list of ten or more rewards shows the one tapped, not the one numbered by
// the tag's last digit. The official list asks for more rows only while exactly 20 are held and
// the reported row is between 20 and 98.
//
// The mini-map: the frame's point is the touch relative to the mini-map layer, clamped so the
// frame stays inside the layer; the map is asked to centre on that point x 250/9 (the mini-map
// shows state positions, map units / 8, at 0.288).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::ui::worldwar {

struct NationLook {
  const char* character;  // in queue rows
  const char* flag;       // sprite frame
};
// The look of nation 1 to 4; nothing for any other.
std::optional<NationLook> nationLook(int ctry);

// The title of a leading fighter: the `name` of the dynasty_official row `ttl` + 1, else "无".
std::string officialTitle(const nlohmann::json& officials, const nlohmann::json& ttl);
// The guild shown: "无" for "" or a missing one.
std::string guildText(const nlohmann::json& gud);
// "25%" for hp 50 of 200; "0%" when hp_x is 0 or not a number.
std::string troopPercent(const nlohmann::json& hp, const nlohmann::json& hpMax);

struct QueueRow {
  int number = 0;       // from 1
  bool blank = true;    // past the queue
  bool fighting = false;  // "上阵" (rows 1 and 2), else "等待"
  bool stripe = false;  // rows 2, 4, 6, ...
  std::string text;     // "<number>   <nation character>"
  std::string name;
};
std::vector<QueueRow> queueRows(const nlohmann::json& queue);

// The reward list of a task at its rank (empty when no row matches).
nlohmann::json taskReward(const nlohmann::json& rewardRows, const nlohmann::json& taskId, const nlohmann::json& rank);

inline constexpr int kRewardTagBase = 1000;
// The 1-based reward number of a reward button's tag; nothing for a tag below 1001.
std::optional<int> rewardIndexOfTag(int tag);
// Whether the official list asks for more rows for the reported row.
bool officialListWantsMore(std::size_t rowsHeld, int reportedRow);

// Mini-map scale and the factor from a mini-map point to map units (8 / 0.288).
inline constexpr double kMiniMapScale = 0.288;
inline constexpr double kMiniToMapUnits = 250.0 / 9.0;
struct MiniPoint {
  double x = 0;
  double y = 0;
  bool operator==(const MiniPoint&) const = default;
};
// The frame's place for a touch at `p` (relative to the layer) on a layer of that size.
MiniPoint clampMiniFrame(MiniPoint p, MiniPoint layerSize, MiniPoint frameSize);
inline MiniPoint miniToMapUnits(MiniPoint p) { return {p.x * kMiniToMapUnits, p.y * kMiniToMapUnits}; }

}  // namespace game::ui::worldwar
