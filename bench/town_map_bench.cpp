// Path queries on the town's authored map (res/test_zhucheng_resource/main_city.tmx): corner
// to corner across the map, and between random walkable cells (a fixed seed), per search.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/town/town_walk.h"
#include "host/ui/tmx_map_data.h"
#include "rc_paths.h"

namespace {

struct TownGrid {
  game::town::TownWays ways;
  std::vector<game::town::Cell> walkable;
  int columns = 0, rows = 0;

  TownGrid() {
    std::optional<host::TmxMapData> map = host::loadTmxFile(std::string(RC_RES_DIR) + "/test_zhucheng_resource/main_city.tmx");
    if (!map) return;
    const host::TmxLayer* events = map->layer("event");
    if (!events) return;
    columns = map->width;
    rows = map->height;
    std::vector<std::pair<int, int>> blocked;
    for (int x = 0; x < columns; ++x) {
      for (int y = 0; y < rows; ++y) {
        if (game::town::isBlocked(static_cast<int>(events->tileGIDAt(x, y)))) blocked.emplace_back(x, y);
        else walkable.push_back({x, y});
      }
    }
    ways.initWay(columns, rows, blocked);
  }
};

TownGrid& grid() {
  static TownGrid g;
  return g;
}

void BM_TownPathCornerToCorner(benchmark::State& state) {
  TownGrid& g = grid();
  if (g.walkable.empty()) {
    state.SkipWithError("no town map");
    return;
  }
  const game::town::Cell from = g.walkable.front(), to = g.walkable.back();
  size_t cells = 0;
  for (auto _ : state) {
    auto path = g.ways.findWay(from, to);
    cells = path ? path->size() : 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["path_cells"] = static_cast<double>(cells);
  state.counters["expanded"] = static_cast<double>(g.ways.lastExpanded());
}
BENCHMARK(BM_TownPathCornerToCorner);

void BM_TownPathRandomPairs(benchmark::State& state) {
  TownGrid& g = grid();
  if (g.walkable.empty()) {
    state.SkipWithError("no town map");
    return;
  }
  std::mt19937 rng(20261229u);
  std::uniform_int_distribution<size_t> pick(0, g.walkable.size() - 1);
  std::vector<std::pair<game::town::Cell, game::town::Cell>> pairs(256);
  for (auto& p : pairs) p = {g.walkable[pick(rng)], g.walkable[pick(rng)]};
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(g.ways.findWay(a, b));
  }
}
BENCHMARK(BM_TownPathRandomPairs);

}  // namespace
