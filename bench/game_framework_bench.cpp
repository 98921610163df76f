// The screen framework's hot paths: opening and closing a pop-up whose model needs no data
// (open to its first tick), and a burst of 1,000 messages through updateMsg to one control,
// drained one per tick.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "host/base/ndk_helper.h"
#include "tests/support/helpers.h"

namespace {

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

struct Bench {
  Bench() {
    engine::setLogSink([](std::string_view) {});
    ctx.framework.registry.add("bench_scene", game::makeScreen<Model, Control, Scene>());
    ctx.framework.registry.add("pops/bench_pop", game::makeScreen<Model, Control, Pop>());
    ctx.framework.openView("bench_scene");
    director.step(1.0f / 60);
  }
  ~Bench() { engine::setLogSink({}); }

  rc_test::TempDir dir;
  engine::Director director;
  engine::FileUtils files{dir.file("w"), {}};
  engine::UserDefault prefs{dir.file("prefs.json")};
  engine::Settings settings;
  engine::AudioEngine audio;
  engine::TextureCache textures;
  engine::SpriteFrameCache frames{&textures};
  host::NDKHelper bridge{&settings, &prefs};
  game::AppContext ctx{{director, files, prefs, settings, audio, textures, frames, bridge}};
};

void BM_OpenClosePopUp(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  for (auto _ : state) {
    b.ctx.framework.openView("pops.bench_pop");
    b.director.step(1.0f / 60);  // the pop-up's first tick
    root->closeView("pops.bench_pop");
  }
}
BENCHMARK(BM_OpenClosePopUp);

void BM_MessageBurst1000(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  auto* control = static_cast<Control*>(root.get());
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) root->updateMsg(i, nullptr);
    for (int i = 0; i < 1000; ++i) root->tick(1.0f / 60);
  }
  if (control->handled != static_cast<int64_t>(state.iterations()) * 1000) {
    state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MessageBurst1000);

}  // namespace
