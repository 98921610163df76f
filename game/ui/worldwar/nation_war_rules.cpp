/*
 * Turns loosely typed server and config JSON into the texts, rows and numbers the nation-war
 * screens show. The functions hold no state and do not call the screen. Most read their input
 * through member() and finite(), which turn a missing key or an unusable number into an empty
 * value, so each function can fall back to a default text or an empty result.
 */
#include "game/ui/worldwar/nation_war_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/ui/worldwar/map_state.h"

namespace game::ui::worldwar {

namespace {

using nlohmann::json;
namespace loose = engine::loose;

// The static null gives a missing key something lasting to refer to. A found value is a reference
// into the object, which must outlive its use.
const json& member(const json& object, std::string_view key) {
  static const json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// Refusing infinities and NaN here keeps them out of the comparisons and whole-number conversions
// that follow.
std::optional<double> finite(const json& value) {
  const auto n = loose::toNumber(value);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

}  // namespace

std::optional<NationLook> nationLook(int ctry) {
  static constexpr NationLook kLooks[] = {{"魏", "sanguo_guozhan_wei.png"},
                                          {"蜀", "sanguo_guozhan_shu.png"},
                                          {"吴", "sanguo_guozhan_wu.png"},
                                          {"群", "sanguo_guozhan_qun.png"}};
  if (ctry < 1 || ctry > 4) return std::nullopt;
  return kLooks[ctry - 1];
}

std::string officialTitle(const json& officials, const json& ttl) {
  const std::optional<double> t = finite(ttl);
  // Only whole numbers from 0 to 1e6 pass. Table keys start at 1, so a ttl of 0 reads row "1".
  if (!t || *t != std::floor(*t) || *t < 0 || *t > 1e6) return "无";
  const json& name = member(member(officials, std::to_string(loose::wholeNumber(*t) + 1)), "name");
  return name.is_string() && !name.get_ref<const std::string&>().empty() ? name.get<std::string>() : "无";
}

std::string guildText(const json& gud) {
  return gud.is_string() && !gud.get_ref<const std::string&>().empty() ? gud.get<std::string>() : "无";
}

std::string troopPercent(const json& hp, const json& hpMax) {
  const std::optional<double> h = finite(hp);
  const std::optional<double> m = finite(hpMax);
  if (!h || !m || *m == 0) return "0%";
  // Rounds down, so 299 of 300 gives 99%. Nothing caps the result: 150 of 100 gives 150%.
  const double percent = std::floor(*h / *m * 100);
  if (!std::isfinite(percent) || std::fabs(percent) > 1e12) return "0%";
  return std::to_string(loose::wholeNumber(percent)) + "%";
}

std::vector<QueueRow> queueRows(const json& queue) {
  const std::size_t entries = queue.is_array() ? queue.size() : 0;
  // At least six rows: 2 entries leave four rows at their defaults apart from number and stripe,
  // while 8 entries give 8 rows.
  const std::size_t count = std::max<std::size_t>(6, entries);
  std::vector<QueueRow> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    QueueRow& row = rows[i];
    row.number = static_cast<int>(i) + 1;
    row.stripe = row.number % 2 == 0;
    if (i >= entries) continue;
    const json& entry = queue[i];
    row.blank = false;
    row.fighting = row.number <= 2;
    const std::optional<double> ctry = finite(member(entry, "ctry"));
    const std::optional<NationLook> look = ctry ? nationLook(loose::wholeInt(*ctry)) : std::nullopt;
    row.text = std::to_string(row.number) + "   " + (look ? look->character : "");
    const json& name = member(entry, "name");
    row.name = name.is_string() ? name.get<std::string>() : idOf(name);
  }
  return rows;
}

// Reads the keys "1", "2" and so on, and stops at the first gap, so rows after a missing number
// are not seen. Rank bounds are inclusive. The loop goes on after a match: for rank 5, a row 1 to
// 10 followed by a row 5 to 5 of the same type yields the second.
json taskReward(const json& rewardRows, const json& taskId, const json& rank) {
  json reward = json::array();
  const std::string id = idOf(taskId);
  const std::optional<double> r = finite(rank);
  if (id.empty() || !r || !rewardRows.is_object()) return reward;
  for (std::size_t key = 1; key <= rewardRows.size(); ++key) {
    const json& row = member(rewardRows, std::to_string(key));
    if (!row.is_object()) break;
    const std::optional<double> lo = finite(member(row, "start_rank"));
    const std::optional<double> hi = finite(member(row, "end_rank"));
    if (idOf(member(row, "type")) != id || !lo || !hi || *r < *lo || *r > *hi) continue;
    const json& list = member(row, "reward");
    reward = list.is_array() ? list : json::array();
  }
  return reward;
}

std::optional<int> rewardIndexOfTag(int tag) {
  // The base itself is no reward; base + 1 is index 1.
  if (tag <= kRewardTagBase) return std::nullopt;
  return tag - kRewardTagBase;
}

bool officialListWantsMore(std::size_t rowsHeld, int reportedRow) {
  // Asks only while exactly 20 rows are held, so once a longer list is in, further scrolling
  // requests nothing.
  return rowsHeld == 20 && reportedRow >= 20 && reportedRow <= 98;
}

MiniPoint clampMiniFrame(MiniPoint p, MiniPoint layerSize, MiniPoint frameSize) {
  // Keeps the frame's centre half a frame from each edge: in a layer 200 wide with a frame of 50,
  // x = 190 becomes 175. If the frame is larger than the layer, hi falls below lo and lo wins.
  auto clamp = [](double v, double lo, double hi) { return hi < lo ? lo : std::min(std::max(v, lo), hi); };
  return {clamp(p.x, frameSize.x / 2, layerSize.x - frameSize.x / 2),
          clamp(p.y, frameSize.y / 2, layerSize.y - frameSize.y / 2)};
}

}  // namespace game::ui::worldwar
