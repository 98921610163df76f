// The nation-war route search as a march runs it: 162 cities on an 18 x 9 grid of roads (each
// city joined to its right and upper neighbours, up to four roads), three nations in bands, a few
// cities fighting, searched across the whole own territory and from a foreign border city.
#include <benchmark/benchmark.h>

#include <string>

#include "game/ui/worldwar/worldWarData.h"

namespace {

using nlohmann::json;
using game::ui::worldwar::WorldWarData;

constexpr int kColumns = 18;
constexpr int kRows = 9;

// Row by row from 1: cityId(11, 3) is 3 * 18 + 11 + 1 = 66, and the last city, cityId(17, 8), is
// 162.
int cityId(int column, int row) { return row * kColumns + column + 1; }

json castleTable() {
  json table = json::object();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      json record = {{"name", "城"}, {"image", "city.png"}, {"positionX", column * 300}, {"positionY", row * 300}};
      // Slots fill in the order right, left, next row, previous row, skipping neighbours off the
      // grid; in the last column slot 1 therefore holds the left neighbour.
      int slot = 1;
      auto link = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= kColumns || r >= kRows) return;
        record["adjoinID" + std::to_string(slot)] = cityId(c, r);
        // One waypoint per road, 10 units off the neighbour's position: the road to column 2, row
        // 1 holds (610, 310).
        record["path" + std::to_string(slot)] = json::array({json::array({c * 300 + 10, r * 300 + 10})});
        ++slot;
      };
      link(column + 1, row);
      link(column - 1, row);
      link(column, row + 1);
      link(column, row - 1);
      for (; slot <= 5; ++slot) {
        record["adjoinID" + std::to_string(slot)] = 0;
        record["path" + std::to_string(slot)] = json::array();
      }
      table[std::to_string(cityId(column, row))] = record;
    }
  }
  return table;
}

// Columns 0 to 11 belong to nation 2, 12 to 14 to nation 1 and 15 to 17 to nation 3. Ids divisible
// by 17 are fighting, among them 102, 119, 136 and 153 inside nation 2.
json cityStates() {
  json cities = json::object();
  for (int id = 1; id <= kColumns * kRows; ++id) {
    const int column = (id - 1) % kColumns;
    cities[std::to_string(id)] = {{"id", id}, {"country", column < 12 ? 2 : (column < 15 ? 1 : 3)},
                                  {"status", id % 17 == 0 ? 1 : 0}};
  }
  return cities;
}

// Cities 66 and 1 both belong to nation 2 and lie 11 columns and 3 rows apart, so at least 14
// roads.
void BM_CreatePath2AcrossOwnTerritory(benchmark::State& state) {
  WorldWarData data;
  const json table = castleTable();
  data.initConfig(&table);
  const json cities = cityStates();
  size_t length = 0;
  for (auto _ : state) {
    auto route = data.createPath2(cityId(11, 3), cityId(0, 0), cities, 2);
    length = route.cities.size();
    benchmark::DoNotOptimize(route);
  }
  state.counters["route_cities"] = static_cast<double>(length);
}
BENCHMARK(BM_CreatePath2AcrossOwnTerritory);

// City 85 at column 12 is nation 1's, one column past nation 2's edge, and is also fighting since
// 85 = 5 * 17.
void BM_CreatePath2FromAForeignBorderCity(benchmark::State& state) {
  WorldWarData data;
  const json table = castleTable();
  data.initConfig(&table);
  const json cities = cityStates();
  for (auto _ : state) benchmark::DoNotOptimize(data.createPath2(cityId(0, 4), cityId(12, 4), cities, 2));
}
BENCHMARK(BM_CreatePath2FromAForeignBorderCity);

void BM_LinkStartAlongARoute(benchmark::State& state) {
  WorldWarData data;
  const json table = castleTable();
  data.initConfig(&table);
  // The route is searched once before the loop, which leaves linkStart alone in the timing.
  const auto route = data.createPath2(cityId(11, 3), cityId(0, 0), cityStates(), 2);
  for (auto _ : state) benchmark::DoNotOptimize(data.linkStart(route.cities));
}
BENCHMARK(BM_LinkStartAlongARoute);

}  // namespace
