// The tutorial pointer: the highlight rectangle, which touches get through, the finger's place
// and glide, and the skip confirmation.
#include <gtest/gtest.h>

#include "game/game_display_tables.h"
#include "game/ui/guide/guide_dialog_pop/guide_dialog_pop.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

namespace pointer = game::ui::guide_guide_dialog_pop;
using game::kGuidePointerPop;

class PointerPopTest : public GuideFixture {
 protected:
  // Gives null when fewer than i + 1 pointers are open or the view is of another type.
  std::shared_ptr<pointer::View> view(size_t i = 0) {
    auto all = instances(kGuidePointerPop);
    return i < all.size() ? std::dynamic_pointer_cast<pointer::View>(all[i]->m_view) : nullptr;
  }
  // Opens a further pointer without closing an earlier one, so a second call's pointer is view(1).
  void openAt(engine::Rect rect) {
    open(kGuidePointerPop, game::guideRectParams(rect));
    frame();
  }
};

TEST_F(PointerPopTest, HighlightRectangleOfANode) {
  struct Case {
    const char* name;
    engine::Vec2 parentPos, pos, anchor;
    float scale;
    engine::Rect expected;
  };
  // Expected values are the lower left corner and size on the screen. With a centred anchor the
  // corner is 100 - 80/2 = 60 and 100 - 40/2 = 80. At scale 2 the size doubles to 160 by 80 first,
  // which moves the corner to 100 - 80 = 20 and 100 - 40 = 60. A moved parent adds its own
  // position: 300 + 10 and 50 + 10.
  const Case cases[] = {
      {"plain", {0, 0}, {100, 100}, {0, 0}, 1, {100, 100, 80, 40}},
      {"centred anchor", {0, 0}, {100, 100}, {0.5f, 0.5f}, 1, {60, 80, 80, 40}},
      {"inside a moved parent", {300, 50}, {10, 10}, {0, 0}, 1, {310, 60, 80, 40}},
      {"scaled", {0, 0}, {100, 100}, {0.5f, 0.5f}, 2, {20, 60, 160, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<engine::Node>();
    parent->setPosition(c.parentPos);
    auto node = std::make_shared<engine::Node>();
    node->setContentSize({80, 40});
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.pos);
    node->setScale(c.scale);
    parent->addChild(node);
    root()->getRootWin()->addChild(parent);
    auto rect = pointer::highlightRect(game::guideParams(node).get());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->origin, c.expected.origin);
    EXPECT_EQ(rect->size, c.expected.size);
  }
  EXPECT_FALSE(pointer::highlightRect(game::makeParams().get())) << "no placement";
  // A rectangle given outright needs no node and keeps its origin.
  auto rect = pointer::highlightRect(game::guideRectParams({5, 6, 7, 8}).get());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->origin, (engine::Vec2{5, 6}));
}

TEST_F(PointerPopTest, OnlyTouchesInsideTheRectangleGetThrough) {
  int below = 0;
  // This layer lies under the pointer and counts the touches that get past it.
  root()->getRootWin()->addChild(touchCountingLayer(below, 0));
  openAt({100, 100, 50, 50});
  struct Case {
    engine::Vec2 at;
    bool through;
  };
  // The rectangle covers 100 to 150 on both axes with its edges included: both corners pass, while
  // one unit beyond any side is blocked.
  const Case cases[] = {{{125, 125}, true}, {{100, 100}, true}, {{150, 150}, true}, {{99, 125}, false},
                        {{151, 125}, false}, {{125, 99}, false},  {{125, 151}, false}, {{700, 500}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    // below keeps adding up over the cases, so each one compares against its own starting count.
    const int before = below;
    tapAt(c.at);
    EXPECT_EQ(below - before, c.through ? 1 : 0);
  }
  frames(3);
  EXPECT_EQ(count(kGuidePointerPop), 1u) << "the pointer stays across touches";
}

TEST_F(PointerPopTest, FingerSitsOnTheFirstTargetAndGlidesToTheNext) {
  openAt({100, 100, 100, 100});
  auto first = view();
  ASSERT_TRUE(first && first->m_finger) << "the finger animation is shipped";
  // The finger goes to the centre of the rectangle: 100 + 100/2 = 150 on both axes.
  EXPECT_EQ(first->m_finger->getPosition(), (engine::Vec2{150, 150}));
  // The controller holds the last target, and the next pointer starts its finger there. This is
  // the only state the two pointers share in this test.
  EXPECT_EQ(guide().fingerPosition, (engine::Vec2{150, 150}));

  openAt({500, 300, 40, 20});
  // The new target is 500 + 40/2 = 520 and 300 + 20/2 = 310.
  auto second = view(1);
  ASSERT_TRUE(second && second->m_finger);
  EXPECT_EQ(second->m_finger->getPosition(), (engine::Vec2{150, 150})) << "it starts at the last target";
  // Six frames make 0.1 s, half of the glide; the eight after them bring it to about 0.23 s, past
  // its end.
  frames(6);  // 0.1 s: on the way
  const engine::Vec2 mid = second->m_finger->getPosition();
  EXPECT_GT(mid.x, 150);
  EXPECT_LT(mid.x, 520);
  frames(8);  // past 0.2 s
  EXPECT_EQ(second->m_finger->getPosition(), (engine::Vec2{520, 310}));
  EXPECT_EQ(guide().fingerPosition, (engine::Vec2{520, 310}));
}

TEST_F(PointerPopTest, AConfirmedSkipClosesThePointerAndItsBlockingLayer) {
  struct Case {
    const char* name;
    bool withSkipFunc;
    bool ok;
    int skipCalls;
    // Counts the requests sent by the controller. A confirmed skip goes either to the screen's
    // callback or into a request, never to both.
    size_t reports;
  };
  const Case cases[] = {
      {"ok with the screen's skip", true, true, 1, 0},
      {"ok with the controller's skip", false, true, 0, 1},
      {"cancel", true, false, 0, 0},
  };
  int below = 0;
  root()->getRootWin()->addChild(touchCountingLayer(below, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int skips = 0;
    auto params = game::guideRectParams({100, 100, 50, 50});
    if (c.withSkipFunc) params->callbacks["skipFunc"] = [&skips](const json&) { ++skips; };
    // Puts the controller at team 1, step 100, so its own skip has a team to name in the request.
    guide().setGuideData(1, 100);
    open(kGuidePointerPop, params);
    frame();
    auto skipButton = view()->m_layout->getControlButton("skip_btn");
    ASSERT_TRUE(skipButton);
    // Lower numbers get a touch earlier. With a priority at or above the global one, the button
    // would lose its tap to the blocking layer.
    EXPECT_LT(skipButton->getTouchPriority(), game::game_config::GLOBAL_TOUCH_PRIORITY) << "ahead of the blocking layer";
    tap(skipButton);
    frames(2);
    auto alerts = instances("global_pop");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->m_model->m_params->get("text"), "确定跳过这阶段引导吗？");
    alerts[0]->m_model->m_params->call(c.ok ? "onOkCall" : "onCancelCall");
    // The callback was called directly, so the alert is closed by hand here; left open, it could
    // take the later touch at (700, 500).
    alerts[0]->closeView();
    frames(2);
    EXPECT_EQ(skips, c.skipCalls);
    EXPECT_EQ(requests->pending.size(), c.reports);
    if (c.reports) EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", 109}}));
    // The screen hears of a confirmed skip (to release what it held for the step).
    EXPECT_EQ(got("got guide_skipped").size(), c.ok ? 1u : 0u);
    // Empties the journal so that the next case counts only its own guide_skipped messages.
    journal.clear();
    // A touch outside the highlight reaches the screen only once the pointer is gone.
    const int before = below;
    tapAt({700, 500});
    EXPECT_EQ(count(kGuidePointerPop), c.ok ? 0u : 1u);
    EXPECT_EQ(below - before, c.ok ? 1 : 0);
    if (!c.ok) {
      // A cancelled skip leaves the pointer open. It must go before another case runs, because
      // view() takes the first instance and would find the old one.
      root()->updateMsg("close", nullptr, kGuidePointerPop);
      frames(2);
      EXPECT_EQ(count(kGuidePointerPop), 0u) << "\"close\" closes it";
    }
    // Reports stay pending until cleared; the one from the second case would otherwise break the
    // zero expected after the cancel.
    requests->pending.clear();
  }
}

}  // namespace
}  // namespace game_test
