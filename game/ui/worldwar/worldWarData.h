// The nation-war city graph: the cities of the config table `dynasty_castle`, their neighbour
// lists, the route rule that chooses the cities an avatar walks through, and the expansion of a
// city route into map points along the drawn roads.
//
// The table: one row per city keyed by its id as text ("1" to "n"), with `name`, `image`,
// `positionX`/`positionY` (map units, y up), `adjoinID1`..`adjoinID5` (neighbour ids, 0 = none)
// and `path1`..`path5` (the road to the neighbour of the same slot: its intermediate points in
// walking order, [] for a straight road, [-1] for the neighbour's own road walked backwards).
// `initConfig` reads it once per opening of the map and checks its invariants, logging each
// breach and reading around it: a missing or unknown neighbour is no neighbour, a missing road is
// straight, a [-1] road facing another [-1] (or no road back) adds no points. Nothing here ever
// reads out of range, whatever the table holds.
//
// The route rule (`createPath2`) is a Dijkstra search from the destination over a cost matrix
// built afresh for every search: 1 between neighbours, 99 on every edge touching a city that the
// given city states mark foreign (another nation) or fighting (status not 0), 9999 elsewhere. A
// route costing more than 160 is refused, so a route crosses only the player's own idle cities,
// but for a foreign or fighting first or last city. Ties are settled by distance, then lowest id,
// and a predecessor changes only for a strictly shorter distance, so equal searches always give
// the same route.
//
// Point expansion (`linkStart`) walks a list of consecutive city ids along the roads, and
// `makePoint` cuts legs longer than 150 map units into equal steps of at most 100.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::ui::worldwar {

// A point of the nation-war map, in map units (y up).
struct MapPoint {
  double x = 0;
  double y = 0;
  bool operator==(const MapPoint&) const = default;
};

// A search result: the route's city ids from the origin to the destination (both included) and
// one [from, to] pair per step, in walking order. Both empty when no route is allowed.
struct CityRoute {
  std::vector<int> cities;
  std::vector<std::array<int, 2>> segments;
  bool empty() const { return cities.empty(); }
};

class WorldWarData {
 public:
  static constexpr int kRoadSlots = 5;
  static constexpr int kNeighbourCost = 1;
  static constexpr int kBlockedCost = 99;      // an edge touching a foreign or fighting city
  static constexpr int kNoEdgeCost = 9999;     // not neighbours, and a city to itself
  static constexpr int kLongestRoute = 160;    // a costlier route is refused
  static constexpr double kLongestLeg = 150;   // longer legs are cut
  static constexpr double kStepLength = 100;   // into equal steps of at most this

  // Reads the table (a `dynasty_castle` object; null or anything else gives an empty graph) and
  // builds the neighbour lists. Returns the breaches of the table's invariants, each also logged.
  std::vector<std::string> initConfig(const nlohmann::json* table);

  // The number of cities n (ids 1 to n).
  int cityCount() const { return static_cast<int>(cities_.size()); }
  // The neighbours of a city in slot order, as text ids; empty for an unknown id.
  const std::vector<std::string>& neighbours(const std::string& id) const;
  // The config row of a city (null for an unknown id).
  const nlohmann::json& row(int id) const;
  // The city's position in map units ({0, 0} for an unknown id).
  MapPoint position(int id) const;

  // The route from `origin` to `destination` given the map's city states (an object or an array
  // of records with `id`, `country` and `status`; a state of an unknown id is ignored) and the
  // player's nation. Origin equal to destination gives [c, c] with the one segment [c, c].
  CityRoute createPath2(int destination, int origin, const nlohmann::json& cities, int nation) const;

  // The walk along consecutive city ids in map points (unknown ids are skipped), through
  // makePoint. One city gives its position alone; none gives nothing.
  std::vector<MapPoint> linkStart(const std::vector<int>& cityIds) const;
  // Keeps the first point; each leg longer than kLongestLeg becomes ceil(length / kStepLength)
  // equal steps, any other leg stays whole.
  static std::vector<MapPoint> makePoint(const std::vector<MapPoint>& points);

 private:
  enum class RoadKind { none, straight, points, reversed };
  struct Road {
    int neighbour = 0;  // 0: no neighbour in the slot
    RoadKind kind = RoadKind::none;
    std::vector<MapPoint> points;
  };
  struct City {
    nlohmann::json row;
    MapPoint position;
    std::array<Road, kRoadSlots> roads;
    std::vector<std::string> neighbours;  // the listed neighbours in slot order
    std::vector<int> links;               // neighbours both ways, for the search
  };

  const City* city(int id) const;
  // The road from `from` to its neighbour `to`, or nullptr when `to` is not its neighbour.
  const Road* road(int from, int to) const;
  void appendRoad(int from, int to, std::vector<MapPoint>& out) const;

  std::vector<City> cities_;  // index id - 1
};

}  // namespace game::ui::worldwar
