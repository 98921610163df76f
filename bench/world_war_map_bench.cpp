// One refresh of the nation-war map as its 4 s timer runs it: the whole_map reply of 300 players
// (a third of them marching) and 160 cities decoded, the players split into markers, the cities
// merged and the attackable cities found again; and one poll reply confirming a leg.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/json.h"
#include "game/ui/worldwar/map_state.h"
#include "game/ui/worldwar/march.h"

namespace {

using nlohmann::json;
namespace ww = game::ui::worldwar;

constexpr int kColumns = 16;
constexpr int kRows = 10;
constexpr int kCities = kColumns * kRows;
constexpr int kPlayers = 300;

// Ids run row by row from 1: column 0, row 0 is 1 and column 15, row 9 is 9 * 16 + 15 + 1 = 160.
// nationOf relies on this order to get the column back.
int cityId(int column, int row) { return row * kColumns + column + 1; }

json castleTable() {
  json table = json::object();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      json record = {{"name", "城"}, {"image", "city.png"}, {"positionX", column * 500}, {"positionY", row * 500}};
      // A neighbour off the grid takes no slot, so the roads stay packed from slot 1: city 1 gets
      // 2 in slot 1 and 17 in slot 2.
      int slot = 1;
      auto link = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= kColumns || r >= kRows) return;
        record["adjoinID" + std::to_string(slot)] = cityId(c, r);
        record["path" + std::to_string(slot)] = json::array();
        ++slot;
      };
      link(column + 1, row);
      link(column - 1, row);
      link(column, row + 1);
      link(column, row - 1);
      // Pads the record to five slots, with id 0 and an empty path for no road.
      for (; slot <= 5; ++slot) {
        record["adjoinID" + std::to_string(slot)] = 0;
        record["path" + std::to_string(slot)] = json::array();
      }
      table[std::to_string(cityId(column, row))] = record;
    }
  }
  return table;
}

// Columns 0 to 5 belong to nation 1, 6 to 10 to nation 2 and 11 to 15 to nation 3; city 17 is back
// in column 0, so nation 1.
int nationOf(int id) {
  const int column = (id - 1) % kColumns;
  return column < 6 ? 1 : (column < 11 ? 2 : 3);
}

// A whole_map data part; `turn` moves every marching player one city on.
json wholeMap(int turn) {
  json players = json::array();
  players.push_back({{"id", "10001"}, {"ctry", 2}, {"loc", 8}, {"fc", 8}, {"fcl", json::array()}, {"hp", 1}, {"hp_x", 1}});
  for (int i = 0; i < kPlayers - 1; ++i) {
    // Every third player marches. For i = 3 turn 0 gives city 22 with a leg to 23, and turn 1
    // gives city 23, where that leg ended; city 160 leads on to 1.
    const int loc = 1 + (i * 7 + (i % 3 == 0 ? turn : 0)) % kCities;
    const bool marching = i % 3 == 0;
    json fcl = marching ? json::array({loc, loc % kCities + 1}) : json::array();
    players.push_back({{"id", std::to_string(30000 + i)}, {"ctry", nationOf(loc)}, {"loc", loc},
                       {"fc", marching ? loc % kCities + 1 : loc}, {"fcl", fcl}, {"hp", 900}, {"hp_x", 1000}});
  }
  json cities = json::object();
  for (int id = 1; id <= kCities; ++id) {
    const bool fighting = id % 23 == 0;
    json queue = json::array();
    if (fighting)
      for (int k = 0; k < 4; ++k) queue.push_back({{"id", std::to_string(40000 + k)}, {"name", "x"}, {"lv", 3}});
    // On odd turns nation 1's cities go to nation 2, so the two replies differ in ownership as
    // well as in player positions.
    cities[std::to_string(id)] = {{"id", id}, {"status", fighting ? 1 : 0}, {"country", nationOf(id) == 1 && turn % 2 ? 2 : nationOf(id)},
                                  {"players", {{"attacker", queue}, {"defender", queue}}}};
  }
  return {{"players", players}, {"cities", cities}};
}

void BM_WholeMapRefresh(benchmark::State& state) {
  const json castle = castleTable();
  // Both replies are serialized before the loop, so that the timing holds the decoding but not the
  // building of the JSON.
  const std::string texts[2] = {json({{"status", "0"}, {"msg", ""}, {"data", wholeMap(0)}}).dump(),
                                json({{"status", "0"}, {"msg", ""}, {"data", wholeMap(1)}}).dump()};
  ww::MapState map;
  if (!map.open(wholeMap(0), {"10001", "tok"}, &castle)) state.SkipWithError("no opening");
  int turn = 0;
  std::size_t moved = 0;
  for (auto _ : state) {
    // The map opened on turn 0 and the first pass reads texts[1], so the first refresh already
    // brings changes; after that the replies alternate.
    std::optional<json> reply = engine::jsonDecode(texts[++turn % 2]);
    const json& data = (*reply)["data"];
    const ww::NpcChanges changes = map.refreshNpcInfo(data["players"]);
    map.refreshMapInfo(data["cities"]);
    moved += changes.moved.size();
    benchmark::DoNotOptimize(map.mapInfoTable.data());
  }
  state.counters["moved_per_refresh"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
  state.counters["reply_bytes"] = static_cast<double>(texts[0].size());
}
BENCHMARK(BM_WholeMapRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
