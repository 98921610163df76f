/*
 * Drives a Director and checks the order of work inside a frame, the timing of its main loop and
 * the life of its scene. Tests that need exact results call step() with a chosen delta; tests of
 * the loop call mainLoop(), which runs until a callback installed beforehand calls stop().
 * Callbacks mostly append to local logs or counters, and the expectations read these afterwards.
 * Scenes are held by shared pointers, so their state can still be read after a director has let go
 * of them.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "fake_renderer.h"

namespace engine {
namespace {

using testing::RecordingRenderer;

// Writes to a log it does not own, so the vector must still exist whenever the node is drawn.
class DrawLogger : public Node {
 public:
  explicit DrawLogger(std::vector<std::string>* log) : log_(log) {}
  void draw(Renderer&, const DrawState&) override { log_->push_back("draw"); }

 private:
  std::vector<std::string>* log_;
};

TEST(Director, FrameRunsActionsThenTimersThenDraws) {
  Director director;
  RecordingRenderer renderer;
  director.setRenderer(&renderer);
  // The fake learns a design size only through setDesignSize, so this shows that setRenderer
  // passes one on.
  EXPECT_EQ(renderer.designSize(), Size(960, 640));
  auto scene = Scene::create();
  director.runWithScene(scene);
  std::vector<std::string> log;
  auto n = std::make_shared<DrawLogger>(&log);
  scene->addChild(n);
  // Registering the timer first means that the expected order comes from the frame's phases, not
  // from the order of registration.
  n->schedule([&](float) { log.push_back("timer"); });  // scheduled before the action
  n->runAction(CallFunc::create([&] { log.push_back("action"); }));
  director.step(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"action", "timer", "draw"}));
  EXPECT_EQ(renderer.frames, 1);
  EXPECT_EQ(renderer.ended, 1);
  EXPECT_EQ(director.getTotalFrames(), 1u);

  // Without a renderer a frame only updates.
  director.setRenderer(nullptr);
  log.clear();
  director.step(1.0f / 60);
  // The action has already run once and finished, and nothing draws without a renderer, so the
  // timer alone reports.
  EXPECT_EQ(log, (std::vector<std::string>{"timer"}));
  EXPECT_EQ(director.getTotalFrames(), 2u);
}

TEST(Director, SceneReplacementWaitsForTheFrameAfterItsUpdate) {
  Director director;
  auto first = Scene::create();
  director.runWithScene(first);
  EXPECT_TRUE(first->isRunning());  // the first scene enters at once
  EXPECT_EQ(director.getRunningScene(), first.get());

  auto second = Scene::create();
  std::vector<std::string> log;
  first->registerScriptHandler([&](NodeEvent e) {
    if (e == NodeEvent::Exit) log.push_back("first exit");
    if (e == NodeEvent::Cleanup) log.push_back("first cleanup");
  });
  second->registerScriptHandler([&](NodeEvent e) {
    if (e == NodeEvent::Enter) log.push_back("second enter");
  });
  int firstTicks = 0;
  first->schedule([&](float) {
    ++firstTicks;
    // The swap must be deferred: "first tick" is logged after this call returns, yet still ahead
    // of "first exit".
    director.replaceScene(second);  // from a callback of the running scene
    log.push_back("first tick");
  });
  director.step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first tick", "first exit", "first cleanup",
                                           "second enter"}));
  EXPECT_EQ(director.getRunningScene(), second.get());
  EXPECT_FALSE(first->isRunning());
  director.step(0.1f);
  // The count stays at 1 through a second step because the replaced scene's timer no longer runs.
  EXPECT_EQ(firstTicks, 1);
}

TEST(Director, MainLoopPumpsEventsEachFrameUntilStopped) {
  Director director;
  director.setAnimationInterval(0.001);
  auto scene = Scene::create();
  director.runWithScene(scene);
  float total = 0;
  scene->schedule([&](float dt) { total += dt; });
  int pumps = 0;
  director.setEventPump([&] {
    // The pump runs before the frame is counted, so stopping at pump five leaves four completed
    // frames.
    if (++pumps == 5) director.stop();
  });
  director.mainLoop();
  EXPECT_EQ(pumps, 5);
  EXPECT_EQ(director.getTotalFrames(), 4u);  // the fifth frame stopped at its pump
  EXPECT_GT(total, 0.0f);
  EXPECT_TRUE(director.isStopped());
}

TEST(Director, TheLoopsFirstFrameCountsOneFrameIntervalSoATimerAtTheFrameRateFiresInIt) {
  Director director;
  director.setAnimationInterval(0.02);
  auto scene = Scene::create();
  director.runWithScene(scene);
  std::vector<float> firstDt;
  int ticks = 0;
  // This timer sits directly on the scheduler with an interval equal to the frame's. It fires in
  // frame one only if that frame's delta is at least 0.02; a first delta of zero would leave ticks
  // at 0.
  director.getScheduler().schedule([&](float) { ++ticks; }, 0.02f);
  scene->schedule([&](float dt) { firstDt.push_back(dt); });
  int pumps = 0;
  director.setEventPump([&] {
    // Stopping at the second pump lets exactly one frame update, hence one entry in firstDt and
    // one tick.
    if (++pumps == 2) director.stop();
  });
  director.mainLoop();
  ASSERT_EQ(firstDt.size(), 1u);
  EXPECT_GE(firstDt[0], 0.02f);
  EXPECT_LT(firstDt[0], 0.5f);
  EXPECT_EQ(ticks, 1);
}

TEST(Director, AThrottledFrameIsWaitedOutByTheInstalledWaitUntilTheFramesEnd) {
  using Clock = std::chrono::steady_clock;
  Director director;
  director.setAnimationInterval(0.02);
  director.runWithScene(Scene::create());
  std::vector<double> ahead;  // how far each frame's end lay ahead when the wait began, in s
  // This wait returns at once instead of sleeping. If each deadline were built on the previous
  // one, the second would lie nearly 0.04 ahead; the 0.02 limit below requires it to follow the
  // frame's own start.
  director.setFrameWait([&](Clock::time_point frameEnd) {
    ahead.push_back(std::chrono::duration<double>(frameEnd - Clock::now()).count());
    if (ahead.size() == 3) director.stop();
  });
  director.mainLoop();
  ASSERT_EQ(ahead.size(), 3u);
  for (double a : ahead) {
    EXPECT_GT(a, 0.0);
    EXPECT_LE(a, 0.02);
  }
  // Unthrottled frames wait for nothing.
  int waits = 0, pumps = 0;
  director.setFrameWait([&](Clock::time_point) { ++waits; });
  director.setThrottled(false);
  // Without throttling the wait is not called and cannot stop the loop, so the pump has to.
  director.setEventPump([&] {
    if (++pumps == 3) director.stop();
  });
  director.mainLoop();
  EXPECT_EQ(waits, 0);
}

TEST(Director, SharedInstanceResetsToAFreshOne) {
  Director& a = Director::shared();
  EXPECT_EQ(&a, &Director::shared());
  auto scene = Scene::create();
  a.runWithScene(scene);
  a.step(0.1f);
  // From here on state is read through a newly fetched reference, because a belongs to the
  // replaced instance.
  Director::resetShared();
  EXPECT_FALSE(scene->isRunning());  // the old director's scene was torn down
  Director& b = Director::shared();
  EXPECT_EQ(b.getRunningScene(), nullptr);
  EXPECT_EQ(b.getTotalFrames(), 0u);
  EXPECT_EQ(b.visibleSize(), Size(960, 640));
}

TEST(Director, DestroyingTheDirectorExitsAndCleansUpItsScene) {
  auto scene = Scene::create();
  auto child = Node::create();
  scene->addChild(child);
  int fired = 0;
  {
    Director director;
    director.runWithScene(scene);
    // The callback is due after 1 second and the director dies at 0.5. Had the sequence survived,
    // the 2 seconds stepped on the other director would fire it.
    child->runAction(Sequence::create({DelayTime::create(1), CallFunc::create([&] { ++fired; })}));
    director.step(0.5f);
  }
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
  // The nodes outlive the director and can join another one.
  Director other;
  other.runWithScene(scene);
  other.step(1);
  other.step(1);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace engine
