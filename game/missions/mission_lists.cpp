// The shared mission lists and their rules (see mission_lists.h).
#include "game/missions/mission_lists.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/loose.h"

namespace game::missions {

namespace {

// The bound is strict, so the id "3000" itself is no branch mission.
constexpr std::string_view kBranchFloor = "3000";
// Also the answer when no row has a readable level.
constexpr int kNoDailyLevel = 99;

// Compares text, not numbers: "10001" sorts before "3001".
bool byId(const MissionRow& a, const MissionRow& b) { return a.id < b.id; }

// The whole text must be a number that fits: "3001" gives 3001, while "3001a", "" and an
// overflowing value give nothing. A leading minus is accepted, so callers that need a non-negative
// id must check.
std::optional<long long> wholeId(std::string_view id) {
  long long v = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
  if (ec != std::errc() || end != id.data() + id.size()) return std::nullopt;
  return v;
}

}  // namespace

void MissionLists::reset() {
  main_mission_data = MissionList{};
  daily_mission_data = MissionList{};
  online_mission_data = MissionList{};
  getOnceDataStatus.reset();
  getDailyDataStatus.reset();
}

// Unlike reset, this leaves the lists without a value, so a reader must test each optional before
// using it.
void MissionLists::clear() {
  main_mission_data.reset();
  daily_mission_data.reset();
  online_mission_data.reset();
  getDailyDataStatus.reset();
  getOnceDataStatus.reset();
}

MissionList rowsOf(const json& result) {
  MissionList out;
  if (!result.is_object()) return out;
  for (auto it = result.begin(); it != result.end(); ++it) {
    // The size check is what makes reading elements 0 to 2 below valid. Elements that cannot be
    // read as numbers count as 0, so such a status means in progress.
    if (!it->is_array() || it->size() < 3) continue;
    MissionRow r;
    r.id = it.key();
    r.progress = engine::loose::toNumber((*it)[0]).value_or(0);
    r.target = engine::loose::toNumber((*it)[1]).value_or(0);
    r.status = engine::loose::wholeInt(engine::loose::toNumber((*it)[2]).value_or(0));
    out.push_back(std::move(r));
  }
  return out;
}

MissionList branchList(const json& once) {
  MissionList rows;
  for (MissionRow& r : rowsOf(engine::loose::field(once, "result"))) {
    if (idAbove(r.id, kBranchFloor)) rows.push_back(std::move(r));
  }
  std::sort(rows.begin(), rows.end(), byId);
  MissionList taken;
  std::optional<long long> lastThousand;
  for (const MissionRow& r : rows) {
    if (r.status == kTaken) continue;
    // With 3001 taken, 3002 and 3003 in progress and 4001 claimable, 3002 and 4001 are kept. Taken
    // rows are skipped before this point, so they do not use up their chain's place. The
    // comparison looks at the last kept row alone and so relies on the sort putting a chain's rows
    // side by side. An id that is no whole number counts as thousand 0.
    const long long thousand = wholeId(r.id).value_or(0) / 1000;
    if (taken.empty() || thousand != lastThousand) {
      taken.push_back(r);
      lastThousand = thousand;
    }
  }
  // The partition must be stable to keep the text order inside both groups; in the example above
  // it gives 4001, then 3002.
  std::stable_partition(taken.begin(), taken.end(), [](const MissionRow& r) { return r.status == kClaimable; });
  return taken;
}

MissionList dailyList(const json& daily, bool afterClaim) {
  MissionList claimable, going, done;
  for (MissionRow& r : rowsOf(engine::loose::field(daily, "result"))) {
    if (r.status == kClaimable) claimable.push_back(std::move(r));
    else if (r.status == kInProgress) going.push_back(std::move(r));
  }
  const json& ids = engine::loose::field(daily, "done_ids");
  if (ids.is_array()) {
    for (const json& id : ids) {
      // The reply gives just an id here, so progress and target are both filled with 2, which
      // makes goalMet() true.
      if (auto text = engine::loose::idText(id)) done.push_back({*text, 2, 2, kTaken});
    }
  }
  std::sort(claimable.begin(), claimable.end(), byId);
  std::sort(going.begin(), going.end(), byId);
  if (!afterClaim) std::sort(done.begin(), done.end(), byId);
  // The claimable rows are moved out, so that list must not be read after this line; the other two
  // are appended in display order.
  MissionList out = std::move(claimable);
  out.insert(out.end(), going.begin(), going.end());
  out.insert(out.end(), done.begin(), done.end());
  return out;
}

MissionList onlinePanelList(const json& once) {
  std::optional<MissionRow> first;
  for (MissionRow& r : rowsOf(engine::loose::field(once, "result"))) {
    if (!idAbove(r.id, "9000") || r.status == kTaken) continue;
    // Keeps the smallest id in one pass instead of sorting. A row is moved from only after it has
    // won the comparison, so its id is still intact when compared.
    if (!first || r.id < first->id) first = std::move(r);
  }
  return first ? MissionList{*first} : MissionList{};
}

bool anyClaimable(const MissionList& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const MissionRow& r) { return r.status == kClaimable; });
}

std::optional<int> dailyKind(std::string_view id) {
  std::optional<long long> n = wholeId(id);
  // A negative id would give a negative remainder and so a negative kind. For the rest the kind
  // lies in 0 to 99: 12034 leaves 34, which gives 3.
  if (!n || *n < 0) return std::nullopt;
  return static_cast<int>((*n % 1000) / 10);
}

// The view and params point at string literals, so a returned target stays valid for as long as
// the caller keeps it.
std::optional<GoTarget> goTargetOf(int kind) {
  switch (kind) {
    case 0: return GoTarget{true, "chapter", nullptr};
    case 1: return GoTarget{false, "game_pvp_scene", nullptr};
    case 2:
    case 3:
    case 4:
    case 5: return GoTarget{false, "game_activity.game_activity_scene", nullptr};
    case 6: return GoTarget{false, "qiancengta", R"({"move": 44444})"};
    case 7:
    case 8: return GoTarget{false, "ronglian", nullptr};
    case 9: return GoTarget{false, "game_formation", "{}"};
    default: return std::nullopt;
  }
}

int minimumDailyLevel(const json& dailyConfig) {
  if (!dailyConfig.is_object() || dailyConfig.empty()) return kNoDailyLevel;
  // Starts without a value so that the first readable level is taken whatever its size; rows
  // without a readable level do not take part.
  std::optional<int> least;
  for (const json& row : dailyConfig) {
    std::optional<double> level = engine::loose::toNumber(engine::loose::field(row, "open_data"));
    if (!level) continue;
    // A level with no int value reads as the level the panel never opens at.
    const int l = engine::loose::wholeInt(*level, kNoDailyLevel);
    if (!least || l < *least) least = l;
  }
  return least.value_or(kNoDailyLevel);
}

}  // namespace game::missions
