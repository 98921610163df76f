// Node actions: the plain functions of game_comm_ani and the toolkit's pulse, fades, label
// flash and fly-and-remove.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/game_comm_ani.h"
#include "game/shared/game_util_anim.h"
#include "tests/game/toolkit_fixture.h"

namespace game_test {
namespace {

namespace ani = game::game_comm_ani;
using game::GameUtilAnim;

// Tests start an action on a node, record one value per frame with trace() and read it back with
// at(), so expectations are written in seconds instead of frame numbers.
class ToolkitActionsTest : public ToolkitFixture {
 protected:
  engine::NodePtr node(engine::Vec2 at = {}) {
    auto n = engine::Node::create();
    n->setPosition(at);
    scene->addChild(n);
    return n;
  }
  // Samples `what` every frame for `seconds` (after the timeless first step of new actions).
  template <class F>
  std::vector<float> trace(float seconds, F what) {
    // This step is not sampled, so a second trace() of an action that is already running starts
    // one frame late.
    tick();
    std::vector<float> out;
    // Adding 0.5 rounds to the nearest frame: at 60 frames a second 1.2 s gives 72 samples even if
    // the division comes out as 71.9999.
    const int n = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < n; ++i) {
      tick();
      out.push_back(what());
    }
    return out;
  }
  // The value at `seconds` of a trace taken with trace().
  static float at(const std::vector<float>& t, float seconds) {
    // Sample i is taken after i + 1 timed steps, hence the - 1: at 60 frames a second 0.3 s is
    // step 18, index 17. A time of 0 has no sample and fails the check.
    const long i = std::lround(seconds / kDt) - 1;
    EXPECT_TRUE(i >= 0 && i < static_cast<long>(t.size())) << seconds;
    // The expectation above does not stop the function, so the range is tested again and -1
    // returned rather than reading past the vector.
    return i >= 0 && i < static_cast<long>(t.size()) ? t[i] : -1;
  }
};

TEST_F(ToolkitActionsTest, FlashFadesBetweenItsOpacityAndFullForEver) {
  auto a = node();
  ani::doflashAction(a.get());
  // 1.2 s holds two full cycles: 0.3 s down to 0 and 0.3 s back to 255, twice.
  auto t = trace(1.2f, [&] { return float(a->getOpacity()); });
  EXPECT_NEAR(at(t, 0.15f), 128, 8);  // sine in-out: half-way at half time
  EXPECT_EQ(at(t, 0.3f), 0);
  EXPECT_EQ(at(t, 0.6f), 255);
  EXPECT_EQ(at(t, 0.9f), 0);
  EXPECT_EQ(at(t, 1.2f), 255);

  auto b = node();
  // Here a leg takes 1 s and the low point is 100, so 2 s make one cycle.
  ani::doflashAction(b.get(), 1, 100);
  auto u = trace(2, [&] { return float(b->getOpacity()); });
  EXPECT_EQ(at(u, 1), 100);
  EXPECT_EQ(at(u, 2), 255);
  ani::doflashAction(nullptr);
}

TEST_F(ToolkitActionsTest, FlashAndScaleThrobsAndScaleBouncesOnce) {
  auto a = node();
  ani::doFlashAndScaleAction(a.get(), 0.5f, 2);
  // The scale takes 0.5 s to reach 2 and another 0.5 s to return, so 2 s show the throb repeating.
  auto s = trace(2, [&] { return a->getScale(); });
  EXPECT_NEAR(at(s, 0.5f), 2, 1e-3);
  EXPECT_NEAR(at(s, 1), 1, 1e-3);
  EXPECT_NEAR(at(s, 1.5f), 2, 1e-3);
  EXPECT_EQ(a->getOpacity(), 255);

  auto b = node();
  // Starting at 0.5 shows that the factor is relative: the peak is 0.5 * 1.5 = 0.75, and the node
  // returns to its own 0.5, not to 1.
  b->setScale(0.5f);
  ani::doScaleAction(b.get(), 0.2f, 1.5f);
  auto u = trace(1, [&] { return b->getScale(); });
  EXPECT_NEAR(at(u, 0.2f), 0.75f, 1e-3);
  EXPECT_NEAR(at(u, 0.4f), 0.5f, 1e-3);
  EXPECT_EQ(b->numberOfRunningActions(), 0u);  // once
}

TEST_F(ToolkitActionsTest, CardFlipTurnsTheBackAwayAndTheFrontIn) {
  auto front = node(), back = node();
  front->setVisible(false);
  int calls = 0;
  // With either side missing nothing is started and the callback is not called; the later check
  // that calls is still 0 covers these two calls as well.
  ani::doCameraAction(front.get(), nullptr, 0.5f, [&] { ++calls; });
  ani::doCameraAction(nullptr, back.get(), 0.5f, [&] { ++calls; });
  EXPECT_EQ(front->numberOfRunningActions() + back->numberOfRunningActions(), 0u);

  ani::doCameraAction(front.get(), back.get(), 0.5f, [&] { ++calls; });
  tick();
  // The back has half of the 0.5 s for its quarter turn, so 0.125 s is 45 degrees and the width
  // has shrunk to about 0.71.
  run(0.125f);
  EXPECT_NEAR(back->getScaleX(), std::cos(45 * M_PI / 180), 0.05);  // half-way edge-on
  EXPECT_FALSE(front->isVisible());
  // 0.275 s in all, just past the change-over at 0.25 s, where the back is hidden and the front
  // shown while still narrow.
  run(0.15f);
  EXPECT_FALSE(back->isVisible());
  EXPECT_TRUE(front->isVisible());
  EXPECT_LT(front->getScaleX(), 0.5f);  // turning in from edge-on
  EXPECT_EQ(calls, 0);
  run(0.25f);
  EXPECT_NEAR(front->getScaleX(), 1, 1e-3);
  EXPECT_EQ(calls, 1);
}

TEST_F(ToolkitActionsTest, SlidesWaitForTheirDelayThenCallBackWithTheNode) {
  struct Case {
    std::optional<float> delay;
    float movingAt;  // a moment at which it has left its place
  };
  // A delay of zero and no delay at all must behave alike: both nodes are on the move by 0.1 s,
  // the delayed one by 0.3 s.
  for (Case c : {Case{0.2f, 0.25f}, Case{0, 0.05f}, Case{std::nullopt, 0.05f}}) {
    SCOPED_TRACE(c.delay ? std::to_string(*c.delay) : "none");
    auto a = node({0, 0});
    std::vector<engine::Node*> got;
    // The longest case ends at 0.2 + 0.15 = 0.35 s, well inside the 0.6 s traced.
    ani::doScaleAndMoveAction(a.get(), 2, {100, 0}, 0.15f, c.delay, [&](engine::Node* n) { got.push_back(n); });
    auto x = trace(0.6f, [&] { return a->getPositionX(); });
    if (c.delay && *c.delay > 0) {
      EXPECT_EQ(at(x, *c.delay - 0.02f), 0);
    }
    EXPECT_GT(at(x, c.movingAt + 0.05f), 0);
    EXPECT_EQ(a->getPosition(), (engine::Vec2{100, 0}));
    EXPECT_FLOAT_EQ(a->getScale(), 2);
    // The list is new for each case, so this checks both the node passed and that the callback
    // came exactly once.
    EXPECT_EQ(got, std::vector<engine::Node*>{a.get()});
  }
  auto f = node();
  int faded = 0;
  // The two times add up to 0.4 s, so the run of 0.6 s passes the end and would show a second
  // callback.
  ani::doFadeMoveAndCallFunAction(f.get(), 60, {10, 20}, 0.3f, 0.1f, [&](engine::Node*) { ++faded; });
  run(0.6f);
  EXPECT_EQ(f->getOpacity(), 60);
  EXPECT_EQ(f->getPosition(), (engine::Vec2{10, 20}));
  EXPECT_EQ(faded, 1);
}

TEST_F(ToolkitActionsTest, SameFunTimesCallsNTimesThenTheEnd) {
  auto a = node();
  std::vector<std::pair<char, int>> calls;
  // The callbacks capture this counter by reference, and the loop below advances it, so each call
  // is stamped with the frame it came in. It stays 0 during the untimed first step.
  int frame = 0;
  ani::doSameFunTimes(
      a.get(), [&](engine::Node* n) { calls.push_back({'f', frame}); }, 0.5f, 3,
      [&](engine::Node* n) { calls.push_back({'e', frame}); });
  tick();
  // Three rounds of 30 frames end at frame 90; the remaining 30 frames show that nothing follows
  // the end call.
  for (frame = 1; frame <= 120; ++frame) tick();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (std::pair<char, int>{'f', 30}));  // after one interval
  EXPECT_EQ(calls[1].first, 'f');
  EXPECT_EQ(calls[2], (std::pair<char, int>{'f', 90}));
  // The end call shares frame 90 with the last round and comes after it, with no further interval.
  EXPECT_EQ(calls[3], (std::pair<char, int>{'e', 90}));

  auto b = node();
  int forever = 0, ends = 0;
  // A count of -1 repeats without end. About ten rounds fit in 1.05 s; asking for 9 leaves room
  // for rounding.
  ani::doSameFunTimes(b.get(), [&](engine::Node*) { ++forever; }, 0.1f, -1, [&](engine::Node*) { ++ends; });
  run(1.05f);
  EXPECT_GE(forever, 9);
  EXPECT_EQ(ends, 0);
  auto c = node();
  ani::doSameFunTimes(c.get(), [&](engine::Node*) { ++forever; }, 0.1f, 0, [&](engine::Node*) { ++ends; });
  // b is still running in the scene, so an end call from it would also spoil the count of 1.
  run(0.05f);
  EXPECT_EQ(ends, 1);  // no rounds, straight to the end
}

TEST_F(ToolkitActionsTest, AlternateFlashShowsEachNodeForHalfACycle) {
  auto a = node(), b = node();
  ani::alternatelyFlash(a.get(), b.get(), 2);
  // b is hidden by the call itself, before any step, so the two never show together at the start.
  EXPECT_EQ(b->getOpacity(), 0);
  std::vector<float> oa, ob;
  tick();
  // One loop samples both nodes because two trace() calls would read them at different times. The
  // 16 s cover two cycles of 8 s: a peaks at 2 and 10 s, b at 6 and 14 s.
  for (int i = 0; i < 16 * 60; ++i) {
    tick();
    oa.push_back(a->getOpacity());
    ob.push_back(b->getOpacity());
  }
  EXPECT_NEAR(at(oa, 2), 255, 2);
  EXPECT_EQ(at(ob, 2), 0);
  EXPECT_EQ(at(oa, 6), 0);
  EXPECT_NEAR(at(ob, 6), 255, 2);
  EXPECT_NEAR(at(oa, 10), 255, 2);
  EXPECT_NEAR(at(ob, 14), 255, 2);
  // Odd seconds fall in the middle of a fade, where an overlap of the two would show.
  for (float s : {1.f, 3.f, 5.f, 7.f, 9.f}) EXPECT_TRUE(at(oa, s) == 0 || at(ob, s) == 0) << s;
}

TEST_F(ToolkitActionsTest, UpAndDownBobsAndMoveAndRotateArrives) {
  auto a = node({0, 100});
  ani::upAndDown(a.get());
  // The node rises 20 in 0.2 s and sinks back in 0.2 s; the third sample shows the next round.
  auto y = trace(0.8f, [&] { return a->getPositionY(); });
  EXPECT_NEAR(at(y, 0.2f), 120, 1e-3);
  EXPECT_NEAR(at(y, 0.4f), 100, 1e-3);
  EXPECT_NEAR(at(y, 0.6f), 120, 1e-3);

  auto card = node();
  engine::Node* arrived = nullptr;
  ani::doMoveAndRotate(card.get(), {300, 200}, true, [&](engine::Node* n) { arrived = n; });
  run(0.5f);
  EXPECT_EQ(card->getPosition(), (engine::Vec2{300, 200}));
  // Whole turns reduce to 0, so the card must land upright however often it has spun.
  EXPECT_NEAR(std::fmod(card->getRotation(), 360.f), 0, 1e-3);
  EXPECT_EQ(arrived, card.get());
}

class ToolkitNodeActionsTest : public ToolkitActionsTest {
 protected:
  // Members are built after the base class, so ctx must already be set by the fixture's
  // constructor; SetUp() would be too late for this dereference.
  GameUtilAnim anim{*ctx};
};

TEST_F(ToolkitNodeActionsTest, PulseAddsTwoRingsAndThrobsTheParent) {
  // Half of this 24 by 24 frame gives the ring position (12, 12) expected below.
  addFrame("guozhan_dian1.png", 24, 24);
  auto city = node();
  anim.createPulseAnmi("guozhan_dian1.png", city.get());
  ASSERT_EQ(city->getChildrenCount(), 2u);
  auto ringA = city->getChildByTag(10), ringB = city->getChildByTag(11);
  ASSERT_TRUE(ringA && ringB);
  // Negative orders draw both rings behind the parent, B behind A.
  EXPECT_EQ(ringA->getZOrder(), -1);
  EXPECT_EQ(ringB->getZOrder(), -2);
  EXPECT_EQ(ringA->getPosition(), (engine::Vec2{12, 12}));
  tick();
  run(0.5f);  // ring A bursts between 0.4 and 0.6 s, the parent is shrinking back
  EXPECT_GT(ringA->getScale(), 1.1f);
  EXPECT_LT(ringA->getOpacity(), 255);
  EXPECT_FLOAT_EQ(ringB->getScale(), 1);
  EXPECT_GT(city->getScale(), 1);
  run(0.2f);
  EXPECT_FLOAT_EQ(ringA->getScale(), 1);  // reset
  EXPECT_EQ(ringA->getOpacity(), 255);
  EXPECT_NEAR(city->getScale(), 1, 1e-3);
  run(0.6f);  // 1.3 s: every loop starts again
  EXPECT_NEAR(city->getScale(), 1, 1e-3);
  // A frame that is not loaded adds no rings, and the two from before stay.
  anim.createPulseAnmi("not_loaded.png", city.get());
  EXPECT_EQ(city->getChildrenCount(), 2u);
}

TEST_F(ToolkitNodeActionsTest, RepeatedFadeIsReturnedNotRun) {
  auto a = node();
  engine::ActionPtr fade = GameUtilAnim::createRepeatForeverFade(0.5f, 0.5f);
  ASSERT_TRUE(fade);
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  a->runAction(fade);
  auto o = trace(1, [&] { return float(a->getOpacity()); });
  EXPECT_EQ(at(o, 0.5f), 100);
  EXPECT_EQ(at(o, 1), 255);
}

TEST_F(ToolkitNodeActionsTest, ALabelFlashesBetweenItsOldAndNewValue) {
  auto label = engine::LabelTTF::create("x", "", 12);
  scene->addChild(label);
  // The low opacity and the 5 s fade are leftovers that the call must clear even when the value
  // has not changed.
  label->setOpacity(30);
  label->runAction(engine::FadeTo::create(5, 0));
  GameUtilAnim::labelChangedRepeatForeverFade(label.get(), 120, 120);
  EXPECT_EQ(label->numberOfRunningActions(), 0u);  // earlier actions stopped, nothing new
  EXPECT_EQ(label->getString(), "120");
  EXPECT_EQ(label->getOpacity(), 255);
  EXPECT_EQ(label->getColor(), engine::colors::white);

  // Each value shows for 1 s, one fade out and one fade in: the samples at 0.5, 1.05 and 2.05 s
  // read 120, 150 and 120 again.
  GameUtilAnim::labelChangedRepeatForeverFade(label.get(), 120, 150, 0.5f, 0.5f);
  tick();
  run(0.5f);
  EXPECT_EQ(label->getString(), "120");
  run(0.55f);
  EXPECT_EQ(label->getString(), "150");
  EXPECT_EQ(label->getColor(), engine::colors::green);
  run(1);
  EXPECT_EQ(label->getString(), "120");
  EXPECT_EQ(label->getColor(), engine::colors::white);
  GameUtilAnim::labelChangedRepeatForeverFade(nullptr, 1, 2);
}

TEST_F(ToolkitNodeActionsTest, AFlyingNodeReachesItsTargetsWorldPositionAndReportsItsTag) {
  auto layer = node();
  auto panel = node({200, 100});
  auto target = engine::Node::create();
  // World position is the panel's plus the target's: (200 + 50, 100 + 30) = (250, 130). The coin's
  // layer sits at the origin, so the coin ends at the same numbers.
  target->setPosition(50, 30);
  panel->addChild(target);
  auto coin = engine::Node::create();
  coin->setTag(42);
  layer->addChild(coin);
  std::vector<int> tags;
  game::MoveAndRemoveParams p;
  p.node = coin;
  p.startPos = engine::Vec2{10, 10};
  p.endNode = target;
  p.moveTime = 0.5f;
  p.delayTime = 0.25f;
  p.endCallFunc = [&](int tag) { tags.push_back(tag); };
  GameUtilAnim::addMoveAndRemoveAction(p);
  EXPECT_EQ(coin->getPosition(), (engine::Vec2{10, 10}));
  EXPECT_EQ(p.endPos, (engine::Vec2{0, 0}));
  tick();
  run(0.2f);
  EXPECT_EQ(coin->getPosition(), (engine::Vec2{10, 10}));
  // 0.7 s in all: 0.25 s of waiting and 0.45 s of the 0.5 s move.
  run(0.5f);
  EXPECT_GT(coin->getPositionX(), 150);  // on its way
  EXPECT_TRUE(tags.empty());
  run(0.1f);
  EXPECT_EQ(coin->getPosition(), (engine::Vec2{250, 130}));
  EXPECT_EQ(tags, std::vector<int>{42});
  // The coin has left its layer by now; the test's own pointer keeps it alive for these checks.
  EXPECT_EQ(coin->getParent(), nullptr);

  game::MoveAndRemoveParams defaults;
  auto dot = node({5, 5});
  defaults.node = dot;
  // Unset values are written back into the parameters, and the missing start position counts as
  // (0, 0), so the node leaves (5, 5) at once.
  GameUtilAnim::addMoveAndRemoveAction(defaults);
  EXPECT_EQ(defaults.moveTime, 1);
  EXPECT_EQ(defaults.delayTime, 0);
  EXPECT_EQ(dot->getPosition(), (engine::Vec2{0, 0}));
  game::MoveAndRemoveParams none;
  GameUtilAnim::addMoveAndRemoveAction(none);  // no node: nothing
}

}  // namespace
}  // namespace game_test
