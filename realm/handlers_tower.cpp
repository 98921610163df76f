// The expedition tower on the game server: one tower record per player (player.data "tower":
// `compelete_stages`, `can_reset`, `show_buff`, `enemy_count`, `reward_all`), with the enemies of
// every stage built from config "fight_forever_stage" and the realm field "enemy" of its rows.
//
// Methods: `expedition.index` (the record with its `stages`), `expedition.reset` (a new run while
// `can_reset`, the resets left today, is above 0; the record comes back whole; at the realm's
// day boundary `can_reset` is kResetsPerDay again), `tower_battle_refusal`, the check of the
// tower battle's start and end (only a stage that follows the current one), and
// `tower_battle_done`, which the end calls after it: a win clears the stage, adds its bonus to
// `show_buff`, its enemies to `enemy_count` and its rewards to `reward_all`.
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {

using nlohmann::json;
using namespace shop_state;
using record_numbers::whole;

namespace {

constexpr long long kResetsPerDay = 1;

json& tower(Player& player) {
  json& t = player.data["tower"];
  if (!t.is_object()) t = json::object();
  if (!t["compelete_stages"].is_array()) t["compelete_stages"] = json::array();
  if (!t["reward_all"].is_array()) t["reward_all"] = json::array();
  if (!t["show_buff"].is_object()) t["show_buff"] = json::object();
  if (!t.contains("can_reset")) t["can_reset"] = 1;
  if (!t.contains("enemy_count")) t["enemy_count"] = 0;
  return t;
}

// The record with today's resets: a new day gives kResetsPerDay again.
json& tower_today(const Request& request, Player& player) {
  json& t = tower(player);
  if (roll_day(t, "reset_day", request)) t["can_reset"] = kResetsPerDay;
  return t;
}

// The record as the client reads it: the run plus every stage's enemy (all but the start).
json tower_record(const Request& request, Player& player) {
  json data = tower_today(request, player);
  data.erase("reset_day");
  json stages = json::object();
  const json& rows = config(request, "fight_forever_stage");
  std::string start;
  long long lowest = -1;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (whole(field(it.value(), "plan")) != 1) continue;
    const long long id = whole(json(it.key()));
    if (lowest < 0 || id < lowest) {
      lowest = id;
      start = it.key();
    }
  }
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (whole(field(it.value(), "plan")) != 1 || it.key() == start) continue;
    stages[it.key()] = field(it.value(), "enemy");
  }
  data["stages"] = stages;
  return data;
}

Reply index(const Request& request, Player& player) { return Reply::ok(tower_record(request, player)); }

Reply reset(const Request& request, Player& player) {
  json& t = tower_today(request, player);
  if (whole(t["can_reset"]) <= 0) return Reply::error("error_reset", "重置次数已用完，今天不能再重置!");
  t["can_reset"] = whole(t["can_reset"]) - 1;
  stamp_day(t, "reset_day", request);
  t["compelete_stages"] = json::array();
  t["show_buff"] = json::object();
  t["enemy_count"] = 0;
  t["reward_all"] = json::array();
  return Reply::ok(tower_record(request, player));
}

}  // namespace

std::optional<Reply> tower_battle_refusal(const Request& request, Player& player, json* named) {
  request_params::Numbers n(request);
  const std::string stage = request_params::key_text(n.whole("stage", 1, 999999));
  if (auto refused = n.refusal()) return refused;
  const json& rows = config(request, "fight_forever_stage");
  const json& done = field(field(player.data, "tower"), "compelete_stages");
  std::string current;
  if (done.is_array() && !done.empty()) {
    current = text(done.back());
  } else {
    long long lowest = -1;
    for (auto it = rows.begin(); it != rows.end(); ++it)
      if (whole(field(it.value(), "plan")) == 1 && (lowest < 0 || whole(json(it.key())) < lowest)) {
        lowest = whole(json(it.key()));
        current = it.key();
      }
  }
  bool open = false;
  for (const json& f : field(field(rows, current), "follow_up")) open = open || text(f) == stage;
  if (!open) return Reply::error("error_stage", "该关卡尚未开启");
  if (named) *named = {{"stage", stage}};
  return std::nullopt;
}

const json& tower_stage_rewards(const Request& request, const std::string& stage) {
  return field(field(field(config(request, "fight_forever_stage"), stage), "enemy"), "reward");
}

json tower_battle_done(const Request& request, Player& player, bool won) {
  json& t = tower(player);
  request_params::Numbers n(request);
  const std::string stage = request_params::key_text(n.whole("stage", 1, 999999));
  const json& rows = config(request, "fight_forever_stage");
  json extra = json::object();
  if (won) {
    t["compelete_stages"].push_back(whole(json(stage)));
    const json& enemy = field(field(rows, stage), "enemy");
    const json& buff = field(config(request, "fight_forever_buff"), text(field(enemy, "buff")));
    for (const char* key : {"atk", "hp", "mdef", "pdef"})
      t["show_buff"][key] = record_numbers::saturating_add(whole(field(t["show_buff"], key)), whole(field(buff, key)));
    const json& cards = field(enemy, "cards");
    t["enemy_count"] = record_numbers::saturating_add(whole(t["enemy_count"]), (cards.is_array() ? static_cast<long long>(cards.size()) : 0));
    const json& rewards = tower_stage_rewards(request, stage);
    if (rewards.is_array())
      for (const json& r : rewards) t["reward_all"].push_back(r);
    extra["show_buff"] = t["show_buff"];
    extra["show_attrs"] = t["show_buff"];
    extra["stage_buff"] = field(enemy, "buff");
  }
  extra["compelete_stages"] = t["compelete_stages"];
  extra["enemy_count"] = t["enemy_count"];
  extra["reward_all"] = t["reward_all"];
  return extra;
}

HandlerTable tower_handlers() {
  return {
      {"expedition.index", index},
      {"expedition.reset", reset},
  };
}

}  // namespace realm
