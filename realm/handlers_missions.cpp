// The game server's mission methods.
//
// The player's missions live under "missions" in its record (players/<token>.d/missions.json):
// "once" (one-time rewards by id: level rewards below "2000", online-time rewards "2000" to
// "3000", branch missions above "3000", as text) and "daily" (daily missions by id), each
// {id: [progress, target, status]}, and "daily_done" (the daily ids whose reward was taken).
// The daily part is of one day ("daily_day", realm/rules/clock.h): at the realm's midnight
// every daily mission starts again, in progress, none taken, and the town's daily dot goes out.
// A claim is refused unless the row's status is 1 (goal met, not taken); it grants the config
// row's `reward` (`main_mission` for one-time rewards, `daily_mission` for daily ones), marks
// the row taken, and for a branch mission puts the chain's next id (id + 1, when the config has
// it) in progress. Experience raises the player's level (realm/rules/player_level.h).
// The town's main page reads the same state (its "once_claimed" list and "daily_mission_ready"
// are kept in step here), so its red dots agree with the lists. An `award_id` is a whole number
// (the request number rule); a claim names its row by that number's key.
#include <algorithm>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr long long kOnlineFloor = 2000;  // online-time rewards above, up to kBranchFloor
constexpr long long kBranchFloor = 3000;  // branch missions above
constexpr long long kMaxAwardId = 999999999;
// The daily missions whose count is above one ("关卡挑战 完成3次关卡战斗"); every other one
// counts once.
constexpr std::pair<const char*, int> kDailyCounts[] = {{"5001", 3}};

json& missions_of(Player& player) {
  json& m = player.data["missions"];
  if (!m.is_object()) m = json::object();
  for (const char* part : {"once", "daily"}) {
    if (!m[part].is_object()) m[part] = json::object();
  }
  if (!m["daily_done"].is_array()) m["daily_done"] = json::array();
  return m;
}

json daily_part(const Request& request, Player& player) {
  roll_daily_missions(request, player);
  json& m = missions_of(player);
  return {{"result", m["daily"]}, {"done_ids", m["daily_done"]}};
}

// The one-time rewards, the online-time ones brought up to the time online first.
json once_part(Player& player) {
  json& once = missions_of(player)["once"];
  refresh_online_rows(player, once);
  return {{"result", once}};
}

// The faction's first chapter (the smallest chapter id of the player's camp), "" when none.
std::string first_chapter(const Request& request, Player& player) {
  const long long role = record_numbers::whole(field(user_status(player), "role"), 1);
  long long best = 0;
  for (const auto& [id, row] : config(request, "chapter").items()) {
    const long long key = record_numbers::whole(json(id));
    if (record_numbers::whole(field(row, "camp")) == role && key > 0 && (best == 0 || key < best)) best = key;
  }
  return best > 0 ? std::to_string(best) : "";
}

// Grants the config row's reward of a claimable row and marks it taken; false when the row is
// missing or not claimable.
bool claim(const Request& request, Player& player, json& rows, const std::string& id, std::string_view table,
           Grant& grant) {
  auto it = rows.find(id);
  if (it == rows.end() || !it->is_array() || it->size() < 3 || number((*it)[2]) != 1) return false;
  const json& reward = field(field(config(request, table), id), "reward");
  if (reward.is_array()) {
    for (const json& tuple : reward) grant_tuple(request, player, tuple, 1, grant);
  }
  (*it)[2] = 2;
  grant.statusChanged = true;
  return true;
}

Reply finish(Player& player, Grant& grant, json data) {
  data["reward"] = grant.bundle;
  Reply reply = Reply::ok(std::move(data));
  return grant.finish(player, reply);
}

// "reward.index": data {daily: {result, done_ids}}.
Reply reward_index(const Request& request, Player& player) {
  return Reply::ok({{"daily", daily_part(request, player)}});
}

// "reward.once_index": data {once: {result}}.
Reply reward_once_index(const Request&, Player& player) { return Reply::ok({{"once", once_part(player)}}); }

// "reward.daily_award" {award_id}: data {reward, daily}.
Reply reward_daily_award(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, kMaxAwardId));
  if (auto refused = n.refusal()) return *refused;
  roll_daily_missions(request, player);  // yesterday's claimable rows are gone
  json& m = missions_of(player);
  Grant grant;
  if (!claim(request, player, m["daily"], id, "daily_mission", grant)) {
    return Reply::error("error_mission_state", "任务尚未完成");
  }
  m["daily"].erase(id);
  m["daily_done"].push_back(id);
  bool ready = false;
  for (const auto& [key, row] : m["daily"].items()) ready = ready || (row.is_array() && row.size() > 2 && number(row[2]) == 1);
  player.data["town"]["daily_mission_ready"] = ready ? 1 : 0;
  return finish(player, grant, {{"daily", daily_part(request, player)}});
}

// "reward.once_award" {award_id}: data {reward, once}.
Reply reward_once_award(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const long long award = n.whole("award_id", 1, kMaxAwardId);
  if (auto refused = n.refusal()) return *refused;
  const std::string id = request_params::key_text(award);
  json& m = missions_of(player);
  // Only an online-time reward needs the rows brought up to the time online, and they are kept
  // only when the claim goes through: a refusal leaves the record as it was.
  json rows = m["once"];
  if (award > kOnlineFloor && award < kBranchFloor) refresh_online_rows(player, rows);
  const auto row = rows.find(id);
  if (row == rows.end() || !row->is_array() || row->size() < 3 || number((*row)[2]) != 1) {
    return Reply::error("error_mission_state", "任务尚未完成");
  }
  m["once"] = std::move(rows);
  Grant grant;
  claim(request, player, m["once"], id, "main_mission", grant);
  // An online-time reward taken moves the town's online reward on to the next one.
  if (award > kOnlineFloor && award < kBranchFloor) player.data["town"]["online_claimed"] = number(field(player.data["town"], "online_claimed")) + 1;
  json& claimed = player.data["town"]["once_claimed"];
  if (!claimed.is_array()) claimed = json::array();
  claimed.push_back(id);
  if (award > kBranchFloor) {
    const std::string next = request_params::key_text(award + 1);
    if (!m["once"].contains(next) && config(request, "main_mission").contains(next)) {
      m["once"][next] = json::array({0, 1, 0});
      branch_missions_progress(request, player);  // its stage may be won already
    }
  }
  return finish(player, grant, {{"once", once_part(player)}});
}

}  // namespace

void branch_missions_progress(const Request& request, Player& player) {
  json& once = missions_of(player)["once"];
  const std::string chapter = first_chapter(request, player);
  if (chapter.empty()) return;
  const json& stages = field(field(config(request, "chapter"), chapter), "stage_team");
  const json& won = field(field(field(field(player.data, "campaign"), "map_info"), chapter), "stage");
  for (auto& [id, row] : once.items()) {
    const long long key = record_numbers::whole(json(id));
    const long long n = key - kBranchFloor;
    if (key / 1000 != kBranchFloor / 1000 || n < 1 || !row.is_array() || row.size() < 3) continue;
    if (number(row[2]) != 0 || !stages.is_array() || n > static_cast<long long>(stages.size())) continue;
    const json& attempts = field(won, text(stages[static_cast<size_t>(n - 1)]));
    if (record_numbers::whole(field(attempts, "0"), -1) <= 0) continue;  // not won yet
    row[0] = row[1];
    row[2] = 1;
  }
}

void branch_missions_counted(Player& player, long long chain) {
  for (auto& [id, row] : missions_of(player)["once"].items()) {
    if (record_numbers::whole(json(id)) / 1000 != chain || !row.is_array() || row.size() < 3) continue;
    if (number(row[2]) != 0) continue;
    row[0] = number(row[0]) + 1;
    if (number(row[0]) >= number(row[1])) row[2] = 1;
  }
}

json fresh_daily_missions(const Request& request) {
  json daily = json::object();
  if (const json& table = config(request, "daily_mission"); table.is_object()) {
    for (const auto& [id, row] : table.items()) daily[id] = json::array({0, 1, 0});
  }
  for (const auto& [id, count] : kDailyCounts)
    if (daily.contains(id)) daily[id][1] = count;
  return daily;
}

void roll_daily_missions(const Request& request, Player& player) {
  json& m = missions_of(player);
  if (!roll_day(m, "daily_day", request)) return;
  m["daily"] = fresh_daily_missions(request);
  m["daily_done"] = json::array();
  player.data["town"]["daily_mission_ready"] = 0;
}

void daily_missions_counted(const Request& request, Player& player, int kind) {
  roll_daily_missions(request, player);  // what is done today counts for today
  json& m = missions_of(player);
  bool ready = false;
  for (auto& [id, row] : m["daily"].items()) {
    if (!row.is_array() || row.size() < 3) continue;
    if (number(row[2]) == 0 && (record_numbers::whole(json(id)) % 1000) / 10 == kind) {
      row[0] = number(row[0]) + 1;
      if (number(row[0]) >= number(row[1])) row[2] = 1;
    }
    ready = ready || number(row[2]) == 1;
  }
  if (ready) player.data["town"]["daily_mission_ready"] = 1;
}

HandlerTable mission_handlers() {
  return {
      {"reward.index", reward_index},
      {"reward.once_index", reward_once_index},
      {"reward.daily_award", reward_daily_award},
      {"reward.once_award", reward_once_award},
  };
}

}  // namespace realm
