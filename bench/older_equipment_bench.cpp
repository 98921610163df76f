// The older equipment and soldier screens' hot paths on the sample player, each beside the live
// screen doing the same, in one run, drawn by the offscreen software renderer:
// - a 3 s hold on the first refine item: the soldier upgrade scene's refine panel (its own 0.1 s
//   feed tick) and the live refine pop (its 0.05 s tick), each from the touch to the release
//   180 frames later, with a soldier far below its caps and items enough for the whole hold;
//   reported per feed tick (30 and 60 ticks a hold) with the units the hold fed;
// - opening with 1,000 more pieces owned, half of them step-up candidates of e0001, to the
//   first drawn frame: the old equipment scene "equip" on e0001's step-up tab (header, rows
//   with their step gains, the tab's blocks and candidate walk), and the live detail pop of
//   e0001 beside it; each also with no piece added, which shows what the 1,000 cost. Opening
//   the scene includes decoding the sheets its layouts draw from again: the scene it replaces
//   released them on its clean-up, as every scene does; the pop keeps its scene's sheets.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/ui/equip/equip.h"
#include "game/ui/equip_new/equip_info_scene/equip_info_scene.h"
#include "game/ui/soldier/combin/soldier_upgrade_refine_node.h"
#include "game/ui/soldier/soldier_refine/soldier_refine.h"
#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"
#include "host/anim/layout_node.h"
#include "bench/sample_game.h"

namespace {

using game::json;

constexpr int kHoldFrames = 180;  // 3 s at 60 frames a second

struct Bench : rc_bench::OffscreenGame {
  explicit Bench(int extraPieces = 0) : OffscreenGame(/*areaRows=*/true) {
    json player = rc_bench::samplePlayer({"equip.json", "soldier.json", "older_equip.json"});
    player["user_status"]["level"] = 60;
    for (const char* item : {"29", "31", "32"}) player["cards_open"]["items"][item] = json::array({100000});
    // Unworn pieces: even ones purple step-0 weapons (candidates of e0001), odd ones armour.
    for (int i = 0; i < extraPieces; ++i) {
      const std::string id = "b" + std::to_string(100000 + i);
      const bool weapon = i % 2 == 0;
      player["cards_open"]["equip"][id] = {{"id", id},       {"c_id", weapon ? 2740 : 2240}, {"equip_id", weapon ? 7 : 2},
                                           {"level", 1 + i % 12}, {"pos", -1},                 {"equips_hist", json::array()}};
    }
    loadPlayer(player);
    openBareScreen();
  }
  bool rootIs(const char* name) { return ctx.framework.static_rootControl->m_model->getName() == name; }
  void resetSoldier() {
    json& soldier = *ctx.game_data->getEquipDataById("e0006").equip;
    soldier["level"] = 1;
    soldier["exp"] = 0;
  }
};

engine::Vec2 centreOf(const engine::NodePtr& n) {
  return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

void BM_OldRefinePanelHoldThreeSeconds(benchmark::State& state) {
  Bench b;
  namespace up = game::ui::soldier_soldier_upgrade;
  namespace cb = game::ui::soldier_combin;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.resetSoldier();
    b.ctx.framework.openView(up::kViewName, game::makeParams({{"equip_id", "e0006"}, {"openType", "refine"}}));
    b.frame();
    auto control = b.ctx.framework.static_rootControl;
    auto view = b.rootIs(up::kViewName) ? std::dynamic_pointer_cast<up::View>(control->m_view) : nullptr;
    auto panel = view ? std::dynamic_pointer_cast<cb::soldier_upgrade_refine_node>(view->m_panel) : nullptr;
    if (!panel || !panel->m_material_node_tab[0]) {
      state.SkipWithError("the refine panel did not open");
      return;
    }
    // A soldier far from its caps, so that the hold feeds to its end.
    auto& model = static_cast<up::Model&>(*control->m_model);
    model.m_temp_max_level = 1e9;
    const engine::Vec2 at = centreOf(panel->m_material_node_tab[0]);
    state.ResumeTiming();
    panel->touchBegan(at);
    for (int f = 0; f < kHoldFrames; ++f) b.frame();
    panel->touchEnded();
    state.PauseTiming();
    units += model.getSelectMaterialTab().first.at(0);
    b.ctx.framework.openView("bench_scene");
    b.frame();
    state.ResumeTiming();
  }
  state.counters["units_per_hold"] = benchmark::Counter(units, benchmark::Counter::kAvgIterations);
  state.counters["per_tick"] = benchmark::Counter(3.0 / cb::kRefineTick, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OldRefinePanelHoldThreeSeconds)->Unit(benchmark::kMillisecond);

void BM_LiveRefinePopHoldThreeSeconds(benchmark::State& state) {
  Bench b;
  namespace rf = game::ui::soldier_soldier_refine;
  auto root = b.ctx.framework.static_rootControl;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.resetSoldier();
    b.ctx.framework.openView(rf::kViewName, game::makeParams({{"equip_id", "e0006"}, {"openType", "bench_scene"}}));
    b.frame();
    game::ControlPtr control = b.pop(rf::kViewName);
    auto view = control ? std::static_pointer_cast<rf::View>(control->m_view) : nullptr;
    if (!view || !view->m_material_node_tab[0]) {
      state.SkipWithError("the refine pop did not open");
      return;
    }
    auto& model = static_cast<rf::Model&>(*control->m_model);
    model.m_temp_max_level = 1e9;
    const engine::Vec2 at = centreOf(view->m_material_node_tab[0]);
    state.ResumeTiming();
    view->touchBegan(at);
    for (int f = 0; f < kHoldFrames; ++f) b.frame();
    view->touchEnded();
    state.PauseTiming();
    units += model.usedCounts()[0];
    root->closeView(rf::kViewName);
    b.frame();
    state.ResumeTiming();
  }
  state.counters["units_per_hold"] = benchmark::Counter(units, benchmark::Counter::kAvgIterations);
  // The live pop feeds every 0.05 s: 60 ticks in the hold.
  state.counters["per_tick"] = benchmark::Counter(60, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveRefinePopHoldThreeSeconds)->Unit(benchmark::kMillisecond);

void BM_OldEquipSceneToFirstFrame(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.ctx.framework.openView(game::ui::equip::kViewName, game::makeParams({{"equip_id", "e0001"}, {"openType", "equip_stepup"}}));
    b.frame();
    state.PauseTiming();
    if (!b.rootIs(game::ui::equip::kViewName)) {
      state.SkipWithError("the old equipment scene did not open");
      return;
    }
    b.ctx.framework.openView("bench_scene");
    b.frame();
    state.ResumeTiming();
  }
  state.counters["candidates"] = static_cast<double>(b.ctx.game_data->getEquipStepUpMaterial(game::Id("e0001")).size());
}
BENCHMARK(BM_OldEquipSceneToFirstFrame)->ArgName("extra_pieces")->Arg(1000)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LiveDetailPopToFirstFrame(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)));
  rc_bench::timePopToFirstFrame(state, b, game::ui::equip_new_equip_info_scene::kViewName,
                                {{"equipId", "e0001"}, {"openType", "bench_scene"}});
}
BENCHMARK(BM_LiveDetailPopToFirstFrame)->ArgName("extra_pieces")->Arg(1000)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
