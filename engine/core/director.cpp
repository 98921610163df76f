/*
 * Holds at most one running scene and drives it frame by frame. Only enterScene and exitScene
 * change running_, while replaceScene merely parks a scene in next_ for step to swap in; a later
 * request before then overwrites it. mainLoop wraps step with event input, frame-end work and
 * pacing.
 */
#include "engine/core/director.h"

#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/platform/shared_instance.h"

namespace engine {

Director& Director::shared() { return SharedInstance<Director>::get(); }

void Director::resetShared() {
  // The old director's scene exits before the new one exists.
  SharedInstance<Director>::reset(&SharedInstance<Director>::makeDefault, /*dropOldFirst=*/true);
}

// actionManager_ is declared before scheduler_, so it is destroyed after it and this address stays
// valid for the scheduler's whole life.
Director::Director() { scheduler_.setActionManager(&actionManager_); }

Director::~Director() {
  next_.reset();
  exitScene();
}

void Director::setRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (renderer_) renderer_->setDesignSize(designSize_);
}

void Director::enterScene(const std::shared_ptr<Scene>& scene) {
  running_ = scene;
  Node* root = running_.get();
  // Set before onEnter, so code run on entering can already reach this director.
  root->director_ = this;
  root->onEnter();
  root->onEnterTransitionDidFinish();
}

void Director::end() {
  next_.reset();
  exitScene();
}

void Director::exitScene() {
  if (!running_) return;
  // running_ is emptied before the callbacks, so a nested exitScene returns at once; the local
  // keeps the scene alive until cleanup ends.
  std::shared_ptr<Scene> old = std::move(running_);
  running_.reset();
  if (old->isRunning()) {
    old->onExitTransitionDidStart();
    old->onExit();
  }
  old->cleanup();
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
  if (!scene) return;
  if (!running_ && !next_)
    enterScene(scene);
  else
    replaceScene(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
  if (!scene || scene == running_) return;
  next_ = std::move(scene);
}

void Director::step(float dt) {
  scheduler_.update(dt);
  if (next_) {
    // Taken out of next_ first, so a replaceScene made while scenes exit or enter stays pending
    // for the next frame.
    std::shared_ptr<Scene> next = std::move(next_);
    next_.reset();
    exitScene();
    enterScene(next);
  }
  drawScene();
  ++totalFrames_;
}

void Director::drawScene() {
  if (!renderer_) return;
  renderer_->beginFrame(clearColor_);
  if (running_) running_->visit(*renderer_, DrawState{});
  renderer_->endFrame();
}

void Director::mainLoop() {
  using Clock = std::chrono::steady_clock;
  stopped_ = false;
  // The first frame counts one frame interval, as every later one does: the scene was set up
  // before the loop, and a timer at the frame rate (a screen's tick) fires in that frame rather
  // than one frame later.
  Clock::time_point last = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(animationInterval_));
  while (!stopped_) {
    const Clock::time_point frameStart = Clock::now();
    if (eventPump_) eventPump_();
    if (stopped_) break;
    const Clock::time_point now = Clock::now();
    const float dt = std::max(0.0f, std::chrono::duration<float>(now - last).count());
    last = now;
    step(dt);
    if (frameEnd_ && !stopped_) frameEnd_();
    // Counted from frameStart: with a 16 ms interval, 10 ms of work leaves 6 ms to wait, and an
    // overrun leaves none.
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(animationInterval_));
    if (!throttled_) continue;
    if (frameWait_) {
      frameWait_(frameStart + interval);
    } else {
      std::this_thread::sleep_until(frameStart + interval);
    }
  }
}

}  // namespace engine
