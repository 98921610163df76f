/*
 * Turns the city table into a road graph, finds routes on it and turns routes into points to walk
 * along. `initConfig` has to run first: it fills the cities, their roads and the two-way links,
 * and reports bad data as text while keeping whatever can be used. `createPath2` searches the
 * links and yields city ids; `linkStart` takes such ids, adds the points of the roads between them
 * and passes the line to `makePoint`, which splits long legs. City ids start at 1 and sit at index
 * id - 1.
 */
#include "game/ui/worldwar/worldWarData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "game/shared/debug.h"

namespace game::ui::worldwar {

namespace {

using nlohmann::json;
namespace loose = engine::loose;

// Far above the game's own map (about 160 cities): bounds the memory and the search time that a
// malformed table can ask for.
constexpr int kMaxCities = 1000;

// A whole number in [lo, hi] read the loose way, or nothing.
std::optional<int> wholeIn(const json& value, int lo, int hi) {
  const auto number = loose::toNumber(value);
  // NaN fails the comparison with its own floor and infinity fails the range, so neither reaches
  // the conversion to int. With a range of 1 to 10, 3 passes while 3.5 and 11 give nothing.
  if (!number || *number != std::floor(*number) || *number < lo || *number > hi) return std::nullopt;
  return loose::wholeInt(*number);
}

std::optional<MapPoint> pointOf(const json& value) {
  // A point must have exactly two finite coordinates, since one NaN or infinity would spoil the
  // leg lengths in `makePoint`.
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  const auto x = loose::toNumber(value[0]);
  const auto y = loose::toNumber(value[1]);
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  return MapPoint{*x, *y};
}

bool isReversedMark(const json& path) {
  // The mark is a list holding the single number -1, a shape `pointOf` would refuse, so
  // `initConfig` tests for it before reading points.
  if (!path.is_array() || path.size() != 1) return false;
  const auto mark = loose::toNumber(path[0]);
  return mark && *mark == -1;
}

}  // namespace

std::vector<std::string> WorldWarData::initConfig(const json* table) {
  // Clearing first means a second call replaces the old map, and a missing or malformed table
  // leaves no cities at all.
  cities_.clear();
  std::vector<std::string> breaches;
  auto breach = [&](std::string text) {
    cclog("worldWarData:", text);
    breaches.push_back(std::move(text));
  };
  if (table == nullptr || !table->is_object()) {
    breach("dynasty_castle is missing or not a table");
    return breaches;
  }

  // Rows by id; n is the largest id, so a gap leaves a city without a row (and without roads).
  std::map<int, const json*> rows;
  for (const auto& [key, row] : table->items()) {
    const auto id = wholeIn(json(key), 1, kMaxCities);
    if (!id || !row.is_object()) {
      breach(fmt::format("row \"{}\" is not a city id from 1 to {} with a record", key, kMaxCities));
      continue;
    }
    // Holds pointers into the caller's table, used only during this call because each row is
    // copied into its city below. If two keys read as the same id, the later one wins.
    rows[*id] = &row;
  }
  // Ids 1, 2 and 5 give n = 5: cities 3 and 4 exist as empty entries, so that id - 1 stays a valid
  // index for every city.
  const int n = rows.empty() ? 0 : rows.rbegin()->first;
  cities_.resize(static_cast<size_t>(n));
  for (int id = 1; id <= n; ++id) {
    const auto it = rows.find(id);
    if (it == rows.end()) {
      breach(fmt::format("no row for city {}", id));
      continue;
    }
    City& c = cities_[static_cast<size_t>(id - 1)];
    c.row = *it->second;
    const auto x = loose::toNumber(loose::field(c.row, "positionX"));
    const auto y = loose::toNumber(loose::field(c.row, "positionY"));
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) breach(fmt::format("city {} has no position", id));
    // A bad coordinate becomes 0 by itself and the other one is kept; the city still takes part in
    // the search, which does not use positions.
    c.position = {x && std::isfinite(*x) ? *x : 0, y && std::isfinite(*y) ? *y : 0};

    // Slot s reads `adjoinID` and `path` number s + 1, so `adjoinID2` fills roads[1]. A bad slot
    // is reported and left empty without affecting the others.
    for (int slot = 0; slot < kRoadSlots; ++slot) {
      const std::string adjoinKey = fmt::format("adjoinID{}", slot + 1);
      const std::string pathKey = fmt::format("path{}", slot + 1);
      const json* adjoin = loose::find(c.row, adjoinKey);
      if (adjoin == nullptr) {
        breach(fmt::format("city {} has no {}", id, adjoinKey));
        continue;
      }
      const auto neighbour = wholeIn(*adjoin, 0, n);
      if (!neighbour) {
        breach(fmt::format("city {} {} is not a city", id, adjoinKey));
        continue;
      }
      // 0 is the table's way of saying that the slot is unused, so it is not reported.
      if (*neighbour == 0) continue;
      if (*neighbour == id || rows.count(*neighbour) == 0) {
        breach(fmt::format("city {} {} names {}, which cannot be its neighbour", id, adjoinKey, *neighbour));
        continue;
      }
      Road& r = c.roads[static_cast<size_t>(slot)];
      // The neighbour is recorded before its path is read, so a bad path costs only the shape of
      // the road and not the connection.
      r.neighbour = *neighbour;
      c.neighbours.push_back(std::to_string(*neighbour));
      const json* path = loose::find(c.row, pathKey);
      if (path == nullptr || !path->is_array()) {
        breach(fmt::format("city {} has no road list {}", id, pathKey));
        r.kind = RoadKind::straight;
      } else if (path->empty()) {
        r.kind = RoadKind::straight;
      } else if (isReversedMark(*path)) {
        r.kind = RoadKind::reversed;
      } else {
        r.kind = RoadKind::points;
        for (const json& p : *path) {
          if (auto point = pointOf(p)) {
            // A bad point is left out and the rest keep their order, so the road still runs
            // through its good points.
            r.points.push_back(*point);
          } else {
            breach(fmt::format("city {} {} holds a point that is not [x, y]", id, pathKey));
          }
        }
      }
    }
  }

  // Relations listed on one side only, cities without neighbours, roads that cannot be drawn.
  for (int id = 1; id <= n; ++id) {
    // This needs a second pass, because `road(r.neighbour, id)` looks into the other city, whose
    // slots may not have been filled while the first pass was running.
    const City& c = cities_[static_cast<size_t>(id - 1)];
    if (rows.count(id) != 0 && c.neighbours.empty()) breach(fmt::format("city {} has no neighbour", id));
    for (const Road& r : c.roads) {
      if (r.neighbour == 0) continue;
      const Road* back = road(r.neighbour, id);
      if (back == nullptr) {
        breach(fmt::format("city {} lists {} as a neighbour, but not the other way", id, r.neighbour));
      } else if (r.kind == RoadKind::reversed && back->kind == RoadKind::reversed && id < r.neighbour) {
        // Both cities meet this condition, so the id < neighbour test reports the pair once, from
        // the lower id.
        breach(fmt::format("the road between {} and {} is marked [-1] on both sides", id, r.neighbour));
      }
    }
  }
  // The search's edges: every listed pair joins both ways (also one listed on one side only).
  for (int id = 1; id <= n; ++id) {
    for (const Road& r : cities_[static_cast<size_t>(id - 1)].roads) {
      if (r.neighbour == 0) continue;
      // The duplicate test matters because a pair listed on both sides is joined twice: 3 listing
      // 4 and 4 listing 3 must still leave one link in each.
      auto join = [&](int a, int b) {
        auto& links = cities_[static_cast<size_t>(a - 1)].links;
        if (std::find(links.begin(), links.end(), b) == links.end()) links.push_back(b);
      };
      join(id, r.neighbour);
      join(r.neighbour, id);
    }
  }
  return breaches;
}

const WorldWarData::City* WorldWarData::city(int id) const {
  // An id in a gap of the table is within range and returns its empty entry; null means an id
  // outside 1 to n.
  if (id < 1 || id > cityCount()) return nullptr;
  return &cities_[static_cast<size_t>(id - 1)];
}

const WorldWarData::Road* WorldWarData::road(int from, int to) const {
  const City* c = city(from);
  if (c == nullptr) return nullptr;
  for (const Road& r : c->roads) {
    // Unused slots hold neighbour 0, so without the first test a query for city 0 would match one
    // of them.
    if (r.neighbour != 0 && r.neighbour == to) return &r;
  }
  return nullptr;
}

const std::vector<std::string>& WorldWarData::neighbours(const std::string& id) const {
  // The method returns a reference, so the empty answer must outlive the call. A reference to a
  // real list holds only until the next `initConfig`.
  static const std::vector<std::string> kNone;
  const auto number = wholeIn(json(id), 1, cityCount());
  return number ? city(*number)->neighbours : kNone;
}

const json& WorldWarData::row(int id) const {
  static const json kNull;
  const City* c = city(id);
  return c != nullptr ? c->row : kNull;
}

MapPoint WorldWarData::position(int id) const {
  const City* c = city(id);
  return c != nullptr ? c->position : MapPoint{};
}

CityRoute WorldWarData::createPath2(int destination, int origin, const json& cities, int nation) const {
  const int n = cityCount();
  // Dijkstra's search starts at the destination and spreads towards the origin. Each `pred` entry
  // therefore names the next city on the way to the destination, and the route can be read from
  // the origin onwards without reversing it.
  if (city(destination) == nullptr || city(origin) == nullptr) return {};
  // A route to the same city is not empty: it names the city twice and has one segment from the
  // city to itself.
  if (origin == destination) return {{origin, origin}, {{origin, origin}}};

  // Cities whose edges cost kBlockedCost: foreign or fighting in the given states.
  std::vector<char> blocked(static_cast<size_t>(n) + 1, 0);
  auto mark = [&](const json& state) {
    const auto id = wholeIn(loose::field(state, "id"), 1, n);
    if (!id) return;  // a state of a city the table does not have
    const auto country = loose::toNumber(loose::field(state, "country"));
    const auto status = loose::toNumber(loose::field(state, "status"));
    // A state with an unreadable country or status counts as blocked, while a city that has no
    // state at all stays open.
    if (!country || *country != nation || !status || *status != 0) blocked[static_cast<size_t>(*id)] = 1;
  };
  if (cities.is_object() || cities.is_array()) {
    for (const json& state : cities) mark(state);
  }
  // Only neighbour edges can ever lower a distance (any other entry costs kNoEdgeCost, more than
  // an unreached distance), so the search walks the neighbour lists instead of an n x n matrix.
  auto cost = [&](int a, int b) {
    // An edge is dear if either end is blocked, so passing through one blocked city pays twice, on
    // the way in and on the way out. Blocked cities can still be crossed when a detour would cost
    // more.
    return blocked[static_cast<size_t>(a)] || blocked[static_cast<size_t>(b)] ? kBlockedCost : kNeighbourCost;
  };
  auto forEachNeighbour = [&](int a, auto&& fn) {
    for (int b : cities_[static_cast<size_t>(a - 1)].links) fn(b);
  };

  // Index 0 is unused so that ids serve directly as indexes; a `pred` of 0 means that no way has
  // been found.
  std::vector<int> dist(static_cast<size_t>(n) + 1, kNoEdgeCost);
  std::vector<int> pred(static_cast<size_t>(n) + 1, 0);
  std::vector<char> settled(static_cast<size_t>(n) + 1, 0);
  dist[static_cast<size_t>(destination)] = 0;
  settled[static_cast<size_t>(destination)] = 1;
  forEachNeighbour(destination, [&](int b) {
    const int c = cost(destination, b);
    if (c < dist[static_cast<size_t>(b)]) {
      dist[static_cast<size_t>(b)] = c;
      pred[static_cast<size_t>(b)] = destination;  // every neighbour cost is below 100
    }
  });
  // Settling order: the smallest distance first, the lowest id among equals (the heap's order of
  // (distance, id) pairs); an entry made stale by a later, shorter distance is skipped.
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  for (int id = 1; id <= n; ++id) {
    if (!settled[static_cast<size_t>(id)] && dist[static_cast<size_t>(id)] < kNoEdgeCost) {
      open.push({dist[static_cast<size_t>(id)], id});
    }
  }
  while (!open.empty()) {
    // Plain names, not a structured binding: the lambda below captures them.
    const int distance = open.top().first;
    const int picked = open.top().second;
    open.pop();
    if (settled[static_cast<size_t>(picked)] || distance != dist[static_cast<size_t>(picked)]) continue;
    settled[static_cast<size_t>(picked)] = 1;
    forEachNeighbour(picked, [&](int b) {
      // A settled distance is final because no cost is negative, so such a city need not be looked
      // at again.
      if (settled[static_cast<size_t>(b)]) return;
      const int through = distance + cost(picked, b);
      if (through < dist[static_cast<size_t>(b)]) {  // strictly shorter: the first settled city keeps it
        dist[static_cast<size_t>(b)] = through;
        pred[static_cast<size_t>(b)] = picked;
        open.push({through, b});
      }
    });
  }
  if (dist[static_cast<size_t>(origin)] > kLongestRoute) return {};

  CityRoute route;
  // With pred[5] = 3 and pred[3] = 2, a route from 5 to 2 reads 5, 3, 2. The size test bounds the
  // walk by the number of cities, so it ends even if the chain did not.
  for (int at = origin; at != 0 && static_cast<int>(route.cities.size()) <= n; at = pred[static_cast<size_t>(at)]) {
    route.cities.push_back(at);
    if (at == destination) break;
  }
  // A chain that breaks off before the destination gives an empty route instead of a partial one.
  if (route.cities.empty() || route.cities.back() != destination) return {};
  // Each segment is a pair of consecutive cities: 5, 3, 2 becomes {5, 3} and {3, 2}. Writing i + 1
  // < size avoids subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < route.cities.size(); ++i) route.segments.push_back({route.cities[i], route.cities[i + 1]});
  return route;
}

void WorldWarData::appendRoad(int from, int to, std::vector<MapPoint>& out) const {
  const Road* r = road(from, to);
  if (r == nullptr) return;  // not neighbours: a straight line
  // Only the points between the two cities are added; `linkStart` supplies the cities' own
  // positions.
  if (r->kind == RoadKind::points) {
    out.insert(out.end(), r->points.begin(), r->points.end());
  } else if (r->kind == RoadKind::reversed) {
    // The points are stored on the other side and are read backwards: if 7 to 4 holds A, B, C,
    // then 4 to 7 marked [-1] yields C, B, A. Without points there, nothing is added and the line
    // is straight.
    const Road* back = road(to, from);
    if (back != nullptr && back->kind == RoadKind::points) out.insert(out.end(), back->points.rbegin(), back->points.rend());
  }
}

std::vector<MapPoint> WorldWarData::linkStart(const std::vector<int>& cityIds) const {
  std::vector<int> known;
  for (int id : cityIds) {
    // Unknown ids are dropped before pairing, so the cities on either side of one are joined
    // directly.
    if (city(id) != nullptr) known.push_back(id);
  }
  if (known.empty()) return {};
  std::vector<MapPoint> points;
  for (size_t i = 0; i + 1 < known.size(); ++i) {
    points.push_back(position(known[i]));
    appendRoad(known[i], known[i + 1], points);
  }
  // The loop adds only the start of each pair, so the last city is added here. For a single known
  // city this is the whole line.
  points.push_back(position(known.back()));
  return makePoint(points);
}

std::vector<MapPoint> WorldWarData::makePoint(const std::vector<MapPoint>& points) {
  std::vector<MapPoint> out;
  if (points.empty()) return out;
  out.push_back(points.front());
  for (size_t i = 1; i < points.size(); ++i) {
    const MapPoint p = points[i - 1];
    const MapPoint q = points[i];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (length > kLongestLeg) {
      // Rounding up keeps each piece no longer than the step length: with a step of 10, a leg of
      // 95 becomes 10 pieces of 9.5. Every piece of a leg has the same length.
      const int steps = loose::wholeInt(std::ceil(length / kStepLength));
      for (int s = 1; s <= steps; ++s) {
        out.push_back({p.x + (q.x - p.x) * s / steps, p.y + (q.y - p.y) * s / steps});
      }
      out.back() = q;  // the last step lands exactly on the leg's end
    } else {
      out.push_back(q);
    }
  }
  return out;
}

}  // namespace game::ui::worldwar
