// The equipment pops' hot paths on the sample player, drawn by the offscreen software renderer:
// - the step-up pop's full redraw (the candidate walk, the attribute rows and the material slot)
//   with 1,000 more pieces owned, half of them step-up candidates of e0001;
// - opening the detail pop of e0001 to its first drawn frame (model, layout, rows, suit block).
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
#include "game/ui/equip_new/equip_info_scene/equip_info_scene.h"
#include "game/ui/equip_new/equip_step_up/equip_step_up.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

struct Bench : rc_bench::OffscreenGame {
  explicit Bench(int extraPieces = 0) {
    json player = rc_bench::samplePlayer();
    // Unworn pieces: even ones purple step-0 weapons (candidates), odd ones armour.
    for (int i = 0; i < extraPieces; ++i) {
      const std::string id = "b" + std::to_string(100000 + i);
      const bool weapon = i % 2 == 0;
      player["cards_open"]["equip"][id] = {{"id", id},       {"c_id", weapon ? 2740 : 2240}, {"equip_id", weapon ? 7 : 2},
                                           {"level", 1 + i % 12}, {"pos", -1},                 {"equips_hist", json::array()}};
    }
    loadPlayer(player);
    openBareScreen();
  }
};

void BM_StepUpRedrawThousandPieces(benchmark::State& state) {
  Bench b(1000);
  namespace su = game::ui::equip_new_equip_step_up;
  b.ctx.framework.openView(su::kViewName, game::makeParams({{"equipId", "e0001"}, {"openType", "bench_scene"}}));
  b.frame();
  game::ControlPtr c = b.pop(su::kViewName);
  auto view = c ? std::dynamic_pointer_cast<su::View>(c->m_view) : nullptr;
  if (!view) {
    state.SkipWithError("the step-up pop did not open");
    return;
  }
  for (auto _ : state) {
    view->redraw();
    benchmark::DoNotOptimize(view->temp);
  }
  state.counters["candidates"] = static_cast<double>(b.ctx.game_data->getEquipStepUpMaterial(game::Id("e0001")).size());
}
BENCHMARK(BM_StepUpRedrawThousandPieces)->Unit(benchmark::kMicrosecond);

void BM_DetailPopToFirstFrame(benchmark::State& state) {
  Bench b;
  rc_bench::timePopToFirstFrame(state, b, game::ui::equip_new_equip_info_scene::kViewName,
                                {{"equipId", "e0001"}, {"openType", "bench_scene"}});
}
BENCHMARK(BM_DetailPopToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
