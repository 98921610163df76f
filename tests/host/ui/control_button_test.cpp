#include "host/ui/control_button.h"

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "host/ui/scroll_view.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using engine::Vec2;
using test::Stage;

// A 120 x 40 button at (200, 200) with a background per state and a title for normal and
// disabled only.
struct Button {
  Button() {
    normalBg = engine::Scale9Sprite::createWithSpriteFrame(test::addBlankFrame("btn_n.png", 60, 20));
    highlightBg = engine::Scale9Sprite::createWithSpriteFrame(test::addBlankFrame("btn_s.png", 60, 20));
    disabledBg = engine::Scale9Sprite::createWithSpriteFrame(test::addBlankFrame("btn_d.png", 60, 20));
    button = ControlButton::create("确定", "Arial-BoldMT", 16, normalBg);
    button->setBackgroundSpriteForState(highlightBg, ControlState::Highlighted);
    button->setBackgroundSpriteForState(disabledBg, ControlState::Disabled);
    button->setTitleForState("不可用", ControlState::Disabled);
    button->setTitleColorForState({255, 0, 0}, ControlState::Highlighted);
    button->setPreferredSize({120, 40});
    button->setPosition(200, 200);
    button->setTag(7);
    button->setTouchUpInsideHandler([this](ControlButton& sender) { pressedTags.push_back(sender.getTag()); });
    stage.add(button);
    stage.frames(1);
  }
  Stage stage;
  engine::Scale9SpritePtr normalBg, highlightBg, disabledBg;
  std::shared_ptr<ControlButton> button;
  std::vector<int> pressedTags;
};

TEST(ControlButton, StateFollowsTheFlagsAndEachStateShowsItsLook) {
  struct Case {
    const char* name;
    bool enabled, selected, highlighted;
    ControlState state;
    const char* title;
    int background;  // 0 normal, 1 highlighted, 2 disabled
  };
  for (const Case& c : std::vector<Case>{
           {"normal", true, false, false, ControlState::Normal, "确定", 0},
           {"highlighted", true, false, true, ControlState::Highlighted, "确定", 1},
           {"selected", true, true, false, ControlState::Selected, "确定", 0},
           {"selected and pressed", true, true, true, ControlState::Highlighted, "确定", 1},
           {"disabled", false, false, false, ControlState::Disabled, "不可用", 2},
           {"disabled and selected", false, true, false, ControlState::Disabled, "不可用", 2},
       }) {
    SCOPED_TRACE(c.name);
    Button b;
    b.button->setEnabled(c.enabled);
    b.button->setSelected(c.selected);
    b.button->setHighlighted(c.highlighted);
    EXPECT_EQ(b.button->getState(), c.state);
    EXPECT_EQ(b.button->getCurrentTitle(), c.title);
    auto* label = dynamic_cast<engine::LabelTTF*>(b.button->getTitleLabel().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), c.title);
    engine::Color3B titleColor = c.state == ControlState::Highlighted ? engine::Color3B{255, 0, 0} : engine::colors::white;
    EXPECT_EQ(label->getColor(), titleColor);
    engine::Scale9SpritePtr expected[] = {b.normalBg, b.highlightBg, b.disabledBg};
    EXPECT_EQ(b.button->getBackgroundSprite(), expected[c.background]);
    EXPECT_EQ(expected[c.background]->getParent(), b.button.get());
    // Only the shown background is in the button.
    for (int i = 0; i < 3; ++i) {
      if (i != c.background) {
        EXPECT_EQ(expected[i]->getParent(), nullptr);
      }
    }
  }
}

TEST(ControlButton, GameStateOperationsKeepSelectedAndGreySeparate) {
  // The toolkit's "selected" (selected on, disabled) then "disable" (grey on, disabled):
  // the button stays selected, grey and disabled.
  Button b;
  b.button->setSelected(true);
  b.button->setEnabled(false);
  b.button->setGrey(true);
  b.button->setEnabled(false);
  EXPECT_TRUE(b.button->isSelected());
  EXPECT_TRUE(b.button->isGrey());
  EXPECT_FALSE(b.button->isEnabled());
  // "normal": grey off, selected off, enabled.
  b.button->setGrey(false);
  b.button->setSelected(false);
  b.button->setEnabled(true);
  EXPECT_EQ(b.button->getState(), ControlState::Normal);
  EXPECT_FALSE(b.button->isGrey());
}

TEST(ControlButton, GreyLookDrawsTheButtonGrey) {
  Button b;
  b.button->setGrey(true);
  b.stage.frames(1);
  ASSERT_FALSE(b.stage.renderer.draws.empty());
  for (const auto& d : b.stage.renderer.draws) EXPECT_TRUE(d.grey);
  b.button->setGrey(false);
  b.stage.frames(1);
  ASSERT_FALSE(b.stage.renderer.draws.empty());
  for (const auto& d : b.stage.renderer.draws) EXPECT_FALSE(d.grey);
}

TEST(ControlButton, PreferredSizeSizesEveryBackground) {
  Button b;
  EXPECT_EQ(b.button->getContentSize(), engine::Size(120, 40));
  EXPECT_EQ(b.normalBg->getContentSize(), engine::Size(120, 40));
  EXPECT_EQ(b.disabledBg->getContentSize(), engine::Size(120, 40));
  // The button is placed by its centre.
  EXPECT_EQ(b.button->getBoundingBox(), engine::Rect(140, 180, 120, 40));
  // Without a preferred size the background wraps the title with margins.
  b.button->setPreferredSize({0, 0});
  engine::Size title = b.button->getTitleLabel()->getContentSize();
  EXPECT_EQ(b.normalBg->getContentSize(),
            engine::Size(title.width + 2 * ControlButton::kMarginH, title.height + 2 * ControlButton::kMarginV));
}

TEST(ControlButton, TouchUpInsideCallsTheHandlerWithTheSender) {
  Button b;
  b.stage.down({200, 200});
  EXPECT_TRUE(b.button->isHighlighted());
  b.stage.frames(5);
  EXPECT_FLOAT_EQ(b.button->getScale(), ControlButton::kZoomScale);  // zoom on touch down
  b.stage.up({210, 205});
  EXPECT_EQ(b.pressedTags, std::vector<int>{7});
  EXPECT_FALSE(b.button->isHighlighted());
  b.stage.frames(5);
  EXPECT_FLOAT_EQ(b.button->getScale(), 1.0f);

  // Dragged out before the release: no call; the highlight follows the finger.
  b.stage.down({200, 200});
  b.stage.move({400, 400});
  EXPECT_FALSE(b.button->isHighlighted());
  b.stage.move({205, 205});
  EXPECT_TRUE(b.button->isHighlighted());
  b.stage.move({400, 400});
  b.stage.up({400, 400});
  EXPECT_EQ(b.pressedTags, std::vector<int>{7});
}

TEST(ControlButton, DisabledOrOutsideTouchesPassThrough) {
  Button b;
  int below = 0;
  b.stage.touches().addTargetedHandler(
      [&](engine::TouchEvent e, const engine::Touch&) {
        if (e == engine::TouchEvent::Began) ++below;
        return false;
      },
      100, false);
  b.button->setEnabled(false);
  b.stage.tap({200, 200});
  b.button->setEnabled(true);
  b.stage.tap({300, 300});  // outside
  EXPECT_TRUE(b.pressedTags.empty());
  EXPECT_EQ(below, 2);
  b.stage.tap({200, 200});  // claimed and swallowed
  EXPECT_EQ(below, 2);
  EXPECT_EQ(b.pressedTags, std::vector<int>{7});
}

TEST(ControlButton, ZoomOffAndTouchPriorityBetweenOverlappingButtons) {
  Button b;
  b.button->setZoomOnTouchDown(false);
  auto other = ControlButton::create("上面", "", 16);
  other->setPreferredSize({120, 40});
  other->setPosition(200, 200);
  other->setTag(8);
  other->setTouchUpInsideHandler([&](ControlButton& s) { b.pressedTags.push_back(s.getTag()); });
  b.stage.add(other);
  b.stage.frames(1);
  other->setTouchPriority(10);
  b.button->setTouchPriority(-10);
  b.stage.down({200, 200});
  b.stage.frames(5);
  EXPECT_FLOAT_EQ(b.button->getScale(), 1.0f);
  b.stage.up({200, 200});
  other->setTouchPriority(-20);
  b.stage.tap({200, 200});
  EXPECT_EQ(b.pressedTags, (std::vector<int>{7, 8}));
}

TEST(ControlButton, ACoveringButtonTakesItsTouchBeforeWhatIsDrawnBeneathIt) {
  // Handlers tied to nodes at lower numbers than the button's: one drawn beneath it (added to
  // the scene before it), one drawn above it (added after). The covering button, set so before
  // it left and entered the scene again, answers before the one beneath, whatever its number or
  // swallowing, and after the one above, which keeps the numbers' order.
  struct Case {
    const char* name;
    bool above, swallows;
    int pressed, reached;
  };
  for (const Case& c : std::vector<Case>{
           {"beneath, swallowing", false, true, 1, 0},
           {"beneath, letting touches on", false, false, 1, 0},
           {"above, swallowing", true, true, 0, 1},
       }) {
    SCOPED_TRACE(c.name);
    Button b;
    b.button->setTouchPriority(5);
    b.button->setCoversBeneath(true);
    b.button->removeFromParent();
    int reached = 0;
    auto layer = std::make_shared<engine::Layer>();
    layer->registerScriptTouchHandler(
        [&reached](engine::TouchEvent e, float, float) {
          if (e == engine::TouchEvent::Began) ++reached;
          return true;
        },
        false, -50, c.swallows);
    layer->setTouchEnabled(true);
    if (c.above) {
      b.stage.add(b.button);
      b.stage.add(layer);
    } else {
      b.stage.add(layer);
      b.stage.add(b.button);
    }
    b.stage.frames(1);
    b.stage.tap({200, 200});
    EXPECT_EQ(b.pressedTags.size(), static_cast<size_t>(c.pressed));
    EXPECT_EQ(reached, c.reached);
    b.stage.tap({400, 400});  // beside the button
    EXPECT_EQ(reached, c.reached + 1);
  }
}

TEST(ControlButton, BitmapFontTitleAndATrueTypeStateBesideIt) {
  Stage stage;
  std::string fnt = test::writeBitmapFont();
  auto button = ControlButton::create("OK", "", 16);
  button->setTitleBMFontForState(fnt, ControlState::Normal);
  button->setTitleTTFForState("Arial-BoldMT", ControlState::Highlighted);
  stage.add(button);
  auto* bm = dynamic_cast<engine::LabelBMFont*>(button->getTitleLabel().get());
  ASSERT_TRUE(bm);
  EXPECT_EQ(bm->getString(), "OK");
  EXPECT_EQ(bm->glyphs().size(), 2u);
  // The selected state has no font of its own: it keeps the normal state's bitmap font.
  button->setSelected(true);
  EXPECT_TRUE(dynamic_cast<engine::LabelBMFont*>(button->getTitleLabel().get()));
  button->setHighlighted(true);
  auto* ttf = dynamic_cast<engine::LabelTTF*>(button->getTitleLabel().get());
  ASSERT_TRUE(ttf);
  EXPECT_EQ(ttf->getString(), "OK");
  EXPECT_EQ(ttf->getFontName(), "Arial-BoldMT");
  button->setHighlighted(false);
  EXPECT_TRUE(dynamic_cast<engine::LabelBMFont*>(button->getTitleLabel().get()));
  EXPECT_EQ(button->getChildrenCount(), 1u);  // one title label at a time, no background
}

// A button of a list row scrolled out of the list's view is hidden there: a touch at its place
// is not claimed and reaches what lies beneath (the button of a screen drawn over that place).
TEST(ControlButton, AButtonScrolledOutOfItsScrollViewClaimsNoTouch) {
  Stage stage;
  auto list = ScrollView::create({200, 100});
  list->setPosition(100, 100);
  auto content = engine::Node::create();
  content->setContentSize({200, 300});
  list->getContainer()->addChild(content);
  auto hidden = ControlButton::create("行", "Arial-BoldMT", 16,
                                      engine::Scale9Sprite::createWithSpriteFrame(test::addBlankFrame("row_btn.png", 60, 20)));
  hidden->setPreferredSize({100, 40});
  hidden->setPosition(100, 250);  // container y 250: above the view while the view shows y 0..100
  int rowPresses = 0;
  hidden->setTouchUpInsideHandler([&](ControlButton&) { ++rowPresses; });
  content->addChild(hidden);
  stage.add(list);
  stage.frames(1);
  int below = 0;
  stage.touches().addTargetedHandler(
      [&](engine::TouchEvent e, const engine::Touch&) {
        if (e == engine::TouchEvent::Began) ++below;
        return e == engine::TouchEvent::Began;
      },
      100, true);
  const engine::Vec2 at = hidden->convertToWorldSpace({50, 20});
  stage.tap(at);
  EXPECT_EQ(rowPresses, 0);
  EXPECT_EQ(below, 1) << "the touch reaches what lies beneath";
  // Scrolled into the view, the same button takes its touches again.
  list->setContentOffset({0, -200});
  stage.frames(1);
  stage.tap(hidden->convertToWorldSpace({50, 20}));
  EXPECT_EQ(rowPresses, 1);
}

}  // namespace
}  // namespace host
