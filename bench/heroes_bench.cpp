// The hero pops' hot paths on the sample player, drawn by the offscreen software renderer:
// - the level-up pop: a 3 s hold on slot 1 (item 7) of a level-1 card under a high player level,
//   so the feed passes level after level and the bar chains a fill per level; reported per hold
//   and per feed tick (30 ticks of 0.1 s, each with the frames drawn between them);
// - the step-up pop's material area with 1,000 more cards owned: the qualifying lists, the
//   automatic fill and the slots drawn again, then one frame.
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
#include "game/ui/hero_new/card_level_up/card_level_up.h"
#include "game/ui/hero_new/card_step_up/card_step_up.h"
#include "host/anim/layout_node.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

constexpr const char* A = "1011-261201080000-a00000";

struct Bench : rc_bench::OffscreenGame {
  explicit Bench(int extraCards = 0) {
    json player = rc_bench::samplePlayer();
    player["user_status"]["level"] = 60;
    player["cards_open"]["items"]["7"] = json::array({100000});
    // Copies of an unplaced card of the sample, each its own id.
    const json model = player["cards_open"]["cards"]["1030-261209080017-a00017"];
    for (int i = 0; i < extraCards; ++i) {
      const std::string id = "1030-261209" + std::to_string(100000 + i) + "-b" + std::to_string(i);
      json card = model;
      card["id"] = id;
      player["cards_open"]["cards"][id] = std::move(card);
    }
    loadPlayer(player);
    openBareScreen();
  }

};

void BM_LevelUpHoldSlot1ThreeSeconds(benchmark::State& state) {
  Bench b;
  namespace lu = game::ui::hero_new_card_level_up;
  auto root = b.ctx.framework.static_rootControl;
  long long levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (*b.ctx.game_data->getCardDataById(A).card)["level"] = 1;
    (*b.ctx.game_data->getCardDataById(A).card)["exp"] = 0;
    b.ctx.framework.openView(lu::kViewName, game::makeParams({{"card_id", A}, {"openType", "bench_scene"}}));
    b.frame();
    auto it = root->m_chilrenList.find(lu::kViewName);
    if (it == root->m_chilrenList.end()) {
      state.SkipWithError("the level-up pop did not open");
      return;
    }
    auto view = std::dynamic_pointer_cast<lu::View>(std::get<game::ControlPtr>(it->second)->m_view);
    auto slot = view->m_layout->getMember("m_material_node_1");
    const engine::Vec2 at = slot->convertToWorldSpace({slot->getContentSize().width / 2, slot->getContentSize().height / 2});
    state.ResumeTiming();
    view->touchBegan(at);
    for (int f = 0; f < 180; ++f) b.frame();
    view->touchEnded();
    state.PauseTiming();
    levels += static_cast<long long>(view->previewLevel() - 1);
    root->closeView(lu::kViewName);
    b.frame();
    state.ResumeTiming();
  }
  state.counters["levels_per_hold"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
  state.counters["per_tick"] = benchmark::Counter(30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelUpHoldSlot1ThreeSeconds)->Unit(benchmark::kMillisecond);

void BM_StepUpMaterialAreaThousandCards(benchmark::State& state) {
  Bench b(1000);
  namespace su = game::ui::hero_new_card_step_up;
  auto root = b.ctx.framework.static_rootControl;
  b.ctx.framework.openView(su::kViewName,
                           game::makeParams({{"card_id", "1020-261202080001-a00001"}, {"openType", "bench_scene"}}));
  b.frame();
  auto it = root->m_chilrenList.find(su::kViewName);
  if (it == root->m_chilrenList.end()) {
    state.SkipWithError("the step-up pop did not open");
    return;
  }
  auto view = std::dynamic_pointer_cast<su::View>(std::get<game::ControlPtr>(it->second)->m_view);
  if (!view || view->lists().all.size() < 1000) {
    state.SkipWithError("the 1,000 cards do not qualify as materials");
    return;
  }
  for (auto _ : state) {
    view->displayBtn();
    b.frame();
  }
  state.counters["qualifying"] = static_cast<double>(view->lists().all.size());
}
BENCHMARK(BM_StepUpMaterialAreaThousandCards)->Unit(benchmark::kMillisecond);

// The reference: one drawn frame of the same root screen with nothing open over it.
void BM_EmptyFrame(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
