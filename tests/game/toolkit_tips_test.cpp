// Floating tips, the message ticker, the combat roll with its floating change, and red points.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "game/shared/game_util.h"
#include "game/shared/game_util_tips.h"
#include "host/ui/number_labels.h"
#include "host/ui/scroll_view.h"
#include "tests/game/toolkit_fixture.h"

namespace game_test {
namespace {

using game::GameUtilTips;

// Supplies the tip's background picture and reads the tips back from the scene, where they are
// direct children.
class ToolkitTipsTest : public ToolkitFixture {
 protected:
  ToolkitTipsTest() { writePng("ccbResources/public_pop_bg.png", 60, 40); }

  // The tip boxes now in the scene (z 100).
  std::vector<engine::NodePtr> tips() const {
    std::vector<engine::NodePtr> out;
    // The drawing order 100 is the mark of a tip here, so other nodes a test adds to the scene at
    // the default order are not counted.
    for (auto& c : scene->getChildren())
      if (c->getZOrder() == 100) out.push_back(c);
    return out;
  }
  static engine::LabelTTF* labelOf(const engine::NodePtr& box) {
    // Gives null unless the box has exactly one child and that child is a label, so it also checks
    // that the tip has no icon.
    return box->getChildrenCount() == 1 ? dynamic_cast<engine::LabelTTF*>(box->getChildren()[0].get()) : nullptr;
  }

  GameUtilTips tipsUtil{*ctx};
};

TEST_F(ToolkitTipsTest, ATipRisesFromTheCentreAndGoesAfterTwoSeconds) {
  game::MoveTipParams none;
  tipsUtil.addMoveTips(none);
  // After the call the text and the colour type read as empty strings, and the tip is shown with
  // an empty label in white.
  EXPECT_EQ(none.text, "");
  EXPECT_EQ(none.colorType, "");
  auto boxes = tips();
  ASSERT_EQ(boxes.size(), 1u);
  auto box = boxes[0];
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Scale9Sprite>(box));
  // Half the window's width and a tenth of its height, 960 / 2 by 640 / 10. The label sits in the
  // middle at (240, 32).
  EXPECT_EQ(box->getContentSize(), (engine::Size{480, 64}));
  EXPECT_EQ(box->getPosition(), (engine::Vec2{480, 320}));
  engine::LabelTTF* label = labelOf(box);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "");
  EXPECT_EQ(label->getColor(), engine::colors::white);
  EXPECT_EQ(label->getFontSize(), 22);
  EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
  EXPECT_EQ(label->getPosition(), (engine::Vec2{240, 32}));

  tick();
  run(0.5f);
  // Eased in with rate 5: half-way through the second only 1/32 of the rise is done.
  EXPECT_NEAR(box->getPositionY(), 320 + 128.f / 32, 1);
  run(0.5f);
  EXPECT_EQ(box->getPosition(), (engine::Vec2{480, 448}));
  // This brings the total to 1.9 s, just before the end, and the next step to 2.1 s, just after
  // it.
  run(0.9f);
  EXPECT_EQ(tips().size(), 1u);
  run(0.2f);
  EXPECT_TRUE(tips().empty());
}

TEST_F(ToolkitTipsTest, TipColoursAndTipsThatOverlap) {
  struct Case {
    std::optional<std::string> colorType;
    std::optional<engine::Color3B> color;
    engine::Color3B shown;
  };
  // The given colour counts only with the type "own". With an empty type it is ignored, and "own"
  // without a colour falls back to white.
  const Case cases[] = {
      {"red", std::nullopt, {250, 0, 0}},
      {"", engine::Color3B{1, 2, 3}, engine::colors::white},
      {"own", engine::Color3B{1, 2, 3}, {1, 2, 3}},
      {"own", std::nullopt, engine::colors::white},
  };
  for (const Case& c : cases) {
    game::MoveTipParams p;
    p.text = "体力不足";
    p.colorType = c.colorType;
    p.color = c.color;
    tipsUtil.addMoveTips(p);
  }
  tipsUtil.addMoveTips("done");
  auto boxes = tips();
  // Tips do not queue or replace each other: five calls give five boxes at the same place, in the
  // order of the calls.
  ASSERT_EQ(boxes.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(labelOf(boxes[i]));
    EXPECT_EQ(labelOf(boxes[i])->getString(), "体力不足");
    EXPECT_EQ(labelOf(boxes[i])->getColor(), cases[i].shown) << i;
    EXPECT_EQ(boxes[i]->getPosition(), (engine::Vec2{480, 320}));  // all start at the centre
  }
  EXPECT_EQ(labelOf(boxes[4])->getString(), "done");
  tick();
  run(2.1f);
  EXPECT_TRUE(tips().empty());
}

// With a delay of 0.5 s the node rests until 0.5 s, has risen to 448 at 1.5 s, is at half its size
// at 2.0 s and has left the scene by 2.55 s. The steps below stop at these points.
TEST_F(ToolkitTipsTest, AFloatingNodeWaitsRisesShrinksAndGoes) {
  auto node = engine::Node::create();
  node->setVisible(false);
  scene->addChild(node);
  tipsUtil.addMoveTipsByNode(node, 0.5f);
  EXPECT_EQ(node->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(node->getPosition(), (engine::Vec2{480, 320}));
  tick();
  run(0.5f);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{480, 320}));
  run(1);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{480, 448}));
  EXPECT_NEAR(node->getScale(), 1, 0.05f);
  run(0.5f);
  EXPECT_NEAR(node->getScale(), 0.5f, 0.02f);
  run(0.55f);
  // The test's own pointer keeps the node alive after its removal, so its parent can still be
  // asked for.
  EXPECT_EQ(node->getParent(), nullptr);
  tipsUtil.addMoveTipsByNode(nullptr);  // nothing
}

// Puts the scroll view inside an area, because the ticker hides and shows the view's parent and
// not the view.
class ToolkitTickerTest : public ToolkitTipsTest {
 protected:
  ToolkitTickerTest() {
    area->addChild(view);
    scene->addChild(area);
    // The ticker has to clear this child when it starts, as label() accepts a single holder in the
    // content.
    view->getContainer()->addChild(engine::Node::create());  // whatever was there before
  }
  // The ticker's label: the only grandchild of the scroll view's content.
  engine::LabelTTF* label() const {
    auto& holders = view->getContainer()->getChildren();
    // Gives null when there is no message, and also when an old holder was left beside the new
    // one.
    if (holders.size() != 1 || holders[0]->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<engine::LabelTTF*>(holders[0]->getChildren()[0].get());
  }

  engine::NodePtr area = engine::Node::create();
  std::shared_ptr<host::ScrollView> view = host::ScrollView::create({200, 30});
};

TEST_F(ToolkitTickerTest, OneMessageLoopsEverySixSeconds) {
  tipsUtil.createScrollViewTips(view, json::array({"公告"}));
  ASSERT_TRUE(label());
  EXPECT_FALSE(view->isTouchEnabled());
  EXPECT_EQ(label()->getString(), "公告");
  EXPECT_EQ(label()->getFontSize(), 10);
  // The view is 200 by 30: the label is centred at x = 100, starts one view height below at -30
  // and rests in the middle at 15.
  EXPECT_EQ(label()->getPosition(), (engine::Vec2{100, -30}));
  tick();
  run(3);
  EXPECT_EQ(label()->getPosition(), (engine::Vec2{100, 15}));
  run(3.05f);
  ASSERT_TRUE(label());
  // The label is looked up again after the change of message instead of being kept from before, as
  // the ticker may have replaced it.
  EXPECT_EQ(label()->getString(), "公告");
  EXPECT_NEAR(label()->getPositionY(), -30, 1);  // back below, rising again
  run(3);
  EXPECT_EQ(label()->getPosition(), (engine::Vec2{100, 15}));
  EXPECT_TRUE(area->isVisible());
}

TEST_F(ToolkitTickerTest, WithoutLoopTheAreaHidesAfterTheLastMessage) {
  // An entry can be a string or an object with "msg". Anything else, such as an object without it
  // or a number, shows as empty text but still takes its turn.
  tipsUtil.createScrollViewTips(view, json::array({"one", json{{"other", 1}}, json{{"msg", "two"}}, 5}), false);
  std::vector<std::string> shown;
  tick();
  // Four messages of 6 s at 60 ticks per second are 1440 ticks, with 10 more to get past the end.
  for (int i = 0; i < 4 * 6 * 60 + 10; ++i) {
    tick();
    // Notes a text only when it differs from the one before, so the empty turns show up because
    // their neighbours have text.
    if (label() && (shown.empty() || shown.back() != label()->getString())) shown.push_back(label()->getString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"one", "", "two", ""}));
  EXPECT_EQ(label(), nullptr);
  EXPECT_FALSE(area->isVisible());
}

TEST_F(ToolkitTickerTest, ModeTwoHidesTheAreaBetweenMessages) {
  tipsUtil.createScrollViewTips(view, json::array({"a", "b"}), true, 2);
  tick();
  // At 5.5 s the first message still shows. At 6.5 s the area is hidden while the label still
  // holds "a", and at 11.5 s the second message is on view.
  run(5.5f);
  EXPECT_TRUE(area->isVisible());
  run(1);
  EXPECT_FALSE(area->isVisible());
  EXPECT_EQ(label()->getString(), "a");
  run(5);
  EXPECT_TRUE(area->isVisible());
  EXPECT_EQ(label()->getString(), "b");
}

TEST_F(ToolkitTickerTest, AnEmptyListHidesTheAreaAndAViewWithoutParentDoesNothing) {
  tipsUtil.createScrollViewTips(view, json::array());
  EXPECT_FALSE(area->isVisible());
  // An empty list hides the area but does not clear the content, so the child added by the fixture
  // remains.
  EXPECT_EQ(view->getContainer()->getChildrenCount(), 1u);  // left as it was
  // With no parent there is no area to hide, so the ticker does not start and the content stays
  // empty. A null view is accepted too.
  auto orphan = host::ScrollView::create({100, 20});
  tipsUtil.createScrollViewTips(orphan, json::array({"x"}));
  EXPECT_EQ(orphan->getContainer()->getChildrenCount(), 0u);
  tipsUtil.createScrollViewTips(nullptr, json::array({"x"}));
}

class ToolkitCombatTest : public ToolkitTipsTest {
 protected:
  ToolkitCombatTest() { scene->addChild(combat); }
  // The floating change labels on the combat number.
  std::vector<engine::LabelTTF*> floating() const {
    std::vector<engine::LabelTTF*> out;
    for (auto& c : combat->getChildren())
      if (c != combat->getLabel())
        if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) out.push_back(l);
    return out;
  }
  std::shared_ptr<host::NumberChangeLabel> combat = host::NumberChangeLabel::createTTF(0, "Arial-BoldMT", 12);
};

TEST_F(ToolkitCombatTest, AGainRollsUpFromBelowThenFloatsInGreen) {
  game::CombatRollParams p;
  p.combatNode = combat;
  p.currentValue = 1000;
  p.changeValue = 250;
  tipsUtil.combatChangedValueAnim(p);
  // A gain starts 100 below the target whatever its size, so 1000 with a gain of 250 starts at 900
  // and not at 750. The current value is the target from the start, and only the shown one rolls.
  EXPECT_EQ(combat->getShownValue(), 900);
  EXPECT_EQ(combat->getCurValue(), 1000);
  tick();
  run(1);
  EXPECT_GT(combat->getShownValue(), 900);
  EXPECT_LT(combat->getShownValue(), 1000);
  EXPECT_TRUE(floating().empty());
  // The roll lasts about 2 s, and the floating change appears once it has arrived.
  run(1.05f);
  EXPECT_EQ(combat->getShownValue(), 1000);
  auto labels = floating();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "+250");
  EXPECT_EQ(labels[0]->getColor(), engine::colors::green);
  EXPECT_EQ(labels[0]->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
  EXPECT_EQ(labels[0]->getFontName(), "customTTF/FZZongYi-M05S");
  run(0.25f);
  EXPECT_EQ(labels[0]->getPosition(), (engine::Vec2{0, 15}));
  run(1);
  // The change label removes itself, so the number is left without extra children.
  EXPECT_TRUE(floating().empty());
}

TEST_F(ToolkitCombatTest, NoChangeRollsDownWithoutAFloatingChange) {
  game::CombatRollParams p;
  p.combatNode = combat;
  p.currentValue = 1000;
  tipsUtil.combatChangedValueAnim(p);
  EXPECT_EQ(p.changeValue, 0);
  // No change is treated like a loss for the direction: the roll starts 100 above, at 1100, and
  // comes down. The missing change is filled in as 0, and nothing floats for it.
  EXPECT_EQ(combat->getShownValue(), 1100);
  tick();
  run(2.1f);
  EXPECT_EQ(combat->getShownValue(), 1000);
  EXPECT_TRUE(floating().empty());

  // Without a current value the toolkit's combat value is used, which is 0.
  game::CombatRollParams loss;
  loss.combatNode = combat;
  loss.changeValue = -30;
  tipsUtil.combatChangedValueAnim(loss);
  EXPECT_EQ(loss.currentValue, 0);
  // The filled-in current value is 0, so this roll goes from 0 + 100 down to 0, and then -30
  // floats in red.
  EXPECT_EQ(combat->getShownValue(), 100);
  tick();
  run(2.1f);
  EXPECT_EQ(combat->getShownValue(), 0);
  auto labels = floating();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getString(), "-30");
  EXPECT_EQ(labels[0]->getColor(), engine::colors::red);

  game::CombatRollParams nothing;
  tipsUtil.combatChangedValueAnim(nothing);  // no combat node: nothing
  // The call returns before filling in defaults, so the current value stays unset, while for the
  // loss above it became 0.
  EXPECT_FALSE(nothing.currentValue);
}

TEST_F(ToolkitTipsTest, RedPointsAreOneBadgePerNode) {
  // The badge's sheet, as the toolkit loads it itself.
  writePng("public_res/public_res.png", 64, 64);
  // Describes a sheet whose single frame, public_new.png, covers the whole 64 by 64 picture. It is
  // written to disk and not registered as a frame, so the badge depends on the toolkit loading it.
  writeFile("public_res/public_res.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>public_new.png</key><dict><key>frame</key><string>{{0,0},{64,64}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/>
<key>sourceColorRect</key><string>{{0,0},{64,64}}</string><key>sourceSize</key><string>{64,64}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>size</key><string>{64,64}</string>
<key>textureFileName</key><string>public_res.png</string></dict></dict></plist>)");
  auto button = engine::Node::create();
  button->setContentSize({100, 40});
  tipsUtil.addRedPointOnParent(button.get(), false);
  EXPECT_EQ(button->getChildrenCount(), 0u);

  tipsUtil.addRedPointOnParent(button.get(), true);
  // The second call must not add a second badge. Its offset counts from the node's centre: (50,
  // 20) plus (40, 20) gives (90, 40).
  tipsUtil.addRedPointOnParent(button.get(), true, {40, 20}, 0.8f);
  ASSERT_EQ(button->getChildrenCount(), 1u);
  auto badge = std::dynamic_pointer_cast<engine::Sprite>(button->getChildByTag(GameUtilTips::kRedPointTag));
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->getZOrder(), 9999);
  EXPECT_EQ(badge->getPosition(), (engine::Vec2{90, 40}));
  EXPECT_FLOAT_EQ(badge->getScale(), 0.8f);
  EXPECT_TRUE(badge->isFrameDisplayed(eng.frames.spriteFrameByName("public_new.png")));

  auto other = engine::Node::create();
  other->setContentSize({60, 60});
  tipsUtil.addRedPointOnParent(other.get(), true);
  // Looked up by the plain number, which fixes the value of the tag. Without an offset the badge
  // sits on the upper right corner at half size.
  ASSERT_TRUE(other->getChildByTag(8888));
  EXPECT_EQ(other->getChildByTag(8888)->getPosition(), (engine::Vec2{60, 60}));
  EXPECT_FLOAT_EQ(other->getChildByTag(8888)->getScale(), 0.5f);

  // Passing false removes the badge, and on a node without one, as at the start, it does nothing.
  tipsUtil.addRedPointOnParent(button.get(), false);
  EXPECT_EQ(button->getChildrenCount(), 0u);
  tipsUtil.addRedPointOnParent(nullptr, true);
}

TEST_F(ToolkitTipsTest, TheToolkitObjectCarriesTheseOperations) {
  game::GameUtil util(*ctx);
  // 12345 is cut to whole units of ten thousand, so it reads as 1 with the unit character.
  EXPECT_EQ(util.formatValueToString(12345).text, "1万");
  util.addMoveTips("收到");
  ASSERT_EQ(tips().size(), 1u);
  EXPECT_EQ(labelOf(tips()[0])->getString(), "收到");
  // An animation name that cannot be found gives null, so callers have to check the result before
  // adding it.
  EXPECT_EQ(util.createTipsAnim("not_shipped_glow", 1), nullptr);
}

}  // namespace
}  // namespace game_test
