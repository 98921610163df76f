// qxReloadGame: restarting the game from its entry in the same process, with all game state
// fresh.
//
// The program registers its entry (the function that builds the game's application context and
// starts it) with setGameEntry and attaches the host pump to its director. qxReloadGame() only
// asks for a restart; the pump performs it on its next run in the frame loop, so the restart
// never happens inside the caller's stack (a reply handler, a button callback). The restart:
//   1. clears the bridge (listeners, pending replies and broadcasts, the "userLogout"
//      registration) and starts it over as at launch;
//   2. cancels every pending HTTP request;
//   3. removes the running scene's children with cleanup (their actions, timers and touch
//      handlers stop);
//   4. runs the clean-ups registered with addReloadCleanup (caches of upper layers), then purges
//      the engine caches: unused sprite frames, unused textures, the file lookup cache;
//   5. calls the entry again.
// Several requests before the pump runs give one restart.
//
// The pump: one ownerless timer of the director's scheduler, firing every frame. It ticks the
// bridge with the frame's dt (so its replies and broadcasts arrive on the frame loop) and then
// performs a requested restart. The frame loop's frame end ticks the bridge once more with no
// time passed, so what became due during the frame's update arrives before the frame's wait.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/scheduler.h"

namespace engine {
class Director;
}

namespace host {

class NDKHelper;

class GameReloader {
 public:
  static GameReloader& shared();
  static void resetShared();

  GameReloader() = default;

  void setEntry(std::function<void()> entry) { entry_ = std::move(entry); }
  void addCleanup(std::function<void()> cleanup) { cleanups_.push_back(std::move(cleanup)); }

  // Where the restart acts: the director and bridge given here, or the shared ones when none.
  void setDirector(engine::Director* director) { director_ = director; }
  void setBridge(NDKHelper* bridge) { bridge_ = bridge; }

  void request() { pending_ = true; }
  bool pending() const { return pending_; }
  // Performs a requested restart now, on `director` when given; false when none was requested.
  bool performPending(engine::Director* director = nullptr);

  // Schedules the host pump on `director`; the restarts it performs act on that director. The
  // pump does nothing once this reloader is gone.
  engine::TimerId attach(engine::Director& director);

 private:
  engine::Director& director(engine::Director* given) const;
  NDKHelper& bridge() const;

  std::function<void()> entry_;
  std::vector<std::function<void()>> cleanups_;
  engine::Director* director_ = nullptr;
  NDKHelper* bridge_ = nullptr;
  bool pending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // watched by the pump
};

// The shared reloader's entry, restart request and pump.
void setGameEntry(std::function<void()> entry);
void addReloadCleanup(std::function<void()> cleanup);
void qxReloadGame();
engine::TimerId attachHostPump(engine::Director& director);

}  // namespace host
