// The nation server (the nation war): the cities of config "dynasty_castle", every player's
// march and the city battles, in one state shared by all players (World::nation_war), made on the
// first request from the config table (each row's realm field `owner` is its first nation) and
// moved by the realm's clock before every answer.
//
// Players are named by their public player id (`uid` of the record), never by their token: a
// `whole_map` reply lists every player, and a token there would hand each player the others'
// credentials. A player's nation and first city come from its record's "nation_war" part
// {ctry, loc}; a player without one joins nation 1 + uid % 3 in that nation's lowest city.
//
// Marches: `go` takes a route `city_list` ("3_4_9_") that starts in the player's city, steps
// between neighbours and crosses only the player's own idle cities but for its two ends; it is
// refused (`could_go` 1) while the player walks or stands in a battle queue. The clock moves a
// marching player one city along `fcl` every kStepSeconds; at the end `fcl` empties, and a player
// who ends in a city of another nation joins its attacker queue (an undefended city changes hands
// at once). Every fighting city fights one bout every kBoutSeconds between the first entries of
// its queues, the loser drawn by the world's seeded generator; the loser leaves the queue for a
// neighbouring city of its own nation. A city whose defenders are all gone passes to the
// attackers; either queue empty ends the battle (`status` 0).
//
// Twelve other players march between the cities of their nations with routes drawn by the seeded
// generator, so the map moves the same way in every run. `assault` and `retreat` take the player
// out of its attacker queue along a route from the fought city (allowed from a position past twice
// the defenders, resp. past 2). `challenge` and `watch_log` hand the battle screen two teams and a
// seed (a city's watched fight keeps its seed, so a replay repeats). The rewards (supplies, tasks,
// rankings, the post's salary) are granted once a day each through the reply's deltas: at the
// realm's day boundary (the realm clock, not the war's) every one of them may be taken again.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "realm/battles/open_battle.h"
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

constexpr double kStepSeconds = 4;
constexpr double kBoutSeconds = 60;
constexpr int kMarchers = 12;
constexpr int kFirstMarcherUid = 30001;

const char* const kNames[] = {"铁甲雄狮", "星火", "战神之锤", "苍穹之翼", "黑曜", "风暴骑士",
                              "钢铁洪流", "赤霄", "银河守望", "雷鸣", "破军", "天狼"};
const char* const kGuilds[] = {"铁血联盟", "", "星辰公会", "机甲之魂"};

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double now(const World& world) {
  const json& nw = world.nation_war;
  if (nw.is_object() && nw.contains("fixed_clock")) return nw["fixed_clock"].get<double>();
  const double offset = nw.is_object() && nw.contains("offset") ? nw["offset"].get<double>() : 0;
  return wall_seconds() + offset;
}

const json& castle(const Request& request) { return config(request, "dynasty_castle"); }

std::vector<int> neighbours(const Request& request, int city) {
  std::vector<int> out;
  const json& row = field(castle(request), std::to_string(city));
  for (int slot = 1; slot <= 5; ++slot) {
    const long long n = whole(field(row, "adjoinID" + std::to_string(slot)));
    if (n > 0) out.push_back(static_cast<int>(n));
  }
  return out;
}

bool adjacent(const Request& request, int a, int b) {
  auto na = neighbours(request, a);
  auto nb = neighbours(request, b);
  return std::find(na.begin(), na.end(), b) != na.end() || std::find(nb.begin(), nb.end(), a) != nb.end();
}

json& city_of(json& nw, int id) { return nw["cities"][std::to_string(id)]; }

// A queue entry of a player record, with its current troops.
json queue_entry(const json& p) {
  return {{"id", p["id"]}, {"name", p["name"]}, {"lv", p["lv"]}, {"gud", p["gud"]}, {"ttl", p["ttl"]},
          {"ctry", p["ctry"]}, {"rl", p["rl"]}, {"hp", p["hp"]}, {"hp_x", p["hp_x"]}};
}

json make_player(const std::string& id, int ctry, int loc, const std::string& name, int level, const json& guild,
                 const json& title, int role, int hp) {
  return {{"id", id}, {"ctry", ctry}, {"loc", loc}, {"fc", loc}, {"fcl", json::array()}, {"hp", hp}, {"hp_x", 1000},
          {"name", name}, {"lv", level}, {"gud", guild}, {"ttl", title}, {"rl", role}, {"step_at", 0.0},
          {"rest_until", 0.0}};
}

// The lowest city a nation holds (1 when it holds none).
int first_city(const json& nw, int ctry) {
  int best = 0;
  for (const auto& [key, c] : nw["cities"].items()) {
    const int id = static_cast<int>(whole(c["id"]));
    if (whole(c["country"]) == ctry && (best == 0 || id < best)) best = id;
  }
  return best == 0 ? 1 : best;
}

// A route over the nation's idle cities from `from` to `to` (breadth first, neighbours in slot
// order), empty when there is none.
std::vector<int> own_route(const Request& request, json& nw, int from, int to, int ctry) {
  std::map<int, int> previous{{from, from}};
  std::deque<int> open{from};
  while (!open.empty()) {
    const int c = open.front();
    open.pop_front();
    if (c == to) break;
    for (int n : neighbours(request, c)) {
      if (previous.count(n)) continue;
      const json& city = city_of(nw, n);
      if (whole(city["country"]) != ctry || whole(city["status"]) != 0) continue;
      previous[n] = c;
      open.push_back(n);
    }
  }
  if (!previous.count(to)) return {};
  std::vector<int> route{to};
  while (route.back() != from) route.push_back(previous[route.back()]);
  std::reverse(route.begin(), route.end());
  return route;
}

json& ensure_state(const Request& request) {
  World& world = *request.world;
  json& nw = world.nation_war;
  if (nw.is_object() && nw.contains("cities")) return nw;
  if (!nw.is_object()) nw = json::object();
  const double t = now(world);
  nw["cities"] = json::object();
  nw["players"] = json::object();
  for (const auto& [key, row] : castle(request).items()) {
    const long long id = whole(json(key));
    if (id <= 0) continue;
    json queues = {{"attacker", json::array()}, {"defender", json::array()}};
    nw["cities"][key] = {{"id", id}, {"status", 0}, {"country", whole(field(row, "owner"), 1)}, {"players", queues},
                         {"next_fight", 0.0}, {"log_seed", 7000 + id}};
  }
  // The sample battle: city 7 of nation 1, beside nation 2's city 8, with four attackers of
  // nation 2 and two defenders; a player of nation 2 marching in stands fifth.
  if (nw["cities"].contains("7")) {
    json& c = city_of(nw, 7);
    for (int i = 0; i < 6; ++i) {
      const bool attacker = i < 4;
      const std::string id = std::to_string(kFirstMarcherUid + kMarchers + i);
      json p = make_player(id, attacker ? 2 : 1, 7, std::string(kNames[(i + 5) % kMarchers]) + (attacker ? "甲" : "乙"),
                           20 + i, kGuilds[i % 4], i == 0 ? json(2) : json(""), 1 + i % 3, 600 + 50 * i);
      c["players"][attacker ? "attacker" : "defender"].push_back(queue_entry(p));
      nw["players"][id] = std::move(p);
    }
    c["status"] = 1;
    c["next_fight"] = t + kBoutSeconds;
  }
  // The marchers: two per nation and city band, each starting in a city of its nation.
  for (int i = 0; i < kMarchers; ++i) {
    const int ctry = 1 + i % 3;
    std::vector<int> own;
    for (const auto& [key, c] : nw["cities"].items())
      if (whole(c["country"]) == ctry && whole(c["status"]) == 0) own.push_back(static_cast<int>(whole(c["id"])));
    std::sort(own.begin(), own.end());
    const int loc = own.empty() ? 1 : own[world.rng() % own.size()];
    const std::string id = std::to_string(kFirstMarcherUid + i);
    nw["players"][id] = make_player(id, ctry, loc, kNames[i], 15 + i, kGuilds[i % 4], "", 1 + i % 3, 1000);
  }
  return nw;
}

// The public id of the requesting player, registering it on first sight.
std::string own_id(const Request& request, Player& player) {
  json& nw = ensure_state(request);
  json& status = user_status(player);
  std::string id = text(field(status, "uid"));
  if (id.empty()) {
    id = std::to_string(request.world->next_uid++);
    status["uid"] = id;
  }
  if (!nw["players"].contains(id)) {
    const json& part = field(player.data, "nation_war");
    const long long uid = whole(json(id), 0);
    int ctry = static_cast<int>(whole(field(part, "ctry"), 1 + uid % 3));
    if (ctry < 1 || ctry > 3) ctry = 1;
    int loc = static_cast<int>(whole(field(part, "loc"), 0));
    if (!nw["cities"].contains(std::to_string(loc))) loc = first_city(nw, ctry);
    std::string name = text(field(status, "show_name"));
    if (name.empty()) name = text(field(status, "name"));
    nw["players"][id] = make_player(id, ctry, loc, name, static_cast<int>(whole(field(status, "level"), 1)), "", 4,
                                    static_cast<int>(whole(field(status, "role"), 1)), 1000);
    nw["players"][id]["feats"] = whole(field(part, "feats"), 2);
  }
  return id;
}

// Where a player stands in a city's queues: side and 1-based position, position 0 when absent.
std::pair<std::string, int> queue_place(const json& city, const std::string& id) {
  for (const char* side : {"attacker", "defender"}) {
    const json& q = city["players"][side];
    for (std::size_t i = 0; i < q.size(); ++i)
      if (q[i]["id"] == id) return {side, static_cast<int>(i) + 1};
  }
  return {"", 0};
}

bool queued_anywhere(json& nw, const std::string& id) {
  for (auto& [key, c] : nw["cities"].items())
    if (queue_place(c, id).second > 0) return true;
  return false;
}

void remove_from_queues(json& city, const std::string& id) {
  for (const char* side : {"attacker", "defender"}) {
    json& q = city["players"][side];
    json kept = json::array();
    for (json& e : q)
      if (e["id"] != id) kept.push_back(std::move(e));
    q = std::move(kept);
  }
}

// A player who reaches the end of a march in a city of another nation.
void arrive(json& nw, json& p, double at) {
  json& city = city_of(nw, static_cast<int>(whole(p["loc"])));
  if (whole(city["country"]) == whole(p["ctry"])) return;
  json& defenders = city["players"]["defender"];
  if (defenders.empty() && whole(city["status"]) == 0) {
    city["country"] = p["ctry"];  // nobody defends it: it changes hands at once
    return;
  }
  city["players"]["attacker"].push_back(queue_entry(p));
  if (whole(city["status"]) == 0) {
    city["status"] = 1;
    city["next_fight"] = at + kBoutSeconds;
  }
}

// The loser of a bout steps back to a neighbouring city of its nation (or stays).
void send_back(const Request& request, json& nw, const std::string& id) {
  if (!nw["players"].contains(id)) return;
  json& p = nw["players"][id];
  for (int n : neighbours(request, static_cast<int>(whole(p["loc"])))) {
    if (whole(city_of(nw, n)["country"]) == whole(p["ctry"])) {
      p["loc"] = n;
      p["fc"] = n;
      break;
    }
  }
  p["hp"] = p["hp_x"];
}

void fight_bouts(const Request& request, json& nw, double t) {
  World& world = *request.world;
  for (auto& [key, city] : nw["cities"].items()) {
    while (whole(city["status"]) != 0 && t >= city["next_fight"].get<double>()) {
      json& attackers = city["players"]["attacker"];
      json& defenders = city["players"]["defender"];
      if (!attackers.empty() && !defenders.empty()) {
        const bool attackerLoses = world.rng() % 2 == 0;
        json& queue = attackerLoses ? attackers : defenders;
        const std::string loser = text(queue[0]["id"]);
        queue.erase(queue.begin());
        send_back(request, nw, loser);
      }
      city["next_fight"] = city["next_fight"].get<double>() + kBoutSeconds;
      if (defenders.empty() && !attackers.empty()) city["country"] = attackers[0]["ctry"];
      if (attackers.empty() || defenders.empty()) {
        city["status"] = 0;
        attackers = json::array();
        defenders = json::array();
      }
    }
  }
}

void walk_marches(const Request& request, json& nw, double t, const std::string& self) {
  World& world = *request.world;
  for (auto& [id, p] : nw["players"].items()) {
    json& fcl = p["fcl"];
    while (!fcl.empty() && t >= p["step_at"].get<double>()) {
      auto at = std::find(fcl.begin(), fcl.end(), p["loc"]);
      if (at == fcl.end() || at + 1 == fcl.end()) {
        fcl = json::array();
        break;
      }
      p["loc"] = *(at + 1);
      const double stepped = p["step_at"].get<double>();
      p["step_at"] = stepped + kStepSeconds;
      if (p["loc"] == fcl.back()) {
        fcl = json::array();
        p["fc"] = p["loc"];
        p["rest_until"] = stepped + kStepSeconds * 2;
        arrive(nw, p, stepped);
      }
    }
    // The realm's marchers set out again after a rest.
    const long long uid = whole(json(id), 0);
    const bool marcher = uid >= kFirstMarcherUid && uid < kFirstMarcherUid + kMarchers;
    if (!marcher || id == self || !fcl.empty() || t < p["rest_until"].get<double>()) continue;
    const int ctry = static_cast<int>(whole(p["ctry"]));
    std::vector<int> own;
    for (auto& [key, c] : nw["cities"].items())
      if (whole(c["country"]) == ctry && whole(c["status"]) == 0 && c["id"] != p["loc"])
        own.push_back(static_cast<int>(whole(c["id"])));
    std::sort(own.begin(), own.end());
    if (own.empty()) continue;
    const int to = own[world.rng() % own.size()];
    std::vector<int> route = own_route(request, nw, static_cast<int>(whole(p["loc"])), to, ctry);
    if (route.size() < 2) {
      p["rest_until"] = t + kStepSeconds;
      continue;
    }
    p["fcl"] = route;
    p["fc"] = to;
    p["step_at"] = t + kStepSeconds;
  }
}

// Moves the state to now and gives the requester's id.
std::string advance(const Request& request, Player& player) {
  const std::string self = own_id(request, player);
  json& nw = request.world->nation_war;
  const double t = now(*request.world);
  walk_marches(request, nw, t, self);
  fight_bouts(request, nw, t);
  return self;
}

std::vector<int> parse_city_list(const std::string& list) {
  std::vector<int> out;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('_', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) {
      auto n = request_params::whole_text(std::string_view(list).substr(start, end - start), 1, 100000);
      if (!n) return {};
      out.push_back(static_cast<int>(*n));
    }
    start = end + 1;
  }
  return out;
}

// A route the player may walk from `start`: neighbours all the way, own idle cities but its
// two ends.
bool route_allowed(const Request& request, json& nw, const std::vector<int>& route, int start, int ctry) {
  if (route.size() < 2 || route.front() != start) return false;
  for (int id : route)
    if (!nw["cities"].contains(std::to_string(id))) return false;
  for (std::size_t i = 0; i + 1 < route.size(); ++i)
    if (!adjacent(request, route[i], route[i + 1])) return false;
  for (std::size_t i = 1; i + 1 < route.size(); ++i) {
    const json& c = city_of(nw, route[i]);
    if (whole(c["country"]) != ctry || whole(c["status"]) != 0) return false;
  }
  return true;
}

void start_march(json& p, const std::vector<int>& route, double t) {
  p["fcl"] = route;
  p["fc"] = route.back();
  p["step_at"] = t + kStepSeconds;
}

json public_player(const json& p) {
  return {{"id", p["id"]}, {"ctry", p["ctry"]}, {"loc", p["loc"]}, {"fc", p["fc"]},
          {"fcl", p["fcl"]}, {"hp", p["hp"]}, {"hp_x", p["hp_x"]}};
}

json city_info_of(const World& world, const json& city) {
  const double remain = std::max(0.0, std::ceil(city["next_fight"].get<double>() - now(world)));
  return {{"id", city["id"]}, {"players", city["players"]},
          {"next_fight_remain", whole(city["status"]) != 0 ? static_cast<long long>(remain) : 0}};
}

Reply whole_map(const Request& request, Player& player) {
  advance(request, player);
  json& nw = request.world->nation_war;
  json players = json::array();
  for (auto& [id, p] : nw["players"].items()) players.push_back(public_player(p));
  json cities = json::object();
  for (auto& [key, c] : nw["cities"].items())
    cities[key] = {{"id", c["id"]}, {"status", c["status"]}, {"country", c["country"]}, {"players", c["players"]}};
  return Reply::ok({{"players", std::move(players)}, {"cities", std::move(cities)}});
}

Reply nation_go(const Request& request, Player& player) {
  const std::string self = advance(request, player);
  json& nw = request.world->nation_war;
  json& p = nw["players"][self];
  if (!p["fcl"].empty() || queued_anywhere(nw, self)) return Reply::ok({{"could_go", 1}});
  const std::vector<int> route = parse_city_list(request.param("city_list"));
  const int loc = static_cast<int>(whole(p["loc"]));
  if (route.size() == 2 && route[0] == loc && route[1] == loc) return Reply::ok({{"could_go", 0}});
  if (!route_allowed(request, nw, route, loc, static_cast<int>(whole(p["ctry"]))))
    return Reply::error("route_refused", "路径不可达");
  start_march(p, route, now(*request.world));
  return Reply::ok({{"could_go", 0}});
}

// An assault (past twice the defenders) or a retreat (past 2) out of the attacker queue of the
// route's first city.
Reply leave_battle(const Request& request, Player& player, bool assault) {
  const std::string self = advance(request, player);
  json& nw = request.world->nation_war;
  json& p = nw["players"][self];
  const std::vector<int> route = parse_city_list(request.param("city_list"));
  if (route.empty() || !nw["cities"].contains(std::to_string(route.front())))
    return Reply::error("route_refused", "路径不可达");
  json& city = city_of(nw, route.front());
  const auto [side, place] = queue_place(city, self);
  const int defenders = static_cast<int>(city["players"]["defender"].size());
  const bool allowed = side == "attacker" && (assault ? place > 2 * defenders : place > 2);
  if (!allowed) return Reply::error("queue_refused", assault ? "队列不满足条件，不能突进" : "队列不满足条件，不能撤退");
  if (!route_allowed(request, nw, route, route.front(), static_cast<int>(whole(p["ctry"]))))
    return Reply::error("route_refused", "路径不可达");
  remove_from_queues(city, self);
  p["loc"] = route.front();
  start_march(p, route, now(*request.world));
  return Reply::ok();
}

Reply assault(const Request& request, Player& player) { return leave_battle(request, player, true); }
Reply retreat(const Request& request, Player& player) { return leave_battle(request, player, false); }

// The city of the request's `city`, or null.
json* requested_city(const Request& request) {
  json& nw = request.world->nation_war;
  auto n = request_params::whole_text(request.param("city"), 1, 999999);
  if (!n || !nw["cities"].contains(std::to_string(*n))) return nullptr;
  return &city_of(nw, static_cast<int>(*n));
}

Reply city_info(const Request& request, Player& player) {
  advance(request, player);
  json* city = requested_city(request);
  if (!city) return Reply::error("no_city", "城池不存在");
  return Reply::ok({{"data", {{"city_info", city_info_of(*request.world, *city)}}}});
}

// A borrowed general joins the player's side of the city's battle.
Reply assist(const Request& request, Player& player) {
  const std::string self = advance(request, player);
  json* city = requested_city(request);
  if (!city) return Reply::error("no_city", "城池不存在");
  if (whole((*city)["status"]) == 0) return Reply::error("no_battle", "该城不在战斗中！");
  json& nw = request.world->nation_war;
  const json& p = nw["players"][self];
  const bool defends = whole((*city)["country"]) == whole(p["ctry"]);
  const long long n = record_numbers::saturating_add(whole(nw.value("borrowed", json(0))), 1);
  nw["borrowed"] = n;
  json general = make_player("g" + std::to_string(n), static_cast<int>(whole(p["ctry"])), 0, "猛将", 30, "",
                             json(""), 2, 1000);
  (*city)["players"][defends ? "defender" : "attacker"].push_back(queue_entry(general));
  return Reply::ok({{"data", {{"city_info", city_info_of(*request.world, *city)}}}});
}

Reply fight(const Request& request, Player& player, bool watch) {
  advance(request, player);
  json* city = requested_city(request);
  if (!city) return Reply::error("no_city", "城池不存在");
  if (watch) {
    return Reply::ok({{"attacker", bench_defenders(0.9)}, {"defender", bench_defenders(1)},
                      {"seed", (*city)["log_seed"]}});
  }
  // A duel is fought only in a city at war; it opens the player's battle there.
  if (whole((*city)["status"]) == 0) return Reply::error("no_battle", "该城不在战斗中！");
  open_battle::open(player, "nation", {{"city", (*city)["id"]}});
  return Reply::ok({{"attacker", battle_attacker(request, player)}, {"defender", bench_defenders(1)},
                    {"seed", request.world->rng() % 1000000}});
}

Reply challenge(const Request& request, Player& player) { return fight(request, player, false); }
Reply watch_log(const Request& request, Player& player) { return fight(request, player, true); }

json& own_record(const Request& request, Player& player) {
  const std::string self = advance(request, player);
  return request.world->nation_war["players"][self];
}

// The player's nation record with today's rewards: on a new day every reward may be taken again.
json& reward_record(const Request& request, Player& player) {
  json& p = own_record(request, player);
  if (!p.is_object()) return p;
  if (roll_day(p, "reward_day", request)) {
    for (const char* flag : {"supplies_taken", "single_taken", "city_taken", "official_taken"}) p.erase(flag);
    if (auto t = p.find("tasks"); t != p.end() && t->is_object())
      for (json& task : *t)
        if (task.is_object()) task["got_reward"] = false;
  }
  return p;
}

Reply get_feats(const Request& request, Player& player) {
  return Reply::ok({{"data", {{"feats", own_record(request, player).value("feats", json(2))}}}});
}

const json kSupplies = json::array({json::array({4, 0, 5000}), json::array({3, 31, 2})});
constexpr int kSuppliesTarget = 10;

Reply get_citynum_data(const Request& request, Player& player) {
  own_record(request, player);
  return Reply::ok({{"reward", kSupplies}, {"have_citynum", kSuppliesTarget}});
}

// Grants a reward list once, marking `flag` on the player's nation record; null when taken.
std::optional<Reply> grant_once(const Request& request, Player& player, const std::string& flag, const json& reward,
                                json data) {
  json& p = reward_record(request, player);
  if (p.value(flag, false)) return std::nullopt;
  p[flag] = true;
  stamp_day(p, "reward_day", request);
  Grant grant;
  for (const json& tuple : reward) grant_tuple(request, player, tuple, 1, grant);
  grant.statusChanged = true;
  data["reward"] = reward;
  Reply reply = Reply::ok({{"data", std::move(data)}});
  return grant.finish(player, reply);
}

Reply get_citynum_reward(const Request& request, Player& player) {
  auto r = grant_once(request, player, "supplies_taken", kSupplies, {{"have_citynum", kSuppliesTarget}});
  return r ? *r : Reply::error("taken", "已领取");
}

json& tasks(json& p) {
  if (!p.contains("tasks")) {
    p["tasks"] = {{"task1", {{"city", 7}, {"rank", 2}, {"task_id", 1}, {"got_reward", false}}},
                  {"task2", {{"city", 13}, {"rank", 12}, {"task_id", 2}, {"got_reward", true}}}};
  }
  return p["tasks"];
}

Reply nation_task(const Request& request, Player& player) {
  return Reply::ok({{"data", tasks(reward_record(request, player))}});
}

// The reward of a task at its rank: the last matching row of dynasty_task_reward by key.
json task_reward(const Request& request, const json& task) {
  const json& rows = config(request, "dynasty_task_reward");
  json reward = json::array();
  for (long long key = 1;; ++key) {
    const json& row = field(rows, std::to_string(key));
    if (row.is_null()) break;
    const long long rank = whole(task["rank"]);
    if (text(field(row, "type")) == text(task["task_id"]) && whole(field(row, "start_rank")) <= rank &&
        rank <= whole(field(row, "end_rank")))
      reward = field(row, "reward");
  }
  return reward;
}

Reply get_task_reward(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string taskId = request_params::key_text(n.whole("task_id", 1, 999999));
  if (auto refused = n.refusal()) return *refused;
  json& record = reward_record(request, player);
  json& set = tasks(record);
  for (const char* name : {"task1", "task2"}) {
    json& task = set[name];
    if (text(task["task_id"]) != taskId) continue;
    if (task["got_reward"] == true) return Reply::error("taken", "已领取");
    task["got_reward"] = true;
    stamp_day(record, "reward_day", request);
    const json reward = task_reward(request, task);
    Grant grant;
    for (const json& tuple : reward) grant_tuple(request, player, tuple, 1, grant);
    grant.statusChanged = true;
    json data = set;
    data["reward"] = reward;
    Reply reply = Reply::ok({{"data", std::move(data)}});
    return grant.finish(player, reply);
  }
  return Reply::error("no_task", "任务不存在");
}

json ranking_rows(int count, const std::string& scoreKey) {
  json top = json::array();
  for (int i = 0; i < count; ++i)
    top.push_back({{"name", kNames[i % kMarchers]}, {"level", 40 - i}, {scoreKey, 900 - 37 * i}, {"rank", i + 1}});
  return top;
}

const json kSingleReward = json::array({json::array({4, 0, 8000}), json::array({8, 0, 120})});
const json kCityReward = json::array({json::array({4, 0, 12000}), json::array({3, 31, 1}), json::array({5, 0, 20})});

Reply get_single_rank(const Request& request, Player& player) {
  own_record(request, player);
  return Reply::ok({{"data", {{"top", ranking_rows(10, "score")}, {"reward", kSingleReward}, {"do_level", 2},
                              {"single_win", 9}}}});
}

Reply get_city_rank(const Request& request, Player& player) {
  own_record(request, player);
  return Reply::ok({{"data", {{"top", ranking_rows(8, "score")}, {"reward", kCityReward}, {"do_level", 1},
                              {"get_city", 2}}}});
}

Reply get_arena_rank(const Request& request, Player& player) {
  own_record(request, player);
  const json& posts = config(request, "dynasty_official");
  const long long count = std::max<long long>(1, static_cast<long long>(posts.size()));
  json top = json::array();
  for (int i = 0; i < 20; ++i)
    top.push_back({{"official_level", 1 + i % count}, {"name", kNames[i % kMarchers]}, {"rank", i + 1}});
  return Reply::ok({{"data", {{"top", std::move(top)}, {"arena_rank", 30}, {"rank", 3}}}});
}

Reply get_single_reward(const Request& request, Player& player) {
  auto r = grant_once(request, player, "single_taken", kSingleReward, json::object());
  return r ? *r : Reply::error("taken", "已领取");
}

Reply get_city_reward(const Request& request, Player& player) {
  auto r = grant_once(request, player, "city_taken", kCityReward, json::object());
  return r ? *r : Reply::error("taken", "已领取");
}

// The salary of the player's post, the amounts of its row's daily_reward entries [type, amount,
// amount] as RewardTuples.
Reply get_official_reward(const Request& request, Player& player) {
  json salary = json::array();
  for (const json& entry : field(field(config(request, "dynasty_official"), "3"), "daily_reward"))
    if (entry.is_array() && entry.size() >= 2) salary.push_back(json::array({entry[0], 0, entry[1]}));
  auto r = grant_once(request, player, "official_taken", salary, json::object());
  return r ? *r : Reply::error("taken", "已领取");
}

}  // namespace

void nation_war_advance(World& world, double seconds) {
  json& nw = world.nation_war;
  if (!nw.is_object()) nw = json::object();
  if (nw.contains("fixed_clock")) {
    nw["fixed_clock"] = nw["fixed_clock"].get<double>() + seconds;
  } else {
    nw["offset"] = nw.value("offset", 0.0) + seconds;
  }
}

void nation_war_fix_clock(World& world, double seconds) {
  if (!world.nation_war.is_object()) world.nation_war = json::object();
  world.nation_war["fixed_clock"] = seconds;
}

HandlerTable nation_handlers() {
  return {
      {"ping", ping},
      {"whole_map", whole_map},
      {"go", nation_go},
      {"assault", assault},
      {"retreat", retreat},
      {"city_info", city_info},
      {"assist", assist},
      {"challenge", challenge},
      {"watch_log", watch_log},
      {"get_feats", get_feats},
      {"get_citynum_data", get_citynum_data},
      {"get_citynum_reward", get_citynum_reward},
      {"get_country_task", nation_task},
      {"get_task_reward", get_task_reward},
      {"get_single_rank", get_single_rank},
      {"get_city_rank", get_city_rank},
      {"get_arena_rank", get_arena_rank},
      {"get_single_reward", get_single_reward},
      {"get_city_reward", get_city_reward},
      {"get_official_reward", get_official_reward},
  };
}

}  // namespace realm
