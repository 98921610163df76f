// The realm's sample game for benchmarks that drive screens offline: its config tables installed
// where the client keeps the tables it downloaded, the sample player's record, and a bare screen
// (a model that asks for nothing, a control and an empty scene) to open pops and tabs over.
#pragma once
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
#include "tests/game/test_engine.h"

namespace rc_bench {

// Copies every table of realm/data/config into the engine's writable config folder, as a first
// login's download leaves them.
inline void installSampleConfig(game_test::TestEngine& eng) {
  namespace fs = std::filesystem;
  fs::create_directories(eng.dir.file("writable/config"));
  for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config")) {
    fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()));
  }
}

// The sample player's record (realm/data/players/10001.json, without its fragments).
inline game::json samplePlayer() {
  std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.json");
  return game::json::parse(in);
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

// A game of its own drawn offscreen at 960 x 640, its log silenced, over the sample configs.
struct OffscreenGame {
  OffscreenGame() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    installSampleConfig(eng);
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

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

}  // namespace rc_bench
