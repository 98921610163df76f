// The request layer end to end: 200 sequential requests through sendHttpRequest to the local
// realm started in-process, each timed from the send to its callback, the director stepped
// between polls as the frame loop does (no wall-clock wait between frames). Arg 0: no overlay;
// arg 1: the full loading overlay opened at the send and closed by the reply.
// Links realm_lib besides the usual set.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/network.h"
#include "realm/realm.h"
#include "tests/game/test_engine.h"

namespace {

struct Model : game::dataBase {
  RC_CLASS_NAME(Model);
  void onCreate() override { getData(); }
};
struct Scene : game::sceneBase {
  RC_CLASS_NAME(Scene);
};

// Silences the log for the whole life of a Bench, its teardown included.
struct QuietLog {
  QuietLog() { engine::setLogSink([](std::string_view) {}); }
  ~QuietLog() { engine::setLogSink({}); }
};

struct Bench {
  Bench() {
    realm.set_handler(realm::Server::game, "forward.get_record",
                      [](const realm::Request& r, realm::Player&) {
                        return realm::Reply::ok({{"stage_info", r.param("stage_info")}});
                      });
    realm.start();
    ctx.game_url = std::make_shared<game::GameUrl>(
        eng.settings, game::DeviceInfo{[] { return std::string(R"({"device": "bench"})"); },
                                   [] { return std::int64_t{4096}; }});
    ctx.game_url->LOGIC_URL = realm.url(realm::Server::game);
    game::installNetwork(ctx, &client);
    ctx.framework.registry.add("bench_scene", game::makeScreen<Model, game::controlBase, Scene>());
    ctx.framework.openView("bench_scene");
    eng.director.step(1.0f / 60);
  }
  ~Bench() { ctx.network.reset(); }

  QuietLog quiet;
  realm::Realm realm;
  engine::HttpClient client;
  game_test::TestEngine eng;
  game::AppContext ctx{eng.services()};
};

void BM_SendHttpRequestToRealm(benchmark::State& state) {
  Bench b;
  const int kind = static_cast<int>(state.range(0));
  const std::string url = *b.ctx.game_url->getUrlForKey("chapter_info");
  const game::json params = {{"stage_info", 1}};
  for (auto _ : state) {
    int code = 1;
    b.ctx.network->sendHttpRequest(
        [&code](const std::string&, const host::util_json&, int c, const std::string&,
                const std::string&) { code = c; },
        url, "GET", params, url, kind, true);
    while (code == 1) b.eng.director.step(1.0f / 60);
    if (code != game::kNetOk) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendHttpRequestToRealm)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
