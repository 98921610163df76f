// The screen framework's hot paths: opening and closing a pop-up whose model needs no data
// (open to its first tick), and a burst of 1,000 messages through updateMsg to one control,
// drained one per tick.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "tests/game/test_engine.h"

namespace {

// Asks for its data as soon as it is created. Both the scene and the pop-up use this model.
struct Model : game::dataBase {
  RC_CLASS_NAME(Model);
  void onCreate() override { getData(); }
  void onEnter() override {}
  void destroy() override {}
};
struct Control : game::controlBase {
  RC_CLASS_NAME(Control);
  void onCreate() override {}
  void onEnter() override {}
  // Counts messages and ignores their content, so the burst measures delivery and not handling.
  void onHandle(const game::MsgKey& msg, const game::json&) override { ++handled; }
  int64_t handled = 0;
};
struct Scene : game::sceneBase {
  RC_CLASS_NAME(Scene);
  void onCreate() override {}
  void onEnter() override {}
};
struct Pop : game::popBase {
  RC_CLASS_NAME(Pop);
  void onCreate() override {}
  void onEnter() override {}
};

// Silences the log for its lifetime and sets an empty sink at the end. eng must stay declared
// before ctx, which is initialized from its services.
struct Bench {
  Bench() {
    engine::setLogSink([](std::string_view) {});
    ctx.framework.registry.add("bench_scene", game::makeScreen<Model, Control, Scene>());
    // The registry key is written with a slash, while openView and closeView take the same screen
    // with a dot.
    ctx.framework.registry.add("pops/bench_pop", game::makeScreen<Model, Control, Pop>());
    ctx.framework.openView("bench_scene");
    // Runs the scene's first tick here, so that it is not timed.
    eng.director.step(1.0f / 60);
  }
  ~Bench() { engine::setLogSink({}); }

  game_test::TestEngine eng;
  game::AppContext ctx{eng.services()};
};

void BM_OpenClosePopUp(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  for (auto _ : state) {
    b.ctx.framework.openView("pops.bench_pop");
    b.eng.director.step(1.0f / 60);  // the pop-up's first tick
    root->closeView("pops.bench_pop");
  }
}
BENCHMARK(BM_OpenClosePopUp);

void BM_MessageBurst1000(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  // The unchecked cast holds only because bench_scene is registered with Control above.
  auto* control = static_cast<Control*>(root.get());
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) root->updateMsg(i, nullptr);
    for (int i = 0; i < 1000; ++i) root->tick(1.0f / 60);
  }
  // Compares totals over the whole run, so 3 iterations must give 3000. A lost message turns the
  // result into an error instead of a fast time.
  if (control->handled != static_cast<int64_t>(state.iterations()) * 1000) {
    state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MessageBurst1000);

}  // namespace
