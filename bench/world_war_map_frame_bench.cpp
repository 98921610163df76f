// One frame of the nation-war map at zoom 2 (the director's step: the controls' ticks, the
// refresh timer, the walks, the draw of tiles, cities, icons and markers on the offscreen
// software renderer, and again on the null renderer) with 300 other players walking: the sample realm's 20 cities, and a
// whole_map reply, answered at once, that moves every other player one road on at each 4 s
// refresh, so every marker is always walking.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/worldwar/worldwar.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
namespace ww = game::ui::worldwar;
using game::json;

constexpr int kWalkers = 300;

// Answers whole_map at once; each answer moves every other player from its city to the next
// neighbour along, so each refresh starts a new walk for every marker.
class MovingMap : public game::RequestLayer {
 public:
  explicit MovingMap(json castle) : castle_(std::move(castle)) {}
  void sendHttpRequest(Callback callback, const std::string& url, const std::string&, const json&,
                       const std::string& tag, int, bool) override {
    json data = json::object();
    if (url.find("whole_map") != std::string::npos) data = wholeMap(turn_++);
    host::util_json node(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
    callback(tag, node, game::kNetOk, "0", "");
  }

 private:
  int neighbour(int city, int turn) const {
    const json& row = castle_[std::to_string(city)];
    for (int k = 0; k < 5; ++k) {
      const int slot = 1 + (turn + k) % 5;
      const int n = row.value("adjoinID" + std::to_string(slot), 0);
      if (n > 0) return n;
    }
    return city;
  }
  json wholeMap(int turn) const {
    json players = json::array();
    players.push_back({{"id", "10001"}, {"ctry", 2}, {"loc", 9}, {"fc", 9}, {"fcl", json::array()}});
    for (int i = 0; i < kWalkers; ++i) {
      const int loc = 1 + (i + turn) % 20;
      const int fc = neighbour(loc, turn + i);
      players.push_back({{"id", std::to_string(30001 + i)}, {"ctry", 1 + i % 3}, {"loc", loc}, {"fc", fc},
                         {"fcl", json::array({loc, fc})}});
    }
    json cities = json::object();
    for (int id = 1; id <= 20; ++id) {
      cities[std::to_string(id)] = {{"id", id}, {"status", id == 7 ? 1 : 0}, {"country", 1 + (id - 1) / 7},
                                    {"players", {{"attacker", json::array()}, {"defender", json::array()}}}};
    }
    return {{"players", players}, {"cities", cities}};
  }
  json castle_;
  int turn_ = 0;
};

void BM_WorldWarMapFrameAtZoom2With300Walkers(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::setLogSink([](std::string_view) {});
  game_test::TestEngine eng;
  // Argument 1: drawn on the offscreen software renderer; 0: the null renderer (the frame's
  // own work without the pixels).
  engine::OffscreenRenderer offscreen(960, 640);
  engine::NullRenderer null;
  if (state.range(0)) {
    eng.director.setRenderer(&offscreen);
  } else {
    eng.director.setRenderer(&null);
  }
  eng.files.addResourcePath(RC_RES_DIR);
  eng.files.addResourcePath(RC_GEN_RES_DIR);
  rc_bench::installSampleConfig(eng);
  {
    game::AppContext ctx{eng.services()};
    const json player = rc_bench::samplePlayer();
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    std::ifstream castleIn(std::string(RC_SOURCE_DIR) + "/realm/data/config/dynasty_castle.config");
    ctx.network = std::make_shared<MovingMap>(json::parse(castleIn));
    ctx.framework.openView("worldwar");
    auto frame = [&] { eng.director.step(1.0f / 60); };
    auto root = std::dynamic_pointer_cast<ww::Control>(ctx.framework.static_rootControl);
    ww::View* view = root ? root->view() : nullptr;
    if (!view || view->m_markers.size() != kWalkers) {
      state.SkipWithError("the map did not open with 300 other players");
      ctx.network.reset();
      return;
    }
    // The first refresh (4 s) sets every marker walking.
    for (int i = 0; i < 60 * 5; ++i) frame();
    for (auto _ : state) frame();
    std::size_t walking = 0;
    for (const auto& [id, marker] : view->m_markers) walking += marker->numberOfRunningActions() > 0;
    state.counters["markers_walking_at_end"] = static_cast<double>(walking);
    state.counters["zoom"] = view->m_camera->scale();
    ctx.network.reset();
  }
  engine::setLogSink({});
}
BENCHMARK(BM_WorldWarMapFrameAtZoom2With300Walkers)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
