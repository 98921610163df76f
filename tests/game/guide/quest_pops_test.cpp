// The quest start and completion pops (reward slots, no-reward marks, the closing touch) and the
// quest tracker (texts, kept action and rewards, the tap, touches beside it).
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "game/ui/guide/task_complete_pop/task_complete_pop.h"
#include "game/ui/guide/task_start_pop/task_start_pop.h"
#include "game/ui/pops/task_pop_menu/task_pop_menu.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

using game::kTaskCompletePop;
using game::kTaskStartPop;
using game::kTaskTrackerPop;

json rewards(size_t n) {
  const json all = {{4, 0, 100}, {5, 0, 20}, {7, 0, 50}, {6, 0, 5}};
  json out = json::array();
  for (size_t i = 0; i < n; ++i) out.push_back(all[i]);
  return out;
}

class QuestPopsTest : public GuideFixture {
 protected:
  std::shared_ptr<host::LayoutNode> layoutOf(const char* name) {
    auto all = instances(name);
    if (all.empty()) return nullptr;
    if (auto v = std::dynamic_pointer_cast<game::ui::guide_task_start_pop::View>(all.back()->m_view)) return v->m_layout;
    if (auto v = std::dynamic_pointer_cast<game::ui::guide_task_complete_pop::View>(all.back()->m_view)) return v->m_layout;
    if (auto v = std::dynamic_pointer_cast<game::ui::pops_task_pop_menu::View>(all.back()->m_view)) return v->m_layout;
    return nullptr;
  }
  // Per slot: "icon" (an icon with its two labels), "mark" (the no-reward cross) or "" (empty).
  std::vector<std::string> slots(const char* pop) {
    std::vector<std::string> out;
    auto layout = layoutOf(pop);
    for (int i = 1; i <= 3; ++i) {
      const auto& children = layout->getMember("node_" + std::to_string(i))->getChildren();
      if (children.size() == 1 && children[0]->getName() == "no_reward") {
        out.push_back("mark");
      } else if (children.size() == 3) {
        out.push_back("icon");
      } else {
        out.push_back(children.empty() ? "" : "?");
      }
    }
    return out;
  }
  void openPop(const char* name, json data) {
    auto params = game::guideThen([this] { ++ended; });
    params->data["data"] = std::move(data);
    open(name, params);
    frame();
  }
  int ended = 0;
};

TEST_F(QuestPopsTest, StartPopRewardsAndMarks) {
  struct Case {
    size_t rewards;
    std::vector<std::string> slots;
  };
  const Case cases[] = {{0, {"mark", "mark", "mark"}},
                        {1, {"icon", "mark", "mark"}},
                        {2, {"icon", "icon", "mark"}},
                        {3, {"icon", "icon", "icon"}},
                        {4, {"icon", "icon", "icon"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rewards);
    json data = {{"mission_title", "初入战场"}, {"mission_action", "击败敌人"}};
    if (c.rewards) data["mission_reward_show"] = rewards(c.rewards);
    openPop(kTaskStartPop, data);
    EXPECT_EQ(slots(kTaskStartPop), c.slots);
    auto layout = layoutOf(kTaskStartPop);
    EXPECT_EQ(layout->getLabelTTF("title_lb")->getString(), "接受任务: 初入战场");
    EXPECT_EQ(layout->getLabelTTF("content_lb")->getString(), "击败敌人");
    if (c.rewards) {
      auto first = layout->getMember("node_1")->getChildren();
      EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(first[1])->getString(), "X100");
    }
    instances(kTaskStartPop).back()->closeView();
  }
}

TEST_F(QuestPopsTest, PopsRunTheirContinuationWhenATouchEnds) {
  int below = 0;
  // The screen under the tracker takes touches at the screens' priority (1).
  root()->getRootWin()->addChild(touchCountingLayer(below, 1));
  for (const char* pop : {kTaskStartPop, kTaskCompletePop}) {
    SCOPED_TRACE(pop);
    ended = 0;
    openPop(pop, {{"reward", {{"money", 100}}}, {"drama_mission_reward", rewards(1)}});
    touches().touchBegan(1, {10, 10});
    frames(2);
    EXPECT_EQ(ended, 0) << "nothing before the touch ends";
    touches().touchEnded(1, {10, 10});
    frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(count(pop), 0u);
    EXPECT_EQ(below, 0) << "nothing under the pop reacts";
  }
}

TEST_F(QuestPopsTest, CompletionShowsTheGrantedRewardOrNothing) {
  openPop(kTaskCompletePop, {{"reward", {{"money", 100}}}, {"drama_mission_reward", rewards(2)}});
  EXPECT_EQ(slots(kTaskCompletePop), (std::vector<std::string>{"icon", "icon", "mark"}));
  instances(kTaskCompletePop).back()->closeView();

  // No reward granted: absent, or null as the quest machine passes a hand-in that carried none
  // (a quest whose row lists no reward, handed in by a stage win). Nothing at all shows, not
  // even the no-reward marks of an empty list, and the first tap closes the pop.
  const json cases[] = {{{"drama_mission_reward", rewards(2)}},
                        {{"reward", nullptr}, {"drama_mission_reward", json::array()}},
                        {{"reward", nullptr}, {"drama_mission_reward", rewards(1)}}};
  for (const json& data : cases) {
    SCOPED_TRACE(data.dump());
    ended = 0;
    openPop(kTaskCompletePop, data);
    EXPECT_EQ(slots(kTaskCompletePop), (std::vector<std::string>{"", "", ""})) << "no reward: nothing at all";
    tapAt({480, 320});
    frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(count(kTaskCompletePop), 0u);
  }
}

TEST_F(QuestPopsTest, TrackerAtTheMapsPlaceLiesWithinTheScreen) {
  // The chapter and stage maps raise the tracker to seven tenths of the screen: its panel, and
  // the title written along its top, stay below the screen's top edge.
  game::ui::guide_task_start_pop::loadQuestSheets(*ctx);
  open(kTaskTrackerPop, game::makeParams({{"location", 0.7}}));
  frame();
  auto layout = layoutOf(kTaskTrackerPop);
  ASSERT_TRUE(layout);
  engine::NodePtr content = layout->getMember("content_layer");
  ASSERT_TRUE(content);
  EXPECT_FLOAT_EQ(content->getPositionY(), 448);
  auto button = layout->getControlButton("m_task_btn");
  ASSERT_TRUE(button);
  const engine::Rect panel = content->nodeToWorldTransform().applyRect(button->boundingBox());
  EXPECT_GT(panel.size.height, 0);
  EXPECT_LE(panel.maxY(), 640);
  engine::NodePtr top = layout->getMember("top_node");
  ASSERT_TRUE(top);
  EXPECT_LE(content->nodeToWorldTransform().applyRect(top->boundingBox()).maxY(), panel.maxY());
}

TEST_F(QuestPopsTest, TrackerShowsItsTextsInsideItsPanelAndNothingBefore) {
  // A tutorial row as the town (its own place) and the maps (seven tenths up) show it: until its
  // texts come the panel draws nothing; then the title, the description, the caption and the two
  // rewards lie inside the panel and the screen, the rewards clear of the texts.
  struct Place {
    const char* screen;
    game::ScreenParamsPtr params;
  };
  const Place places[] = {{"the town", nullptr}, {"a map", game::makeParams({{"location", 0.7}})}};
  const json row = {{"mission_name", "初入战场"},
                    {"mission_board", "前往[color=ffffdc00]作战中心[/color]，开始第一场战斗"},
                    {"reward_story", "引导奖励"},
                    {"reward_show", rewards(2)}};
  game::ui::guide_task_start_pop::loadQuestSheets(*ctx);
  for (const Place& place : places) {
    SCOPED_TRACE(place.screen);
    open(kTaskTrackerPop, place.params);
    frame();
    auto layout = layoutOf(kTaskTrackerPop);
    ASSERT_TRUE(layout);
    engine::NodePtr content = layout->getMember("content_layer");
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->isVisible()) << "an empty panel before its texts";

    root()->updateMsg("update_task", {{"title", row["mission_name"]}, {"des", row["mission_board"]}, {"cfg", row}},
                      kTaskTrackerPop);
    frames(2);
    EXPECT_TRUE(content->isVisibleInTree());
    auto view = std::dynamic_pointer_cast<game::ui::pops_task_pop_menu::View>(instances(kTaskTrackerPop)[0]->m_view);
    ASSERT_TRUE(view && view->m_title && view->m_des);
    EXPECT_EQ(view->m_title->getString(), "初入战场");
    EXPECT_EQ(view->m_des->getString(), row["mission_board"].get<std::string>());
    auto caption = layout->getLabelTTF("reward_lb");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "引导奖励");

    auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
    auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
      return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
             inner.maxY() <= outer.maxY();
    };
    const engine::Rect panel = world(*layout->getControlButton("m_task_btn"));
    const engine::Rect screen(0, 0, 960, 640);
    EXPECT_TRUE(inside(panel, screen));
    const std::vector<std::pair<const char*, const engine::Node*>> texts = {
        {"title", view->m_title.get()}, {"description", view->m_des.get()}, {"caption", caption.get()}};
    for (const auto& [what, node] : texts) {
      const engine::Rect r = world(*node);
      EXPECT_GT(r.size.width, 0) << what;
      EXPECT_GT(r.size.height, 0) << what;
      EXPECT_TRUE(inside(r, panel)) << what << " inside the panel";
    }
    EXPECT_FALSE(world(*view->m_title).intersects(world(*view->m_des))) << "the title over the description";
    const auto& shown = layout->getMember("reward_node")->getChildren();
    ASSERT_EQ(shown.size(), 4u) << "two icons with their names";
    for (const engine::NodePtr& r : shown) {
      const engine::Rect box = world(*r);
      EXPECT_GT(box.size.width, 0);
      EXPECT_TRUE(inside(box, panel)) << "a reward inside the panel";
      for (const auto& [what, node] : texts) EXPECT_FALSE(box.intersects(world(*node))) << "a reward over the " << what;
    }
    root()->updateMsg("close", nullptr, kTaskTrackerPop);
    frames(2);
  }
}

TEST_F(QuestPopsTest, TrackerKeepsItsActionAndRewards) {
  int below = 0;
  // The screen under the tracker takes touches at the screens' priority (1).
  root()->getRootWin()->addChild(touchCountingLayer(below, 1));
  // The screens that show the tracker have the public sheets loaded.
  game::ui::guide_task_start_pop::loadQuestSheets(*ctx);
  open(kTaskTrackerPop, game::makeParams({{"location", 0.25}}));
  frame();
  auto layout = layoutOf(kTaskTrackerPop);
  ASSERT_TRUE(layout);
  EXPECT_FLOAT_EQ(layout->getMember("content_layer")->getPositionY(), 160) << "a quarter of the pop's height";

  auto send = [this](json data) {
    root()->updateMsg("update_task", std::move(data), kTaskTrackerPop);
    frames(2);
  };
  auto rewardIcons = [&] { return layout->getMember("reward_node")->getChildren().size() / 2; };
  send({{"title", "任务"}, {"des", "描述"}, {"cfg", {{"board_action", {1, 1, 1}}, {"reward_story", "奖励A"}, {"reward_show", rewards(3)}}}});
  EXPECT_EQ(rewardIcons(), 2u) << "the first two of three";
  EXPECT_EQ(layout->getLabelTTF("reward_lb")->getString(), "奖励A");
  auto view = std::dynamic_pointer_cast<game::ui::pops_task_pop_menu::View>(instances(kTaskTrackerPop)[0]->m_view);
  EXPECT_EQ(view->m_title->getString(), "任务");

  // A row without rewards or action keeps both; a row with mission_reward replaces the rewards.
  send({{"cfg", {{"name", "x"}}}});
  EXPECT_EQ(rewardIcons(), 2u);
  EXPECT_EQ(layout->getLabelTTF("reward_lb")->getString(), "奖励A");
  EXPECT_EQ(view->m_title->getString(), "test");
  send({{"title", "t"}, {"cfg", {{"mission_reward", rewards(1)}}}});
  EXPECT_EQ(rewardIcons(), 1u);

  // The tap sends the kept action to the screen; touches beside the button reach the screen.
  auto button = layout->getControlButton("m_task_btn");
  tap(button);
  frames(3);
  EXPECT_EQ(got("got task_click"), std::vector<std::string>{"scene_a got task_click [1,1,1]"});
  EXPECT_EQ(below, 0);
  tapAt({900, 600});
  EXPECT_EQ(below, 1);

  root()->updateMsg("close", nullptr, kTaskTrackerPop);
  frames(2);
  EXPECT_EQ(count(kTaskTrackerPop), 0u);
}

TEST_F(QuestPopsTest, TrackerOpenedUnderACoveringPopIsDrawnBeneathIt) {
  addScreen("cover_pop", popSpec());
  addScreen("late_pop", popSpec());
  open("cover_pop");
  frame();
  open(kTaskTrackerPop);
  frame();
  open("late_pop");
  frame();
  auto rootOf = [&](const char* name) { return instances(name).at(0)->m_view->getRootView(); };
  engine::Node* parent = rootOf(kTaskTrackerPop)->getParent();
  ASSERT_TRUE(parent);
  auto at = [&](const char* name) {
    const auto& children = parent->getChildren();
    return std::find(children.begin(), children.end(), rootOf(name)) - children.begin();
  };
  EXPECT_LT(at(kTaskTrackerPop), at("cover_pop")) << "beneath the pop that covered the screen when it opened";
  EXPECT_LT(at(kTaskTrackerPop), at("late_pop")) << "beneath a pop opened after it";
  EXPECT_LT(at("cover_pop"), at("late_pop")) << "the pops keep their order";
}

TEST_F(QuestPopsTest, ATouchTheTrackerTakesReachesNothingBeneathIt) {
  // What a screen keeps under the tracker: its own layers at the screens' priority, a card strip
  // that claims without swallowing at a lower number (the chapter map's), a layer that claims
  // ahead of every screen. A tap on the button reaches none of them; one beside it reaches each.
  struct Beneath {
    const char* what;
    int priority;
    bool swallows;
  };
  const Beneath cases[] = {
      {"a screen layer", 1, true},
      {"a strip that lets touches on", 0, false},
      {"a layer well ahead", -100, true},
  };
  for (const Beneath& c : cases) {
    SCOPED_TRACE(c.what);
    int below = 0;
    auto layer = engine::Layer::create();
    layer->registerScriptTouchHandler(
        [&below](engine::TouchEvent e, float, float) {
          if (e == engine::TouchEvent::Began) ++below;
          return true;
        },
        false, c.priority, c.swallows);
    layer->setTouchEnabled(true);
    root()->getRootWin()->addChild(layer);
    open(kTaskTrackerPop);
    frame();
    root()->updateMsg("update_task", {{"title", "t"}, {"cfg", {{"board_action", {1, 2, 3}}}}}, kTaskTrackerPop);
    frames(2);
    auto button = layoutOf(kTaskTrackerPop)->getControlButton("m_task_btn");
    ASSERT_TRUE(button);
    tap(button);
    frames(3);
    EXPECT_EQ(got("got task_click"), std::vector<std::string>{"scene_a got task_click [1,2,3]"});
    EXPECT_EQ(below, 0) << "the tap on the tracker";
    const engine::Rect panel = button->getParent()->nodeToWorldTransform().applyRect(button->boundingBox());
    tapAt({panel.maxX() + 20, panel.midY()});
    EXPECT_EQ(below, 1) << "a tap beside it";
    root()->updateMsg("close", nullptr, kTaskTrackerPop);
    frames(2);
    layer->removeFromParent();
    journal.clear();
  }
}

TEST_F(QuestPopsTest, TrackerWithoutAnyActionSendsNothingAlong) {
  open(kTaskTrackerPop);
  frame();
  root()->updateMsg("update_task", {{"title", "t"}}, kTaskTrackerPop);
  frames(2);
  tap(layoutOf(kTaskTrackerPop)->getControlButton("m_task_btn"));
  frames(3);
  EXPECT_EQ(got("got task_click"), std::vector<std::string>{"scene_a got task_click"});
}

}  // namespace
}  // namespace game_test
