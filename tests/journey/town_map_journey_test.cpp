// The town's map and the missions screen, from the game's real road: the sample realm's
// returning player reaches the town, taps the ground and walks there, taps the image of
// building 4 and walks to its entrance (its tip "功能尚未开启!!!"), taps building 5 (the Tazzarin
// hub, and back to the town), touches another player and sends the friend request;
// then opens the missions screen with the town's button, claims the branch mission 3001 (the
// chain goes on with 3003), switches to the daily tab by its button, claims 5001, whose
// experience raises the player a level and opens the level-up pop, and closes it all again;
// last the online-time panel, which no button opens, shows the sample player's row. A second
// journey takes the sample player's story quest at its building from the tracker.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "game/ui/game_mission_scene/game_mission_scene.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace town = game::ui::game_main_scene;
namespace ms = game::ui::game_mission_scene;

constexpr const char* kTown = "game_main_scene";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

int countOf(const realm::Realm& realm, const std::string& method) {
  int n = 0;
  for (const realm::Request& r : realm.requests()) n += r.method == method;
  return n;
}

TEST(TownMapJourney, TheReturningPlayerWalksTheTownAndClaimsMissions) {
  Journey j({.shotDir = shotDir("town_map"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500,
                        "the town"));
  for (int i = 0; i < 60; ++i) j.frame();
  // The town's map view; the town is rebuilt when the hub goes back, so it is looked up anew.
  auto mapView = [&]() -> town::MapView& { return static_cast<town::MapView&>(*j.control(kTown)->m_view); };
  ASSERT_TRUE(mapView().m_map) << "the shipped map";
  ASSERT_TRUE(mapView().m_avatar);
  auto screenOf = [&](int x, int y) { return mapView().m_mapLayer->getPosition() + mapView().cellCentre(x + 1, y + 1); };

  // Ground: the avatar walks two cells east and stands there.
  EXPECT_EQ(mapView().avatarCell(), (game::town::Cell{25, 17}));
  j.tapAt(screenOf(27, 17));
  ASSERT_TRUE(j.waitFor([&] { return mapView().avatarCell() == game::town::Cell{27, 17}; }, 120, "the walk"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(j.ctx().game_data->getHeroPos(), (std::pair<int, int>{28, 18}));
  j.shootNow();

  // Building 4's image: a walk to its entrance (30, 12) and its tip.
  j.tapAt(screenOf(30, 10));
  ASSERT_TRUE(j.waitFor([&] { return mapView().avatarCell() == game::town::Cell{30, 12}; }, 300, "building 4"));
  for (int i = 0; i < 40; ++i) j.frame();
  EXPECT_EQ(mapView().m_avatar->getCurSectionName().substr(0, 5), "daiji");
  j.shootNow();

  // Building 5: the Tazzarin hub opens; its back button rebuilds the town, the hero where it stood.
  j.tapAt(screenOf(12, 6));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_activity.game_activity_tazzarin"; }, 600, "building 5's hub"));
  EXPECT_EQ(j.ctx().game_data->getHeroPos(), (std::pair<int, int>{13, 9}));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press("game_activity.game_activity_tazzarin", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 900,
                        "the town again"));
  for (int i = 0; i < 60; ++i) j.frame();
  EXPECT_EQ(mapView().avatarCell(), (game::town::Cell{12, 8}));

  // Another player: the panel slides in, its friend button sends the request.
  ASSERT_FALSE(mapView().m_walkers.empty());
  for (auto& w : mapView().m_walkers) w.anim->stopAllActions();
  const engine::Vec2 other = mapView().m_mapLayer->getPosition() + mapView().m_walkers[0].anim->getPosition();
  j.tapAt(other);
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(mapView().m_panel);
  EXPECT_EQ(mapView().m_panel->getPosition().x, mapView().m_panelShown.x) << "the panel is shown";
  j.shootNow();
  ASSERT_TRUE(j.tap(mapView().m_panel->getControlButton("info_btn_4")));
  ASSERT_TRUE(j.waitFor([&] { return countOf(j.realm(), "friend.apply_friend") == 1; }, 300, "the friend request"));
  for (int i = 0; i < 30; ++i) j.frame();

  // A tap on the map slides the panel out again (its buttons covered the town's left column).
  j.tapAt(screenOf(mapView().avatarCell().x, mapView().avatarCell().y + 2));
  ASSERT_TRUE(j.waitFor([&] { return mapView().m_panel->getPosition().x == mapView().m_panelShown.x - town::kPanelSlide; }, 60,
                        "the panel hidden"));
  for (int i = 0; i < 40; ++i) j.frame();

  // The missions screen from the town's button; the branch list of the sample player.
  ASSERT_TRUE(j.press(kTown, 103));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(ms::kBranchTab) && j.ctx().mission_lists.getOnceDataStatus; }, 600,
                        "the branch tab"));
  for (int i = 0; i < 30; ++i) j.frame();
  auto& lists = j.ctx().mission_lists;
  ASSERT_TRUE(lists.main_mission_data);
  ASSERT_FALSE(lists.main_mission_data->empty());
  EXPECT_EQ(lists.main_mission_data->front().id, "3001");
  auto firstCellButton = [&](std::string_view tab, std::string_view button) -> std::shared_ptr<host::ControlButton> {
    auto& view = static_cast<ms::TabView&>(*j.control(tab)->m_view);
    if (!view.m_list) return nullptr;
    for (const auto& cell : view.m_list->getContainer()->getChildren()) {
      auto tableCell = std::dynamic_pointer_cast<host::TableViewCell>(cell);
      if (!tableCell || tableCell->getIdx() != 0 || tableCell->getChildren().empty()) continue;
      auto item = std::dynamic_pointer_cast<host::LayoutNode>(tableCell->getChildren().front());
      return item ? item->getControlButton(button) : nullptr;
    }
    return nullptr;
  };
  ASSERT_TRUE(j.tap(firstCellButton(ms::kBranchTab, "btn_get")));
  ASSERT_TRUE(j.waitFor([&] { return countOf(j.realm(), "reward.once_award") == 1; }, 300, "the branch claim"));
  ASSERT_TRUE(j.waitFor([&] { return lists.main_mission_data && !lists.main_mission_data->empty() &&
                                     lists.main_mission_data->front().id != "3001"; },
                        300, "the branch list rebuilt"));
  std::vector<std::string> ids;
  for (const auto& r : *lists.main_mission_data) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"3003", "4001", "9001"}));
  for (int i = 0; i < 30; ++i) j.frame();

  // The daily tab by its button; 5001 is claimable and its experience raises the level.
  auto& screen = static_cast<ms::View&>(*j.control(ms::kViewName)->m_view);
  ASSERT_TRUE(screen.m_tabs);
  ASSERT_EQ(screen.m_tabs->m_btnTable.size(), 2u);
  ASSERT_TRUE(j.tap(screen.m_tabs->m_btnTable[1]));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(ms::kDailyTab) && lists.getDailyDataStatus; }, 600, "the daily tab"));
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_EQ(lists.daily_mission_data->front().id, "5001");
  auto dailyGet = firstCellButton(ms::kDailyTab, "btn_get");
  ASSERT_TRUE(dailyGet);
  ASSERT_TRUE(j.tap(dailyGet));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("jididengji"); }, 600, "the level-up pop"));
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("level"), json(13));
  for (int i = 0; i < 30; ++i) j.frame();
  j.control("jididengji")->closeView();
  for (int i = 0; i < 10; ++i) j.frame();

  // Close: back to the town, which asks for its status again.
  const int pagesBefore = countOf(j.realm(), "user.main_page");
  ASSERT_TRUE(j.press(ms::kViewName, ms::kCloseTag));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(ms::kViewName) && countOf(j.realm(), "user.main_page") > pagesBefore; },
                        300, "the town again"));
  EXPECT_FALSE(lists.main_mission_data);

  // The online-time panel: no button of the game opens it yet, so the journey opens it by its
  // name over the town. The sample player's row 9001 has 20 minutes still to play.
  j.ctx().framework.openView("game_mission_scene.online_mission");
  ASSERT_TRUE(j.waitFor([&] { return lists.online_mission_data && !lists.online_mission_data->empty(); }, 600,
                        "the online-time panel"));
  EXPECT_EQ(lists.online_mission_data->front().id, "9001");
  for (int i = 0; i < 60; ++i) j.frame();
  j.shootNow();
  j.control("game_mission_scene.online_mission")->closeView();
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.screen(), kTown);
}

// A story quest taken at its building from the tracker, in the real town: the sample player's
// quest 101 waits to be taken; a touch on the tracker's button walks the avatar to the quest's
// building, whose arrival takes the quest with the realm ("active.mission"), and the tracker
// goes on with the taken quest.
TEST(TownMapJourney, AQuestIsTakenAtItsBuildingFromTheTracker) {
  Journey j({.shotDir = shotDir("town_quest"), .account = journey::kSampleAccount});
  j.startClient();
  constexpr const char* kTracker = "pops.task_pop_menu";
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTracker); }, 1500, "the town with its tracker"));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(countOf(j.realm(), "active.mission"), 0);
  const auto cellBefore = j.ctx().game_data->getHeroPos();
  ASSERT_TRUE(j.press(kTracker, 100));
  ASSERT_TRUE(j.waitFor([&] { return countOf(j.realm(), "active.mission") == 1; }, 3000, "the quest taken at its building"));
  for (const realm::Request& r : j.realm().requests())
    if (r.method == "active.mission") EXPECT_EQ(r.param("award_id"), "101");
  EXPECT_NE(j.ctx().game_data->getHeroPos(), cellBefore) << "the avatar walked there";
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 300, "the reply"));
  for (int i = 0; i < 60; ++i) j.frame();
  EXPECT_TRUE(j.hasPop(kTracker)) << "the tracker goes on with the taken quest";
  EXPECT_FALSE(j.hasPop("global_pop")) << "no failure";
}

}  // namespace
