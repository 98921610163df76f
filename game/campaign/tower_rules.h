// The expedition tower's rules, free of screens. The run is the cached `ExpeditionRecord`
// ("qiancengta": `stages`, `compelete_stages` (spelt so by the server), `can_reset`, `show_buff`,
// `enemy_count`, `reward_all`), shared with the battle, which writes its results into it; the
// map is config "fight_forever_stage" (rows of `plan` 1, the first the start, the last the final
// stage; `follow_up` lists the stages open while a stage is current) and the bonuses config
// "fight_forever_buff" (`atk`, `hp`, `mdef`, `pdef` in percent).
//
// The route's bends come from an injected generator, so a seeded one gives the same route every
// time; the number of dots of a segment is one per 25 px of its length, the first at t > 0, so a
// segment shorter than 50 px has none.
#pragma once
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shared/BezierCurve3.h"

namespace game::campaign {

using json = nlohmann::json;

inline constexpr int kTowerOpen = 3;
inline constexpr int kTowerClosed = 2;

// The tower's stage ids (`plan` 1), ascending by numeric value.
std::vector<std::string> towerStages(const json& stageTable);
// The last cleared stage, or the start.
std::string towerCurrent(const json& record, const std::vector<std::string>& stages);
// 3 when the id is in the current stage's `follow_up`, else 2.
int towerBlockStatus(const json& stageTable, const std::string& current, const std::string& id);

// The first two non-zero columns of a bonus row, in the order atk, hp, mdef, pdef.
std::vector<std::pair<std::string, int>> bonusColumns(const json& buffRow);
// The bonus row of a key, or the first row when the key is missing.
const json& bonusRow(const json& buffTable, const json& key);
// "%+d%%" above 0, "%d%%" otherwise.
std::string bonusText(int value);

// Where the fleet stands and moves on entering.
struct FleetPlan {
  std::string standAt;   // the stage it is first put on
  std::string moveTo;    // empty: it stays; else the stage it moves to in 2 s
  bool summary = false;  // it vanishes and the summary opens (the final stage, on a return)
};
FleetPlan fleetPlan(const json& record, const std::vector<std::string>& stages, bool freshEntry);

// The dot positions of a route segment from a to b with bends from the generator.
BezierPoints routeDots(BezierPoint a, BezierPoint b, std::mt19937& rng);

// The summary pop's reward places: up to five in one middle row, six to ten in two rows of five.
std::vector<std::pair<float, float>> summaryPlaces(size_t count, float width, float height);

}  // namespace game::campaign
