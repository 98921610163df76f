#include "game/game.h"

#include "engine/platform/preferences.h"
#include "game/context.h"
#include "game/shared/trackback.h"
#include "host/base/ndk_helper.h"
#include "host/base/reload.h"

namespace game {

void Game::startup() {
  // The engine offers no device information on the desktop, so the platform stays "".
  ctx_.device_platform = platform;
  init();
}

void Game::init() {
  ctx_.game_sound.loadAllSound();

  // The native side answers only when the platform logs the user out; an answer that decodes,
  // whatever it holds, restarts the game with all state fresh (one that does not decode is
  // logged and dropped by native_helper).
  ctx_.native_helper.sendMessage(
      "userLogout", nlohmann::json::object(),
      guarded("userLogout reply", [](const nlohmann::json&) { host::qxReloadGame(); }), owner_);

  // No player status exists yet at start-up, so the local step map starts empty.
  ctx_.game_guide_controller.init();
  ctx_.framework.static_homeName = "game_main_scene";
  ctx_.framework.openView("game_login_scene");

  engine::UserDefault& prefs = ctx_.engine.prefs;
  if (prefs.getStringForKey("INIT").empty()) {
    prefs.setBoolForKey("soundFlag", true);
    prefs.setBoolForKey("musicFlag", true);
    prefs.setStringForKey("INIT", "completed");
    // Written out without a disk wait before the login screen: defaults lost to a power cut are
    // simply written again by the next start.
    prefs.flush(engine::Durability::Unsynced);
  }
}

void Game::exit() {
  ctx_.config.deleteConfigData();
  exitGame(ctx_);
}

void Game::enterMainScene() {
  // The player state module brings its own constructor; until then there is none to rebuild.
  ctx_.game_data.reset();
  if (ctx_.makeGameData) ctx_.game_data = ctx_.makeGameData();
}

void exitGame(AppContext& ctx) { ctx.native_helper.sendMessage("exitGame", nlohmann::json::object()); }

void gameMain(AppContext& ctx) {
  // The memory policy of the original runtime (eager collection) is what shared ownership
  // does already; there is no remote debugger client on the desktop.
  runGuarded("start-up", [&ctx] { ctx.game.startup(); });
}

}  // namespace game
