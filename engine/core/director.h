// The director: the running scene, the frame loop, and the per-frame services (scheduler,
// action manager, touch dispatcher) of one game run.
//
// One frame (step): the scheduler's update (actions first, then timers), then a pending scene
// change, then drawing through the renderer when there is one. The frame loop (mainLoop) adds
// the platform event pump at the start of each frame, the frame-end work after the step, and
// measures dt on the wall clock; tests call step(dt) with a fixed dt and never touch the clock.
//
// Director::shared() is the process's default instance; tests construct their own. Nodes follow
// the director of the scene they run in.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/actions.h"
#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"
#include "engine/render/renderer.h"

namespace engine {

class Scene;

// The design resolution the game is laid out in.
inline constexpr Size kDesignSize{960, 640};

class Director {
 public:
  // The default instance; resetShared() replaces it with a fresh one (the old one's scene exits
  // and is cleaned up).
  static Director& shared();
  static void resetShared();

  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The renderer frames are drawn through; null draws nothing (update only). Not owned.
  void setRenderer(Renderer* renderer);
  Renderer* getRenderer() const { return renderer_; }
  void setClearColor(Color4B color) { clearColor_ = color; }

  // Without a running scene the scene enters at once; otherwise it replaces the running one at
  // the next frame (as replaceScene).
  void runWithScene(std::shared_ptr<Scene> scene);
  // The running scene exits, is cleaned up and is replaced in the next frame, after that
  // frame's update and before its drawing (so callbacks of the old scene never run on a torn
  // down tree). No transition.
  void replaceScene(std::shared_ptr<Scene> scene);
  // The running scene exits and is cleaned up now, a pending one is dropped; afterwards the
  // director runs no scene. A program calls it first when it ends, while every service the
  // scene's cleanup reaches (the game, the caches) still exists.
  void end();
  Scene* getRunningScene() const { return running_.get(); }
  std::shared_ptr<Scene> runningScene() const { return running_; }

  // Design space: 960 x 640, origin at the bottom left, all of it visible.
  Size winSize() const { return designSize_; }
  Size visibleSize() const { return designSize_; }
  Vec2 visibleOrigin() const { return {}; }

  // Runs frames until stop(): event pump, step(wall-clock dt), then waits for the next frame.
  void mainLoop();
  // One frame with the given dt; never reads the clock.
  void step(float dt);
  void stop() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // Called at the start of each mainLoop frame to feed platform events (touches, quit).
  void setEventPump(std::function<void()> pump) { eventPump_ = std::move(pump); }

  // How mainLoop waits out the rest of a throttled frame: by default it sleeps until
  // `frameEnd`. A subsystem with work arriving meanwhile (HTTP replies) installs a wait that
  // handles that work as it comes and returns at `frameEnd`, so a reply arriving mid-frame is
  // handled in that frame and the request it sends goes out at once. Empty: sleep again.
  using FrameWait = std::function<void(std::chrono::steady_clock::time_point frameEnd)>;
  void setFrameWait(FrameWait wait) { frameWait_ = std::move(wait); }
  // Called in mainLoop after each frame's step, before its wait: work that became due during
  // the frame (a native reply queued by a screen's update) is done in that frame, not a frame
  // later. Empty: nothing.
  void setFrameEnd(std::function<void()> end) { frameEnd_ = std::move(end); }

  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  // Throttled (the default), mainLoop waits out each frame's interval; unthrottled it draws
  // the next frame at once (for measurements). dt stays the wall-clock time either way.
  void setThrottled(bool throttled) { throttled_ = throttled; }
  bool isThrottled() const { return throttled_; }
  double getAnimationInterval() const { return animationInterval_; }
  uint64_t getTotalFrames() const { return totalFrames_; }

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actionManager_; }
  TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }

 private:
  void enterScene(const std::shared_ptr<Scene>& scene);
  void exitScene();
  void drawScene();

  ActionManager actionManager_;
  Scheduler scheduler_;
  TouchDispatcher touchDispatcher_;
  std::shared_ptr<Scene> running_;
  std::shared_ptr<Scene> next_;
  std::function<void()> eventPump_;
  FrameWait frameWait_;
  std::function<void()> frameEnd_;
  Renderer* renderer_ = nullptr;
  Size designSize_ = kDesignSize;
  Color4B clearColor_{0, 0, 0, 255};
  double animationInterval_ = 1.0 / 60;
  uint64_t totalFrames_ = 0;
  bool stopped_ = false;
  bool throttled_ = true;
};

}  // namespace engine
