#include "engine/core/touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

const char* eventName(TouchEvent e) {
  switch (e) {
    case TouchEvent::Began: return "began";
    case TouchEvent::Moved: return "moved";
    case TouchEvent::Ended: return "ended";
    case TouchEvent::Cancelled: return "cancelled";
  }
  return "?";
}

struct TouchTest : ::testing::Test {
  TouchDispatcher d;
  std::vector<std::string> log;
  // A handler that logs "name:event" and claims at began when `claims`.
  TouchHandlerId add(const std::string& name, int priority, bool claims, bool swallows,
                     const Node* node = nullptr) {
    return d.addTargetedHandler(
        [this, name, claims](TouchEvent e, const Touch&) {
          log.push_back(name + ":" + eventName(e));
          return claims;
        },
        priority, swallows, node);
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
  using V = std::vector<std::string>;
};

TEST_F(TouchTest, PriorityOrderWithNewestFirstAmongEquals) {
  add("a", 1, true, false);
  add("b", -5, true, false);
  add("c", 1, true, false);
  d.touchBegan(0, {1, 1});
  EXPECT_EQ(take(), (V{"b:began", "c:began", "a:began"}));
  // Every claimer follows the touch, in the order they claimed it.
  d.touchMoved(0, {2, 2});
  d.touchEnded(0, {3, 3});
  EXPECT_EQ(take(), (V{"b:moved", "c:moved", "a:moved", "b:ended", "c:ended", "a:ended"}));
  // A touch that is over is not delivered again.
  d.touchMoved(0, {4, 4});
  EXPECT_TRUE(take().empty());
}

TEST_F(TouchTest, SwallowingClaimerHidesTheTouchFromTheRest) {
  add("low", 10, true, true);
  add("top", 0, true, true);
  d.touchBegan(0, {});
  d.touchMoved(0, {});
  d.touchCancelled(0, {});
  EXPECT_EQ(take(), (V{"top:began", "top:moved", "top:cancelled"}));
}

TEST_F(TouchTest, DecliningHandlerPassesTheTouchOnAndHearsNoMore) {
  add("low", 10, true, true);
  add("top", 0, false, true);  // swallows only what it claims
  d.touchBegan(0, {});
  d.touchEnded(0, {});
  EXPECT_EQ(take(), (V{"top:began", "low:began", "low:ended"}));
}

TEST_F(TouchTest, TouchesAreTrackedSeparatelyWithTheirLocations) {
  std::vector<Touch> seen;
  d.addTargetedHandler(
      [&](TouchEvent, const Touch& t) {
        seen.push_back(t);
        return true;
      },
      0, true);
  d.touchBegan(1, {10, 10});
  d.touchBegan(2, {50, 50});
  d.touchMoved(1, {12, 14});
  d.touchEnded(1, {15, 20});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].id, 1);
  EXPECT_EQ(seen[2].previousLocation, Vec2(10, 10));
  EXPECT_EQ(seen[3].location, Vec2(15, 20));
  EXPECT_EQ(seen[3].previousLocation, Vec2(12, 14));
  EXPECT_EQ(seen[3].startLocation, Vec2(10, 10));
}

TEST_F(TouchTest, ReprioritisingMovesAHandler) {
  add("a", 0, true, true);
  TouchHandlerId b = add("b", 5, true, true);
  d.setPriority(b, -1);
  EXPECT_EQ(d.getPriority(b), -1);
  d.touchBegan(0, {});
  EXPECT_EQ(take(), (V{"b:began"}));
  d.touchEnded(0, {});
  // Back to 0: served before "a", which was added earlier at 0.
  d.setPriority(b, 0);
  d.setSwallows(b, false);
  d.touchBegan(1, {});
  EXPECT_EQ(take(), (V{"b:ended", "b:began", "a:began"}));
}

TEST_F(TouchTest, HandlersMayRemoveHandlersWhileATouchIsDispatched) {
  TouchHandlerId second = 0, first = 0;
  first = d.addTargetedHandler(
      [&](TouchEvent e, const Touch&) {
        log.push_back(std::string("first:") + eventName(e));
        if (e == TouchEvent::Began) d.removeHandler(second);
        if (e == TouchEvent::Moved) d.removeHandler(first);  // itself, while running
        return true;
      },
      0, false);
  second = add("second", 1, true, false);
  add("third", 2, true, false);
  d.touchBegan(0, {});
  d.touchMoved(0, {});
  d.touchEnded(0, {});
  EXPECT_EQ(take(), (V{"first:began", "third:began", "first:moved", "third:moved", "third:ended"}));
  EXPECT_FALSE(d.hasHandler(first));
}

struct NodeTouchTest : TouchTest {
  Director director;
  std::shared_ptr<Scene> scene = Scene::create();
  NodeTouchTest() { director.runWithScene(scene); }
};

TEST_F(NodeTouchTest, NodeTiedHandlerTakesPartOnlyWhileItsNodeRunsAndShows) {
  auto holder = Node::create();
  auto n = Node::create();
  holder->addChild(n);
  add("tied", 0, true, true, n.get());
  add("under", 1, true, true);
  auto began = [&] {
    d.touchBegan(0, {});
    d.touchEnded(0, {});
    return take().front();
  };
  EXPECT_EQ(began(), "under:began");  // not in the running tree
  scene->addChild(holder);
  EXPECT_EQ(began(), "tied:began");
  holder->setVisible(false);  // an ancestor hides it
  EXPECT_EQ(began(), "under:began");
  holder->setVisible(true);
  holder->removeAllChildren();
  n.reset();  // destroyed
  EXPECT_EQ(began(), "under:began");
}

TEST_F(NodeTouchTest, LayerScriptHandlerGetsDesignPointsWhileEnabledAndRunning) {
  TouchDispatcher& td = director.getTouchDispatcher();
  auto layer = Layer::create();
  std::vector<std::string> got;
  layer->registerScriptTouchHandler(
      [&](TouchEvent e, float x, float y) {
        got.push_back(std::string(eventName(e)) + " " + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
        return true;
      },
      false, 1, true);
  layer->setTouchEnabled(true);
  EXPECT_EQ(td.handlerCount(), 0u);  // registers when it runs
  scene->addChild(layer);
  EXPECT_EQ(td.handlerCount(), 1u);
  td.touchBegan(0, {100, 200});
  td.touchEnded(0, {110, 210});
  EXPECT_EQ(got, (std::vector<std::string>{"began 100,200", "ended 110,210"}));

  layer->setTouchEnabled(false);
  EXPECT_EQ(td.handlerCount(), 0u);
  layer->setTouchEnabled(true);
  layer->removeFromParent();
  EXPECT_EQ(td.handlerCount(), 0u);
}

TEST_F(NodeTouchTest, ChildLayerOfEqualPriorityIsServedFirstAndSwallowingCanBeSwitchedOff) {
  TouchDispatcher& td = director.getTouchDispatcher();
  std::vector<std::string> order;
  auto makeLayer = [&](std::string name) {
    auto l = Layer::create();
    l->registerScriptTouchHandler(
        [&order, name](TouchEvent e, float, float) {
          if (e == TouchEvent::Began) order.push_back(name);
          return true;
        },
        false, 1, true);
    l->setTouchEnabled(true);
    return l;
  };
  auto screen = makeLayer("screen");
  auto pop = makeLayer("pop");
  screen->addChild(pop);
  scene->addChild(screen);
  td.touchBegan(0, {});
  EXPECT_EQ(order, (std::vector<std::string>{"pop"}));
  pop->setSwallowsTouches(false);
  td.touchBegan(1, {});
  EXPECT_EQ(order, (std::vector<std::string>{"pop", "pop", "screen"}));
}

// The covers' rule as a table: a screen with a button, a pop-up over it (its own layer and
// button), a second pop-up over that, and a lock; each row says who is on screen, the numbers
// they take, and who answers a touch over all of them.
TEST_F(NodeTouchTest, ACoverTakesEveryTouchBeforeWhatLiesBeneathWhateverTheirNumbers) {
  struct Case {
    const char* what;
    int screenButton, popLayer, popButton, pop2Layer, lock;  // priorities; kOff: not there
    bool pop2Negative;  // the second pop-up is a child of z -1 of the first (drawn beneath it)
    const char* answers;
    std::vector<std::string> served;  // began order up to the one that swallowed
  };
  constexpr int kOff = 1000;
  const Case cases[] = {
      {"a pop-up's layer before the button beneath with a lower number", 0, 1, kOff, kOff, kOff, false, "popLayer",
       {"popLayer"}},
      {"before a newer button beneath of the same number", 1, 1, kOff, kOff, kOff, false, "popLayer", {"popLayer"}},
      {"a pop-up's own button keeps its lower number", -5, 1, 0, kOff, kOff, false, "popButton", {"popButton"}},
      {"its own button of a higher number comes after its layer", -5, 1, 2, kOff, kOff, false, "popLayer",
       {"popLayer"}},
      {"a lock at 1 before the screen's button at 0", 0, kOff, kOff, kOff, 1, false, "lock", {"lock"}},
      {"the lock over a pop-up before the pop-up's layer and button", 0, -200, -300, kOff, 1, false, "lock",
       {"lock"}},
      {"covers stack: the upper pop-up before the lower one and the screen", -9, -5, kOff, 3, kOff, false,
       "pop2Layer", {"pop2Layer"}},
      {"a cover's own child drawn beneath it is not beneath it", 5, 0, kOff, -3, kOff, true, "pop2Layer",
       {"pop2Layer"}},
      {"without covers the numbers alone decide", 0, kOff, kOff, kOff, kOff, false, "screenButton",
       {"screenButton"}},
  };
  TouchDispatcher& td = director.getTouchDispatcher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> served;
    std::vector<std::string> ended;
    std::vector<std::shared_ptr<Layer>> keep;
    auto layer = [&](const std::string& name, int priority, bool covers) -> std::shared_ptr<Layer> {
      auto l = Layer::create();
      l->registerScriptTouchHandler(
          [&served, &ended, name](TouchEvent e, float, float) {
            if (e == TouchEvent::Began) served.push_back(name);
            if (e == TouchEvent::Ended) ended.push_back(name);
            return true;
          },
          false, priority, true);
      l->setName(name);
      l->setCoversBeneath(covers);
      l->setTouchEnabled(priority != kOff);
      keep.push_back(l);
      return l;
    };
    auto screen = Layer::create();  // the full screen's root: no handler of its own
    screen->addChild(layer("screenButton", c.screenButton, false));
    auto pop = layer("popLayer", c.popLayer, true);
    pop->addChild(layer("popButton", c.popButton, false));
    screen->addChild(pop);
    auto pop2 = layer("pop2Layer", c.pop2Layer, true);
    if (c.pop2Negative) pop->addChild(pop2, -1);
    else screen->addChild(pop2);
    screen->addChild(layer("lock", c.lock, true), 100);
    scene->addChild(screen);
    // The screen's button registered last: the newest of its number.
    if (c.screenButton != kOff) keep.front()->setTouchPriority(c.screenButton);
    // The serving order, read without calling anyone, starts with the one that answers.
    const std::vector<const Node*> order = td.servingNodes();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front()->getName(), c.served.front());
    td.touchBegan(0, {10, 10});
    EXPECT_EQ(td.claimingNodes(0).size(), 1u);
    td.touchEnded(0, {10, 10});
    EXPECT_EQ(served, c.served);
    EXPECT_EQ(ended, (std::vector<std::string>{c.answers}));
    screen->removeFromParent();
  }
}

TEST(DrawnOrder, NodesCompareByTheirPlaceInTheTree) {
  auto root = Node::create();
  auto a = Node::create(), b = Node::create(), under = Node::create(), aChild = Node::create();
  root->addChild(b, 1);
  root->addChild(a, 0);  // drawn before b for its lower z
  a->addChild(aChild);
  a->addChild(under, -1);
  EXPECT_TRUE(drawnBefore(*a, *b));
  EXPECT_FALSE(drawnBefore(*b, *a));
  EXPECT_TRUE(drawnBefore(*a, *aChild));    // a parent before its children of z >= 0
  EXPECT_TRUE(drawnBefore(*under, *a));     // ... and after those of negative z
  EXPECT_TRUE(drawnBefore(*aChild, *b));
  EXPECT_FALSE(drawnBefore(*a, *a));
  EXPECT_FALSE(liesBeneath(*under, *a));    // its own subtree is not beneath it
  EXPECT_TRUE(liesBeneath(*root, *a));
  EXPECT_TRUE(liesBeneath(*aChild, *b));
  auto stranger = Node::create();
  EXPECT_FALSE(drawnBefore(*stranger, *a));
  EXPECT_FALSE(drawnBefore(*a, *stranger));
}

TEST_F(NodeTouchTest, LayerRemovingItselfInItsHandlerSurvivesTheCall) {
  std::weak_ptr<Layer> watch;
  int after = 0;
  {
    auto layer = Layer::create();
    watch = layer;
    Layer* raw = layer.get();
    layer->registerScriptTouchHandler([raw, &after](TouchEvent, float, float) {
      raw->removeFromParent();        // the scene held the last reference
      after = raw->getTouchPriority() + 1;  // still alive here
      return true;
    });
    layer->setTouchEnabled(true);
    scene->addChild(layer);
  }
  director.getTouchDispatcher().touchBegan(0, {});
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// All-finger handlers: what a map's pan and pinch handler hears beside the targeted handlers.
struct AllFingersTest : TouchTest {
  // Logs "name:event:<changed id>:<ids in progress>" and keeps the last touches seen.
  TouchHandlerId addAll(const std::string& name, int priority, const Node* node = nullptr) {
    return d.addAllTouchHandler(
        [this, name](TouchEvent e, const Touch& changed, const std::vector<Touch>& touches) {
          std::string ids;
          for (const Touch& t : touches) ids += std::to_string(t.id);
          log.push_back(name + ":" + eventName(e) + ":" + std::to_string(changed.id) + ":" + ids);
          last = touches;
        },
        priority, node);
  }
  std::vector<Touch> last;
};

TEST_F(AllFingersTest, TheySeeWhatNoTargetedHandlerSwallowedAfterTheTargetedOnes) {
  struct Case {
    const char* what;
    bool claims, swallows;
    V heard;
  };
  const Case cases[] = {
      {"a swallowing claim hides the touch", true, true, {"button:began", "button:ended"}},
      {"a claim that lets the touch through", true, false,
       {"button:began", "map:began:1:1", "button:ended", "map:ended:1:1"}},
      {"a declined touch", false, false, {"button:began", "map:began:1:1", "map:ended:1:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.removeAllHandlers();
    addAll("map", -100);  // a lower priority than the button's still comes after it
    add("button", 0, c.claims, c.swallows);
    d.touchBegan(1, {});
    d.touchEnded(1, {});
    EXPECT_EQ(take(), c.heard);
  }
}

TEST_F(AllFingersTest, TwoFingersAreReportedTogetherWithTheirPoints) {
  addAll("map", 0);
  d.touchBegan(1, {10, 10});
  d.touchBegan(2, {50, 10});
  d.touchMoved(2, {70, 20});
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].location, (Vec2{10, 10}));
  EXPECT_EQ(last[1].location, (Vec2{70, 20}));
  EXPECT_EQ(last[1].previousLocation, (Vec2{50, 10}));
  EXPECT_EQ(last[1].startLocation, (Vec2{50, 10}));
  d.touchEnded(1, {12, 10});  // the ending finger is reported for the last time
  d.touchMoved(2, {80, 20});
  d.touchCancelled(3, {});    // a touch never seen: nothing
  EXPECT_EQ(take(), (V{"map:began:1:1", "map:began:2:12", "map:moved:2:12", "map:ended:1:12",
                       "map:moved:2:2"}));
  d.cancelAll();
  d.touchMoved(2, {});
  EXPECT_EQ(take(), (V{"map:cancelled:2:2"}));
}

TEST_F(AllFingersTest, PriorityRemovalAndRestartedTouches) {
  const TouchHandlerId late = addAll("late", 5);
  addAll("early", 1);
  TouchHandlerId self = 0;
  self = d.addAllTouchHandler(
      [&](TouchEvent e, const Touch&, const std::vector<Touch>&) {
        log.push_back(std::string("once:") + eventName(e));
        d.removeHandler(self);  // removing itself while the touch is dispatched
      },
      3);
  d.touchBegan(1, {});
  EXPECT_EQ(take(), (V{"early:began:1:1", "once:began", "late:began:1:1"}));
  d.setPriority(late, 0);
  d.touchBegan(1, {});  // a repeated began restarts the touch
  EXPECT_EQ(take(), (V{"late:began:1:1", "early:began:1:1"}));
  EXPECT_FALSE(d.hasHandler(self));
  d.removeHandler(late);
  EXPECT_TRUE(d.hasHandler(late) == false && d.handlerCount() == 1u);
}

struct AllFingersNodeTest : AllFingersTest {
  Director director;
  std::shared_ptr<Scene> scene = Scene::create();
  AllFingersNodeTest() { director.runWithScene(scene); }
};

TEST_F(AllFingersNodeTest, ANodeTiedHandlerTakesPartWhileItsNodeRunsAndShows) {
  auto n = Node::create();
  addAll("map", 0, n.get());
  d.touchBegan(1, {});
  d.touchEnded(1, {});
  scene->addChild(n);
  d.touchBegan(2, {});
  n->setVisible(false);  // hidden after began: the touch it saw goes on to its end
  d.touchEnded(2, {});
  d.touchBegan(3, {});
  EXPECT_EQ(take(), (V{"map:began:2:2", "map:ended:2:2"}));
}

}  // namespace
}  // namespace engine
