// Layouts loaded from files: members by name and type, tags, button callbacks, timelines.
#include "host/anim/layout_node.h"

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"
#include "tests/host/anim/anim_test_env.h"
#include "tests/support/helpers.h"

namespace host {
namespace {

// Loads layouts from the fixtures into a running scene and checks them through the node's own
// interface. One part covers what loading builds: members by name and type, their properties, and
// what is logged when art is missing. The other covers behaviour over time: buttons that reach
// handlers by callback name, and timelines that apply keys at each step and report their end. Time
// moves only through step(), so what should happen at once is checked before it and what is
// deferred after it.
class LayoutNodeTest : public testing::AnimTestEnv {
 protected:
  void SetUp() override {
    AnimTestEnv::SetUp();
    // Needs the base set-up first, which resets the frame cache and adds the fixtures path. A
    // fatal failure here makes the test framework skip the test body.
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("test_anim.plist"));
  }
  std::shared_ptr<LayoutNode> load(const char* name = "ccb/test_layout.ccbi") {
    auto layout = LayoutNode::create(name);
    // EXPECT and not ASSERT, which can be used only in functions that return void. A failed load
    // therefore returns null to the test.
    EXPECT_TRUE(layout) << name;
    if (layout) scene_->addChild(layout);
    return layout;
  }
  static void press(ControlButton& button) {
    engine::Vec2 centre = button.convertToWorldSpaceAR({0, 0});
    // A failed ASSERT leaves press() only; the calling test goes on, though marked as failed.
    ASSERT_TRUE(button.touchBegan(centre));
    button.touchEnded(centre);
  }
};

TEST_F(LayoutNodeTest, LoadsByEveryFormOfItsNameAndRefusesBadFiles) {
  for (const char* name : {"ccb/test_layout.ccbi", "ccb/test_layout", "test_layout"}) {
    auto layout = LayoutNode::create(name);
    ASSERT_TRUE(layout) << name;
    // All three forms must end at the same fixture file.
    EXPECT_NE(layout->getPath().find("fixtures/ccb/test_layout.json"), std::string::npos);
  }
  // Starts after the good loads, so the counts below belong to the two bad names alone.
  rc_test::LogCapture log;
  EXPECT_EQ(LayoutNode::create("ccb/no_such_layout.ccbi"), nullptr);
  EXPECT_EQ(LayoutNode::create("ccb/broken_layout.ccbi"), nullptr);
  EXPECT_EQ(log.count("no_such_layout"), 1);
  EXPECT_EQ(log.count("unknown type \"button\""), 1);
}

TEST_F(LayoutNodeTest, MembersAreFoundByNameAndType) {
  auto layout = load();
  ASSERT_TRUE(layout);
  struct Case {
    const char* name;
    const char* getter;
    bool found;
  };
  // The return type is spelled out because the getters return pointers to different types, which
  // must all become a NodePtr.
  auto get = [&](const char* getter, const char* name) -> engine::NodePtr {
    std::string g = getter;
    if (g == "node") return layout->getNode(name);
    if (g == "layer") return layout->getLayer(name);
    if (g == "colorLayer") return layout->getLayerColor(name);
    if (g == "sprite") return layout->getSprite(name);
    if (g == "scale9") return layout->getScale9Sprite(name);
    if (g == "ttf") return layout->getLabelTTF(name);
    if (g == "bmfont") return layout->getLabelBMFont(name);
    if (g == "button") return layout->getControlButton(name);
    if (g == "scroll") return layout->getScrollView(name);
    // A mistyped getter in the table fails here instead of passing as "not found".
    ADD_FAILURE() << g;
    return nullptr;
  };
  // A name matches only if the node also has the type asked for. The button is found as a node
  // too, since that getter takes the general type, but not as a sprite.
  const Case cases[] = {
      {"m_node", "node", true},         {"m_node", "sprite", false},
      {"m_layer", "layer", true},       {"m_layer", "colorLayer", false},
      {"m_color_layer", "colorLayer", true},
      {"m_icon", "sprite", true},       {"m_icon", "ttf", false},       {"m_icon", "scale9", false},
      {"m_panel", "scale9", true},      {"m_panel", "sprite", false},
      {"m_title", "ttf", true},         {"m_title", "bmfont", false},
      {"m_count", "bmfont", true},      {"m_count", "ttf", false},
      {"m_ok_btn", "button", true},     {"m_ok_btn", "sprite", false},  {"m_ok_btn", "node", true},
      {"m_list", "scroll", true},       {"m_list", "layer", false},
      {"m_list_item", "sprite", true},  {"nothing", "node", false},     {"nothing", "sprite", false},
  };
  for (const Case& c : cases) EXPECT_EQ(get(c.getter, c.name) != nullptr, c.found) << c.name << " as " << c.getter;

  // The root is the layout itself; the template getter takes any type.
  EXPECT_EQ(layout->getMember("m_root"), layout);
  EXPECT_EQ(layout->getContentSize(), (engine::Size{400, 300}));
  EXPECT_TRUE(layout->getMember<engine::Sprite>("m_icon"));
  EXPECT_FALSE(layout->getMember<engine::Sprite>("m_title"));

  // Tree, tags and properties as written.
  auto node = layout->getNode("m_node");
  EXPECT_EQ(node->getParent(), layout.get());
  EXPECT_EQ(node->getTag(), 3);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{10, 20}));
  EXPECT_EQ(node->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(node->getContentSize(), (engine::Size{50, 40}));
  EXPECT_EQ(node->getName(), "m_node");
  // Children are kept in z order, so z -1 puts the colour layer first.
  EXPECT_EQ(layout->getChildren().front(), layout->getLayerColor("m_color_layer"));  // z -1
  EXPECT_EQ(layout->getLayerColor("m_color_layer")->getColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(layout->getLayerColor("m_color_layer")->getOpacity(), 100);
  EXPECT_EQ(layout->getSprite("m_icon")->getContentSize(), (engine::Size{60, 48}));
  EXPECT_EQ(layout->getScale9Sprite("m_panel")->getContentSize(), (engine::Size{150, 90}));
  EXPECT_EQ(layout->getScale9Sprite("m_panel")->getCapInsets(), (engine::Rect{10, 8, 40, 32}));
  EXPECT_EQ(layout->getLabelTTF("m_title")->getString(), "标题");
  EXPECT_EQ(layout->getLabelTTF("m_title")->getOpacity(), 200);
  EXPECT_EQ(layout->getControlButton("m_ok_btn")->getTag(), 500);
  EXPECT_EQ(layout->getControlButton("m_ok_btn")->getCurrentTitle(), "OK");
  EXPECT_EQ(layout->getControlButton("m_ok_btn")->getParent(), layout->getNode("m_buttons").get());
  EXPECT_EQ(layout->getControlButton("m_close_btn")->getTag(), 99999);
  auto list = layout->getScrollView("m_list");
  EXPECT_EQ(list->getViewSize(), (engine::Size{100, 80}));
  EXPECT_EQ(list->getContainerSize(), (engine::Size{100, 400}));
  EXPECT_EQ(list->getDirection(), ScrollViewDirection::Vertical);
  // Nodes written under a scroll view go into its container, which is what scrolls, and not into
  // the view itself.
  EXPECT_EQ(layout->getNode("m_list_item")->getParent(), list->getContainer().get());
  EXPECT_EQ(list->getContainer()->getChildByTag(11), layout->getNode("m_list_item"));
}

TEST_F(LayoutNodeTest, MissingFrameAndFontAreLoggedAndTheLayoutStillLoads) {
  // Must exist before load(), as the messages are written while the nodes are made.
  rc_test::LogCapture log;
  auto layout = load();
  ASSERT_TRUE(layout);
  EXPECT_EQ(log.count("no frame \"no_such_frame.png\" for sprite \"m_missing_sprite\""), 1);
  EXPECT_EQ(log.count("no font \"fonts/no_such_font.fnt\" for labelBMFont \"m_count\""), 1);
  // The members are there, the sprite keeps the layout's size, the label its text.
  auto sprite = layout->getSprite("m_missing_sprite");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), (engine::Size{30, 30}));
  ASSERT_TRUE(layout->getLabelBMFont("m_count"));
  EXPECT_EQ(layout->getLabelBMFont("m_count")->getString(), "12");
  step();  // and it draws
}

TEST_F(LayoutNodeTest, ButtonsCallTheHandlerBoundUnderTheirCallbackName) {
  auto layout = load();
  std::vector<int> tags;
  // Two buttons share this callback name, so the handler tells them apart by the sender's tag.
  layout->bindCallback("onMainBtnClick", [&](ControlButton& sender) { tags.push_back(sender.getTag()); });
  step();  // the buttons take touches once running
  press(*layout->getControlButton("m_ok_btn"));
  press(*layout->getControlButton("m_close_btn"));
  press(*layout->getControlButton("m_other_btn"));  // nothing bound under its name yet
  EXPECT_EQ(tags, (std::vector<int>{500, 99999}));

  int other = 0;
  // Bound after the button was made and pressed once: the handler is looked up at the press, and
  // the earlier press is not kept for later.
  layout->bindCallback("otherPressed", [&](ControlButton& sender) { other = sender.getTag(); });
  press(*layout->getControlButton("m_other_btn"));
  EXPECT_EQ(other, 7);

  // A button that outlives its layout calls nothing.
  auto button = layout->getControlButton("m_ok_btn");
  // Watches the layout without holding it. Its expiry below proves that neither the button nor the
  // bound handlers keep the layout alive.
  std::weak_ptr<LayoutNode> weak = layout;
  // Moved to the scene before the layout goes, so the button stays in a running tree and can still
  // take a touch.
  button->removeFromParentAndCleanup(false);
  scene_->addChild(button);
  layout->removeFromParent();
  layout.reset();
  ASSERT_TRUE(weak.expired());
  step();
  // press() asserts that the touch is taken, so the unchanged count means that no handler ran, not
  // that the button was missed.
  press(*button);
  EXPECT_EQ(tags.size(), 2u);
}

TEST_F(LayoutNodeTest, TimelineAppliesItsKeysAndReportsItsEndOnce) {
  auto layout = load();
  std::vector<std::string> ended;
  layout->registerAnimFunc([&](const std::string& name) { ended.push_back(name); });
  auto node = layout->getNode("m_node");
  auto title = layout->getLabelTTF("m_title");

  // Applies the keys of time 0 inside the call, so no frame shows the layout in its old state.
  layout->runAnimations("aniShow");
  EXPECT_EQ(layout->getRunningAnimation(), "aniShow");
  // Time 0 applies at once.
  EXPECT_EQ(node->getPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(node->getScaleY(), 0.5f);
  EXPECT_EQ(title->getOpacity(), 0);
  EXPECT_FALSE(title->isVisible());

  // Halfway from (0, 0) to (100, 50). 0.25 and the values it gives are exact in binary, so plain
  // equality works here.
  step(1, 0.25f);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{50, 25}));
  EXPECT_EQ(node->getScaleX(), 0.75f);
  EXPECT_EQ(node->getScaleY(), 1.25f);
  EXPECT_EQ(title->getOpacity(), 255);
  // Fully opaque by now yet still hidden: opacity and visibility are separate tracks, and
  // visibility waits for its own key.
  EXPECT_FALSE(title->isVisible());
  EXPECT_TRUE(ended.empty());

  // 0.45 s in all: the title's key has passed but the timeline has not ended.
  step(1, 0.2f);
  EXPECT_TRUE(title->isVisible());
  EXPECT_TRUE(ended.empty());
  // 0.55 s is past the end. The position stops at its last key instead of running on.
  step(1, 0.1f);
  EXPECT_EQ(ended, std::vector<std::string>{"aniShow"});
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 50}));
  EXPECT_EQ(layout->getRunningAnimation(), "");
  // Another second, to show that the end is not reported again.
  step(10, 0.1f);
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(LayoutNodeTest, EmptyUnknownReplacedAndLoopedTimelines) {
  auto layout = load();
  std::vector<std::string> ended;
  layout->registerAnimFunc([&](const std::string& name) { ended.push_back(name); });

  // Without keys, or unknown (logged): reported on the next frame, not inside the call.
  rc_test::LogCapture log;
  for (const char* name : {"empty", "no_such_timeline"}) {
    ended.clear();
    layout->runAnimations(name);
    // The report waits for a frame even when there is nothing to play. Otherwise a handler that
    // ran the same timeline again would call itself without end.
    EXPECT_TRUE(ended.empty());
    step();
    // An unknown name is reported like any other, so a caller waiting for the end is not left
    // hanging.
    EXPECT_EQ(ended, std::vector<std::string>{name});
  }
  EXPECT_EQ(log.count("no timeline \"no_such_timeline\""), 1);

  // A replaced timeline reports nothing.
  ended.clear();
  layout->runAnimations("aniShow");
  step(1, 0.1f);
  layout->runAnimations("blink");  // named only by keyframes: lasts to its last key, 0.2 s
  // The key of time 0 has already hidden the node.
  EXPECT_FALSE(layout->getNode("m_node")->isVisible());
  // 0.5 s is enough for "blink" and would also have carried "aniShow" to 0.6 s, past its end, so
  // its silence shows that it was dropped.
  step(5, 0.1f);
  EXPECT_EQ(ended, std::vector<std::string>{"blink"});
  EXPECT_TRUE(layout->getNode("m_node")->isVisible());

  // Run again from the handler: one report per run.
  ended.clear();
  // Takes the place of the first handler; if both were called, each name would be listed twice.
  layout->registerAnimFunc([&](const std::string& name) {
    ended.push_back(name);
    // The first and second reports start another run and the third does not. Starting a timeline
    // from inside its own end report must therefore work.
    if (ended.size() < 3) layout->runAnimations(name);
  });
  layout->runAnimations("blink");
  // 2 s leaves room for far more than three runs of 0.2 s, so an extra report would show.
  step(20, 0.1f);
  EXPECT_EQ(ended, (std::vector<std::string>{"blink", "blink", "blink"}));
}

TEST_F(LayoutNodeTest, TheDocumentedExampleLoads) {
  rc_test::LogCapture log;
  auto layout = load("ccb/example_pop.ccbi");
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->getScale9Sprite("m_bg"));
  EXPECT_TRUE(layout->getControlButton("m_ok_btn"));
  EXPECT_TRUE(layout->hasAnimation("aniShow"));
  // The example's panel is not in this test's atlas: the frame index of the generated art
  // names its sheet, loaded when the layout asks for it.
  EXPECT_EQ(log.count("public_pop_bg.png"), 0);
  // Finding the member is not enough, as a sprite whose frame is missing is still made; the frame
  // itself must be set.
  EXPECT_TRUE(layout->getScale9Sprite("m_bg")->getSpriteFrame());
}

}  // namespace
}  // namespace host
