/*
 * Steps a director by hand-picked frame lengths and checks which timer callbacks run, in which
 * frame and with what elapsed time. Timers tied to a node, to a plain owner pointer or to no owner
 * are all driven by the same director.step calls. Callbacks write into counters and logs local to
 * each test, and the assertions read them once the frames have run. No real clock takes part, so a
 * timer's due frame follows from the frame lengths alone.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "running_scene.h"

namespace engine {
namespace {

struct SchedulerTest : testing::RunningSceneTest {};

struct IntervalCase {
  const char* name;
  // Seconds between calls; 0 asks for a call on every frame.
  float interval;
  std::vector<float> dts;  // one per frame
  std::vector<float> calls;  // the elapsed time passed to each call
};

TEST_F(SchedulerTest, IntervalTimersFireOncePerFrameWhenTheIntervalIsReached) {
  // In the second row the third 0.1 frame brings the count to 0.3, past 0.25, so the call gets 0.3
  // and 0.05 is carried. Two more frames reach 0.25 again, and that call gets 0.2, the time since
  // the previous call rather than the carried count.
  const IntervalCase cases[] = {
      {"every frame", 0, {0.1f, 0.2f, 0.1f}, {0.1f, 0.2f, 0.1f}},
      {"interval longer than a frame, remainder carried",
       0.25f,
       std::vector<float>(10, 0.1f),
       {0.3f, 0.2f, 0.3f, 0.2f}},
      {"frames longer than the interval: one call per frame, no replay",
       0.1f,
       {0.25f, 0.25f, 0.25f},
       {0.25f, 0.25f, 0.25f}},
      {"exact multiples", 0.5f, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    auto n = runningNode();
    std::vector<float> got;
    n->schedule([&](float dt) { got.push_back(dt); }, c.interval);
    for (float dt : c.dts) director.step(dt);
    ASSERT_EQ(got.size(), c.calls.size()) << c.name;
    // The timer adds up float frame lengths, so the sums are compared with a tolerance.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.calls[i], 1e-5) << c.name;
    // Removal with cleanup drops the timer. Its callback refers to this round's `got`, so it must
    // not be stepped in the next case.
    n->removeFromParent();
  }
}

TEST_F(SchedulerTest, SixtyHertzTickKeepsItsRateOnJitteryFrames) {
  auto n = runningNode();
  int calls = 0;
  n->schedule([&](float) { ++calls; }, 1.0f / 60);
  steps(60, 1.0f / 60);
  EXPECT_EQ(calls, 60);
  // Frames a little shorter and a little longer than the interval, 1.665 s in all: a timer that
  // restarted its count at each call would fire only every other frame here.
  calls = 0;
  for (int i = 0; i < 50; ++i) {
    director.step(0.0160f);
    director.step(0.0173f);
  }
  // 1.665 s at 60 calls a second is 99.9 intervals; the bounds leave one call either way for
  // rounding and for the remainder left by the first 60 frames.
  EXPECT_GE(calls, 98);
  EXPECT_LE(calls, 100);
}

TEST_F(SchedulerTest, DelayRepeatAndOnce) {
  auto n = runningNode();
  std::vector<int> frames;
  int frame = 0;
  // Repeat 2 means two calls after the first one. With 0.25 s frames the 1 s delay ends at frame
  // 4, and each further 0.5 s takes two frames.
  TimerId id = n->schedule([&](float) { frames.push_back(frame); }, 0.5f, 2, 1.0f);
  std::vector<int> onceFrames;
  // 0.3 s is not reached by frame 1 (0.25) but is by frame 2 (0.5).
  n->scheduleOnce([&](float) { onceFrames.push_back(frame); }, 0.3f);
  // The loop counts in the captured `frame`, so a callback records the frame it runs in.
  for (frame = 1; frame <= 12; ++frame) director.step(0.25f);
  // After the 1 s delay, then every 0.5 s, three calls in all.
  EXPECT_EQ(frames, (std::vector<int>{4, 6, 8}));
  // A timer that has used up its repeats is dropped without an unschedule call.
  EXPECT_FALSE(n->isScheduled(id));
  EXPECT_EQ(onceFrames, (std::vector<int>{2}));
}

TEST_F(SchedulerTest, PausedNodesAndOwnersAccumulateNothing) {
  auto n = runningNode();
  int nodeCalls = 0, ownerCalls = 0;
  // Only the address of `owner` matters: it is the key that groups, pauses and resumes its timers.
  int owner = 0;
  n->schedule([&](float) { ++nodeCalls; }, 0.5f);
  director.getScheduler().schedule(&owner, [&](float) { ++ownerCalls; }, 0.5f);
  steps(1, 0.25f);
  n->pauseSchedulerAndActions();
  director.getScheduler().pauseTarget(&owner);
  EXPECT_TRUE(director.getScheduler().isTargetPaused(&owner));
  // These 2.5 s would be worth five calls to a running timer. Had they been counted during the
  // pause, the counts after resuming would still be one per frame, but the zero checks below would
  // fail.
  steps(10, 0.25f);
  EXPECT_EQ(nodeCalls, 0);
  EXPECT_EQ(ownerCalls, 0);
  n->resumeSchedulerAndActions();
  director.getScheduler().resumeTarget(&owner);
  steps(1, 0.25f);  // 0.25 before the pause + 0.25 now
  EXPECT_EQ(nodeCalls, 1);
  EXPECT_EQ(ownerCalls, 1);
}

TEST_F(SchedulerTest, TimersCreatedDuringAFrameStartOnTheNextFrame) {
  auto a = runningNode();
  auto later = runningNode();
  std::vector<std::string> log;
  int frame = 0;
  a->scheduleOnce(
      [&](float) {
        // `later` has not been stepped yet in this frame, so a timer added to it here is the one
        // most likely to run too early.
        later->schedule([&](float) { log.push_back("later@" + std::to_string(frame)); });
        a->schedule([&](float) { log.push_back("self@" + std::to_string(frame)); });
        director.getScheduler().schedule(
            [&](float) { log.push_back("owner@" + std::to_string(frame)); }, 0);
        auto fresh = Node::create();
        fresh->schedule([&](float) { log.push_back("fresh@" + std::to_string(frame)); });
        scene->addChild(fresh);
      },
      0);
  later->schedule([](float) {});  // already stepped each frame, after `a`
  for (frame = 1; frame <= 2; ++frame) director.step(0.1f);
  // Sorting leaves the order among the four timers open; only the frame number of each is checked.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"fresh@2", "later@2", "owner@2", "self@2"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
  auto n = runningNode();
  auto other = runningNode();
  int selfCalls = 0, victimCalls = 0, otherCalls = 0;
  // The ids are captured by reference because they are assigned after the callback is created; by
  // the first step both hold their real values.
  TimerId self = 0, victim = 0;
  self = n->schedule([&](float) {
    ++selfCalls;
    n->unschedule(self);
    n->unschedule(victim);
    other->unscheduleAllSelectors();
  });
  victim = n->schedule([&](float) { ++victimCalls; });
  other->schedule([&](float) { ++otherCalls; });
  steps(3, 0.1f);
  EXPECT_EQ(selfCalls, 1);
  // `victim` was due later in the same frame, so zero calls shows that unscheduling takes effect
  // at once and not from the next frame.
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(otherCalls, 0);
}

TEST_F(SchedulerTest, NodeTimersRunOnlyInTheRunningTreeAndCleanupDropsThem) {
  auto n = Node::create();
  int calls = 0;
  n->schedule([&](float) { ++calls; });
  steps(2, 0.1f);
  EXPECT_EQ(calls, 0);  // not in the running tree yet

  scene->addChild(n);
  steps(2, 0.1f);
  EXPECT_EQ(calls, 2);

  n->removeFromParentAndCleanup(false);  // paused, kept
  steps(2, 0.1f);
  scene->addChild(n);
  steps(1, 0.1f);
  // Two calls from before the removal plus one now: the timer survived outside the tree, but the
  // two frames spent there were not counted.
  EXPECT_EQ(calls, 3);

  n->removeFromParent();  // cleanup
  scene->addChild(n);
  steps(2, 0.1f);
  // Cleanup has dropped the timer, so adding the node back does not revive it.
  EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, ScheduleUpdateCallsTheVirtualUpdate) {
  struct Ticker : Node {
    float total = 0;
    void update(float dt) override { total += dt; }
  };
  auto t = std::make_shared<Ticker>();
  scene->addChild(t);
  t->scheduleUpdate();
  t->scheduleUpdate();  // once only
  steps(4, 0.25f);
  // Four frames of 0.25 s make 1.0; a second registration would have doubled it to 2.0.
  EXPECT_FLOAT_EQ(t->total, 1.0f);
  t->unscheduleUpdate();
  steps(2, 0.25f);
  EXPECT_FLOAT_EQ(t->total, 1.0f);
}

TEST_F(SchedulerTest, OwnerTimersByIdAndByOwner) {
  Scheduler& s = director.getScheduler();
  int owner = 0;
  int a = 0, b = 0, loose = 0;
  TimerId ida = s.schedule(&owner, [&](float) { ++a; }, 0);
  s.schedule(&owner, [&](float) { ++b; }, 0);
  TimerId idl = s.schedule([&](float) { ++loose; }, 0);
  steps(1, 0.1f);
  s.unschedule(ida);
  EXPECT_FALSE(s.isScheduled(ida));
  steps(1, 0.1f);
  s.unscheduleAllForTarget(&owner);
  steps(1, 0.1f);
  // Three frames separate the ways of stopping: `a` ends by id after the first, `b` ends with its
  // owner after the second, and the timer without an owner is touched by neither.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(loose, 3);
  EXPECT_TRUE(s.isScheduled(idl));
  s.unschedule(idl);
  steps(1, 0.1f);
  EXPECT_EQ(loose, 3);
}

}  // namespace
}  // namespace engine
