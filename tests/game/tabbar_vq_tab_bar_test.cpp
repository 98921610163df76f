// VQTabBar: layout, selection states, z-order and presses.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/widget/vq_tab_bar.h"
#include "host/ui/control_button.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::VQTabBar;
using host::ControlState;

// The fixture plays the screen's part: the bar's callback only records the pressed tag in selected
// and does not switch the bar. A test that wants a tab selected has to call switchToTag or
// setCurrentTag itself.
class TabBarTest : public GameFixture {
 protected:
  void SetUp() override {
    // The scene must be running before tap is used, because the touches go through the director's
    // dispatcher.
    scene = engine::Scene::create();
    eng.director.runWithScene(scene);
  }
  std::shared_ptr<VQTabBar> make(VQTabBar::Options options = {}) {
    auto bar = VQTabBar::create(eng.frames, {{11, "全部"}, {12, "英雄"}, {13, "装备"}, {14, "道具"}},
                                [this](int tag) { selected.push_back(tag); }, options);
    bar->setPosition(100, 500);
    scene->addChild(bar);
    return bar;
  }
  std::vector<int> zOrders(const VQTabBar& bar) {
    std::vector<int> z;
    // The values are listed in tab order, left to right, not in drawing order.
    for (auto& b : bar.m_btnTable) z.push_back(b->getZOrder());
    return z;
  }
  void tap(const host::ControlButton& b) {
    engine::Size s = b.getContentSize();
    // The button's centre is converted to world space, so the tap still hits when the bar is moved
    // or the tab is scaled.
    engine::Vec2 p = b.convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = eng.director.getTouchDispatcher();
    touches.touchBegan(1, p);
    touches.touchEnded(1, p);
  }

  std::shared_ptr<engine::Scene> scene;
  std::vector<int> selected;
};

TEST_F(TabBarTest, ANewBarSelectsNothing) {
  // width1 is the step between tabs and width2 the drawn width, so neighbours overlap by 183 - 143
  // = 40.
  auto bar = make({.width1 = 143, .width2 = 183, .height = 65});
  EXPECT_EQ(bar->getCurrentTag(), VQTabBar::kNoTag);
  ASSERT_EQ(bar->m_btnTable.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& b = bar->m_btnTable[i];
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getTag(), 11 + static_cast<int>(i));
    // The orders run 99, 98, 97, 96, so a tab covers the edge of the one to its right.
    EXPECT_EQ(b->getZOrder(), 99 - static_cast<int>(i));
    // The centres lie half a step in and then one step apart: 71.5, 214.5, 357.5 and 500.5.
    EXPECT_FLOAT_EQ(b->getPositionX(), 143.f / 2 + 143.f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(b->getPositionY(), 0);
    EXPECT_EQ(b->getAnchorPoint(), (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(b->getPreferredSize(), (engine::Size{183, 65}));
    EXPECT_FALSE(b->getZoomOnTouchDown());
    EXPECT_EQ(b->getTitleBMFontForState(ControlState::Normal), "font/title_font.fnt");
  }
  // The selected tab is the disabled button, so the title has to be set for that state too.
  EXPECT_EQ(bar->m_btnTable[1]->getTitleForState(ControlState::Disabled), "英雄");
}

TEST_F(TabBarTest, SwitchRaisesAndEnlargesTheSelectedTab) {
  auto bar = make();
  bar->switchToTag(13);
  EXPECT_EQ(bar->getCurrentTag(), 13);
  // The selected tab gets 100. The tabs to its left climb towards it with 98 and 99, and the one
  // to its right keeps its starting value of 96.
  EXPECT_EQ(zOrders(*bar), (std::vector<int>{98, 99, 100, 96}));
  for (size_t i = 0; i < 4; ++i) {
    const auto& b = bar->m_btnTable[i];
    EXPECT_EQ(b->isEnabled(), i != 2);
    EXPECT_FLOAT_EQ(b->getScale(), i == 2 ? 1.1f : 1.0f);
  }
  // Drawing order follows: the selected tab is drawn last.
  EXPECT_EQ(bar->getChildren().back(), bar->m_btnTable[2]);

  // Again: nothing changes but a log line; nothing at all for no tag.
  bar->switchToTag(13);
  EXPECT_EQ(log.count("clicked same btn!!"), 1);
  // An empty tag is not a way to deselect: tab 13 stays selected.
  bar->switchToTag(std::nullopt);
  EXPECT_EQ(bar->getCurrentTag(), 13);
  EXPECT_EQ(zOrders(*bar), (std::vector<int>{98, 99, 100, 96}));

  bar->switchToTag(11);
  // With the first tab selected there is nothing to its left, so the others are back at their
  // starting orders 98, 97 and 96.
  EXPECT_EQ(zOrders(*bar), (std::vector<int>{100, 98, 97, 96}));
  EXPECT_FALSE(bar->m_btnTable[0]->isEnabled());
  EXPECT_TRUE(bar->m_btnTable[2]->isEnabled());
  EXPECT_FLOAT_EQ(bar->m_btnTable[2]->getScale(), 1.0f);
}

TEST_F(TabBarTest, ATagNoTabHasLeavesEveryTabNormalWithTheFirstOnTop) {
  auto bar = make();
  bar->switchToTag(13);
  // The unknown tag is stored as the current one. The z-orders are those of a selected first tab,
  // but no button is disabled or enlarged.
  bar->switchToTag(99);
  EXPECT_EQ(bar->getCurrentTag(), 99);
  EXPECT_EQ(zOrders(*bar), (std::vector<int>{100, 98, 97, 96}));
  for (const auto& b : bar->m_btnTable) {
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->getScale(), 1.0f);
  }
  // setCurrentTag also updates the buttons, and it recovers from a tag that matched no tab.
  bar->setCurrentTag(12);
  EXPECT_EQ(bar->getCurrentTag(), 12);
  EXPECT_FALSE(bar->m_btnTable[1]->isEnabled());
}

TEST_F(TabBarTest, PressesAreReportedTheScreenDecides) {
  auto bar = make();
  bar->switchToTag(11);
  tap(*bar->m_btnTable[2]);
  EXPECT_EQ(selected, std::vector<int>{13});
  EXPECT_EQ(bar->getCurrentTag(), 11) << "the bar changes only when the screen switches";
  EXPECT_TRUE(bar->m_btnTable[2]->isEnabled());
  // The selected tab is disabled: pressing it reports nothing.
  tap(*bar->m_btnTable[0]);
  // The list still holds the one entry from the earlier press.
  EXPECT_EQ(selected, std::vector<int>{13});
}

TEST_F(TabBarTest, OptionsReplaceTheDefaults) {
  auto bar = make({.width1 = 160,
                   .width2 = 183,
                   .height = 65,
                   .anchor = 0,
                   .font = "title_font_orange.fnt",
                   .norImg = "youxiang_btn_menu_n.png",
                   .selImg = "youxiang_btn_menu_s.png"});
  const auto& b = bar->m_btnTable[1];
  // Half a step plus one step: 160 / 2 + 160 = 240.
  EXPECT_FLOAT_EQ(b->getPositionX(), 80 + 160);
  // anchor sets the vertical anchor: with 0 the tabs stand on the bar's line, with the default of
  // 1 they hang below it.
  EXPECT_EQ(b->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
  // The option holds the bare file name, and the bar puts "font/" in front.
  EXPECT_EQ(b->getTitleBMFontForState(ControlState::Selected), "font/title_font_orange.fnt");
  // The frames come from the sheets the bar loads.
  auto normal = b->getBackgroundSpriteForState(ControlState::Normal);
  // The selected picture is looked up under Disabled, the state of the selected tab. The
  // Highlighted state shares it, so a tab already looks selected while it is pressed.
  auto select = b->getBackgroundSpriteForState(ControlState::Disabled);
  ASSERT_TRUE(normal && select);
  EXPECT_EQ(normal->getSpriteFrame(), eng.frames.spriteFrameByName("youxiang_btn_menu_n.png"));
  EXPECT_EQ(select->getSpriteFrame(), eng.frames.spriteFrameByName("youxiang_btn_menu_s.png"));
  EXPECT_EQ(b->getBackgroundSpriteForState(ControlState::Highlighted)->getSpriteFrame(),
            select->getSpriteFrame());
}

}  // namespace
}  // namespace game_test
