#include "host/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "host/ui/snap_scroll_view.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using engine::Vec2;
using test::Stage;

// A vertical view 200 x 200 at (100, 100) over a container 200 x 1000.
struct VerticalView {
  VerticalView() {
    view = ScrollView::create({200, 200});
    view->setPosition(100, 100);
    view->setDirection(ScrollViewDirection::Vertical);
    view->setContainerSize({200, 1000});
    view->setContentOffset({0, -800});  // the top
    stage.add(view);
    stage.frames(1);
  }
  Stage stage;
  std::shared_ptr<ScrollView> view;
};

TEST(ScrollView, OffsetRangeAndSmallContentRestsAtTheTopLeft) {
  auto view = ScrollView::create({200, 200});
  view->setContainerSize({500, 1000});
  EXPECT_EQ(view->minContainerOffset(), Vec2(-300, -800));
  EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
  EXPECT_EQ(view->clampOffset({50, -900}), Vec2(0, -800));
  EXPECT_EQ(view->clampOffset({-100, -100}), Vec2(-100, -100));
  // A container smaller than the view has one place: its top at the view's top, at the left.
  view->setContainerSize({100, 50});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 150));
  EXPECT_EQ(view->clampOffset({-40, 0}), Vec2(0, 150));
  EXPECT_EQ(view->getContentSize(), engine::Size(200, 200));  // the node's size is the view
}

TEST(ScrollView, DragMovesAlongItsDirectionOnly) {
  VerticalView v;
  v.stage.drag({200, 150}, {260, 250}, 10, false);
  // The first move past the drag threshold only starts the drag; the rest moves the content.
  Vec2 o = v.view->getContentOffset();
  EXPECT_EQ(o.x, 0);
  EXPECT_NEAR(o.y, -800 + 90, 0.5);
  EXPECT_TRUE(v.view->isDragging());
  v.stage.frames(10);  // hold still, then release: no glide
  v.stage.up({260, 250});
  v.stage.frames(30);
  EXPECT_NEAR(v.view->getContentOffset().y, -710, 0.5);
  EXPECT_FALSE(v.view->isDragging());
}

TEST(ScrollView, PastTheEndBounceSpringsBackAndNoBounceStops) {
  for (bool bounce : {true, false}) {
    SCOPED_TRACE(bounce ? "bounce" : "no bounce");
    VerticalView v;
    v.view->setBounceable(bounce);
    // Pull down from the top: the content goes past its start.
    v.stage.drag({200, 290}, {200, 110}, 12, false);
    float pulled = v.view->getContentOffset().y;
    if (bounce) {
      EXPECT_LT(pulled, -800 - 40);
    } else {
      EXPECT_EQ(pulled, -800);
    }
    v.stage.up({200, 110});
    v.stage.frames(30);
    EXPECT_EQ(v.view->getContentOffset(), Vec2(0, -800));
  }
}

TEST(ScrollView, FastReleaseGlidesAndComesToRestWithinTheContent) {
  VerticalView v;
  int scrolls = 0;
  v.view->setScrollHandler([&](ScrollView&) { ++scrolls; });
  v.stage.drag({200, 120}, {200, 280}, 4);  // 40 points a frame, released at once
  float atRelease = v.view->getContentOffset().y;
  EXPECT_TRUE(v.view->isDecelerating());
  v.stage.seconds(3);
  float rest = v.view->getContentOffset().y;
  EXPECT_GT(rest, atRelease + 100);
  EXPECT_LE(rest, 0);
  EXPECT_FALSE(v.view->isDecelerating());
  EXPECT_GT(scrolls, 10);
}

TEST(ScrollView, AnimatedOffsetArrivesAfterItsDuration) {
  VerticalView v;
  v.view->setContentOffset({0, -400}, true);
  EXPECT_EQ(v.view->getContentOffset(), Vec2(0, -800));
  v.stage.frames(4);
  float mid = v.view->getContentOffset().y;
  EXPECT_GT(mid, -800);
  EXPECT_LT(mid, -400);
  v.stage.seconds(ScrollView::kAnimationDuration);
  EXPECT_EQ(v.view->getContentOffset(), Vec2(0, -400));
  EXPECT_FALSE(v.view->isAnimating());
}

TEST(ScrollView, TouchSwitchAndTouchesOutsideTheView) {
  VerticalView v;
  v.view->setTouchEnabled(false);
  v.stage.drag({200, 150}, {200, 250});
  v.stage.frames(20);
  EXPECT_EQ(v.view->getContentOffset(), Vec2(0, -800));
  v.view->setTouchEnabled(true);
  v.stage.drag({50, 150}, {50, 250});  // begins left of the view
  v.stage.frames(20);
  EXPECT_EQ(v.view->getContentOffset(), Vec2(0, -800));
}

TEST(ScrollView, ClipsToItsViewRectangle) {
  VerticalView v;
  auto child = engine::LayerColor::create({255, 0, 0, 255}, 50, 50);
  v.view->getContainer()->addChild(child);
  v.stage.frames(1);
  ASSERT_FALSE(v.stage.renderer.clips.empty());
  EXPECT_EQ(v.stage.renderer.clips[0], engine::Rect(100, 100, 200, 200));
  v.view->setClippingToBounds(false);
  v.stage.frames(1);
  EXPECT_TRUE(v.stage.renderer.clips.empty());
}

// ---- Snapping card strip ----------------------------------------------------------------------

struct Strip {
  // Five cards 200 wide in a view 600 x 300 at (100, 100): card i is centred at view x 300 when
  // the offset is -200 i.
  Strip() {
    strip = SnapScrollView::create({600, 300}, 200);
    strip->setPosition(100, 100);
    for (int i = 0; i < 5; ++i) {
      auto card = engine::Node::create();
      card->setContentSize({180, 250});
      card->setTag(i + 1);
      strip->addCard(card);
    }
    strip->setEventHandler([this](std::string_view event, const engine::NodePtr& card) {
      if (event == "lockMove") return locked;
      events.push_back(std::string(event) + ":" + (card ? std::to_string(card->getTag()) : "-"));
      return false;
    });
    stage.add(strip);
    stage.frames(1);
  }
  // A slow drag (held still before the release, so no flick).
  void slowDrag(float dx) {
    stage.drag({400, 250}, {400 + dx, 250}, 10, false);
    stage.frames(10);
    stage.up({400 + dx, 250});
  }
  Stage stage;
  std::shared_ptr<SnapScrollView> strip;
  bool locked = false;
  std::vector<std::string> events;
};

TEST(SnapScrollView, SettlesOnTheNearestCard) {
  struct Case {
    float dx;
    int card;  // tag of the card centred afterwards
  };
  // The first tenth of each drag only starts it (it passes the drag threshold).
  for (const Case& c : std::vector<Case>{{-120, 2},      // 108 of 200 moved: the next card
                                         {-90, 1},       // 81 moved: back to the first
                                         {-360, 3},      // 324 moved: two cards on
                                         {120, 1},       // before the first card: back to it
                                         {-2000, 5}}) {  // past the end: the last card
    SCOPED_TRACE(c.dx);
    Strip s;
    s.slowDrag(c.dx);
    s.stage.seconds(0.5f);
    EXPECT_EQ(s.strip->getCenteredCard()->getTag(), c.card);
    EXPECT_EQ(s.strip->getContentOffset(), Vec2(-200.f * (c.card - 1), 0));
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(s.events.front(), "scrollStart:1");
    EXPECT_EQ(s.events.back(), "scrollEnd:" + std::to_string(c.card));
  }
}

TEST(SnapScrollView, QuickSwipeTurnsOneCard) {
  for (float dx : {-60.f, 60.f}) {
    SCOPED_TRACE(dx);
    Strip s;
    s.strip->centerOnIndex(2);
    s.stage.drag({400, 250}, {400 + dx, 250}, 3);  // released while moving fast
    s.stage.seconds(0.5f);
    EXPECT_EQ(s.strip->getCenteredIndex(), dx < 0 ? 3 : 1);
  }
}

TEST(SnapScrollView, LockMoveKeepsTheStripStillButTapsStillCount) {
  Strip s;
  s.locked = true;
  s.slowDrag(-300);
  s.stage.seconds(0.5f);
  EXPECT_EQ(s.strip->getContentOffset(), Vec2(0, 0));
  EXPECT_TRUE(s.events.empty());
  // The centred card is at view x 300 (world 400); the next one at world 600.
  s.stage.tap({400, 250});
  s.stage.tap({600, 250});
  s.stage.tap({500, 250});  // between the two cards (their 20-point gap)
  EXPECT_EQ(s.events, (std::vector<std::string>{"nodeTouched:1", "nodeTouched:2"}));
  s.locked = false;
  s.slowDrag(-150);
  s.stage.seconds(0.5f);
  EXPECT_EQ(s.strip->getCenteredIndex(), 1);
}

TEST(SnapScrollView, CentreByIndexAndTouchSwitch) {
  Strip s;
  s.strip->centerOnIndex(3);
  EXPECT_EQ(s.strip->getContentOffset(), Vec2(-600, 0));
  EXPECT_TRUE(s.events.empty());  // no report for an immediate centring
  s.strip->centerOnIndex(9, true);  // held within the cards, reported when it arrives
  s.stage.seconds(0.5f);
  EXPECT_EQ(s.strip->getCenteredIndex(), 4);
  EXPECT_EQ(s.events, std::vector<std::string>{"scrollEnd:5"});

  s.events.clear();
  s.strip->setTouchEnabled(false);
  s.slowDrag(300);
  s.stage.tap({400, 250});
  s.stage.seconds(0.5f);
  EXPECT_EQ(s.strip->getCenteredIndex(), 4);
  EXPECT_TRUE(s.events.empty());
}

}  // namespace
}  // namespace host
