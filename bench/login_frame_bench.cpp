// One frame of the login screen as the game shows it (its layout, labels and buttons, after the
// launch video's wait, the server list request held unanswered), drawn by the offscreen
// software backend at 960 x 640 with its rect copies off and on (rect_copies:0 / 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/shared/request_layer.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"

namespace {

// Keeps every request unanswered: the screen waits on its server list.
class HeldRequests : public game::RequestLayer {
 public:
  void sendHttpRequest(Callback, const std::string& url, const std::string&, const game::json&,
                       const std::string&, int, bool) override {
    urls.push_back(url);
  }
  std::vector<std::string> urls;
};

void BM_LoginScreenFrame(benchmark::State& state) {
  engine::setLogSink([](std::string_view) {});
  {
    game_test::TestEngine eng;
    engine::OffscreenRenderer renderer(960, 640);
    renderer.setRectCopies(state.range(0) != 0);
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    eng.settings.set("bridge_account_id", "bench");
    game::AppContext ctx{eng.services()};
    auto requests = std::make_shared<HeldRequests>();
    ctx.network = requests;
    ctx.framework.openView("game_login_scene");
    // The launch video's wait, then the first request of the road.
    for (int i = 0; i < 120 && requests->urls.empty(); ++i) {
      eng.director.step(1.0f / 60);
      eng.bridge.tick(1.0f / 60);
    }
    if (requests->urls.empty()) state.SkipWithError("the login screen sent no request");
    for (auto _ : state) {
      eng.director.step(1.0f / 60);
      eng.bridge.tick(1.0f / 60);
    }
    state.counters["quads_copied_per_frame"] =
        benchmark::Counter(double(renderer.quadsCopied()), benchmark::Counter::kAvgIterations);
    ctx.network.reset();
  }
  engine::setLogSink({});
}
BENCHMARK(BM_LoginScreenFrame)->ArgName("rect_copies")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
