// The feature-unlock rules: where a button's opening step comes from, when it is open, the level
// still needed, the lock text and the styling of locked buttons.
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/guide/game_button_open.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Writes small config tables and checks how a button id turns into a guide team and step, and from
// there into an open flag, a needed level and a lock text. The map built by init is consulted
// first; without an entry there, the new table gives a team and step, the plain table gives a step
// of team 0, and a button without a usable entry gets {0, 0}. The team's guide_team row and the
// player's level then help decide whether it is open. The tips go onto the running scene, so the
// constructor opens a screen and steps one frame.
class ButtonOpenTest : public GameFixture {
 protected:
  ButtonOpenTest() {
    writeConfigs({
        {"guide_button_open", {{"105", 80}, {"106", 1203}, {"107", 300}}},
        {"guide_button_open_new", {{"501", {10, 1001}}, {"603", {14}}}},
        {"guide_team", {{"0", {{"open_sort", 2}, {"open_value", 18}}}, {"10", {{"open_sort", 1}}}, {"14", {{"open_sort", 2}}}}},
        {"button_open", {{"106", "18级开启"}}},
        {"guide", {{"1", {{"5", {{"open_button", {700}}}}, {"900", {{"open_button", {501, 800}}}}}}}},
    });
    addScreen("scene_a", {});
    // The qualifier is needed because the open() declared below hides the inherited one that opens
    // screens.
    GameFixture::open("scene_a");
    frame();
  }
  game::GameButtonOpen& open() { return ctx->game_button_open; }
  void level(int n) { ctx->game_data->setUserStatusDataByJsonData({{"level", n}}); }
  // The texts of every label on the running scene.
  std::vector<std::string> sceneTexts() {
    std::vector<std::string> out;
    // Visits a node before its children and the children in their stored order, so the result
    // follows the tree. A lambda can't call itself by name, hence the std::function. With no
    // running scene the list stays empty.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (auto* l = dynamic_cast<const engine::LabelTTF*>(&n)) out.push_back(l->getString());
      for (const auto& c : n.getChildren()) walk(*c);
    };
    if (auto* scene = eng.director.getRunningScene()) walk(*scene);
    return out;
  }
};

TEST_F(ButtonOpenTest, OpenFlagsAndLevels) {
  struct Case {
    const char* name;
    json button;
    int level;
    std::pair<int, int> index;
    bool open;
    std::optional<int> needLevel;
  };
  // Each index is a pair of team and step. Being open and needing a level are separate answers:
  // button 105 is open at level 1 by its step of 80, yet still reports 18, and button 501 is
  // closed at level 99 but reports no level.
  const Case cases[] = {
      // Team 0 (the plain step table) opens by level 18, so its buttons still "need" 18 below it.
      {"step 80 opens for everyone", 105, 1, {0, 80}, true, 18},
      {"level-opened team below its level", 106, 17, {0, 1203}, false, 18},
      {"level-opened team at its level", "106", 18, {0, 1203}, true, std::nullopt},
      {"a button no table names", 999, 1, {0, 0}, true, 18},
      {"team that does not open by level", 501, 99, {10, 1001}, false, std::nullopt},
      {"a one-element entry falls back", 603, 99, {0, 0}, true, std::nullopt},
      {"team without a row", 107, 99, {0, 300}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level(c.level);
    EXPECT_EQ(open().getOpenGuideIndexByBtnId(c.button), c.index);
    EXPECT_EQ(open().getOpenFlagByBtnId(c.button), c.open);
    EXPECT_EQ(open().getOpenButtonNeedLevel(c.button), c.needLevel);
  }
  // A step above 100 of a team without a row is locked.
  writeConfig("guide_team", {{"1", {{"open_sort", 2}}}});
  // The level is still 99 from the last case, where this button was open with step 300. Only the
  // replaced table, which has no row for team 0, changes the answer.
  EXPECT_FALSE(open().getOpenFlagByBtnId(107));
}

TEST_F(ButtonOpenTest, InitMapsTheGuideRowsButtons) {
  EXPECT_TRUE(open().buttonOpenNew().empty()) << "start-up does not build the map";
  // Turns the guide table round, from the buttons listed under a step to the team and step of each
  // button. Button 501 resolved to {10, 1001} through the config table before this and now gives
  // {1, 900}.
  open().init();
  EXPECT_EQ(open().buttonOpenNew().at("700"), (std::pair<std::string, std::string>{"1", "5"}));
  EXPECT_EQ(open().getOpenGuideIndexByBtnId(501), (std::pair<int, int>{1, 900})) << "the map comes first";
  EXPECT_EQ(open().getOpenGuideIndexByBtnId(800), (std::pair<int, int>{1, 900}));
  level(1);
  auto list = open().getOpenButtonIdList();
  // The tables above name just seven different buttons, so the list also carries ids that come
  // from elsewhere.
  EXPECT_EQ(list.size(), 18u);
  EXPECT_TRUE(list.at("700")) << "opened by step 5";
  EXPECT_FALSE(list.at("800")) << "team 1 has no guide_team row here";
  EXPECT_FALSE(list.at("106"));
}

TEST_F(ButtonOpenTest, LockedButtonsTellAndShowIt) {
  level(1);
  EXPECT_EQ(open().getOpenGuideLockStrByBtnId(106), "18级开启");
  EXPECT_EQ(open().getOpenGuideLockStrByBtnId(501), "");

  // A locked button shows its text as a floating tip; a missing text gives an empty tip.
  const size_t before = sceneTexts().size();
  EXPECT_FALSE(open().checkButtonOpen(106));
  EXPECT_FALSE(open().checkButtonOpen(501));
  EXPECT_TRUE(open().checkButtonOpen(105));
  std::vector<std::string> texts = sceneTexts();
  ASSERT_EQ(texts.size(), before + 2) << "one tip per locked button, none for the open one";
  // The walk lists later children last, so the two newest tips end the list in the order of the
  // calls.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()), (std::vector<std::string>{"18级开启", ""}));

  auto node = std::make_shared<engine::Node>();
  // Style 1 greys a locked button and turns an open one white again, while style 2 hides it. The
  // return value is the open flag in both.
  EXPECT_FALSE(open().setButtonShow(node, 106, 1));
  EXPECT_EQ(node->getColor(), (engine::Color3B{81, 81, 81}));
  EXPECT_TRUE(open().setButtonShow(node, 105, 1));
  EXPECT_EQ(node->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_FALSE(open().setButtonShow(node, 106, 2));
  EXPECT_FALSE(node->isVisible());
  EXPECT_TRUE(open().setButtonStatusByType(nullptr, true)) << "without a node only the flag";

  node->setContentSize({100, 40});
  open().addButtonLockLabel(node, "未开启");
  ASSERT_EQ(node->getChildren().size(), 1u);
  auto label = std::dynamic_pointer_cast<engine::LabelTTF>(node->getChildren().front());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "未开启");
  // The label sits at the centre of the node: half of 100 x 40 is {50, 20}. The size must
  // therefore be set before the label is added.
  EXPECT_EQ(label->getPosition(), (engine::Vec2{50, 20}));
  EXPECT_EQ(label->numberOfRunningActions(), 1u) << "it blinks for ever";
}

}  // namespace
}  // namespace game_test
