// The welfare rewards on the game server: the seven-day login gift, the free energy windows and
// the online-time progress of the one-time rewards.
//
// Login gift: the player's "welfare" record keeps `gift_days` (days claimed) and
// `gift_claimed_day` (the realm day, UTC+8, of the last claim). `server_daily_award.index`
// answers {days, status}: status 0 while fewer than seven days are claimed and none today, else
// 1. `server_daily_award.get_award` {reward: a whole number 1 to 7} grants the `server_daily_award` row of the next day
// (the client always lists the claimable day first, so its position is 1; another position is
// refused), answers {days, status, reward}; a second claim of the day is refused.
//
// Free energy: each `reward_gift` row opens a window of the day, from `from` to `to` seconds after
// midnight in UTC+8 (realm fields). `reward.get_gift_award` answers {reward: {gift id: seconds
// left}} for the window open now (0 when it was claimed already; an empty map outside every
// window). `reward.gift_award` {award_id} grants the row's `reward` (energy) once per window, and
// is refused outside it or after its claim.
//
// The clock is the player's server clock (the record's server_time, else the wall clock), the
// one the activities use. Online time counts on the wall clock from the first status request of
// the realm's run (handlers_town.cpp); the one-time rewards from "2000" to "3000" (as text) in
// progress take it as their progress and become claimable at their need.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr double kUtc8 = 8 * 3600;
constexpr double kDay = 86400;
constexpr int kGiftDays = 7;

double wall_clock() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

double player_clock(Player& player) {
  const double t = number(field(user_status(player), "server_time"));
  return t > 0 ? t : wall_clock();
}

long long day_of(double t) { return static_cast<long long>(std::floor((t + kUtc8) / kDay)); }
double second_of_day(double t) { return (t + kUtc8) - static_cast<double>(day_of(t)) * kDay; }

json& welfare_of(Player& player) {
  json& w = player.data["welfare"];
  if (!w.is_object()) w = json::object();
  return w;
}

bool gift_due(Player& player) {
  json& w = welfare_of(player);
  return number(field(w, "gift_days")) < kGiftDays &&
         number(field(w, "gift_claimed_day")) != static_cast<double>(day_of(player_clock(player)));
}

json gift_state(Player& player) {
  return {{"days", number(field(welfare_of(player), "gift_days"))}, {"status", gift_due(player) ? 0 : 1}};
}

// The open window: its gift id and seconds left, or nothing.
struct Window {
  std::string id;
  double left = 0;
  long long day = 0;
};
std::optional<Window> open_window(const Request& request, Player& player) {
  const double now = player_clock(player);
  const double second = second_of_day(now);
  const json& gifts = config(request, "reward_gift");
  if (!gifts.is_object()) return std::nullopt;
  for (const auto& [id, row] : gifts.items()) {
    const double from = number(field(row, "from"));
    const double to = number(field(row, "to"));
    if (second >= from && second < to) return Window{id, to - second, day_of(now)};
  }
  return std::nullopt;
}

std::string window_key(const Window& w) { return std::to_string(w.day) + ":" + w.id; }

bool window_claimed(Player& player, const Window& w) {
  return text(field(welfare_of(player), "energy_claimed")) == window_key(w);
}

Reply daily_index(const Request&, Player& player) { return Reply::ok(gift_state(player)); }

Reply daily_get_award(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const long long position = n.whole("reward", 1, kGiftDays);
  if (auto refused = n.refusal()) return *refused;
  if (position != 1) return Reply::error("error_award_position", "奖励不存在");
  if (!gift_due(player)) return Reply::error("error_award_taken", "今日奖励已领取");
  json& w = welfare_of(player);
  const long long day = static_cast<long long>(number(field(w, "gift_days"))) + 1;
  const json& award = field(field(config(request, "server_daily_award"), std::to_string(day)), "award");
  Grant grant;
  if (award.is_array()) {
    for (const json& tuple : award) grant_tuple(request, player, tuple, 1, grant);
  }
  w["gift_days"] = day;
  w["gift_claimed_day"] = day_of(player_clock(player));
  grant.statusChanged = true;
  json data = gift_state(player);
  data["reward"] = grant.bundle;
  Reply reply = Reply::ok(std::move(data));
  return grant.finish(player, reply);
}

Reply get_gift_award(const Request& request, Player& player) {
  json reward = json::object();
  if (std::optional<Window> w = open_window(request, player))
    reward[w->id] = window_claimed(player, *w) ? 0.0 : std::floor(w->left);
  return Reply::ok({{"reward", std::move(reward)}});
}

Reply gift_award(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("award_id", 1, 999999));
  if (auto refused = n.refusal()) return *refused;
  std::optional<Window> w = open_window(request, player);
  if (!w || w->id != id) return Reply::error("error_gift_time", "未在领取时间内");
  if (window_claimed(player, *w)) return Reply::error("error_gift_taken", "已经领取过奖励");
  const json& reward = field(field(config(request, "reward_gift"), w->id), "reward");
  Grant grant;
  if (reward.is_array()) {
    for (const json& tuple : reward) grant_tuple(request, player, tuple, 1, grant);
  }
  welfare_of(player)["energy_claimed"] = window_key(*w);
  grant.statusChanged = true;
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

}  // namespace

bool login_gift_due(Player& player) { return gift_due(player); }

bool energy_gift_due(const Request& request, Player& player) {
  std::optional<Window> w = open_window(request, player);
  return w && !window_claimed(player, *w);
}

void refresh_online_rows(Player& player, json& once) {
  if (!once.is_object()) return;
  const long long online = online_seconds(player);
  for (auto& [id, row] : once.items()) {
    if (!(id > std::string("2000") && id < std::string("3000")) || !row.is_array() || row.size() < 3) continue;
    if (number(row[2]) != 0) continue;  // claimable or taken already
    row[0] = std::min<double>(static_cast<double>(online), number(row[1]));
    if (static_cast<double>(online) >= number(row[1])) row[2] = 1;
  }
}

HandlerTable welfare_handlers() {
  return {
      {"server_daily_award.index", daily_index},
      {"server_daily_award.get_award", daily_get_award},
      {"reward.get_gift_award", get_gift_award},
      {"reward.gift_award", gift_award},
  };
}

}  // namespace realm
