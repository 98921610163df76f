// The missions screen over the real framework, opened from the town: the tabs by level, one
// fetch per visit (and a failed fetch tried again), a branch claim rebuilding the list and the
// red dot, a daily claim that raises the level opening the level-up pop once, and the daily
// "go" by kind with the shared lists cleared.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/context.h"
#include "game/ui/game_mission_scene/game_mission_scene.h"
#include "game/widget/vq_tab_bar.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

namespace ms = game::ui::game_mission_scene;

// The helpers look screens and tabs up by name on each call, so a reference from an earlier visit
// is never reused. Each expects the thing to be open: `at(0)` throws when there is no instance.
class Missions : public TownFixture {
 protected:
  Missions() {
    // The `open_data` values are 10, 12 and 15, so 10 is the level at which the daily tab first
    // appears. Only 3001 has a `main_mission` row, yet replies below also carry 3002, 3003 and
    // 4001: the list takes its ids from the reply, not from the table.
    writeConfigs({{"daily_mission", {{"5001", {{"name", "关卡"}, {"open_data", 10}, {"reward", {{4, 0, 100}}}}},
                                     {"5012", {{"name", "竞技"}, {"open_data", 12}}},
                                     {"5061", {{"name", "远征"}, {"open_data", 15}}}}},
                  {"main_mission", {{"3001", {{"name", "初试"}, {"reward", {{4, 0, 300}}}}}}}});
    for (const char* name : {"chapter", "game_pvp_scene", "qiancengta", "jididengji"}) addScreen(name, popSpec());
  }
  void openMissions(json params = nullptr) {
    openTown();
    frames(2);
    // Dropped so that later checks on pending requests, including the one that expects none at
    // all, see just what the missions screen sent.
    fake->pending.clear();  // the town's main page
    control().openView(ms::kViewName, params.is_null() ? nullptr : game::makeParams(std::move(params)));
    frames(3);
  }
  ms::Control& screen() { return static_cast<ms::Control&>(*instances(std::string(ms::kViewName)).at(0)); }
  ms::View& screenView() { return static_cast<ms::View&>(*screen().m_view); }
  ms::TabControl& tab(std::string_view name) { return static_cast<ms::TabControl&>(*instances(std::string(name)).at(0)); }
  std::vector<std::string> ids(const game::missions::MissionList& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.id);
    return out;
  }
  // Closes the screen through a held pointer (the registry lets go of it while it closes).
  void closeScreen() {
    game::ControlPtr held = instances(std::string(ms::kViewName)).at(0);
    held->closeView();
  }
  json onceReply(json result) { return {{"once", {{"result", std::move(result)}}}}; }
  // Opens the screen with branch mission 3001 in progress and gives its row's layout.
  void openFirstBranchRow(std::shared_ptr<host::LayoutNode>& item) {
    // The row comes back through the reference because gtest's fatal assertions need a void
    // function. A failure here returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE before they use `item`. Tests that change the config or add sprite
    // frames do so before calling it.
    openMissions();
    ASSERT_TRUE(pendingIs("reward_once_index"));
    reply(onceReply({{"3001", {0, 1, 0}}}));
    frames(3);
    auto& tabView = static_cast<ms::TabView&>(*tab(ms::kBranchTab).m_view);
    ASSERT_TRUE(tabView.m_list);
    host::TableViewCellPtr cell = tabView.m_list->cellAtIndex(0);
    ASSERT_TRUE(cell && !cell->getChildren().empty());
    item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front());
    // Callers dereference `rewar_node` without a check of their own and rely on this one.
    ASSERT_TRUE(item && item->getMember("rewar_node"));
  }
};

TEST_F(Missions, TheDailyTabNeedsTheLowestLevelButOpensWhenAskedFor) {
  setPlayer(9);
  openMissions();
  ASSERT_TRUE(screenView().m_tabs);
  EXPECT_EQ(screenView().m_tabs->m_params.size(), 1u) << "level 9 is below the lowest open_data 10";
  EXPECT_EQ(ctx->framework.static_homeName, "game_main_scene");
  EXPECT_TRUE(pendingIs("reward_once_index"));
  closeScreen();
  frames(2);
  // The level is still 9 here, so the request for the daily list shows that `btnID` opens the tab
  // even where the level alone would leave it out.
  openMissions({{"btnID", 102}});
  EXPECT_TRUE(pendingIs("reward_index")) << "the daily tab opens from btnID";
  // The new level is looked at on a fresh visit: the screen is closed and opened again before its
  // tabs are counted.
  setPlayer(10);
  closeScreen();
  frames(2);
  openMissions();
  EXPECT_EQ(screenView().m_tabs->m_params.size(), 2u);
}

TEST_F(Missions, ABranchClaimRebuildsTheListAndTheTabsFetchOncePerVisit) {
  openMissions();
  ASSERT_TRUE(pendingIs("reward_once_index"));
  // Each triple is progress, target and state, where state 1 can be claimed, 2 has been claimed
  // and 0 is unfinished. Of 3001 to 3003 only the first unclaimed one is listed, so 3003 stays
  // hidden behind 3001 while 4001 shows beside it.
  reply(onceReply({{"3001", {1, 1, 1}}, {"3002", {1, 1, 2}}, {"3003", {0, 1, 0}}, {"4001", {0, 1, 0}}}));
  frames(2);
  auto& lists = ctx->mission_lists;
  ASSERT_TRUE(lists.main_mission_data);
  EXPECT_EQ(ids(*lists.main_mission_data), (std::vector<std::string>{"3001", "4001"}));
  tab(ms::kBranchTab).updateMsg("get", "3001");
  frames(2);
  ASSERT_TRUE(pendingIs("reward_once_award"));
  EXPECT_EQ(param(pending(), "award_id"), "3001");
  // The claim's reply carries the whole branch result again. With 3001 now at state 2 like 3002,
  // the row moves on to 3003, and no state 1 is left to keep the mark lit.
  reply({{"reward", {{"money", 300}}}, {"once", {{"result", {{"3001", {1, 1, 2}}, {"3002", {1, 1, 2}}, {"3003", {0, 1, 0}}, {"4001", {0, 1, 0}}}}}}});
  frames(3);
  EXPECT_EQ(ids(*lists.main_mission_data), (std::vector<std::string>{"3003", "4001"}));
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("task", "101")) << "nothing claimable left";
  // Daily, then branch again: no second branch request in this visit.
  screen().updateMsg(ms::kDaily);
  frames(2);
  ASSERT_TRUE(pendingIs("reward_index"));
  // Answered so that the empty pending list checked after the switch back can only mean that the
  // branch tab sent nothing.
  reply({{"daily", {{"result", {{"5012", {0, 1, 0}}}}, {"done_ids", json::array()}}}});
  frames(1);
  screen().updateMsg(ms::kBranch);
  frames(3);
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_EQ(ids(*lists.main_mission_data), (std::vector<std::string>{"3003", "4001"}));
  // Close: the lists and flags are gone, the town hears of it.
  screen().updateMsg(ms::kCloseTag);
  frames(3);
  // The lists and fetch flags live in the shared context, not in the screen, so they would outlast
  // it if closing did not reset them.
  EXPECT_FALSE(lists.main_mission_data || lists.getOnceDataStatus || lists.getDailyDataStatus);
  EXPECT_TRUE(instances(std::string(ms::kViewName)).empty());
}

TEST_F(Missions, AFailedFetchIsTriedAgainWhenTheTabShowsAgain) {
  openMissions();
  ASSERT_TRUE(pendingIs("reward_once_index"));
  fake->fail(game::kNetTransportFailure);
  frames(2);
  // The flag is set by a successful reply, not by sending the request; this is what lets the next
  // showing of the tab ask again.
  EXPECT_FALSE(ctx->mission_lists.getOnceDataStatus);
  screen().updateMsg(ms::kBranch);
  frames(3);
  EXPECT_TRUE(pendingIs("reward_once_index")) << "asked again";
}

TEST_F(Missions, ADailyClaimThatRaisesTheLevelOpensTheLevelUpPopOnce) {
  setPlayer(19);
  openMissions({{"btnID", 102}});
  ASSERT_TRUE(pendingIs("reward_index"));
  // 5001 is complete at 3 of 3 and 5012 at 1 of 1, both in state 1, so the two can be claimed one
  // after the other.
  const json daily = {{"result", {{"5001", {3, 3, 1}}, {"5012", {1, 1, 1}}}}, {"done_ids", json::array()}};
  reply({{"daily", daily}});
  frames(2);
  tab(ms::kDailyTab).updateMsg("get", "5001");
  frames(2);
  ASSERT_TRUE(pendingIs("reward_daily_award"));
  // The order matters: the claim has gone out at level 19 and the level changes before its reply
  // is handled, which gives the pop its `startlv` of 19 and `endlv` of 21.
  setPlayer(21);  // the reply's user_status
  reply({{"reward", {{"exp", 5000}}},
         {"daily", {{"result", {{"5012", {1, 1, 1}}}}, {"done_ids", {"5001"}}}}});
  frames(3);
  auto pops = instances("jididengji");
  ASSERT_EQ(pops.size(), 1u);
  EXPECT_EQ(pops[0]->m_model->m_params->data, (json{{"startlv", 19}, {"endlv", 21}}));
  tab(ms::kDailyTab).updateMsg("get", "5012");
  frames(2);
  reply({{"reward", json::object()}, {"daily", {{"result", json::object()}, {"done_ids", {"5001", "5012"}}}}});
  frames(3);
  // The one instance is the pop of the first claim, which is still open; the level stayed at 21
  // through the second claim.
  EXPECT_EQ(instances("jididengji").size(), 1u) << "no new level, no new pop";
  // The last reply's `result` is empty, so both rows come from `done_ids`: claimed daily missions
  // stay in the list.
  EXPECT_EQ(ids(*ctx->mission_lists.daily_mission_data), (std::vector<std::string>{"5001", "5012"}));
}

TEST_F(Missions, ATouchedRewardIconDescribesItsOwnRewardWhenAnEarlierIconIsMissing) {
  // The first reward names a card no config knows: it draws no icon, the money after it does.
  writeConfig("main_mission", {{"3001", {{"name", "初试"}, {"reward", {{1, 999, 1}, {4, 0, 300}}}}}});
  for (const std::string frame : {"icon_quorath_money.png", "frame1_3.png"})
    eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(60, 60)), frame);
  addScreen("unit_description", popSpec());
  std::shared_ptr<host::LayoutNode> item;
  ASSERT_NO_FATAL_FAILURE(openFirstBranchRow(item));
  engine::NodePtr icon;
  int icons = 0;
  // The node holds captions as well as icons, so labels are skipped. The count makes sure that
  // `icon`, the last one kept, is also the only one.
  for (const auto& child : item->getMember("rewar_node")->getChildren()) {
    if (std::dynamic_pointer_cast<engine::LabelTTF>(child)) continue;
    icon = child;
    ++icons;
  }
  ASSERT_EQ(icons, 1) << "only the money shows";
  tap(icon);
  frames(2);
  auto described = instances("unit_description");
  ASSERT_EQ(described.size(), 1u);
  // The expected pair comes from the second tuple, {4, 0, 300}. Counting drawn icons instead of
  // rewards would make this icon number 0 and describe {1, 999, 1}.
  EXPECT_EQ(described[0]->m_model->m_params->data, (json{{"item_type", 4}, {"item_id", 0}})) << "the money, not the card";
}

TEST_F(Missions, TheRewardCaptionsOfARowStandApartAndClearOfItsButtons) {
  // Amounts of five to seven digits make the captions wide, which is where neighbours would run
  // into each other.
  writeConfig("main_mission", {{"3001", {{"name", "初试"}, {"reward", {{4, 0, 1000000}, {5, 0, 20000}, {7, 0, 50000}}}}}});
  for (const std::string frame : {"icon_quorath_money.png", "icon_taikongquan.png", "icon_exp.png", "frame1_3.png", "frame1_5.png"})
    eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(60, 60)), frame);
  std::shared_ptr<host::LayoutNode> item;
  ASSERT_NO_FATAL_FAILURE(openFirstBranchRow(item));
  // A bounding box is in the parent's coordinates, so it goes through the parent's transform. The
  // captions and the waiting mark hang under different nodes and can only be compared in world
  // space.
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  std::vector<engine::Rect> captions;
  for (const auto& child : item->getMember("rewar_node")->getChildren())
    if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(child)) captions.push_back(world(*label));
  ASSERT_EQ(captions.size(), 3u);
  for (size_t a = 0; a < captions.size(); ++a)
    for (size_t b = a + 1; b < captions.size(); ++b) EXPECT_FALSE(captions[a].intersects(captions[b])) << a << " and " << b;
  // The branch row's waiting mark stands clear of the last caption.
  engine::NodePtr mark = item->getMember("noNode");
  ASSERT_TRUE(mark && mark->isVisible() && !mark->getChildren().empty());
  EXPECT_LT(captions.back().maxX(), world(*mark->getChildren().front()).minX());
}

TEST_F(Missions, ADailyGoOpensTheFeatureOfItsKind) {
  struct Case {
    const char* id;
    const char* view;  // nullptr: nothing
    json params;
  };
  // 5991 has no `daily_mission` row and stands for a kind without a feature. It has to come last,
  // because its pass leaves the missions screen open.
  for (const Case& c : {Case{"5001", "chapter", nullptr}, Case{"5012", "game_pvp_scene", nullptr},
                        Case{"5061", "qiancengta", {{"move", 44444}}}, Case{"5991", nullptr, nullptr}}) {
    SCOPED_TRACE(c.id);
    // Stored anew on each pass, since the 5001 pass removes it and the later ones check that it is
    // still there.
    ctx->game_data->cacaheNetData("mapinfo", std::make_shared<json>(json{{"map_info", json::object()}}));
    openMissions({{"btnID", 102}});
    ASSERT_TRUE(pendingIs("reward_index"));
    reply({{"daily", {{"result", {{c.id, {0, 1, 0}}}}, {"done_ids", json::array()}}}});
    frames(2);
    // The row's go button, pressed by a touch on it.
    auto& view = static_cast<ms::TabView&>(*tab(ms::kDailyTab).m_view);
    ASSERT_TRUE(view.m_list);
    std::shared_ptr<host::ControlButton> go;
    // The container may hold children that are not cells, and the row is picked by its index
    // rather than by its place among the children.
    for (const auto& cell : view.m_list->getContainer()->getChildren()) {
      auto row = std::dynamic_pointer_cast<host::TableViewCell>(cell);
      if (!row || row->getIdx() != 0 || row->getChildren().empty()) continue;
      if (auto item = std::dynamic_pointer_cast<host::LayoutNode>(row->getChildren().front()))
        go = item->getControlButton("btn_go");
    }
    ASSERT_TRUE(go && go->isVisible()) << "an unfinished row offers its go button";
    tap(go);
    frames(3);
    if (!c.view) {
      EXPECT_TRUE(ctx->mission_lists.daily_mission_data) << "an unknown kind does nothing";
      EXPECT_EQ(ctx->framework.static_homeName, "game_main_scene");
      continue;
    }
    auto opened = instances(c.view);
    ASSERT_EQ(opened.size(), 1u);
    if (!c.params.is_null()) EXPECT_EQ(opened[0]->m_model->m_params->data, c.params);
    // Opening a feature from here makes the missions screen the home to return to, in place of the
    // town seen in the case that opens nothing.
    EXPECT_EQ(ctx->framework.static_homeName, "game_mission_scene");
    EXPECT_FALSE(ctx->mission_lists.daily_mission_data);
    // Both sides are booleans: for 5001 the record must be gone, for 5012 and 5061 it must remain.
    EXPECT_EQ(ctx->game_data->getCacheNetData("mapinfo") == nullptr, std::string(c.id) == "5001")
        << "only kind 0 clears the campaign record";
    game::ControlPtr held = opened[0];
    held->closeView();
    frames(2);
  }
}

}  // namespace
}  // namespace game_test
