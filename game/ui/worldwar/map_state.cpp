/*
 * Holds the nation-war map's data and updates it from server replies. `open` must succeed first:
 * it sets the identity, the city graph and the tables that the later refreshes and route queries
 * rely on. City updates go both into the raw `mapInfo`, which routes and neighbour checks read,
 * and into `mapInfoTable`, which `city` reads. Player lists are compared with the known markers to
 * report what changed.
 */
#include "game/ui/worldwar/map_state.h"

#include <cmath>

#include "engine/platform/loose.h"

namespace game::ui::worldwar {

namespace {

using nlohmann::json;
namespace loose = engine::loose;

// A whole number read the loose way (0 otherwise); ids and nations are small.
int intOf(const json& value) {
  const auto n = loose::toNumber(value);
  // The bound keeps the value within the range of `int` before it is converted.
  if (!n || !std::isfinite(*n) || *n < -1e9 || *n > 1e9) return 0;
  return loose::wholeInt(*n);
}

double numberOf(const json& value) {
  const auto n = loose::toNumber(value);
  return n && std::isfinite(*n) ? *n : 0;
}

const json& member(const json& object, std::string_view key) {
  // Static, so the returned reference stays valid. A null is neither object nor array, which lets
  // callers chain lookups without checking each step.
  static const json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

}  // namespace

std::string idOf(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return loose::idText(value).value_or("");
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // Below 1e15 a double holds whole numbers exactly, so 12.0 is taken as an id, while 12.5 gives
    // "".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return loose::idText(value).value_or("");
  }
  return "";
}

std::optional<NationWarPlayer> readPlayer(const json& record) {
  if (!record.is_object()) return std::nullopt;
  NationWarPlayer p;
  p.id = idOf(member(record, "id"));
  if (p.id.empty()) return std::nullopt;
  p.ctry = intOf(member(record, "ctry"));
  p.loc = intOf(member(record, "loc"));
  p.fc = intOf(member(record, "fc"));
  const json& fcl = member(record, "fcl");
  if (fcl.is_array()) {
    p.fcl.reserve(fcl.size());
    // An unreadable entry becomes 0 instead of being dropped, so the list keeps its length and
    // order.
    for (const json& c : fcl) p.fcl.push_back(intOf(c));
  }
  p.hp = numberOf(member(record, "hp"));
  p.hp_x = numberOf(member(record, "hp_x"));
  return p;
}

std::string cityList(const std::vector<int>& route) {
  std::string out;
  out.reserve(route.size() * 4);
  for (int id : route) {
    out += std::to_string(id);
    out += '_';
  }
  return out;
}

int ownQueueIndex(const json& queue, const OwnIdentity& me) {
  if (!queue.is_array()) return 0;
  int index = 0;
  for (std::size_t i = 0; i < queue.size(); ++i)
    if (me.matches(idOf(member(queue[i], "id")))) index = static_cast<int>(i) + 1;
  return index;
}

bool assaultAllowed(int ownIndex, std::size_t defenders) {
  // Against 3 defenders position 7 may assault and position 6 may not; with none, position 1 is
  // enough. The sign is tested first because a negative index would turn huge in the cast.
  return ownIndex > 0 && static_cast<std::size_t>(ownIndex) > 2 * defenders;
}
bool retreatAllowed(int ownIndex) { return ownIndex > 2; }

// Everything that can fail is checked before the first member is written, which is what leaves the
// state untouched on false.
bool MapState::open(const json& data, const OwnIdentity& identity, const json* castle) {
  const json& players = member(data, "players");
  const json& cities = member(data, "cities");
  if (!players.is_array() || !cities.is_object()) return false;
  std::optional<NationWarPlayer> own;
  for (const json& record : players) {
    std::optional<NationWarPlayer> p = readPlayer(record);
    // When several records match, the last one is used.
    if (p && identity.matches(p->id)) own = std::move(p);
  }
  if (!own) return false;

  me = identity;
  // Has to come before the calls to `cityCount` and `position` below, which read the graph.
  graph.initConfig(castle);
  country = own->ctry;
  currentid = own->loc;
  nextcountid = own->fc;
  poplePath = own->fcl;
  hp = own->hp;
  maxhp = own->hp_x;
  heroPos = statePosition(graph.position(currentid));
  mapInfo = cities;
  // One slot for each city of the graph, at id - 1. Slots that the reply does not fill keep id 0,
  // which the other methods treat as absent.
  mapInfoTable.assign(static_cast<std::size_t>(graph.cityCount()), CityState{});
  for (auto it = cities.begin(); it != cities.end(); ++it) {
    const int id = intOf(json(it.key()));
    if (id < 1 || id > graph.cityCount()) continue;  // a city the table does not know
    CityState& c = mapInfoTable[static_cast<std::size_t>(id - 1)];
    c.id = id;
    c.status = intOf(member(*it, "status"));
    c.country = intOf(member(*it, "country"));
    c.players = member(*it, "players");
    c.statePos = statePosition(graph.position(id));
  }
  countNations(cities);
  // Needs `country`, `currentid`, `mapInfo` and the table, so it runs after all of them are set.
  refreshCityCanFight();
  // Markers of an earlier opening are dropped first, so none of them survives. `me` is already
  // set, which keeps the own record out.
  npcInfo.clear();
  refreshNpcInfo(players);
  return true;
}

void MapState::countNations(const json& cities) {
  nationCounts_[0] = nationCounts_[1] = nationCounts_[2] = 0;
  for (auto it = cities.begin(); it != cities.end(); ++it) {
    const int n = intOf(member(*it, "country"));
    if (n >= 1 && n <= 3) ++nationCounts_[n - 1];
  }
}

void MapState::refreshMapInfo(const json& cities) {
  if (!cities.is_object()) return;
  countNations(cities);
  for (auto it = cities.begin(); it != cities.end(); ++it) {
    // Replaces the city's whole entry, and does so before the id checks, so `mapInfo` also takes
    // cities that the table leaves out.
    mapInfo[it.key()] = *it;
    const int id = intOf(json(it.key()));
    if (id < 1 || id > static_cast<int>(mapInfoTable.size())) continue;
    CityState& c = mapInfoTable[static_cast<std::size_t>(id - 1)];
    if (c.id == 0) continue;  // not in the opening reply
    c.status = intOf(member(*it, "status"));
    c.country = intOf(member(*it, "country"));
    c.players = member(*it, "players");
  }
  refreshCityCanFight();
}

void MapState::refreshCityCanFight() {
  // Cleared in a pass of its own: a city can be marked from any of its neighbours, so clearing
  // inside the loop below could undo a mark already made.
  for (CityState& c : mapInfoTable) c.canFight = false;
  for (const CityState& c : mapInfoTable) {
    if (c.id == 0 || c.country != country) continue;
    for (const std::string& n : graph.neighbours(std::to_string(c.id))) {
      const json& latest = member(mapInfo, n);
      // A neighbour counts only when `mapInfo` has an entry for it; any other nation number
      // qualifies, 0 included.
      if (!latest.is_object() || intOf(member(latest, "country")) == country) continue;
      const int id = intOf(json(n));
      if (id >= 1 && id <= static_cast<int>(mapInfoTable.size()) && mapInfoTable[id - 1].id != 0)
        mapInfoTable[static_cast<std::size_t>(id - 1)].canFight = true;
    }
  }
  // Comes last because the loop may have marked the avatar's city when it stands on another
  // nation's ground.
  if (currentid >= 1 && currentid <= static_cast<int>(mapInfoTable.size()))
    mapInfoTable[static_cast<std::size_t>(currentid - 1)].canFight = false;
}

NpcChanges MapState::refreshNpcInfo(const json& players, std::optional<NationWarPlayer>* own) {
  NpcChanges changes;
  // A value that is not a list removes nobody, whereas an empty list removes every marker.
  if (!players.is_array()) return changes;
  std::unordered_map<std::string, bool> seen;
  seen.reserve(players.size());
  for (const json& record : players) {
    std::optional<NationWarPlayer> p = readPlayer(record);
    if (!p) continue;
    if (me.matches(p->id)) {
      if (own) *own = std::move(p);
      continue;
    }
    seen[p->id] = true;
    auto it = npcInfo.find(p->id);
    if (it == npcInfo.end()) {
      changes.added.push_back(p->id);
      // The key is copied first, because moving `*p` into the marker would take its id along.
      std::string id = p->id;
      npcInfo.emplace(std::move(id), Npc{std::move(*p), false});
      continue;
    }
    Npc& npc = it->second;
    // Compared before the record is overwritten. A player going from loc 3, fc 3 to loc 3, fc 5 is
    // reported as moved; on reaching loc 5, fc 5 only `changed` is set.
    npc.changed = npc.record.loc != p->loc || npc.record.fc != p->fc;
    npc.record = std::move(*p);
    if (npc.changed && npc.record.loc != npc.record.fc) changes.moved.push_back(it->first);
  }
  for (auto it = npcInfo.begin(); it != npcInfo.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    changes.gone.push_back(it->first);
    // `erase` returns the next iterator, so the loop advances by itself only past kept markers.
    // The id is copied to `gone` before its entry disappears.
    it = npcInfo.erase(it);
  }
  return changes;
}

std::optional<CityRoute> MapState::resumedRoute() const {
  if (poplePath.empty() || poplePath.back() == currentid) return std::nullopt;
  // The destination comes first and the start second, as in `routeTo`.
  return graph.createPath2(poplePath.back(), currentid, mapInfo, country);
}

// The pointer leads into `mapInfoTable`, so it must not be kept across another `open`, which
// refills the table.
const CityState* MapState::city(int id) const {
  if (id < 1 || id > static_cast<int>(mapInfoTable.size())) return nullptr;
  const CityState& c = mapInfoTable[static_cast<std::size_t>(id - 1)];
  return c.id == 0 ? nullptr : &c;
}

}  // namespace game::ui::worldwar
