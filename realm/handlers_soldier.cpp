// The soldier workshop's methods of the game server: `commander.index` (the fuel cap, the
// seconds to the next unit of fuel, the shield's seconds left), `commander.synthesis` (one of
// each module of a recipe made into its soldier or item), `commander.protect` (the shield item
// spent for two hours of shield), `commander.search` (six to eight rob targets of a pool, which
// the rob's start then takes: `rob_battle_refusal`) and
// the soldier refine, which `equip.level_up` with `materials` reaches (a soldier refined with
// the items 29, 31 and 32). A soldier steps up through the equipment's `equip.step_up`.
//
// Fuel (`cmdr_energy` of user_status) grows by one unit every `cmdr_energy_update_rate` seconds
// of the realm's clock up to `cmdr_energy_max`; the player's "commander" part keeps when the
// current period began and when the shield ends. The first index of a run starts the period so
// that the record's `cmdr_energy_update_left` is what is left of it.
//
// Refining follows the client's feeding rule (game/soldier/refine_feed.h): each unit adds the
// item's `use_effect`; a level passes while its need (`strongthen_1_exp` of equip_level_up) is
// above 0 and below the exp, and the level is below both the player's level and the soldier's
// `lv_limit`; the rest stays in the level. The units taken are those the refine pop's feeding
// would take of the counts sent, in slot order: one at a time until a cap (the player's level,
// the top level) is met; what is sent past that stays in the bag.
//
// `materials` lists the counts of 29, 31 and 32; further entries must be "0" (the older upgrade
// scene pads to four).
//
// Every method checks first and changes nothing when it refuses (an error status with the text
// the client shows); a change goes through the player state with its delta.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {
namespace {

using json = nlohmann::json;
namespace ss = shop_state;
using record_numbers::number;
using record_numbers::whole;

constexpr const char* kShieldItem = "30";
constexpr long long kShieldSeconds = 7200;
constexpr const char* kRefineItems[] = {"29", "31", "32"};

const json* row(const json& t, const std::string& key) {
  auto it = t.find(key);
  return it != t.end() && it->is_object() ? &*it : nullptr;
}

std::string id_of(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (const std::optional<double> n = record_numbers::number_if(v)) {
    if (const std::optional<long long> id = record_numbers::whole_if(json(std::floor(*n)))) return std::to_string(*id);
  }
  return "";
}

long long now_seconds(const Request& request) { return static_cast<long long>(realm_now(request)); }

json& commander(Player& player) {
  json& c = player.data["commander"];
  if (!c.is_object()) c = json::object();
  return c;
}

// Brings the fuel up to now and gives the seconds to its next unit (0 at the cap).
long long settle_fuel(const Request& request, Player& player) {
  json& us = ss::user_status(player);
  json& c = commander(player);
  const long long now = now_seconds(request);
  const long long rate = std::max<long long>(1, whole(us.value("cmdr_energy_update_rate", json(600)), 600));
  const double cap = number(us.value("cmdr_energy_max", json(0)));
  double fuel = number(us.value("cmdr_energy", json(0)));
  if (!c.contains("fuel_since")) {
    const long long left = whole(us.value("cmdr_energy_update_left", json(rate)), rate);
    c["fuel_since"] = now - (rate - std::clamp<long long>(left, 0, rate));
  }
  long long since = whole(c["fuel_since"]);
  if (fuel >= cap) {
    c["fuel_since"] = now;
    us["cmdr_energy_update_left"] = 0;
    return 0;
  }
  const long long periods = std::max<long long>(0, (now - since) / rate);
  fuel = std::min(cap, fuel + static_cast<double>(periods));
  since += periods * rate;
  c["fuel_since"] = since;
  us["cmdr_energy"] = fuel;
  const long long left = fuel >= cap ? 0 : std::max<long long>(1, rate - (now - since));
  us["cmdr_energy_update_left"] = left;
  return left;
}

long long protect_left(const Request& request, const Player& player) {
  const json& until = ss::field(ss::field(player.data, "commander"), "protect_until");
  return std::max<long long>(0, whole(until) - now_seconds(request));
}

// One delta holding the current stacks of every item named (a delta's item leaf is replaced, not
// added to, when deltas merge, so items changed together are told together).
CacheDelta items_delta(Player& player, const std::vector<std::string>& ids) {
  const json& items = player_state(player)["items"];
  json stacks = json::object();
  for (const std::string& id : ids) stacks[id] = items.is_object() && items.contains(id) ? items[id] : json::array();
  return set_items(player, stacks);
}

Reply with_status(json data, Player& player, const CacheDelta& delta = {}) {
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = ss::user_status(player);
  if (!delta.empty()) reply.client_cache_update = delta.value();
  return reply;
}

Reply index(const Request& request, Player& player) {
  const long long left = settle_fuel(request, player);
  const json& us = ss::user_status(player);
  return with_status({{"cmdr_energy_max", number(us.value("cmdr_energy_max", json(0)))},
                      {"cmdr_energy_update_left", left},
                      {"protect_expire", protect_left(request, player)}},
                     player);
}

std::string next_equip_id(Player& player) {
  json& c = commander(player);
  const long long n = record_numbers::saturating_add(whole(c.value("made", json(0))), 1);
  c["made"] = n;
  return "soldier-" + std::to_string(n);
}

Reply synthesis(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string key = request_params::key_text(n.whole("recipe", 1, 99999999));
  if (auto refused = n.refusal()) return *refused;
  const json* recipe = row(config_table(request, "QZ_recipe"), key);
  if (!recipe) return Reply::error("1", "没有这个配方");
  const json& parts = recipe->value("part", json::array());
  std::vector<std::string> modules;
  if (parts.is_array()) {
    for (const json& p : parts) modules.push_back(id_of(p));
  }
  for (const std::string& m : modules) {
    if (ss::owned_count(player, m) < 1) return Reply::error("1", "模组不足");
  }
  const double sort = number(recipe->value("sort", json(0)));
  const std::string made = id_of(recipe->value("unique_equip_id", json()));
  const json* equipRow = row(config_table(request, "equip"), made);
  if (made.empty() || (sort != 3 && !equipRow)) return Reply::error("1", "没有这个配方");
  CacheDelta delta;
  std::vector<std::string> changed = modules;
  for (const std::string& m : modules) ss::take_items(player, m, 1);
  if (sort == 3) {
    ss::add_items(player, made, 1);
    changed.push_back(made);
  }
  delta.merge(items_delta(player, changed));
  if (sort != 3) {
    const std::string id = next_equip_id(player);
    delta.merge(add_or_update_equips(player, {{id, ss::equip_record(request, id, made)}}));
  }
  return with_status(json::object(), player, delta);
}

// One shield at a time: while one runs the workshop hides its button, and a second request is
// refused with the item kept.
Reply protect(const Request& request, Player& player) {
  if (protect_left(request, player) > 0) return Reply::error("1", "护盾已激活");
  if (ss::owned_count(player, kShieldItem) < 1) return Reply::error("1", "护盾发生器不足");
  CacheDelta delta = ss::take_items(player, kShieldItem, 1);
  commander(player)["protect_until"] = now_seconds(request) + kShieldSeconds;
  return with_status({{"protect_expire", kShieldSeconds}}, player, delta);
}

// The targets the search draws from: computer targets, other players, and one player whose
// combat is unknown. Portraits are `role_head_icon` keys.
const json& target_pool() {
  static const json pool = json::parse(R"([
    {"uid": "robot1001", "name": "巡逻机兵", "role": 1, "combat": 9800},
    {"uid": "robot1002", "name": "守备机兵", "role": 2, "combat": 12400},
    {"uid": "robot1003", "name": "重装机兵", "role": 3, "combat": 15100},
    {"uid": "robot1004", "name": "突击机兵", "role": 1, "combat": 8600},
    {"uid": "20011", "name": "钢铁之心", "role": 2, "combat": 14800},
    {"uid": "20012", "name": "银翼", "role": 3, "combat": 16900},
    {"uid": "20013", "name": "雷霆&闪电", "role": 1, "combat": 13300},
    {"uid": "20014", "name": "无名", "role": 2}
  ])");
  return pool;
}

Reply search(const Request& request, Player& player) {
  if (!request.world) return Reply::ok({{"users", json::array()}});
  std::mt19937& rng = request.world->rng;
  json pool = target_pool();
  std::vector<size_t> order(pool.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  const size_t count = 6 + rng() % 3;
  json users = json::array();
  json offered = json::array();
  for (size_t i = 0; i < count && i < order.size(); ++i) {
    users.push_back(pool[order[i]]);
    offered.push_back(pool[order[i]]["uid"]);
  }
  // The rob's start takes only a target of the last search.
  commander(player)["rob_targets"] = std::move(offered);
  return Reply::ok({{"users", users}});
}

double need_of(const Request& request, long long level) {
  const json* r = row(config_table(request, "equip_level_up"), std::to_string(level));
  return r ? number(r->value("strongthen_1_exp", json(0))) : 0;
}

// A module: a part of a recipe of the workshop.
bool is_module(const Request& request, const std::string& item) {
  for (const auto& [key, recipe] : config_table(request, "QZ_recipe").items()) {
    const json& parts = ss::field(recipe, "part");
    if (!parts.is_array()) continue;
    for (const json& part : parts)
      if (id_of(part) == item) return true;
  }
  return false;
}

// The units of `counts` (items 29, 31, 32 in slot order, each unit worth `perUnit`) that the
// refine pop's feeding check takes from a soldier at `level` with `exp`: before each unit, a
// player level or top level at most the level stops the feeding; a unit adds its exp and the
// level rises while its need is above 0 and below the exp (at most top + 1 levels a unit, the
// caps met by the next test). Counted in runs of units up to the next level, so a large count
// costs no more than the levels it passes.
std::array<double, 3> units_fed(const Request& request, const std::vector<double>& counts,
                                const std::array<double, 3>& perUnit, long long level, double exp,
                                double playerLevel, double top) {
  std::array<double, 3> taken{};
  for (size_t i = 0; i < 3; ++i) {
    double left = counts[i];
    while (left > 0) {
      if (playerLevel <= level || top <= level) return taken;
      const double need = need_of(request, level);
      const double p = perUnit[i];
      // No level can pass (no exp per unit, or a level without a need): every unit goes in.
      double run = left;
      if (p > 0 && need > 0) run = std::min(left, need >= exp ? std::floor((need - exp) / p) + 1 : 1);
      taken[i] += run;
      left -= run;
      exp += run * p;
      for (long long passes = 0; passes <= top; ++passes) {
        const double n = need_of(request, level);
        if (!(n > 0 && n < exp)) break;
        exp -= n;
        level += 1;
      }
    }
  }
  return taken;
}

}  // namespace

std::optional<Reply> rob_battle_refusal(const Request& request, Player& player, json* named) {
  request_params::Numbers n(request);
  const std::string item = request_params::key_text(n.whole("item_id", 1, 99999999));
  if (auto refused = n.refusal()) return refused;
  if (!is_module(request, item)) return Reply::error("1", "该碎片不可抢夺");
  // The workshop offers a rob only for a module the player has none of.
  if (ss::owned_count(player, item) >= 1) return Reply::error("1", "已拥有该碎片");
  const std::string target = request.param("target_uid");
  bool offered = false;
  for (const json& uid : ss::field(ss::field(player.data, "commander"), "rob_targets"))
    offered = offered || (uid.is_string() && uid.get_ref<const std::string&>() == target);
  if (!offered) return Reply::error("1", "目标不存在");
  if (number(ss::field(ss::field(player.data, "user_status"), "cmdr_energy")) < 2) return Reply::error("1", "燃料不足");
  if (named) *named = {{"item_id", item}, {"target_uid", target}};
  return std::nullopt;
}

// The soldier refine (handlers.h): reached through `equip.level_up`.
Reply soldier_refine(const Request& request, Player& player) {
  json& equips = player_state(player)["equip"];
  const std::string id = request.param("equip_id");
  if (!equips.is_object() || !equips.contains(id) || !equips[id].is_object()) return Reply::error("1", "没有这个战士");
  json record = equips[id];
  const std::string text = request.param("materials");
  std::vector<double> counts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('_', start), text.size());
    auto n = request_params::whole_text(std::string_view(text).substr(start, end - start), 0, 1000000);
    if (!n) return Reply::error("1", "材料不对");
    counts.push_back(static_cast<double>(*n));
    start = end + 1;
  }
  // The older upgrade scene pads its list with "0" to four entries: trailing zeros are accepted.
  while (counts.size() > 3 && counts.back() == 0) counts.pop_back();
  if (counts.size() != 3) return Reply::error("1", "材料不对");
  double total = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (ss::owned_count(player, kRefineItems[i]) < counts[i]) return Reply::error("1", "道具缺失！");
    total += counts[i];
  }
  if (total <= 0) return Reply::error("1", "请选择升级材料");
  const json* equipRow = row(config_table(request, "equip"), id_of(record.value("c_id", json())));
  const double top = equipRow ? number(equipRow->value("lv_limit", json(0))) : 0;
  const double playerLevel = number(ss::user_status(player).value("level", json(1)));
  long long level = whole(record.value("level", json(1)), 1);
  double exp = number(record.value("exp", json(0)));
  if (level >= top) return Reply::error("1", "精炼到最高级了！");
  if (level >= playerLevel) return Reply::error("1", "高于基地等级");
  std::array<double, 3> perUnit{};
  for (size_t i = 0; i < 3; ++i) {
    const json* item = row(config_table(request, "item"), kRefineItems[i]);
    const json& effect = item ? item->value("use_effect", json::array()) : json::array();
    perUnit[i] = effect.is_array() && !effect.empty() ? number(effect[0]) : 0;
  }
  const std::array<double, 3> taken = units_fed(request, counts, perUnit, level, exp, playerLevel, top);
  for (size_t i = 0; i < 3; ++i) exp += taken[i] * perUnit[i];
  for (;;) {
    const double need = need_of(request, level);
    if (!(need > 0 && need < exp && level < playerLevel && level < top)) break;
    exp -= need;
    level += 1;
  }
  record["level"] = level;
  record["exp"] = exp;
  if (equipRow) record["attr_abilitys"] = config_attr_abilitys(*equipRow, level);
  std::vector<std::string> used;
  for (size_t i = 0; i < 3; ++i) {
    if (taken[i] <= 0) continue;
    ss::take_items(player, kRefineItems[i], taken[i]);
    used.push_back(kRefineItems[i]);
  }
  CacheDelta delta = items_delta(player, used);
  delta.merge(add_or_update_equips(player, {{id, record}}));
  return with_status({{"level", level}, {"exp", exp}}, player, delta);
}

HandlerTable soldier_handlers() {
  return {
      {"commander.index", index},
      {"commander.synthesis", synthesis},
      {"commander.protect", protect},
      {"commander.search", search},
  };
}

}  // namespace realm
