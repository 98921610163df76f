// A* on the town's kind of grid, as a tap runs it: a 200 x 200 grid with 30 % of the cells
// blocked at random (fixed seed), searched corner to corner and between random cells, with the
// Manhattan estimate the town uses.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/shared/astar/agrid.h"
#include "engine/platform/log.h"
#include "game/shared/astar/astar.h"

namespace {

constexpr int kSide = 200;

// A grid with ~30 % blocked cells, the two corners kept free.
game::astargrid makeGrid(unsigned seed) {
  std::mt19937 rng(seed);
  std::bernoulli_distribution blocked(0.3);
  std::vector<game::TileCoord> tiles;
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y)
      if (blocked(rng)) tiles.push_back({x, y});
  game::astargrid grid;
  grid.init(kSide, kSide, tiles);
  grid.setWalkAble(1, 1, true);
  grid.setWalkAble(kSide, kSide, true);
  return grid;
}

void BM_AStarCornerToCorner(benchmark::State& state) {
  game::astargrid map = makeGrid(7);
  game::astar finder;
  size_t length = 0;
  for (auto _ : state) {
    game::astargrid walk = map.share();
    walk.setStartNode(1, 1);
    walk.setEndNode(kSide, kSide);
    auto path = finder.findpath(walk);
    length = path ? path->size() : 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["path_cells"] = static_cast<double>(length);
  state.counters["expanded"] = static_cast<double>(finder.expandedCount());
}
BENCHMARK(BM_AStarCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_AStarRandomTrips(benchmark::State& state) {
  game::astargrid map = makeGrid(11);
  game::astar finder;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> cell(1, kSide);
  auto walkable = [&] {
    for (;;) {
      game::GridNode* n = map.getNode(cell(rng), cell(rng));
      if (n->walkable) return n;
    }
  };
  // Trips between separated areas log "no path found"; keep the log out of the timing.
  engine::setLogSink([](std::string_view) {});
  size_t found = 0, trips = 0;
  for (auto _ : state) {
    game::GridNode* from = walkable();
    game::GridNode* to = walkable();
    game::astargrid walk = map.share();
    walk.setStartNode(from->x, from->y);
    walk.setEndNode(to->x, to->y);
    auto path = finder.findpath(walk);
    found += path.has_value();
    ++trips;
    benchmark::DoNotOptimize(path);
  }
  engine::setLogSink({});
  state.counters["found_share"] = trips ? static_cast<double>(found) / trips : 0;
}
BENCHMARK(BM_AStarRandomTrips)->Unit(benchmark::kMicrosecond);

}  // namespace
