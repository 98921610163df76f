// The town's map over the real framework, with the shipped map and a seeded generator: a tap on
// ground walks the avatar there and stores the cell, a repeat tap waits, a drag starts nothing,
// a building tapped walks to its entrance and raises its event, the quest's building calls the
// quest's arrival, other players rest 300 s and the one sent to the exit hides, and the panel's
// VIP mark follows the player touched.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

class TownMap : public TownFixture {
 protected:
  TownMap() {
    ctx->framework.registry.add("game_main_scene",
                                game::ScreenFactory{[] { return game::newObject<town::Model>(); },
                                                    [] { return game::newObject<town::Control>(); },
                                                    [] { return game::newObject<town::MapView>(7u); }});
    // The shipped map's rows: entrances of buildings 3..8, two walking points (the exit and one).
    writeConfigs({{"main_city", {{"1", {{"n3", {20, 10, 1, 1}}, {"n4", {30, 12, 0, 1}}, {"n5", {12, 8, 1, 1}},
                                         {"n6", {24, 6, 0, 1}}, {"n7", {34, 8, 0, 1}}, {"n8", {16, 14, 1, 1}}}}}},
                  {"city_npc", {{"1", {{"n3", {21, 8, 1}}, {"n4", {31, 10, 0}}, {"n5", {13, 6, 1}}}}}},
                  {"player_run", {{"1", {{"n1", {26, 18}}, {"n2", {20, 12}}}}}},
                  {"role_head_icon", {{"1", {{"anim", "portrait_1"}}}, {"2", {{"anim", "portrait_2"}}}}}});
    ctx->game_data->setHeroPos(26, 18);
  }
  town::MapView& map() { return static_cast<town::MapView&>(*root()->m_view); }
  // The screen point of a cell's centre (cells from 0).
  engine::Vec2 screenOf(int x, int y) {
    return map().m_mapLayer->getPosition() + map().cellCentre(x + 1, y + 1);
  }
  void tapCell(int x, int y) {
    const engine::Vec2 p = screenOf(x, y);
    map().onMapTouch(engine::TouchEvent::Began, p.x, p.y);
    map().onMapTouch(engine::TouchEvent::Ended, p.x, p.y);
  }
  void walkFor(float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) frame();
  }
};

TEST_F(TownMap, ATapOnGroundWalksThereAndStoresTheCell) {
  openTown();
  ASSERT_TRUE(map().m_map) << "the shipped map loads";
  EXPECT_EQ(map().avatarCell(), (game::town::Cell{25, 17}));
  tapCell(28, 17);
  EXPECT_EQ(ctx->game_data->getHeroPos(), (std::pair<int, int>{29, 18}));
  walkFor(1);
  EXPECT_EQ(map().avatarCell(), (game::town::Cell{28, 17}));
  EXPECT_EQ(map().m_avatar->getCurSectionName(), "daiji3") << "walked east, standing";
  EXPECT_GT(map().m_avatar->getScaleX(), 0);
  // Back west: mirrored, and the name label mirrored back so it reads right.
  tapCell(26, 17);
  frames(2);
  EXPECT_EQ(map().m_avatar->getCurSectionName(), "pao3");
  EXPECT_LT(map().m_avatar->getScaleX(), 0);
  EXPECT_LT(map().m_avatarName->getScaleX(), 0);
  walkFor(1);
  EXPECT_EQ(map().avatarCell(), (game::town::Cell{26, 17}));
}

TEST_F(TownMap, ARepeatTapIsIgnoredUntilTheWalkReleasesItAndADragStartsNothing) {
  openTown();
  // A first tap on the avatar's own cell starts no walk: a repeat there stays ignored.
  tapCell(25, 17);
  tapCell(25, 17);
  EXPECT_EQ(ctx->game_data->getHeroPos(), (std::pair<int, int>{26, 18}));
  // A drag of more than 10 starts nothing.
  const engine::Vec2 p = screenOf(20, 17);
  map().onMapTouch(engine::TouchEvent::Began, p.x, p.y);
  map().onMapTouch(engine::TouchEvent::Moved, p.x + 11, p.y);
  map().onMapTouch(engine::TouchEvent::Ended, p.x + 11, p.y);
  walkFor(0.5f);
  EXPECT_EQ(map().avatarCell(), (game::town::Cell{25, 17}));
  // A long walk west: the same point tapped again is ignored until the fourth move.
  tapCell(15, 17);
  const engine::Vec2 again = screenOf(15, 17);
  frames(3);
  map().onMapTouch(engine::TouchEvent::Began, again.x, again.y);
  EXPECT_NE(map().m_tapGate.last().x, game::town::kNoTap.x);
  walkFor(0.6f);  // past the fourth step call
  EXPECT_EQ(map().m_tapGate.last().x, game::town::kNoTap.x) << "released";
}

TEST_F(TownMap, ABuildingWalksToItsEntranceAndArrivesOrCallsTheQuest) {
  openTown();
  std::vector<std::string> quest;
  map().m_quest.getTaskNPC = [] { return std::pair<int, int>{5, 1}; };
  map().m_quest.arrivedNPC = [&] { quest.push_back("arrived"); };
  map().m_quest.cancelTaskAction = [&] { quest.push_back("cancel"); };
  // The image of building 5 (event 45, above its entrance (12, 8)).
  tapCell(12, 6);
  EXPECT_EQ(quest, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(model().m_targetBuilding, 5);
  EXPECT_EQ(ctx->game_data->getHeroPos(), (std::pair<int, int>{13, 9}));
  walkFor(4);
  EXPECT_EQ(map().avatarCell(), (game::town::Cell{12, 8}));
  EXPECT_EQ(quest, (std::vector<std::string>{"cancel", "arrived"}));
  // Standing on the entrance, gotoBuilding arrives at once, without a walk.
  map().gotoBuilding(5);
  EXPECT_EQ(quest.back(), "arrived");
  EXPECT_EQ(quest.size(), 3u);
  // A guided walk to a building without an entrance still ends.
  bool ended = false;
  map().gotoBuilding(9, true, [&] { ended = true; });
  EXPECT_TRUE(ended);
}

// The town's quest fills in the map's hooks: walking to the building of a quest that waits for
// the visit confirms it with the server; a tap elsewhere cancels the quest's walk.
TEST_F(TownMap, TheTownsQuestAnswersTheMapsArrivalAndCancel) {
  writeConfigs({{"mission", {{"A", {{"name", "甲"}, {"open_data", 10}, {"start_npc", 5}, {"finish_npc", 8},
                                   {"get_board", "去领取"}, {"finish_board", "去交付"}}}}}});
  for (const char* pop : {"guide/task_start_pop", "pops/task_pop_menu"}) addScreen(pop, game_test::popSpec());
  openTown();
  frames(2);
  answerMainPages({{"mission", {{"result", {{"A", {0, 0, -1}}}}}}});
  frames(6);
  ASSERT_EQ(ctx->task_manager.getCurrentNPC(), (std::pair<int, int>{5, 1})) << "the quest waits at building 5";

  root()->updateMsg("task_click");  // the tracker: take the quest at building 5
  walkFor(6);
  EXPECT_TRUE(pendingIs("active_mission")) << "the arrival confirms the visit";
}

TEST_F(TownMap, OtherPlayersRestAndTheExitHidesThemAndThePanelFollowsTheVip) {
  json npcs = json::array({{{"user", {{"uid", "20001"}, {"name", "甲"}, {"level", 9}, {"vip", 3}, {"combat", 100}}}},
                           {{"user", {{"uid", "20002"}, {"name", "乙"}, {"level", 5}, {"vip", 0}, {"combat", 50}}}}});
  openTown(nullptr, npcs);
  ASSERT_EQ(map().m_walkers.size(), 2u);
  frames(2);
  // The panel: VIP 3, then VIP 0 hides the mark, then VIP 3 shows "vip3" again.
  auto& panel = *map().m_panel;
  auto touchWalker = [&](size_t i) {
    const engine::Vec2 p = map().m_mapLayer->getPosition() + map().m_walkers[i].anim->getPosition();
    map().onMapTouch(engine::TouchEvent::Began, p.x, p.y);
    map().onMapTouch(engine::TouchEvent::Ended, p.x, p.y);
    walkFor(0.3f);
  };
  for (auto& w : map().m_walkers) w.anim->stopAllActions();  // hold them still for the touches
  map().m_walkers[1].anim->setPosition(map().m_walkers[0].anim->getPosition() + engine::Vec2{300, 0});
  touchWalker(0);
  EXPECT_TRUE(panel.getMember("player_vip_node")->isVisible());
  EXPECT_EQ(panel.getLabelTTF("player_vip_count")->getString(), "vip3");
  EXPECT_EQ(panel.getLabelTTF("player_name_label")->getString(), "甲");
  touchWalker(1);  // slides out while shown
  EXPECT_FALSE(panel.getMember("player_vip_node")->isVisible());
  touchWalker(0);
  EXPECT_TRUE(panel.getMember("player_vip_node")->isVisible());
  EXPECT_EQ(panel.getLabelTTF("player_vip_count")->getString(), "vip3");
}

TEST_F(TownMap, AWalkerRestsThreeHundredSecondsAndTheOneSentToTheExitHidesForGood) {
  json npcs = json::array({{{"user", {{"uid", "20001"}, {"name", "甲"}, {"level", 9}, {"vip", 0}, {"combat", 1}}}}});
  openTown(nullptr, npcs);
  ASSERT_EQ(map().m_walkers.size(), 1u);
  auto& w = map().m_walkers[0];
  // Steps of half a second; `upTo` is the time since the town opened.
  float now = 0;
  auto upTo = [&](float t) {
    for (; now < t; now += 0.5f) frame(0.5f);
  };
  upTo(11);  // waited 1..10 s, then walks to point 2 (the only one from 2 on)
  EXPECT_EQ(w.walks, 1);
  EXPECT_EQ(w.point, 2);
  upTo(300);
  EXPECT_EQ(w.walks, 1) << "still resting";
  upTo(320);
  EXPECT_EQ(w.walks, 2);
  EXPECT_EQ(w.point, 1) << "the only other point: the exit";
  EXPECT_FALSE(w.gone);
  upTo(640);
  EXPECT_TRUE(w.gone);
  EXPECT_FALSE(w.anim->isVisible());
  upTo(1300);
  EXPECT_EQ(w.walks, 2) << "never comes back";
}

}  // namespace
}  // namespace game_test
