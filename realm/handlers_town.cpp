// The game server's town methods: the other players shown walking in the town, the town's
// status page (red-dot alerts, online reward, story quest, shop counts) computed from the
// player's state, renaming, and the purchase of action points.
//
// The town's part of a sample player lives under "town" in its record (players/<token>.d/
// town.json): the other players, the one-time rewards by id with the level that opens each,
// the online reward thresholds, the counts behind the alerts. A player without that part (a new
// player) gets empty lists and zero counts.
#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "realm/handlers.h"
#include "realm/record/numbers.h"
#include "realm/request/names.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {
namespace {

using nlohmann::json;

constexpr int kPointsPerPurchase = 60;      // action points one purchase gives

json& town_of(Player& player) {
  json& town = player.data["town"];
  if (!town.is_object()) town = json::object();
  return town;
}

// The shop bought counts, kept where the shops record their purchases.
json shop_record(const Player& player) {
  auto page = player.data.find("main_page");
  if (page == player.data.end() || !page->is_object()) return json::object();
  auto record = page->find("shop_record");
  return record != page->end() && record->is_object() ? *record : json::object();
}

json& status_of(Player& player) {
  json& status = player.data["user_status"];
  if (!status.is_object()) status = json::object();
  return status;
}

// A record's count by the record number rule; the town's flags count true and false as 1 and 0.
long long number(const json& value, long long fallback = 0) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return record_numbers::whole(value, fallback);
}

long long number_at(const json& object, const char* key, long long fallback = 0) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  return it == object.end() ? fallback : number(*it, fallback);
}

long long now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "user.npc_info": {npcs: [{user: {uid, name, level, vip, combat, head_icon}}]}.
Reply npc_info(const Request&, Player& player) {
  const json& town = town_of(player);
  auto it = town.find("npcs");
  return Reply::ok({{"npcs", it != town.end() && it->is_array() ? *it : json::array()}});
}

// The online reward: [seconds online, seconds the next reward needs, state], state 0 while
// counting, 1 when the next reward can be claimed, 2 when every reward was claimed. The time
// online counts from the first status request of the realm's run, on top of "online_before".
json online_award_status(Player& player, long long& claimable_id) {
  claimable_id = 0;
  json& town = town_of(player);
  const long long online = online_seconds(player);
  const json& thresholds = town.contains("online_awards") ? town["online_awards"] : json::array();
  const long long claimed = number_at(town, "online_claimed");
  if (!thresholds.is_array() || claimed < 0 || claimed >= static_cast<long long>(thresholds.size())) {
    return json::array({online, online, 2});
  }
  const long long needed = number(thresholds[static_cast<std::size_t>(claimed)]);
  if (online >= needed) claimable_id = 2500 + claimed;
  return json::array({online, needed, online >= needed ? 1 : 0});
}

// "user.main_page": the alerts the red dots read, the online reward, the story quest record and
// the shop bought counts, from the player's state.
Reply main_page(const Request& request, Player& player) {
  json& town = town_of(player);
  roll_daily_missions(request, player);  // after midnight the daily dot is out
  const long long daily_ready = number_at(town, "daily_mission_ready");
  const long long level = number_at(status_of(player), "level", 1);

  long long online_id = 0;
  json online = online_award_status(player, online_id);

  // One-time rewards open at their level and not claimed yet (ids below 2000 level rewards,
  // 2000 to 3000 the online reward that is due, above 3000 branch missions).
  json once = json::array();
  const json claimed = town.contains("once_claimed") ? town["once_claimed"] : json::array();
  if (town.contains("once_rewards") && town["once_rewards"].is_object()) {
    for (const auto& [id, open_level] : town["once_rewards"].items()) {
      const bool taken = claimed.is_array() && std::find(claimed.begin(), claimed.end(), json(id)) != claimed.end();
      // A reward id that is no whole number is skipped (it used to end the request with a throw).
      const std::optional<long long> key = request_params::whole_text(id, 0, 999999999);
      if (key && !taken && level >= number(open_level)) once.push_back(*key);
    }
  }
  if (online_id != 0) once.push_back(online_id);
  // Branch missions whose goal is met (their rows in the missions part), so a player without the
  // town's list sees them too.
  if (auto m = player.data.find("missions"); m != player.data.end() && m->is_object() && m->contains("once") &&
                                             (*m)["once"].is_object()) {
    for (const auto& [id, row] : (*m)["once"].items()) {
      const std::optional<long long> key = request_params::whole_text(id, 0, 999999999);
      if (!key || *key <= 3000 || !row.is_array() || row.size() < 3 || number(row[2]) != 1) continue;
      if (std::find(once.begin(), once.end(), json(*key)) == once.end()) once.push_back(*key);
    }
  }
  std::sort(once.begin(), once.end());

  const json sign_alerts = sign_in_alerts(player);
  const json friend_alerts = social_alerts(request, player);
  json alerts = {
      {"reward_once", std::move(once)},
      {"reward_daily", daily_ready},
      {"server_daily_award_status", login_gift_due(player) ? 1 : 0},
      {"reward_enegy", energy_gift_due(request, player) ? 1 : 0},
      {"daily_award", sign_alerts["daily_award"]},
      {"coin_status", sign_alerts["coin_status"]},
      {"free_card_gacha", number_at(town, "free_card_gacha")},
      {"free_equip_gacha", number_at(town, "free_equip_gacha")},
      {"notify", sign_alerts["notify"]},
      {"friend_apply", friend_alerts["friend_apply"]},
      {"friend_action_point", friend_alerts["friend_action_point"]},
      {"rank_down", number_at(town, "rank_down")},
      {"active_show", town.contains("active_show") ? town["active_show"] : json::array()},
      {"expedition_can_reset", number_at(town, "expedition_can_reset")},
  };
  json data = {{"alerts", std::move(alerts)},
               {"online_award_status", std::move(online)},
               {"shop_record", shop_record(player)}};
  data["mission"] = story_quest_record(request, player);  // the story quest (handlers_guide.cpp)
  return Reply::ok(std::move(data));
}

// "user.rename" {show_name}: 1 to 10 code points of text the name box could hold
// (realm/request/names.h); the new name comes back in user_status.
Reply user_rename(const Request& request, Player& player) {
  const std::string& name = request.param("show_name");
  if (auto refused = request_names::refusal(name)) return *refused;
  json& status = status_of(player);
  status["show_name"] = name;
  player.data["name"] = name;
  Reply reply = Reply::ok();
  reply.user_status = status;
  return reply;
}

// "user.buy_point": one purchase of action points for coin. The VIP level's `buy_point` limits
// the purchases of a day (the count starts again at the realm's day boundary); the price is the
// `pay` row "2" coin list at the purchase count (its last entry beyond the list).
// data {buy_ap_times}; the points and the coin come back in user_status.
Reply buy_point(const Request& request, Player& player) {
  if (!request.configs) return Reply::error("error_buy_limit", "今日购买体力次数已用完");
  const ConfigTables& configs = *request.configs;
  json& status = status_of(player);
  json& town = town_of(player);
  if (roll_day(town, "buy_ap_day", request)) town["buy_ap_times"] = 0;
  const long long times = number_at(town, "buy_ap_times");

  long long limit = 0;
  if (auto vip = configs.find("vip"); vip != configs.end()) {
    const std::string key = std::to_string(number_at(status, "vip"));
    if (vip->second.contains(key)) limit = number_at(vip->second[key], "buy_point");
  }
  if (times >= limit) return Reply::error("error_buy_limit", "今日购买体力次数已用完");

  long long price = 0;
  if (auto pay = configs.find("pay"); pay != configs.end() && pay->second.contains("2")) {
    const json& prices = pay->second["2"]["coin"];
    if (prices.is_array() && !prices.empty()) {
      price = number(prices[std::min<std::size_t>(static_cast<std::size_t>(times), prices.size() - 1)]);
    }
  }
  if (number_at(status, "coin") < price) return Reply::error("error_coin", "钻石不足");

  status["coin"] = number_at(status, "coin") - price;
  status["action_point"] = number_at(status, "action_point") + kPointsPerPurchase;
  town["buy_ap_times"] = times + 1;
  stamp_day(town, "buy_ap_day", request);
  Reply reply = Reply::ok({{"buy_ap_times", times + 1}});
  reply.user_status = status;
  return reply;
}

}  // namespace

long long online_seconds(Player& player) {
  json& town = town_of(player);
  if (!town.contains("online_since")) town["online_since"] = now_seconds();
  return number_at(town, "online_before") + (now_seconds() - number(town["online_since"]));
}

void set_online_seconds(Player& player, long long seconds) {
  json& town = town_of(player);
  town["online_since"] = now_seconds();
  town["online_before"] = seconds;
}

HandlerTable town_handlers() {
  return {
      {"user.npc_info", npc_info},
      {"user.main_page", main_page},
      {"user.rename", user_rename},
      {"user.buy_point", buy_point},
  };
}

}  // namespace realm
