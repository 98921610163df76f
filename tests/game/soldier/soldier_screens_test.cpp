// The soldier screens over the real framework: the workshop's opening selection and tabs, a
// rebuild during the synthesis dropping its tip, the fuel countdown's new index, the rob pop's
// fuel test and the battle's parameters (a uid holding "&" goes raw), the detail pop's replace
// with the wearer's position, and the refine pop's taps (one unit per tap, one for two taps
// closer than a tick) and its close that sends nothing.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/ui/soldier/combin/soldier_modules_node.h"
#include "game/ui/soldier/soldier.h"
#include "game/ui/soldier/soldier_info_pop/soldier_info_pop.h"
#include "game/ui/soldier/soldier_refine/soldier_refine.h"
#include "game/ui/soldier/soldier_rob_pop/soldier_rob_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/game/soldier/soldier_screen_fixture.h"

namespace game_test {
namespace {

namespace ws = game::ui::soldier;
namespace rob = game::ui::soldier_soldier_rob_pop;
namespace refine = game::ui::soldier_soldier_refine;

// Drives the soldier screens by messages and simulated touches, and reads the result from their
// models, views and the store. Requests wait in a queue until the test answers them, so sent()
// counts what is still unanswered and an answered request no longer shows. Frames have to run
// after a message or an answer before its effect is checked. The three accessors cast the root
// scene without a check, so they are valid only while the workshop is the root.
class SoldierScreensTest : public SoldierScreens {
 protected:
  ws::Model& workshop() { return static_cast<ws::Model&>(*root()->m_model); }
  ws::View& workshopView() { return static_cast<ws::View&>(*root()->m_view); }
  ws::Control& workshopControl() { return static_cast<ws::Control&>(*root()); }
};

TEST_F(SoldierScreensTest, TheStoredIndexPastTheListSelectsTheFirstRecipeAndTabsSelectTheirFirst) {
  // Stored before the workshop opens, because the selection is picked during opening. 3 is past
  // the two open recipes, so the view ends with m_force 1, the first.
  store().setForce(3);
  openWorkshop();
  ASSERT_EQ(root()->m_model->getName(), "soldier");
  ASSERT_EQ(workshop().m_showdata.size(), 2u) << "2530 (a module held) and 2550 (shown)";
  EXPECT_EQ(workshop().m_cur_sel_soldier, std::optional<std::string>("2530"));
  EXPECT_EQ(workshopView().m_force, 1);
  EXPECT_FALSE(member("soldier", "node_getfuel_countdown")->getChildren().empty()) << "125 s of fuel countdown";
  // Tab tags are 200 plus the tab's number, so 202 is tab 2. The choice is also written to the
  // store's cache, checked below.
  root()->updateMsg("tab_btnclick", 202);
  frames(2);
  EXPECT_EQ(workshop().m_cur_showtIndex, 2);
  EXPECT_EQ(workshop().m_cur_sel_soldier, std::optional<std::string>("2620"));
  EXPECT_EQ(*store().getCacheNetData("soldier"), 2);
  root()->updateMsg("tab_btnclick", 204);
  frames(2);
  EXPECT_EQ(workshop().m_cur_showtIndex, 2) << "only tags 201 to 203";
}

TEST_F(SoldierScreensTest, NoFuelCountdownAtZeroAndTheCountdownsEndAsksForANewIndex) {
  openWorkshop({{"cmdr_energy_max", 30}, {"cmdr_energy_update_left", 0}, {"protect_expire", 0}});
  EXPECT_TRUE(member("soldier", "node_getfuel_countdown")->getChildren().empty());
  // Sent by hand: with 0 seconds left no countdown node exists that could send it.
  root()->updateMsg("add_fule_countdown_end");
  frames(2);
  // The opening's index has already been answered, so the one counted here is new.
  ASSERT_EQ(sent("commander.index"), 1) << "the fuel's next unit is the server's to count";
  answer({{"cmdr_energy_max", 30}, {"cmdr_energy_update_left", 600}, {"protect_expire", 0}});
  frames(2);
  EXPECT_EQ(workshop().sceneNumber("cmdr_energy_update_left"), 600);
  EXPECT_FALSE(member("soldier", "node_getfuel_countdown")->getChildren().empty()) << "the next period counts down";
}

TEST_F(SoldierScreensTest, ARebuildDuringTheSynthesisDropsItsTipAndFreesTheButton) {
  openWorkshop();
  // 2620 on the second tab is the recipe whose modules the sample player holds in full; the first
  // tab's 2530 lacks 603.
  root()->updateMsg("tab_btnclick", 202);
  frames(2);
  root()->updateMsg("btnclick", 201);
  frames(2);
  ASSERT_EQ(sent("commander.synthesis"), 1);
  EXPECT_EQ(paramsOf(0)["recipe"], "2620");
  answer();
  frames(1);
  // The answer does not end the synthesis. The flag stays set until the animation finishes or the
  // slots are rebuilt, and while it is set the button sends nothing.
  ASSERT_TRUE(workshopControl().m_is_combining);
  root()->updateMsg("btnclick", 201);
  frames(2);
  EXPECT_EQ(sent("commander.synthesis"), 0) << "synthesis waits for its animation";
  workshopView().tapRow(2);  // 2630: the slots are rebuilt
  frames(2);
  EXPECT_FALSE(workshopControl().m_is_combining);
  // Lets enough frames pass for a surviving animation to have reached its tip.
  frames(240);
  EXPECT_FALSE(sceneShows("获得格洛万兵!")) << "the dropped animation shows no tip";
  root()->updateMsg("btnclick", 201);
  frames(2);
  EXPECT_EQ(sent("commander.synthesis"), 1) << "synthesis is free again at once";
}

TEST_F(SoldierScreensTest, TheSynthesisEndsWithItsTipAndTheModuleSlotsSpeakToTheWorkshop) {
  openWorkshop();
  // Kept so that it can be compared with the view's node after the rebuild.
  auto node = workshopView().m_cur_modules_node;
  ASSERT_TRUE(node && node->isCreated());
  EXPECT_EQ(node->m_modules.size(), 3u);
  EXPECT_EQ(node->m_modules.at("item3")->getLabelTTF("blabel_id")->getString(), "0") << "603 is not held";
  EXPECT_TRUE(node->m_modules.at("item3")->getMember("sprite_bub_node")->isGrey());
  EXPECT_EQ(node->m_modules.at("item1")->getLabelTTF("blabel_id")->getString(), "2");
  // A slot with nothing owned: the rob pop with the tab's curIndex.
  root()->updateMsg("module_btnclick", 3);
  frames(3);
  ASSERT_EQ(sent("commander.search"), 1);
  EXPECT_EQ(paramsOf(0)["item_id"], "603");
  // The synthesis plays its sections to the end: the tip, then the slots rebuilt.
  node->startShowLevelUpAnimation("德拉维克兵", 3);
  ASSERT_TRUE(node->m_effect);
  // The animation is started directly on the node, with no synthesis request before it, so the
  // flag that the control would have set is set here.
  workshopControl().m_is_combining = true;
  // The frame limit ends the loop even if the animation never reports its end; the check after it
  // then fails instead of hanging.
  for (int i = 0; i < 600 && workshopControl().m_is_combining; ++i) frame();
  EXPECT_FALSE(workshopControl().m_is_combining);
  EXPECT_TRUE(sceneShows("获得德拉维克兵!"));
  EXPECT_NE(workshopView().m_cur_modules_node, node) << "combine_anim_end rebuilt the slots";
  // A count without sections: the server has synthesised, so the end comes at once.
  workshopControl().m_is_combining = true;
  // Taken from the view again, since the rebuild has replaced the node held above. Six modules
  // have no sections, and if no end were reported the flag would block synthesis for good.
  workshopView().m_cur_modules_node->startShowLevelUpAnimation("X", 6);
  frames(2);
  EXPECT_FALSE(workshopControl().m_is_combining);
}

TEST_F(SoldierScreensTest, TheRobPopTestsFuelAndSendsTheUidRaw) {
  addScreen("battle", {});
  addScreen("quick_to_buy/quick_buy_item", popSpec());
  openWorkshop();
  root()->updateMsg("goto_rob", {{"item_id", "603"}, {"soldier_id", "2530"}, {"curIndex", 201}});
  frames(2);
  ASSERT_EQ(sent("commander.search"), 1);
  answer({{"users", {{{"uid", "a&b=1"}, {"name", "P"}, {"role", 1}, {"combat", 500}},
                     {{"uid", "robot7"}, {"name", "R"}, {"role", 2}}}}});
  frames(3);
  ASSERT_EQ(instances("soldier.soldier_rob_pop").size(), 1u);
  auto& m = static_cast<rob::Model&>(*instances("soldier.soldier_rob_pop")[0]->m_model);
  EXPECT_EQ(m.getRobRate("robot7").level, 3) << "pve_rate 0.8";
  EXPECT_EQ(m.getRobRate("a&b=1").level, 2) << "pvp_rate 0.5";
  // Targets count from 1, so with two users index 3 is the first one past the list and gives empty
  // data.
  EXPECT_TRUE(m.getRobPlayerDataByIndex(3).empty());
  auto grid = static_cast<rob::View&>(*instances("soldier.soldier_rob_pop")[0]->m_view).m_grid;
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->numberOfCells(), 2);

  // A rob costs two fuel: 1 is just too little and leaves the workshop in place, and 2 below is
  // just enough to enter the battle.
  setStatus("cmdr_energy", 1);
  instances("soldier.soldier_rob_pop")[0]->updateMsg("fight_btnclick", 1);
  frames(2);
  EXPECT_EQ(instances("quick_to_buy.quick_buy_item").size(), 1u) << "fuel 1 opens the quick buy";
  EXPECT_EQ(root()->m_model->getName(), "soldier");
  setStatus("cmdr_energy", 2);
  instances("soldier.soldier_rob_pop")[0]->updateMsg("fight_btnclick", 1);
  frames(2);
  ASSERT_EQ(root()->m_model->getName(), "battle");
  const json& p = root()->m_model->m_params->data;
  // The whole object is compared, so an extra or missing key fails too. The uid must arrive as
  // "a&b=1": joined into query text unescaped, it would split at the & into two parameters.
  EXPECT_EQ(p, json({{"item_id", "603"}, {"target_uid", "a&b=1"}, {"pre", 1}, {"is_win", 0}, {"battle_type", 6}, {"curIndex", 201}}));
}

TEST_F(SoldierScreensTest, ATargetWithoutCombatShowsZero) {
  openWorkshop();
  root()->updateMsg("goto_rob", {{"item_id", "603"}, {"soldier_id", "2530"}, {"curIndex", 201}});
  frames(2);
  // The user is answered without a combat field, which the cell has to show as 0 and not as blank
  // text.
  answer({{"users", {{{"uid", "20014"}, {"name", "无名"}, {"role", 2}}}}});
  frames(3);
  auto grid = static_cast<rob::View&>(*instances("soldier.soldier_rob_pop")[0]->m_view).m_grid;
  ASSERT_TRUE(grid && grid->cellAtIndex(0));
  // The cast gives null when the cell's first child is not a layout, and the next line stops the
  // test before it is used.
  auto item = std::dynamic_pointer_cast<host::LayoutNode>(grid->cellAtIndex(0)->getChildren().front());
  ASSERT_TRUE(item);
  EXPECT_EQ(item->getLabelTTF("blabel_combat")->getString(), "0");
}

TEST_F(SoldierScreensTest, ReplaceSendsTheWearersPositionFromTheFormation) {
  addScreen("game_formation/formation_summary", popSpec());
  // The summary has to be open before the pop: it is the screen that hears replace_overview and is
  // shown again once the pop closes.
  open("game_formation.formation_summary");
  frames(2);
  // index 5 and the worn position 3 differ on purpose, so the check for "pos":3 fails if the index
  // is sent in its place.
  open("soldier.soldier_info_pop", game::makeParams({{"equip_id", "e0006"}, {"index", 5}, {"openType", "game_formation.formation_summary"}}));
  frames(2);
  ASSERT_EQ(instances("soldier.soldier_info_pop").size(), 1u);
  ASSERT_TRUE(layoutOf("soldier.soldier_info_pop")->getControlButton("btn_replace"));
  EXPECT_TRUE(layoutOf("soldier.soldier_info_pop")->getControlButton("btn_replace")->isVisible());
  instances("soldier.soldier_info_pop")[0]->updateMsg("btnclick", 303);
  frames(3);
  const auto replaced = got("replace_overview");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_NE(replaced[0].find(R"("pos":3)"), std::string::npos) << replaced[0] << ": e0006 is worn at position 3";
  EXPECT_EQ(got("got showUI").size(), 1u);
  EXPECT_TRUE(instances("soldier.soldier_info_pop").empty());
  // From the bag the button is hidden: no formation summary would hear it.
  open("soldier.soldier_info_pop", game::makeParams({{"equip_id", "e0006"}, {"index", 5}, {"pos", 3}, {"openType", "game_pack_scene.pack_mozu"}}));
  frames(2);
  EXPECT_FALSE(layoutOf("soldier.soldier_info_pop")->getControlButton("btn_replace")->isVisible());
}

TEST_F(SoldierScreensTest, ATapFeedsOneUnitTwoQuickTapsFeedOneAndClosingSendsNothing) {
  addScreen("soldier/soldier_info_pop", popSpec());
  open("soldier.soldier_info_pop");
  frames(2);
  open("soldier.soldier_refine", game::makeParams({{"equip_id", "e0006"}, {"openType", "soldier.soldier_info_pop"}}));
  frames(2);
  ASSERT_EQ(instances("soldier.soldier_refine").size(), 1u);
  auto c = instances("soldier.soldier_refine")[0];
  auto& v = static_cast<refine::View&>(*c->m_view);
  auto& m = static_cast<refine::Model&>(*c->m_model);
  ASSERT_TRUE(v.m_material_node_tab[0]);
  const engine::Size size = v.m_material_node_tab[0]->getContentSize();
  // The middle of the first slot in world coordinates, so that the touch goes through the real hit
  // test.
  const engine::Vec2 at = v.m_material_node_tab[0]->convertToWorldSpace({size.width / 2, size.height / 2});
  tapAt(at);
  // Waits for both the feeding and the exp bar's animation, as a tap during either would not test
  // a fresh start; 120 frames bound the wait.
  for (int i = 0; i < 120 && (v.feeding() || v.m_exp_up_ing); ++i) frame();
  EXPECT_EQ(m.usedCounts()[0], 1) << "a tap feeds one unit";
  // Two taps 0.04 s apart: the second touch stops the tick the first release left pending.
  tapAt(at);
  // One frame of 0.04 s, shorter than the feeding tick, so the first tap's unit has not been fed
  // when the second touch begins.
  frame(0.04f);
  tapAt(at);
  for (int i = 0; i < 120 && (v.feeding() || v.m_exp_up_ing); ++i) frame();
  EXPECT_EQ(m.usedCounts()[0], 2) << "two quick taps feed one more";
  // The closed fourth slot feeds nothing.
  ASSERT_TRUE(v.m_material_node_tab[3]);
  tap(v.m_material_node_tab[3]);
  frames(10);
  // Still the two units of 29 from the taps before, and nothing of 31 or 32.
  EXPECT_EQ(m.usedCounts(), (std::array<double, 3>{2, 0, 0}));
  c->updateMsg(99999);
  frames(2);
  EXPECT_TRUE(instances("soldier.soldier_refine").empty());
  EXPECT_EQ(sent("equip.level_up"), 0) << "closing sends nothing";
  // The fed units are counted in the pop's model alone. With two fed the store still holds 12, so
  // closing without a request loses nothing.
  EXPECT_EQ(store().getItemCountByCid("29"), 12);
  EXPECT_EQ(got("soldier.soldier_info_pop got showUI").size(), 1u);
}

}  // namespace
}  // namespace game_test
