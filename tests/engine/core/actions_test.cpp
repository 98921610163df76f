/*
 * Runs actions on nodes, mostly by stepping the director frame by frame, and checks the values
 * they leave, when their callbacks fire and how many actions are still running. The expected step
 * numbers rest on one rule: an action's first step samples t = 0, so a one-second action takes
 * five steps of 0.25 s, not four. A table covers the curves of single actions; the tests after it
 * cover blinking, combining, stopping and pausing.
 */
#include "engine/core/actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "running_scene.h"

namespace engine {
namespace {

struct ActionTest : testing::RunningSceneTest {};

float cosd(float deg) { return std::cos(deg * 3.14159265f / 180); }

// One-second actions stepped at 0.25 s: the first step samples t = 0, the fifth t = 1.
struct TimelineCase {
  const char* name;
  // Runs before the action is made and started, so an action that works from the node's current
  // value starts from what this sets.
  std::function<void(Node&)> prepare;
  std::function<ActionPtr()> make;
  std::function<float(const Node&)> read;
  // The values read at t = 0, 0.25, 0.5, 0.75 and 1.
  float expected[5];
};

TEST_F(ActionTest, IntervalActionsAndEasingFollowTheirCurves) {
  auto x = [](const Node& n) { return n.getPositionX(); };
  auto y = [](const Node& n) { return n.getPositionY(); };
  auto moveTo100 = [] { return MoveTo::create(1, {100, 0}); };
  auto none = [](Node&) {};
  // How some rows come about: a jump's height is 4 x 10 x f x (1 - f) with f the share of the
  // current hop, so 7.5 at a quarter, while with two hops t = 0.25 is already the top of the
  // first. RotateTo from 10 to 350 turns by -20 and ends at -10, not 350. Opacity and colour are
  // cut to whole numbers: 255 x 0.25 = 63.75 reads 63. At rate 2 and t = 0.25, EaseIn squares the
  // time (6.25) and EaseOut takes its root (50).
  const TimelineCase cases[] = {
      {"MoveTo", none, moveTo100, x, {0, 25, 50, 75, 100}},
      {"MoveBy", [](Node& n) { n.setPosition(10, 10); },
       [] { return MoveBy::create(1, {0, 40}); }, y, {10, 20, 30, 40, 50}},
      {"JumpBy height", none, [] { return JumpBy::create(1, {100, 0}, 10, 1); }, y,
       {0, 7.5f, 10, 7.5f, 0}},
      {"JumpTo two hops", none, [] { return JumpTo::create(1, {40, 0}, 10, 2); }, y,
       {0, 10, 0, 10, 0}},
      {"JumpTo x", none, [] { return JumpTo::create(1, {40, 0}, 10, 2); }, x, {0, 10, 20, 30, 40}},
      {"ScaleTo", none, [] { return ScaleTo::create(1, 3); },
       [](const Node& n) { return n.getScaleY(); }, {1, 1.5f, 2, 2.5f, 3}},
      {"ScaleBy multiplies", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(1, 2); },
       [](const Node& n) { return n.getScaleX(); }, {2, 2.5f, 3, 3.5f, 4}},
      {"RotateTo the short way", [](Node& n) { n.setRotation(10); },
       [] { return RotateTo::create(1, 350); }, [](const Node& n) { return n.getRotation(); },
       {10, 5, 0, -5, -10}},
      {"RotateBy", none, [] { return RotateBy::create(1, 360); },
       [](const Node& n) { return n.getRotation(); }, {0, 90, 180, 270, 360}},
      {"FadeTo", none, [] { return FadeTo::create(1, 55); },
       [](const Node& n) { return float(n.getOpacity()); }, {255, 205, 155, 105, 55}},
      {"FadeIn starts from 0", [](Node& n) { n.setOpacity(100); },
       [] { return FadeIn::create(1); }, [](const Node& n) { return float(n.getOpacity()); },
       {0, 63, 127, 191, 255}},
      {"FadeOut", none, [] { return FadeOut::create(1); },
       [](const Node& n) { return float(n.getOpacity()); }, {255, 191, 127, 63, 0}},
      {"TintTo", none, [] { return TintTo::create(1, 0, 0, 0); },
       [](const Node& n) { return float(n.getColor().r); }, {255, 191, 127, 63, 0}},
      {"TintBy", [](Node& n) { n.setColor({200, 0, 0}); },
       [] { return TintBy::create(1, -100, 0, 0); },
       [](const Node& n) { return float(n.getColor().r); }, {200, 175, 150, 125, 100}},
      {"OrbitCamera turns edge-on", none,
       [] { return OrbitCamera::create(1, 1, 0, 0, 90, 0, 0); },
       [](const Node& n) { return n.getScaleX(); }, {1, cosd(22.5f), cosd(45), cosd(67.5f), 0}},
      {"OrbitCamera turns in from edge-on", [](Node& n) { n.setScale(2); },
       [] { return OrbitCamera::create(1, 1, 0, 270, 90, 0, 0); },
       [](const Node& n) { return n.getScaleX(); },
       {0, 2 * cosd(292.5f), 2 * cosd(315), 2 * cosd(337.5f), 2}},
      {"EaseIn", none, [] { return EaseIn::create(MoveTo::create(1, {100, 0}), 2); }, x,
       {0, 6.25f, 25, 56.25f, 100}},
      {"EaseOut", none, [] { return EaseOut::create(MoveTo::create(1, {100, 0}), 2); }, x,
       {0, 50, 70.7107f, 86.6025f, 100}},
      {"EaseInOut", none, [] { return EaseInOut::create(MoveTo::create(1, {100, 0}), 2); }, x,
       {0, 12.5f, 50, 87.5f, 100}},
      {"EaseSineIn", none, [] { return EaseSineIn::create(MoveTo::create(1, {100, 0})); }, x,
       {0, 7.6120f, 29.2893f, 61.7317f, 100}},
      {"EaseSineOut", none, [] { return EaseSineOut::create(MoveTo::create(1, {100, 0})); }, x,
       {0, 38.2683f, 70.7107f, 92.3880f, 100}},
      {"EaseSineInOut", none, [] { return EaseSineInOut::create(MoveTo::create(1, {100, 0})); },
       x, {0, 14.6447f, 50, 85.3553f, 100}},
  };
  for (const auto& c : cases) {
    auto n = runningNode();
    c.prepare(*n);
    n->runAction(c.make());
    for (int i = 0; i < 5; ++i) {
      // Checked before the step: ahead of the fifth one the action has only reached t = 0.75 and
      // must still be there. The fifth ends it, which the check after the loop confirms.
      EXPECT_EQ(n->numberOfRunningActions(), 1u) << c.name << " ended early, step " << i;
      director.step(0.25f);
      // The tolerance covers float error and the table's values rounded to four decimals.
      EXPECT_NEAR(c.read(*n), c.expected[i], 1e-3) << c.name << " at t=" << i * 0.25;
    }
    EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name << " did not end at t=1";
    n->removeFromParent();
  }
}

TEST_F(ActionTest, BlinkTogglesAndRestoresVisibility) {
  // Both starts are needed: from visible alone, an action that simply showed the node at its end
  // would pass too.
  for (bool startVisible : {true, false}) {
    auto n = runningNode();
    n->setVisible(startVisible);
    n->runAction(Blink::create(1, 2));  // slices of 0.5 s: hidden, then shown
    std::vector<bool> seen;
    // Nine steps of 0.125 s sample t = 0 to 1. The node shows only past the middle of a slice: at
    // 0.25 it is still hidden, at 0.375 shown.
    for (int i = 0; i < 9; ++i) {
      director.step(0.125f);
      seen.push_back(n->isVisible());
    }
    // t = 0 .. 0.875, then the end restores the visibility found at the start.
    std::vector<bool> want{false, false, false, true, false, false, false, true, startVisible};
    EXPECT_EQ(seen, want) << "starting visible: " << startVisible;
  }
}

TEST_F(ActionTest, SequenceRunsItsPartsInTurn) {
  auto n = runningNode();
  std::vector<std::string> log;
  int step = 0;
  n->runAction(Sequence::create({MoveBy::create(0.5f, {10, 0}),
                                 CallFunc::create([&] { log.push_back("a@" + std::to_string(step)); }),
                                 DelayTime::create(0.5f),
                                 CallFuncN::create([&](Node* target) {
                                   EXPECT_EQ(target, n.get());
                                   log.push_back("b@" + std::to_string(step));
                                 })}));
  // Counts with the outer `step`, which the callbacks read by reference; a variable of the loop's
  // own would leave them logging 0. The sixth step comes after the end and shows that nothing
  // fires twice.
  for (step = 1; step <= 6; ++step) director.step(0.25f);
  // Steps sample t = 0, 0.25, 0.5, ...: the move ends at step 3, the delay at step 5.
  EXPECT_EQ(log, (std::vector<std::string>{"a@3", "b@5"}));
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

// A part that ends within the time epsilon of its end hands over with `now` a hair before
// the next part's start; the next part (an ease with a fractional rate, undefined below 0)
// must still see a progress in 0..1, not a NaN that a MoveBy would keep for good.
TEST_F(ActionTest, SequenceHandsOverAtTheEpsilonWithoutNegativeProgress) {
  auto n = runningNode();
  auto seq = Sequence::create({DelayTime::create(1.0f),
                               EaseOut::create(MoveBy::create(1.0f, {10, 0}), 2.0f)});
  // Driven by hand, without the director, because frame steps would not land on the moment wanted
  // here.
  seq->startWithTarget(n.get());
  seq->update(0.0f);
  // Progress runs over the whole 2 s, so this is 0.9999995 s of action time, 5e-7 s before the
  // delay ends. At rate 2 the ease takes a square root, which is NaN for a progress below 0.
  seq->update(static_cast<float>((1.0 - 5e-7) / 2.0));  // just inside the first part's epsilon
  EXPECT_FALSE(std::isnan(n->getPositionX()));
  seq->update(1.0f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, SpawnRunsPartsTogetherForTheLongestDuration) {
  auto n = runningNode();
  int calls = 0;
  n->runAction(Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2),
                              CallFunc::create([&] { ++calls; })}));
  steps(1, 0.25f);
  // A callback has no duration, so it fires at the first sample, t = 0. The same check at the end
  // shows it does not fire again while the move keeps the spawn going.
  EXPECT_EQ(calls, 1);
  steps(2, 0.25f);  // t = 0.5
  EXPECT_FLOAT_EQ(n->getScaleX(), 2);
  EXPECT_FLOAT_EQ(n->getPositionX(), 50);
  steps(1, 0.25f);
  // At t = 0.75 the scale has been over for 0.25 s and must hold its end value.
  EXPECT_FLOAT_EQ(n->getScaleX(), 2);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  steps(1, 0.25f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  auto n = runningNode();
  std::vector<int> at;
  int step = 0;
  n->runAction(Repeat::create(
      Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { at.push_back(step); })}),
      3));
  for (step = 1; step <= 9; ++step) director.step(0.25f);
  // A round lasts 0.5 s, so rounds end at t = 0.5, 1 and 1.5, which steps 3, 5 and 7 sample. Steps
  // 8 and 9 would show a fourth round.
  EXPECT_EQ(at, (std::vector<int>{3, 5, 7}));
  // Each round moves on from where the last one ended: 3 x 10.
  EXPECT_FLOAT_EQ(n->getPositionX(), 30);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesOvershootIntoTheNextRound) {
  auto n = runningNode();
  int calls = 0;
  n->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })})));
  steps(9, 0.25f);  // 2 s of action time after the first step: floor(2 / 0.3) rounds
  // If the overshoot were dropped, each 0.3 s round would use up two steps of 0.25 s, and the
  // eight steps after the first would give only 4 calls.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ZeroDelayRunsWhatFollowsOnTheNextActionUpdate) {
  auto n = runningNode();
  int calls = 0;
  auto deferred = [&] {
    return Sequence::create({DelayTime::create(0), CallFunc::create([&] { ++calls; })});
  };
  n->runAction(deferred());
  EXPECT_EQ(calls, 0);  // not inside runAction
  steps(1, 0.1f);
  EXPECT_EQ(calls, 1);

  // Started from a timer and from an action callback during a frame: not that frame.
  calls = 0;
  n->scheduleOnce([&](float) { n->runAction(deferred()); }, 0);
  auto other = runningNode();
  other->runAction(CallFunc::create([&] { n->runAction(deferred()); }));
  steps(1, 0.1f);
  // Both starts happened in this frame, one from the timer and one from the other node's callback,
  // yet neither deferred call has run. The 2 after the next frame shows that both were taken up.
  EXPECT_EQ(calls, 0);
  steps(1, 0.1f);
  EXPECT_EQ(calls, 2);
}

TEST_F(ActionTest, StoppingOrCleaningUpCancelsCallbacks) {
  int fired = 0;
  auto delayed = [&] {
    return Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })});
  };
  // Cleanup by removal.
  auto a = runningNode();
  a->runAction(delayed());
  // Reaches t = 0.25, so the callback due at 0.5 is still pending when the node is removed.
  steps(2, 0.25f);
  a->removeFromParent();
  // Back in the scene, the node would carry on with an action that was only paused; this shows
  // that the removal dropped it.
  scene->addChild(a);
  steps(4, 0.25f);
  // stopAllActions, stopAction, stopActionByTag.
  auto b = runningNode();
  // Three equal sequences, one for each way of stopping, so the count falls from 3 to 1 to 0 as
  // they go.
  b->runAction(delayed());
  ActionPtr byPointer = b->runAction(delayed());
  ActionPtr tagged = delayed();
  tagged->setTag(5);
  b->runAction(tagged);
  EXPECT_EQ(b->getActionByTag(5), tagged);
  EXPECT_EQ(b->numberOfRunningActions(), 3u);
  b->stopActionByTag(5);
  EXPECT_EQ(b->getActionByTag(5), nullptr);
  b->stopAction(byPointer);
  EXPECT_EQ(b->numberOfRunningActions(), 1u);
  b->stopAllActions();
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
  // Samples t = 0 to 0.75, past the 0.5 at which a sequence that survived would fire.
  steps(4, 0.25f);
  EXPECT_EQ(fired, 0);
}

TEST_F(ActionTest, CleanupInsideAStepStopsTheRestOfThatStep) {
  int after = 0, sibling = 0;
  auto n = runningNode();
  // RemoveSelf cleans the node up: the call after it in the same sequence and another action
  // of the node never run.
  n->runAction(Sequence::create({RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
  // Added after the sequence, so its turn comes later in the same step; with the order swapped it
  // would fire before the cleanup.
  n->runAction(CallFunc::create([&] { ++sibling; }));
  // The second step shows that the stopped calls are not merely put off to the next frame.
  steps(2, 0.1f);
  // The local `n` still holds the node, so it can be read after it has left the scene.
  EXPECT_EQ(n->getParent(), nullptr);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(sibling, 0);

  // A callback stopping its own node's actions mid-step.
  auto m = runningNode();
  int later = 0;
  m->runAction(Sequence::create({CallFunc::create([&] { m->stopAllActions(); }),
                                 CallFunc::create([&] { ++later; })}));
  m->runAction(CallFunc::create([&] { ++later; }));
  steps(2, 0.1f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(m->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsPauseOutsideTheRunningTreeAndResumeOnReturn) {
  auto n = Node::create();
  n->setPosition(10, 0);
  n->runAction(MoveBy::create(1, {100, 0}));  // takes its start now
  steps(4, 0.25f);
  // The four steps outside the scene must not use up any of the action's time, or the move would
  // be well under way when the node is added.
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);  // not running yet
  scene->addChild(n);
  steps(3, 0.25f);  // t = 0, 0.25, 0.5
  EXPECT_FLOAT_EQ(n->getPositionX(), 60);
  // Without cleanup the action stays on the node and only pauses, unlike the plain removal in the
  // test of cancelled callbacks.
  n->removeFromParentAndCleanup(false);
  steps(4, 0.25f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 60);
  scene->addChild(n);
  steps(2, 0.25f);
  // The two steps sample t = 0.75 and 1, going on from 0.5. If the return sampled 0.5 again, the
  // node would stand at 85.
  EXPECT_FLOAT_EQ(n->getPositionX(), 110);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// Each move must add its own share to the position. If each wrote its start plus its share
// instead, the one stepped last would set the other's axis back to 0.
TEST_F(ActionTest, ConcurrentMovesAddUp) {
  auto n = runningNode();
  n->runAction(MoveBy::create(1, {10, 0}));
  n->runAction(MoveBy::create(1, {0, 10}));
  steps(5, 0.25f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  EXPECT_FLOAT_EQ(n->getPositionY(), 10);
}

TEST_F(ActionTest, ShowHideAndCardFlipTogether) {
  // The back turns edge-on and hides in the first half; the front shows edge-on and turns in.
  auto back = runningNode();
  auto front = runningNode();
  front->setVisible(false);
  const float h = 0.5f;
  // The closing delay makes this sequence last 1 s in all, like the front's.
  back->runAction(Sequence::create(
      {OrbitCamera::create(h, 1, 0, 0, 90, 0, 0), Hide::create(), DelayTime::create(h)}));
  front->runAction(Sequence::create(
      {DelayTime::create(h), Show::create(), OrbitCamera::create(h, 1, 0, 270, 90, 0, 0)}));
  // The third step ends both first halves, and the parts after them start within that same step:
  // Hide on the back, Show and the first sample of the turn on the front.
  steps(3, 0.25f);  // t = 0.5
  EXPECT_FALSE(back->isVisible());
  EXPECT_TRUE(front->isVisible());
  // The front's turn starts at 270 degrees, whose cosine is 0, so the sides change places while
  // both are edge-on. It ends at 270 + 90 = 360, where the scale is 1 again.
  EXPECT_NEAR(front->getScaleX(), 0, 1e-6);
  steps(2, 0.25f);  // t = 1
  EXPECT_NEAR(front->getScaleX(), 1, 1e-6);
}

}  // namespace
}  // namespace engine
