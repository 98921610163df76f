// The nation-war city graph: routes over own, foreign and fighting cities, the 160 limit, ties,
// the walk along the roads, leg cutting, and tables that break the graph's invariants.
#include "game/ui/worldwar/worldWarData.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::ui::worldwar::CityRoute;
using game::ui::worldwar::MapPoint;
using game::ui::worldwar::WorldWarData;
using nlohmann::json;

// A dynasty_castle table: cities at (100 * id, 0) with every slot empty; roads are added both
// ways, the points given walk from `a` to `b` and `b` gets the [-1] mark.
class CastleTable {
 public:
  explicit CastleTable(int n) {
    for (int id = 1; id <= n; ++id) {
      json row = {{"name", "城" + std::to_string(id)}, {"image", "city.png"},
                  {"positionX", 100 * id}, {"positionY", 0}};
      for (int slot = 1; slot <= 5; ++slot) {
        row["adjoinID" + std::to_string(slot)] = 0;
        row["path" + std::to_string(slot)] = json::array();
      }
      table_[std::to_string(id)] = row;
    }
  }
  CastleTable& road(int a, int b, json points = json::array()) {
    const int slotA = freeSlot(a);
    const int slotB = freeSlot(b);
    set(a, slotA, b, points);
    set(b, slotB, a, points.empty() ? json::array() : json::array({-1}));
    return *this;
  }
  CastleTable& position(int id, double x, double y) {
    table_[std::to_string(id)]["positionX"] = x;
    table_[std::to_string(id)]["positionY"] = y;
    return *this;
  }
  json& row(int id) { return table_[std::to_string(id)]; }
  const json& table() const { return table_; }

 private:
  int freeSlot(int id) {
    for (int slot = 1; slot <= 5; ++slot) {
      if (table_[std::to_string(id)]["adjoinID" + std::to_string(slot)] == 0) return slot;
    }
    ADD_FAILURE() << "city " << id << " has no free slot";
    return 5;
  }
  void set(int id, int slot, int neighbour, const json& path) {
    table_[std::to_string(id)]["adjoinID" + std::to_string(slot)] = neighbour;
    table_[std::to_string(id)]["path" + std::to_string(slot)] = path;
  }
  json table_ = json::object();
};

// Own cities 1..13 of nation 2: the line 1-2-...-12, and 13 joined to 1 and 3 (so 1-2-3 and
// 1-13-3 tie). Cities 14 (next to 12) and 15 (next to 14) belong to nation 1.
CastleTable fifteenCities() {
  CastleTable t(15);
  for (int id = 1; id < 12; ++id) t.road(id, id + 1);
  t.road(13, 1).road(13, 3).road(12, 14).road(14, 15);
  return t;
}

json states(int fightingCity = 0, bool withCity14 = true) {
  json cities = json::object();
  for (int id = 1; id <= 15; ++id) {
    if (id == 14 && !withCity14) continue;
    cities[std::to_string(id)] = {{"id", id}, {"country", id >= 14 ? 1 : 2}, {"status", id == fightingCity ? 1 : 0}};
  }
  cities["77"] = {{"id", 77}, {"country", 1}, {"status", 1}};  // not on the map: ignored
  return cities;
}

std::vector<int> range(int from, int to) {
  std::vector<int> ids;
  for (int id = from; from <= to ? id <= to : id >= to; id += from <= to ? 1 : -1) ids.push_back(id);
  return ids;
}

TEST(WorldWarRoute, OwnForeignAndFightingCities) {
  WorldWarData data;
  data.initConfig(&fifteenCities().table());
  std::vector<int> toEnemy = range(1, 12);
  toEnemy.push_back(14);
  std::vector<int> fromEnemy = {14};
  for (int id : range(12, 1)) fromEnemy.push_back(id);

  struct Case {
    const char* what;
    int destination, origin;
    json cities;
    std::vector<int> route;
  };
  const Case cases[] = {
      {"twelve own idle cities in walking order", 12, 1, states(), range(1, 12)},
      {"the only road runs through a fighting own city", 12, 1, states(6), {}},
      {"an enemy city next to own territory", 14, 1, states(), toEnemy},
      {"an enemy city two steps deep", 15, 12, states(), {}},
      {"from a foreign city into own territory", 1, 14, states(), fromEnemy},
      {"from a foreign city to its foreign neighbour", 15, 14, states(), {14, 15}},
      {"never across a second foreign city", 12, 15, states(), {}},
      {"a city absent from the states keeps its costs of 1", 15, 12, states(0, false), {12, 14, 15}},
      {"equal routes: the city settled first from the destination", 1, 3, states(), {3, 2, 1}},
      {"origin equal to destination", 5, 5, states(), {5, 5}},
      {"an unknown origin", 12, 99, states(), {}},
      {"an unknown destination", 0, 1, states(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CityRoute route = data.createPath2(c.destination, c.origin, c.cities, 2);
    EXPECT_EQ(route.cities, c.route);
    ASSERT_EQ(route.segments.size(), c.route.empty() ? 0u : std::max<size_t>(c.route.size() - 1, 1));
    for (size_t i = 0; i + 1 < c.route.size(); ++i) {
      EXPECT_EQ(route.segments[i], (std::array<int, 2>{c.route[i], c.route[i + 1]}));
    }
  }
}

TEST(WorldWarRoute, AHundredAndSixtyStepsAreAllowedAndOneMoreIsNot) {
  CastleTable line(162);
  for (int id = 1; id < 162; ++id) line.road(id, id + 1);
  WorldWarData data;
  EXPECT_TRUE(data.initConfig(&line.table()).empty());
  json cities = json::array();
  for (int id = 1; id <= 162; ++id) cities.push_back({{"id", std::to_string(id)}, {"country", "3"}, {"status", 0}});

  EXPECT_EQ(data.createPath2(161, 1, cities, 3).cities, range(1, 161));
  EXPECT_TRUE(data.createPath2(162, 1, cities, 3).empty());
  // With one foreign end, 61 further steps at the most.
  cities[161]["country"] = 1;
  EXPECT_EQ(data.createPath2(162, 100, cities, 3).cities, range(100, 162));
  EXPECT_TRUE(data.createPath2(162, 99, cities, 3).empty());
}

TEST(WorldWarWalk, RoadsReversedRoadsAndLegs) {
  CastleTable t(4);
  // 1 -> 2 along two points; 2 holds [-1] for it. 2 - 3 straight. 4 stands apart.
  t.road(1, 2, json::array({json::array({120, 50}), json::array({180, 50})}));
  t.road(2, 3);
  WorldWarData data;
  EXPECT_EQ(data.initConfig(&t.table()), (std::vector<std::string>{"city 4 has no neighbour"}));

  const std::vector<MapPoint> forth = data.linkStart({1, 2, 3});
  const std::vector<MapPoint> expected = {{100, 0}, {120, 50}, {180, 50}, {200, 0}, {300, 0}};
  EXPECT_EQ(forth, expected);
  // The [-1] side walks the same road backwards.
  const std::vector<MapPoint> back = data.linkStart({2, 1});
  EXPECT_EQ(back, (std::vector<MapPoint>{{200, 0}, {180, 50}, {120, 50}, {100, 0}}));
  // Non-neighbours: a straight line; one city: its position; unknown ids are skipped.
  EXPECT_EQ(data.linkStart({3, 4}), (std::vector<MapPoint>{{300, 0}, {400, 0}}));
  EXPECT_EQ(data.linkStart({3}), (std::vector<MapPoint>{{300, 0}}));
  EXPECT_EQ(data.linkStart({42, 3, 0}), (std::vector<MapPoint>{{300, 0}}));
  EXPECT_TRUE(data.linkStart({}).empty());

  // Legs: 150 stays whole, 151 becomes two steps of 75.5, 250 three equal steps.
  EXPECT_EQ(WorldWarData::makePoint({{0, 0}, {150, 0}}), (std::vector<MapPoint>{{0, 0}, {150, 0}}));
  EXPECT_EQ(WorldWarData::makePoint({{0, 0}, {0, 151}}), (std::vector<MapPoint>{{0, 0}, {0, 75.5}, {0, 151}}));
  const auto three = WorldWarData::makePoint({{10, 10}, {160, 210}});
  ASSERT_EQ(three.size(), 4u);
  EXPECT_DOUBLE_EQ(three[1].x, 60);
  EXPECT_DOUBLE_EQ(three[1].y, 10 + 200.0 / 3);
  EXPECT_EQ(three[3], (MapPoint{160, 210}));
}

TEST(WorldWarGraph, NeighbourListsAndPositionsComeFromTheTable) {
  WorldWarData data;
  ASSERT_TRUE(data.initConfig(&fifteenCities().table()).empty());
  EXPECT_EQ(data.cityCount(), 15);
  EXPECT_EQ(data.neighbours("3"), (std::vector<std::string>{"2", "4", "13"}));
  EXPECT_EQ(data.neighbours("1"), (std::vector<std::string>{"2", "13"}));
  EXPECT_TRUE(data.neighbours("16").empty());
  EXPECT_TRUE(data.neighbours("x").empty());
  EXPECT_EQ(data.row(7)["name"], "城7");
  EXPECT_EQ(data.position(4), (MapPoint{400, 0}));
}

TEST(WorldWarGraph, ABrokenTableIsReportedAndReadAroundIt) {
  CastleTable t(6);
  t.road(1, 2, json::array({json::array({150, 0})}));
  t.row(1)["path1"] = json::array({-1});          // [-1] facing [-1]
  t.row(3).erase("adjoinID2");                    // a missing field
  t.row(3)["adjoinID1"] = 4;                      // listed on one side only
  t.row(4)["adjoinID2"] = 6;
  t.row(4)["path2"] = json::array({json::array({"a", 1}), json::array({500, 30})});
  t.row(6)["adjoinID1"] = 4;
  t.row(4)["adjoinID3"] = 9;                      // not a city
  json table = t.table();
  table.erase("5");                               // a gap in the ids
  table["3.5"] = json::object();                  // not an id
  table["1000000"] = json::object();              // beyond any map
  WorldWarData data;
  const auto breaches = data.initConfig(&table);
  auto reported = [&](const std::string& part) {
    return std::any_of(breaches.begin(), breaches.end(),
                       [&](const std::string& b) { return b.find(part) != std::string::npos; });
  };
  for (const char* part : {"marked [-1] on both sides", "city 3 has no adjoinID2", "lists 4 as a neighbour, but not",
                           "adjoinID3 is not a city", "not [x, y]", "no row for city 5", "\"3.5\"", "\"1000000\""}) {
    EXPECT_TRUE(reported(part)) << part;
  }
  EXPECT_EQ(data.cityCount(), 6);
  EXPECT_EQ(data.neighbours("3"), (std::vector<std::string>{"4"}));
  EXPECT_EQ(data.neighbours("4"), (std::vector<std::string>{"6"}));
  EXPECT_TRUE(data.neighbours("5").empty());

  // [-1] facing [-1] adds no points; a bad point is left out of its road.
  EXPECT_EQ(data.linkStart({1, 2}), (std::vector<MapPoint>{{100, 0}, {200, 0}}));
  EXPECT_EQ(data.linkStart({4, 6}), (std::vector<MapPoint>{{400, 0}, {500, 30}, {600, 0}}));
  // A relation listed on one side still joins both ways; a city without a row is unreachable.
  EXPECT_EQ(data.createPath2(4, 3, json::object(), 1).cities, (std::vector<int>{3, 4}));
  EXPECT_EQ(data.createPath2(3, 6, json::object(), 1).cities, (std::vector<int>{6, 4, 3}));
  EXPECT_TRUE(data.createPath2(5, 1, json::object(), 1).empty());

  WorldWarData none;
  EXPECT_FALSE(none.initConfig(nullptr).empty());
  EXPECT_EQ(none.cityCount(), 0);
  EXPECT_TRUE(none.createPath2(1, 1, json::object(), 1).empty());
}

}  // namespace
