// The combiner screen's full refresh with 50 listed combiners (half of them owned, with their
// member and advance rows), drawn by the offscreen software renderer: the list reloaded with its
// red dots computed once, the name image, the four sub-views closed and the two of the
// selection reopened, then one frame. Reported per refresh, for an owned and an unowned
// selection.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/ui/game_heti_scene/game_heti_scene.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

constexpr int kListed = 50;

struct Bench : rc_bench::OffscreenGame {
  Bench() {
    json player = rc_bench::samplePlayer();
    // 50 listed combiners, copies of combiner 1 and its rows; the even ones owned.
    json& rows = *ctx.config.getConfigTable("combiner");
    json& advanced = *ctx.config.getConfigTable("combiner_advanced");
    const json model = rows["1"];
    rows = json::object();
    json owned = json::object();
    for (int i = 1; i <= kListed; ++i) {
      const std::string id = std::to_string(1000 + i);
      json row = model;
      row["sort_id"] = kListed - i;
      rows[id] = row;
      for (int q = 3; q <= 6; ++q) {
        if (advanced.contains("1-" + std::to_string(q))) advanced[id + "-" + std::to_string(q)] = advanced["1-" + std::to_string(q)];
      }
      if (i % 2 == 0) {
        owned[id] = {{"quality", 3}, {"level", 1}, {"leaguer", {{"401", 1}, {"402", 1}, {"403", 1}, {"404", 1}, {"405", 1}}},
                     {"attrs", {{"atk", 1700}, {"crit", 12}, {"marp", 10}}}};
      }
    }
    player["cards_open"]["combiner"] = owned;
    player["cards_open"]["combiner_in_use"] = json::array();
    loadPlayer(player);
    ctx.framework.openView("game_heti_scene");
    for (int i = 0; i < 3; ++i) frame();
  }
  game::ui::game_heti_scene::View& view() {
    return static_cast<game::ui::game_heti_scene::View&>(*ctx.framework.static_rootControl->m_view);
  }

};

void refreshLoop(benchmark::State& state, int position) {
  Bench b;
  b.view().selectPosition(position);
  b.frame();
  for (auto _ : state) {
    b.view().refresh();
    b.frame();
  }
  state.counters["listed"] = kListed;
}

// The first listed (sort_id 0) is combiner 1050, owned: attribute panel and member bar.
void BM_CombinerScreenRefreshOwned(benchmark::State& state) { refreshLoop(state, 1); }
// The second is 1049, not owned: synthesis bar and story panel.
void BM_CombinerScreenRefreshNotOwned(benchmark::State& state) { refreshLoop(state, 2); }

BENCHMARK(BM_CombinerScreenRefreshOwned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinerScreenRefreshNotOwned)->Unit(benchmark::kMillisecond);

}  // namespace
