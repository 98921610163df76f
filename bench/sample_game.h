// The realm's sample game for benchmarks that drive screens offline: its config tables installed
// where the client keeps the tables it downloaded, the sample player's record, and a bare screen
// (a model that asks for nothing, a control and an empty scene) to open pops and tabs over.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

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
#include "realm/data.h"
#include "tests/game/test_engine.h"

namespace rc_bench {

// Copies every table of realm/data/config into the engine's writable config folder, as a first
// login's download leaves them. With `areaRows`, each table holds its areas' rows as well
// (config.d), as the realm serves it.
inline void installSampleConfig(game_test::TestEngine& eng, bool areaRows = false) {
  namespace fs = std::filesystem;
  fs::create_directories(eng.dir.file("writable/config"));
  if (areaRows) {
    for (const auto& [name, table] : realm::load_data(fs::path(RC_SOURCE_DIR) / "realm/data").configs) {
      std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
    }
    return;
  }
  for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config")) {
    fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()));
  }
}

// The sample player's record (realm/data/players/10001.json), with the named parts of its
// 10001.d folder merged in, in the order given.
inline game::json samplePlayer(std::initializer_list<const char*> parts = {}) {
  const std::string folder = std::string(RC_SOURCE_DIR) + "/realm/data/players/";
  game::json player = game::json::parse(std::ifstream(folder + "10001.json"));
  for (const char* part : parts) realm::merge_into(player, game::json::parse(std::ifstream(folder + "10001.d/" + part)));
  return player;
}

struct BareModel : game::dataBase {
  RC_CLASS_NAME(BareModel);
  void onCreate() override { getData(); }
};
struct BareControl : game::controlBase {
  RC_CLASS_NAME(BareControl);
};
struct BareScene : game::sceneBase {
  RC_CLASS_NAME(BareScene);
};

// The bare screen's registry entry.
inline auto bareScreen() { return game::makeScreen<BareModel, BareControl, BareScene>(); }

// A game of its own drawn offscreen at 960 x 640, its log silenced, over the sample configs
// (with their areas' rows with `areaRows`).
struct OffscreenGame {
  explicit OffscreenGame(bool areaRows = false) : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    installSampleConfig(eng, areaRows);
  }
  ~OffscreenGame() { engine::setLogSink({}); }
  OffscreenGame(const OffscreenGame&) = delete;
  OffscreenGame& operator=(const OffscreenGame&) = delete;

  // A player's status and cards into the state.
  void loadPlayer(const game::json& player) {
    ctx.game_data->setUserStatusDataByJsonData(player.at("user_status"));
    ctx.game_data->updateCardsOpenByJsonData(player.at("cards_open"));
  }
  // Opens the bare screen as "bench_scene" and draws its first frame.
  void openBareScreen() {
    ctx.framework.registry.add("bench_scene", bareScreen());
    ctx.framework.openView("bench_scene");
    frame();
  }
  void frame() { eng.director.step(1.0f / 60); }
  // The open pop of that name, or nothing.
  game::ControlPtr pop(const char* name) {
    auto root = ctx.framework.static_rootControl;
    auto it = root->m_chilrenList.find(name);
    return it == root->m_chilrenList.end() ? nullptr : std::get<game::ControlPtr>(it->second);
  }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

// Times opening the pop `view` with `params` over the game's screen to its first drawn frame;
// between iterations, untimed, the pop is closed again. Skips with an error when it does not open.
inline void timePopToFirstFrame(benchmark::State& state, OffscreenGame& game, const char* view,
                                const game::json& params) {
  auto root = game.ctx.framework.static_rootControl;
  for (auto _ : state) {
    game.ctx.framework.openView(view, game::makeParams(params));
    game.frame();
    state.PauseTiming();
    if (!game.pop(view)) {
      state.SkipWithError((std::string("the pop ") + view + " did not open").c_str());
      return;
    }
    root->closeView(view);
    game.frame();
    state.ResumeTiming();
  }
}

}  // namespace rc_bench
