// The unit previews opened over a bench screen with the sample player's configs, each to its
// first drawn frame by the offscreen software renderer, then closed:
// - the card preview of kind 1011 (layout, light, figure, header, skills);
// - the suit preview of kind 2140 with its two lists (four member cells, the bonus cells).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

struct Bench : rc_bench::OffscreenGame {
  Bench() {
    json player = rc_bench::samplePlayer();
    loadPlayer(player);
    openBareScreen();
  }

  // Opens the pop, draws one frame, closes it and lets the close run.
  void openDrawClose(const std::string& view, const json& params, benchmark::State& state) {
    auto root = ctx.framework.static_rootControl;
    for (auto _ : state) {
      ctx.framework.openView(view, game::makeParams(params));
      frame();
      state.PauseTiming();
      auto it = root->m_chilrenList.find(view);
      if (it == root->m_chilrenList.end()) {
        state.SkipWithError("the pop did not open");
        return;
      }
      root->closeView(view);
      frame();
      state.ResumeTiming();
    }
  }

};

void BM_CardPreviewToFirstFrame(benchmark::State& state) {
  Bench b;
  b.openDrawClose("unit_description.card_description", {{"cardId", 1011}}, state);
}
BENCHMARK(BM_CardPreviewToFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_SuitPreviewWithItsListsToFirstFrame(benchmark::State& state) {
  Bench b;
  b.openDrawClose("unit_description.equip_description.suit_description", {{"equip_cid", 2140}}, state);
}
BENCHMARK(BM_SuitPreviewWithItsListsToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
