// The older equipment and soldier screens' journey: the sample realm's returning player goes
// from the town's formation button to position 1's summary; the overview pop of e0001 opened by
// name leads, by its exchange button, to the summary's slot picker; opened again from the bag's
// side it leads by its level-up button to the old equipment scene "equip", where the enhance tab
// raises the piece one level and then to the player's level (the money falls by price(L) a
// level), the step-up tab's picker answers the scene and the step-up makes the piece 2141, and
// the suit tab's first slot opens the detail pop. Then the soldier upgrade scene of e0006: a tap
// and a hold feed its refine items, the refine matches the preview, and the advance tab's picker
// and step-up move the soldier on. The earlier scene "equip_old": on e0007 its suit tab turns
// `up_btn` off; on e0001's step-up tab its folder's pop, opened by name, answers it with a
// touched pick; the folder's own tab nodes are built in it. Each screen is photographed; rows, money, kinds, levels and
// item counts are checked against the realm's state.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/equip/equip.h"
#include "game/ui/equip/equip_description/equip_description.h"
#include "game/ui/equip/equip_step_up/equip_step_up.h"
#include "game/ui/equip_old/equip_old.h"
#include "game/ui/soldier/combin/modules_node.h"
#include "game/ui/soldier/combin/soldier_upgrade_refine_node.h"
#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/journey/gallery_touches.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kFrame = "game_formation";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kOverview = "pops.equip_overview_pop";
constexpr const char* kScene = "equip";
constexpr const char* kDetail = "pops.equip_detail_pop";
constexpr const char* kPicker = "equip.equip_step_up_pop";
constexpr const char* kSoldier = "soldier/soldier_upgrade";
constexpr const char* kFolderPop = "equip_old.equip_step_up_pop";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

class OlderEquipmentJourney : public ::testing::Test {
 protected:
  OlderEquipmentJourney() : j({.shotDir = shotDir("older_equipment"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  std::string label(const char* view, const char* name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  void settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool idle() {
    return j.waitFor([&] { return j.ctx().network && !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  double money() { return engine::loose::toNumber((*store().getUserStatusData())["money"]).value_or(-1); }
  json server() {
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    return env["data"];
  }
  double price(int level) {
    return (*j.ctx().config.getConfigTable("equip_level_up"))[std::to_string(level)]["strongthen_quality_4_money"].get<double>();
  }
  std::shared_ptr<game::ui::equip::View> sceneView() {
    auto c = j.control(kScene);
    return c ? std::dynamic_pointer_cast<game::ui::equip::View>(c->m_view) : nullptr;
  }
  // A button of the old scene's current tab node, touched.
  bool pressTab(int tab, const char* name) {
    auto v = sceneView();
    auto layout = v ? v->m_right_nodes[static_cast<size_t>(tab - 200)]->getContentNode() : nullptr;
    return layout && j.tap(layout->getMember(name));
  }
  bool tapTabBar(const std::shared_ptr<game::VQTabBar>& bar, size_t i) {
    return bar && i < bar->m_btnTable.size() && j.tap(bar->m_btnTable[i]);
  }
  bool tapCell(const char* view, int index) {
    game::Gallery* g = journey::galleryOf(j, view);
    auto v = g ? g->getView() : nullptr;
    auto cell = v ? v->cellAtIndex(index) : nullptr;
    if (!cell) return false;
    j.tapAt(cell->convertToWorldSpace({v->getContentSize().width / 8, v->getContentSize().height / 4}));
    settle();
    return true;
  }
  void openByName(const char* view, json params) {
    j.ctx().framework.openView(view, game::makeParams(std::move(params)));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == view || j.hasPop(view); }, 300, view));
    settle(10);
  }

  Journey j;
};

TEST_F(OlderEquipmentJourney, OverviewOldEquipmentSceneAndSoldierUpgrade) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  settle(30);
  j.shootNow();
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary"));
  settle(10);
  j.shootNow();

  // The overview of e0001 at position 1; its exchange button reaches the summary's picker.
  openByName(kOverview, {{"equipId", "e0001"}, {"index", 1}, {"pos", 1}, {"openType", "equip_explain_open"}});
  j.shootNow();
  EXPECT_EQ(label(kOverview, "property_1"), "+80");
  ASSERT_TRUE(j.press(kOverview, 104));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker); }, 300, "the summary's slot picker"));
  EXPECT_FALSE(j.hasPop(kOverview));
  settle(10);
  j.shootNow();
  j.control(kSlotPicker)->closeView();
  settle(4);

  // The earlier scene on e0001's step-up tab (candidates e0021 and e0022), and its folder's pop
  // opened by name with the candidates as its parameter: a touched cell answers the scene, whose
  // slot shows the pick.
  openByName("equip_old", {{"equip_id", "e0001"}, {"openType", "equip_stepup"}});
  auto earlier = std::dynamic_pointer_cast<game::ui::equip_old::View>(j.control("equip_old")->m_view);
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->curBtntag, 202);
  j.shootNow();
  auto oldStep = std::dynamic_pointer_cast<game::ui::equip::equip_step_up::Node>(earlier->m_right_nodes[2]);
  ASSERT_TRUE(oldStep);
  const std::vector<std::string> list = oldStep->candidates();
  ASSERT_GE(list.size(), 2u) << "a pick other than the slot's first candidate";
  EXPECT_EQ(oldStep->temp, list.front());
  openByName(kFolderPop, json(list));
  j.shootNow();
  ASSERT_TRUE(tapCell(kFolderPop, static_cast<int>(list.size()) - 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kFolderPop); }, 120, "the folder's pop closing"));
  settle(6);
  EXPECT_EQ(oldStep->temp, list.back()) << "the answer to the parent reached the scene";
  j.shootNow();

  // The folder's own tab nodes, which no scene loads: each built in the earlier scene.
  auto earlierControl = j.control("equip_old");
  auto variants = game::ui::equip::makeTabNodes(earlierControl, true);
  for (int tab : {202, 201, 200}) {
    SCOPED_TRACE(tab);
    auto& shown = earlier->m_right_nodes[static_cast<size_t>(earlier->curBtntag - 200)];
    if (shown) shown->destroy();
    auto& node = variants[static_cast<size_t>(tab - 200)];
    ASSERT_TRUE(node->createNode(earlier->m_layout->getMember("m_add_node")));
    node->updateContent(earlier->m_equid, std::to_string(tab));
    settle(4);
    j.shootNow();
    auto layout = node->getContentNode();
    if (tab == 202) {
      EXPECT_TRUE(layout->getMember("equip_property_node_3")->isVisible()) << "the step's gain row";
    } else if (tab == 201) {
      const double P = engine::loose::toNumber((*store().getUserStatusData())["level"]).value_or(0);
      auto after = std::dynamic_pointer_cast<engine::LabelTTF>(layout->getMember("after_level_label"));
      EXPECT_EQ(after->getString(), "Lv. " + engine::loose::numberText(P)) << "the player's level";
    } else {
      auto suit = std::dynamic_pointer_cast<game::ui::equip::equip_description::Node>(node);
      ASSERT_TRUE(suit && suit->m_tableView && !suit->m_levels.empty());
      auto item = suit->m_tableView->cellAtIndex(0)->getChildByTag(game::ui::equip::equip_description::kItemTag);
      EXPECT_FLOAT_EQ(item->getPositionY(), suit->heightOf(0) - 90) << "the item at its height - 90";
    }
    node->destroy();
  }

  // From the bag's side: the level-up button opens the old equipment scene on its enhance tab.
  openByName(kOverview, {{"equipId", "e0001"}, {"index", 1}, {"pos", 1}, {"openType", "pack_open"}});
  ASSERT_TRUE(j.press(kOverview, 102));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScene; }, 300, "the old equipment scene"));
  settle(10);
  ASSERT_TRUE(sceneView());
  EXPECT_EQ(sceneView()->curBtntag, 201);
  j.shootNow();
  auto attr = [&] { return std::floor(server()["equip"]["e0001"]["attr_abilitys"]["1"].get<double>()); };
  EXPECT_EQ(label(kScene, "shuxing_zhi_label_2"), engine::loose::numberText(attr()));
  const double before = money();
  ASSERT_TRUE(pressTab(201, "equip_enhance_btn"));
  settle(2);
  ASSERT_TRUE(idle());
  settle(4);
  EXPECT_EQ(money(), before - price(6));
  EXPECT_EQ(server()["equip"]["e0001"]["level"], 7);
  EXPECT_EQ(label(kScene, "shuxing_zhi_label_2"), engine::loose::numberText(attr()));
  EXPECT_EQ(label(kScene, "shuxing_zhi_label_2"), "88");
  const double before2 = money();
  ASSERT_TRUE(pressTab(201, "equip_enhance_max_btn"));
  settle(2);
  ASSERT_TRUE(idle());
  settle(4);
  double spent = 0;
  for (int l = 7; l < 12; ++l) spent += price(l);
  EXPECT_EQ(server()["equip"]["e0001"]["level"], 12);
  EXPECT_EQ(money(), before2 - spent);
  EXPECT_EQ(label(kScene, "equip_level"), "Lv. 12");
  EXPECT_EQ(label(kScene, "shuxing_zhi_label_2"), engine::loose::numberText(attr()));

  // The step-up tab: the picker's answer reaches the scene, the step-up makes 2141.
  ASSERT_TRUE(tapTabBar(sceneView()->m_tabBar, 2));
  settle(6);
  EXPECT_EQ(sceneView()->curBtntag, 202);
  j.shootNow();
  ASSERT_TRUE(pressTab(202, "material_btn"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the material picker"));
  settle(20);
  j.shootNow();
  ASSERT_TRUE(tapCell(kPicker, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 120, "the picker closing"));
  settle(6);
  auto stepNode = std::dynamic_pointer_cast<game::ui::equip::equip_step_up::Node>(sceneView()->m_right_nodes[2]);
  ASSERT_TRUE(stepNode);
  const std::string picked = stepNode->temp;
  EXPECT_TRUE(picked == "e0021" || picked == "e0022") << picked;
  ASSERT_TRUE(pressTab(202, "step_up_btn"));
  settle(2);
  ASSERT_TRUE(idle());
  settle(6);
  EXPECT_EQ(server()["equip"]["e0001"]["c_id"], 2141);
  EXPECT_EQ(store().getEquipDataById("e0001").equip->at("c_id"), 2141);
  EXPECT_EQ(label(kScene, "shuxing_zhi_label_2"), engine::loose::numberText(attr()));

  // The suit tab: its first slot opens the detail pop; 99999 closes it.
  ASSERT_TRUE(tapTabBar(sceneView()->m_tabBar, 0));
  settle(6);
  j.shootNow();
  ASSERT_TRUE(pressTab(200, "slot_btn_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDetail); }, 120, "the detail pop"));
  settle(6);
  j.shootNow();
  EXPECT_EQ(label(kDetail, "equip_name"), "光束剑");
  ASSERT_TRUE(j.press(kDetail, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kDetail); }, 120, "the detail pop closing"));

  // The soldier upgrade scene of e0006 on its refine tab: a tap, a hold, the refine.
  openByName(kSoldier, {{"equip_id", "e0006"}, {"openType", "refine"}});
  auto soldierView = [&] { return std::dynamic_pointer_cast<game::ui::soldier_soldier_upgrade::View>(j.control(kSoldier)->m_view); };
  auto panel = [&] { return std::dynamic_pointer_cast<game::ui::soldier_combin::soldier_upgrade_refine_node>(soldierView()->m_panel); };
  ASSERT_TRUE(panel());
  j.shootNow();
  const double have29 = store().getItemCountByCid("29"), have31 = store().getItemCountByCid("31");
  auto slot = [&](int k) { return panel()->getContentNode()->getMember("node_materal_" + std::to_string(k)); };
  ASSERT_TRUE(j.tap(slot(1)));
  settle(10);
  auto s2 = slot(2);
  const engine::Size size = s2->getContentSize();
  const engine::Vec2 at = s2->convertToWorldSpace({size.width / 2, size.height / 2});
  j.ctx().engine.director.getTouchDispatcher().touchBegan(1, at);
  settle(60);
  j.ctx().engine.director.getTouchDispatcher().touchEnded(1, at);
  settle(10);
  const double previewLevel = panel()->lv, previewExp = panel()->exp;
  auto* model = dynamic_cast<game::ui::soldier_soldier_upgrade::Model*>(j.control(kSoldier)->m_model.get());
  const auto [fed, any] = model->getSelectMaterialTab();
  ASSERT_TRUE(any);
  ASSERT_TRUE(j.tap(panel()->getContentNode()->getMember("btn_refine")));
  settle(2);
  ASSERT_TRUE(idle());
  settle(6);
  const json record = server()["equip"]["e0006"];
  EXPECT_EQ(record["level"].get<double>(), previewLevel);
  EXPECT_EQ(record["exp"].get<double>(), previewExp);
  EXPECT_EQ(store().getItemCountByCid("29"), have29 - fed.at(0));
  EXPECT_EQ(store().getItemCountByCid("31"), have31 - fed.at(1));
  EXPECT_EQ(fed.at(0), 1) << "a tap feeds one unit";

  // The advance tab: the picker (601), a pick, the step-up (501).
  ASSERT_TRUE(tapTabBar(soldierView()->m_tabBar, 0));
  settle(6);
  j.shootNow();
  ASSERT_TRUE(j.tap(soldierView()->m_panel->getContentNode()->getMember("btn_material_select")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the soldier's material picker"));
  settle(20);
  j.shootNow();
  ASSERT_TRUE(tapCell(kPicker, 0));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 120, "the picker closing"));
  settle(6);
  EXPECT_EQ(model->m_cur_setup_material_id, "e0601");
  ASSERT_TRUE(j.tap(soldierView()->m_panel->getContentNode()->getMember("btn_advance")));
  settle(2);
  ASSERT_TRUE(idle());
  settle(6);
  EXPECT_EQ(server()["equip"]["e0006"]["c_id"], 2540);
  EXPECT_FALSE(server()["equip"].contains("e0601"));

  // The early module node has no opener: built over the scene, photographed.
  auto early = game::TabNode::make<game::ui::soldier_combin::early::soldier_modules_node>(j.control(kSoldier));
  ASSERT_TRUE(early->createNode(j.control(kSoldier)->m_view->getRootView()));
  settle(4);
  j.shootNow();
  EXPECT_TRUE(early->m_items[2]->getChildByTag(2)->isVisible());
  EXPECT_FALSE(early->m_items[3]->getChildByTag(2)->isVisible());
  early->destroy();

  // The earlier scene on e0007 (no suit): its suit tab turns up_btn off; on the enhance tab the
  // piece stands at the player's level.
  openByName("equip_old", {{"equip_id", "e0007"}, {"openType", "equip_detail"}});
  j.shootNow();
  auto up = j.member<host::ControlButton>("equip_old", "up_btn");
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->isEnabled());
  earlier = std::dynamic_pointer_cast<game::ui::equip_old::View>(j.control("equip_old")->m_view);
  ASSERT_TRUE(earlier && tapTabBar(earlier->m_tabBar, 1));
  settle(6);
  j.shootNow();
  auto enhance = earlier->m_right_nodes[1]->getContentNode();
  ASSERT_TRUE(enhance);
  EXPECT_TRUE(enhance->getMember("enhance_describ")->isVisible()) << "at the player's level";
  EXPECT_FALSE(enhance->getMember("enhance_btn_node")->isVisible());
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(enhance->getMember("before_level_label"))->getString(), "Lv. 12");

}

}  // namespace
