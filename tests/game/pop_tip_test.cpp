// The floating tips "pops/tip_pop" and "pops/tip_node_pop".
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "game/ui/pops/tip_pop/tip_pop.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Checks the floating tips over time: a text tip rises and closes itself, while a node tip shows
// its node after a delay, lifts and shrinks it, then drops the node but stays registered. Tips
// opened together are told apart through instances(), and positions follow from a window of 960 by
// 640. Time moves only as frames run, and runTo takes absolute times, so successive calls in a
// test must name growing times.
class TipPopTest : public GameFixture {
 protected:
  void SetUp() override {
    addScreen("scene_a", {});
    open("scene_a");
  }
  // Runs frames of 1/60 s up to `seconds` after the start of the test's clock.
  void runTo(double seconds) {
    // The small tolerance absorbs rounding in the summed 1/60 steps, which could otherwise cost an
    // extra frame. runTo(1.1) runs 66 frames and a following runTo(1.9) only the 48 still due; a
    // time already reached runs none.
    while (elapsed_ + 1e-9 < seconds) {
      frame();
      elapsed_ += 1.0 / 60;
    }
  }
  // Counts only the frames run by runTo; calling frame() or frames() directly does not advance it.
  double elapsed_ = 0;
};

TEST_F(TipPopTest, TextTipRisesAndClosesAfterTwoSeconds) {
  open("pops/tip_pop", game::makeParams({{"text", "购买成功"}}));
  open("pops/tip_pop", game::makeParams({{"text", "次数不足"}, {"colorType", "red"}}));
  auto tips = instances("pops/tip_pop");
  ASSERT_EQ(tips.size(), 2u) << "two tips at once, under aliases";
  auto first = std::dynamic_pointer_cast<game::ui::pops_tip_pop::View>(tips[0]->m_view);
  auto second = std::dynamic_pointer_cast<game::ui::pops_tip_pop::View>(tips[1]->m_view);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_label->getString(), "购买成功");
  EXPECT_EQ(first->m_label->getColor(), game::ui::pops_tip_pop::kYellow);
  EXPECT_EQ(first->m_label->getFontSize(), 16);
  EXPECT_EQ(second->m_label->getColor(), game::ui::pops_tip_pop::kRed);
  // The panel starts in the middle of the window, half as wide and a tenth as high.
  EXPECT_EQ(first->m_bg->getPosition(), (engine::Vec2{480, 320}));
  // 960 / 2 = 480 and 640 / 10 = 64; the label's position (240, 32) is the centre of that panel.
  EXPECT_EQ(first->m_bg->getContentSize(), (engine::Size{480, 64}));
  EXPECT_EQ(first->m_label->getPosition(), (engine::Vec2{240, 32}));

  // Checked shortly after the one-second rise, when the panel rests at 640 * 0.7 = 448, up from
  // 320.
  runTo(1.1);
  EXPECT_NEAR(first->m_bg->getPositionY(), 640 * 0.7, 0.01) << "risen after 1 s";
  EXPECT_NEAR(second->m_bg->getPositionY(), 640 * 0.7, 0.01) << "both rise together";
  runTo(1.9);
  EXPECT_EQ(instances("pops/tip_pop").size(), 2u);
  runTo(2.2);
  EXPECT_TRUE(instances("pops/tip_pop").empty());
}

TEST_F(TipPopTest, TipsLetTouchesThrough) {
  int below = 0;
  root()->getRootWin()->addChild(touchCountingLayer(below, 5));
  open("pops/tip_pop", game::makeParams({{"text", "x"}}));
  auto node = engine::Node::create();
  auto params = game::makeParams();
  // A node is a live object that JSON cannot hold, so it travels in the separate nodes table.
  params->nodes["node"] = node;
  open("pops/tip_node_pop", params);
  auto& touches = eng.director.getTouchDispatcher();
  // The touch lands on (480, 320), where both tips stand, so a tip that claimed touches would keep
  // the count at 0.
  touches.touchBegan(1, {480, 320});
  touches.touchEnded(1, {480, 320});
  EXPECT_EQ(below, 1);
}

TEST_F(TipPopTest, NodeTipsFollowEachOtherAndThePopsStay) {
  // Five reward lines: each next one 0.5 s later.
  std::vector<engine::NodePtr> nodes;
  for (int i = 0; i < 5; ++i) {
    auto node = engine::Node::create();
    node->setContentSize({80, 80});
    auto params = game::makeParams({{"delayTime", 0.5 * i}});
    params->nodes["node"] = node;
    open("pops/tip_node_pop", params);
    // Keeping a reference here lets the test inspect each node after its tip has let go of it.
    nodes.push_back(node);
  }
  auto pops = instances("pops/tip_node_pop");
  ASSERT_EQ(pops.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(nodes[i]->getParent(), pops[i]->m_view->getRootView().get());
    EXPECT_EQ(nodes[i]->getPosition(), (engine::Vec2{480, 320}));
    EXPECT_EQ(nodes[i]->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(nodes[i]->isIgnoreAnchorPointForPosition());
  }
  // Every node is attached at once, but only the first has no delay; the others stay hidden until
  // their turn, as the checks at 0.1 s and 0.6 s show.
  runTo(0.1);
  EXPECT_TRUE(nodes[0]->isVisible());
  EXPECT_FALSE(nodes[1]->isVisible());
  runTo(0.6);
  EXPECT_TRUE(nodes[1]->isVisible());
  EXPECT_FALSE(nodes[2]->isVisible());
  runTo(1.6);
  EXPECT_NEAR(nodes[0]->getPositionY(), 640 * 0.7, 0.01);
  EXPECT_LT(nodes[0]->getScale(), 1.0f) << "shrinking after the rise";
  // The last one shows at 2 s and is gone 2 s later; every pop is still registered.
  runTo(4.2);
  // No parent means the node has left its pop, although the pop itself is still counted below.
  for (auto& node : nodes) EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(instances("pops/tip_node_pop").size(), 5u);
  // The root screen's end closes them.
  root()->closeView("pops/tip_node_pop");
  // One close by name removes all five instances, whatever aliases they were opened under.
  EXPECT_TRUE(instances("pops/tip_node_pop").empty());
}

TEST_F(TipPopTest, ANodeTipWithoutANodeClosesItself) {
  open("pops/tip_node_pop", game::makeParams({{"delayTime", 1}}));
  EXPECT_EQ(instances("pops/tip_node_pop").size(), 1u);
  // The missing node ends the tip within two frames, without waiting for the delayTime of one
  // second.
  frames(2);
  EXPECT_TRUE(instances("pops/tip_node_pop").empty());
  // A text tip without text shows an empty line.
  open("pops/tip_pop");
  auto view = std::dynamic_pointer_cast<game::ui::pops_tip_pop::View>(instances("pops/tip_pop")[0]->m_view);
  EXPECT_EQ(view->m_label->getString(), "");
  EXPECT_EQ(view->m_label->getColor(), game::ui::pops_tip_pop::kYellow);
}

}  // namespace
}  // namespace game_test
