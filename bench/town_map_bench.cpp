// Path queries on the town's authored map (res/test_zhucheng_resource/main_city.tmx): corner
// to corner across the map, and between random walkable cells (a fixed seed), per search; and
// one frame of the town (the director's step: the screen's update, the walks, the draw on the
// offscreen software renderer) with the avatar and 14 other players walking. Beside the live
// town's random pairs: the town-map prototype's tap to path on the same map (the touched tile
// from the touch point, its event checked, the path from it to the hero's tile, on the
// prototype's grid where only event 1 walks).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/request_layer.h"
#include "game/town/prototype_map.h"
#include "game/town/town_walk.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/tmx_map_data.h"
#include "bench/instant_requests.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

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

// The prototype's grid and measures over the same map: only event 1 walks.
struct PrototypeGrid {
  game::town::TownWays ways;
  game::town::prototype::MapGeometry geometry;
  std::vector<int> events;  // by column * rows + row
  std::vector<game::town::Cell> walkable;

  PrototypeGrid() {
    std::optional<host::TmxMapData> map = host::loadTmxFile(std::string(RC_RES_DIR) + "/test_zhucheng_resource/main_city.tmx");
    if (!map) return;
    const host::TmxLayer* layer = map->layer("event");
    if (!layer) return;
    geometry.tileWidth = static_cast<float>(map->tileWidth);
    geometry.tileHeight = static_cast<float>(map->tileHeight);
    geometry.columns = map->width;
    geometry.rows = map->height;
    geometry.visible = {960, 640};
    events.resize(static_cast<size_t>(map->width) * static_cast<size_t>(map->height));
    std::vector<std::pair<int, int>> blocked;
    for (int x = 0; x < map->width; ++x) {
      for (int y = 0; y < map->height; ++y) {
        const int event = static_cast<int>(layer->tileGIDAt(x, y));
        events[static_cast<size_t>(x) * static_cast<size_t>(map->height) + static_cast<size_t>(y)] = event;
        if (game::town::prototype::canWalk(event)) walkable.push_back({x, y});
        else blocked.emplace_back(x, y);
      }
    }
    ways.initWay(map->width, map->height, blocked);
  }
  int eventAt(game::town::Cell c) const {
    if (!geometry.inside(c)) return 0;
    return events[static_cast<size_t>(c.x) * static_cast<size_t>(geometry.rows) + static_cast<size_t>(c.y)];
  }
  // The map layer's position that shows `c`'s tile at screen point `at`: the touch formula
  // read backwards (tile centre).
  engine::Vec2 touchOf(engine::Vec2 mapPos, game::town::Cell c) const {
    return {mapPos.x + (static_cast<float>(c.x) + 0.5f) * geometry.tileWidth,
            geometry.height() + mapPos.y - (static_cast<float>(c.y) + 0.5f) * geometry.tileHeight};
  }
};

void BM_PrototypeTapToPath(benchmark::State& state) {
  static PrototypeGrid g;
  if (g.walkable.size() < 2) {
    state.SkipWithError("no prototype grid");
    return;
  }
  std::mt19937 rng(20261229u);
  std::uniform_int_distribution<size_t> pick(0, g.walkable.size() - 1);
  const engine::Vec2 mapPos{0, 0};
  std::vector<std::pair<engine::Vec2, game::town::Cell>> taps(256);  // touch point, hero tile
  for (auto& t : taps) t = {g.touchOf(mapPos, g.walkable[pick(rng)]), g.walkable[pick(rng)]};
  size_t i = 0, found = 0, asked = 0;
  for (auto _ : state) {
    const auto& [touch, hero] = taps[i++ % taps.size()];
    const game::town::Cell tile = g.geometry.touchedTile(mapPos, touch);
    if (!game::town::prototype::canWalk(g.eventAt(tile))) continue;
    auto path = g.ways.findWay(tile, hero);
    ++asked;
    found += path.has_value();
    benchmark::DoNotOptimize(path);
  }
  state.counters["found_share"] = asked ? static_cast<double>(found) / static_cast<double>(asked) : 0;
  state.counters["walkable_tiles"] = static_cast<double>(g.walkable.size());
}
BENCHMARK(BM_PrototypeTapToPath);

using rc_bench::InstantRequests;

void BM_TownFrameWith14Walkers(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the town's music needs no sound device here
  engine::setLogSink([](std::string_view) {});
  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer(960, 640);
  eng.director.setRenderer(&renderer);
  eng.files.addResourcePath(RC_RES_DIR);
  eng.files.addResourcePath(RC_GEN_RES_DIR);
  rc_bench::installSampleConfig(eng);
  {
    game::AppContext ctx{eng.services()};
    const json player = rc_bench::samplePlayer();
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    auto requests = std::make_shared<InstantRequests>();
    json npcs = json::array();
    for (int i = 0; i < 14; ++i) {
      npcs.push_back({{"user", {{"uid", std::to_string(20001 + i)}, {"name", "路人" + std::to_string(i)},
                                {"level", 10 + i}, {"vip", i % 4}, {"combat", 10000 + 1000 * i}, {"head_icon", 1 + i % 2}}}});
    }
    requests->replies["npc_info"] = {{"npcs", npcs}};
    ctx.network = requests;
    ctx.framework.openView("game_main_scene");
    auto frame = [&] { eng.director.step(1.0f / 60); };
    auto root = ctx.framework.static_rootControl;
    auto* map = root ? dynamic_cast<game::ui::game_main_scene::MapView*>(root->m_view.get()) : nullptr;
    if (!map || map->m_walkers.size() != 14) {
      state.SkipWithError("the town did not open with 14 other players");
      ctx.network.reset();
      return;
    }
    // Every other player waits 1 to 10 s before its first walk.
    for (int i = 0; i < 60 * 11; ++i) frame();
    // The avatar keeps walking between buildings 4 and 5 (their arrivals do nothing here).
    bool avatarWalking = false;
    int next = 4;
    size_t walking = 0;
    for (auto _ : state) {
      if (!avatarWalking) {
        avatarWalking = true;
        map->gotoBuilding(next, false, [&avatarWalking] { avatarWalking = false; });
        next = next == 4 ? 5 : 4;
      }
      frame();
    }
    for (const auto& w : map->m_walkers) walking += w.anim && w.anim->numberOfRunningActions() > 0;
    state.counters["walkers_moving_at_end"] = static_cast<double>(walking);
    ctx.network.reset();
  }
  engine::setLogSink({});
}
BENCHMARK(BM_TownFrameWith14Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
