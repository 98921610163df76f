// The application object `game`, and the entry module `main`.
//
// Start-up: gameMain runs start-up under the error handler (an error prints the dashed block
// and abandons the rest of start-up); startup records the device platform and runs init: the
// "userLogout" registration whose answer restarts the game (qxReloadGame), the tutorial
// controller's init, the home name "game_main_scene", opening "game_login_scene", and on the
// very first run (preference "INIT" empty) the defaults "soundFlag" and "musicFlag" true and
// "INIT" = "completed".
#pragma once
#include <memory>
#include <string>

namespace game {

class AppContext;

class Game {
 public:
  explicit Game(AppContext& ctx) : ctx_(ctx) {}

  // The device platform name from the engine's device information ("" when it offers none).
  std::string platform;
  // A counter nothing reads or changes.
  int requestCount = 0;

  void startup();
  void init();
  // Releases every cached config, then ends the application (exitGame).
  void exit();
  // Drops the player state and starts it empty again.
  void enterMainScene();

 private:
  AppContext& ctx_;
  // The "userLogout" registration is tied to this token: once the context is gone (a reload
  // built a new one) the old registration never runs.
  std::shared_ptr<int> owner_ = std::make_shared<int>(0);
};

// The global exit operation: asks the native side to end the application ("exitGame").
void exitGame(AppContext& ctx);

// The entry module: installs the error handling around start-up and calls game.startup().
void gameMain(AppContext& ctx);

}  // namespace game
