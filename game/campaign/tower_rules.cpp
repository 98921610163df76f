/*
 * Works out a tower run from plain JSON: which stages exist and are open, how bonuses read, and
 * where the fleet stands and moves. The ids from `towerStages` feed `towerCurrent` and
 * `fleetPlan`, which take the front as the start and, in the plan, the back as the final stage, so
 * their order matters. Progress is read from the end of `compelete_stages`. The rest is geometry
 * for the route's dots and the summary's rewards.
 */
#include "game/campaign/tower_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "game/campaign/campaign_rules.h"

namespace game::campaign {

namespace loose = engine::loose;

std::vector<std::string> towerStages(const json& stageTable) {
  std::vector<std::pair<double, std::string>> keyed;
  if (stageTable.is_object())
    for (auto it = stageTable.begin(); it != stageTable.end(); ++it)
      if (num(it.value(), "plan") == 1) keyed.emplace_back(numOf(json(it.key())), it.key());
  // JSON objects iterate their keys as text, which puts "10" before "9"; sorting by the numeric
  // value gives 9, 10.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> out;
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

std::string towerCurrent(const json& record, const std::vector<std::string>& stages) {
  const json& done = loose::field(record, "compelete_stages");
  if (done.is_array() && !done.empty()) return idOf(done.back());
  return stages.empty() ? std::string() : stages.front();
}

int towerBlockStatus(const json& stageTable, const std::string& current, const std::string& id) {
  const json& follow = loose::field(loose::field(stageTable, current), "follow_up");
  return listHas(follow, numOf(json(id), -1)) ? kTowerOpen : kTowerClosed;
}

std::vector<std::pair<std::string, int>> bonusColumns(const json& buffRow) {
  std::vector<std::pair<std::string, int>> out;
  for (const char* key : {"atk", "hp", "mdef", "pdef"}) {
    const int v = loose::wholeInt(num(buffRow, key));
    // With atk 0, hp 5, mdef 3 and pdef 2 the result is hp and mdef; pdef finds the list full.
    if (v != 0 && out.size() < 2) out.emplace_back(key, v);
  }
  return out;
}

// A row that is returned lives inside the caller's table, so the reference lasts no longer than
// that table.
const json& bonusRow(const json& buffTable, const json& key) {
  static const json none = json::object();
  const std::string id = idOf(key);
  if (const json* row = buffTable.is_object() ? loose::find(buffTable, id) : nullptr) return *row;
  return buffTable.is_object() && !buffTable.empty() ? buffTable.begin().value() : none;
}

std::string bonusText(int value) { return value > 0 ? fmt::format("{:+d}%", value) : fmt::format("{}%", value); }

FleetPlan fleetPlan(const json& record, const std::vector<std::string>& stages, bool freshEntry) {
  FleetPlan plan;
  const json& done = loose::field(record, "compelete_stages");
  const size_t n = done.is_array() ? done.size() : 0;
  const std::string start = stages.empty() ? std::string() : stages.front();
  if (n == 0 || freshEntry) {
    plan.standAt = n == 0 ? start : idOf(done.back());
    return plan;
  }
  // A return replays the last step: with 1, 2, 3 cleared the fleet stands at 2 and moves to 3. A
  // single cleared stage has no predecessor in the list, so the fleet sets off from the start.
  plan.standAt = n == 1 ? start : idOf(done[n - 2]);
  plan.moveTo = idOf(done.back());
  plan.summary = !stages.empty() && plan.moveTo == stages.back();
  return plan;
}

BezierPoints routeDots(BezierPoint a, BezierPoint b, std::mt19937& rng) {
  const double dx = std::floor(b.x - a.x), dy = std::floor(b.y - a.y);
  // A whole number of size up to `limit`, with the sign of its span.
  auto draw = [&rng](double limit) {
    // A horizontal span of -100 gives a limit of -30, so the offset lies between -30 and 0. A zero
    // bound takes nothing from the generator.
    const int bound = loose::wholeInt(std::fabs(limit));
    const int r = bound > 0 ? std::uniform_int_distribution<int>(0, bound)(rng) : 0;
    return limit < 0 ? -r : r;
  };
  // Braces fix the order of the draws, x before y, which keeps a seeded route repeatable.
  const BezierPoint c1{a.x + draw(dx * 0.3), a.y + draw(dy * 1.2)};
  const BezierPoint c2{b.x - draw(dx * 0.3), b.y - draw(dy * 1.2)};
  // This is 0.04 per pixel: a segment of 250 px gives 10.
  const double n = std::hypot(b.x - a.x, b.y - a.y) * 0.002 * 20;
  return BezierCurve3::ComputeBezierByOneGroup({a, c1, c2, b}, n);
}

std::vector<std::pair<float, float>> summaryPlaces(size_t count, float width, float height) {
  std::vector<std::pair<float, float>> out;
  const size_t shown = std::min<size_t>(count, 10);
  for (size_t i = 0; i < shown; ++i) {
    const size_t column = i % 5;
    // With seven rewards, five fill the row at 0.72 of the height and two take the first columns
    // of the row at 0.28.
    const float y = shown <= 5 ? height * 0.5f : (i < 5 ? height * 0.72f : height * 0.28f);
    out.emplace_back(width * (static_cast<float>(column) + 0.5f) / 5, y);
  }
  return out;
}

}  // namespace game::campaign
