// The soldier upgrade scene over the real framework with the sample player: the first tab by
// openType, the advance panel's button at equal money and the advancing flag through success
// and failure (the mend), taps feeding one unit each into the padded materials, a hold stopped
// at the soldier's cap, and a rebuilt refine panel starting from the owned counts (the mend).
#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "game/ui/soldier/combin/modules_node.h"
#include "game/ui/soldier/combin/soldier_upgrade_advance_node.h"
#include "game/ui/soldier/combin/soldier_upgrade_refine_node.h"
#include "game/ui/soldier/soldier_upgrade/soldier_upgrade.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/soldier/soldier_screen_fixture.h"

namespace game_test {
namespace {

namespace su = game::ui::soldier_soldier_upgrade;
namespace cb = game::ui::soldier_combin;
constexpr const char* kScene = "soldier/soldier_upgrade";

class SoldierUpgrade : public SoldierScreens {
 protected:
  SoldierUpgrade() {
    for (const char* name : {"exp_bg.png", "exp_show.png"}) {
      eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(100, 10)), name);
    }
  }
  void openScene(const std::string& type) {
    open(kScene, game::makeParams({{"equip_id", "e0006"}, {"openType", type}}));
    frames(3);
  }
  su::Model* model() { return dynamic_cast<su::Model*>(screen(kScene)->m_model.get()); }
  su::Control* control() { return dynamic_cast<su::Control*>(screen(kScene).get()); }
  std::shared_ptr<su::View> view() { return std::dynamic_pointer_cast<su::View>(screen(kScene)->m_view); }
  std::shared_ptr<cb::soldier_upgrade_refine_node> refinePanel() {
    return std::dynamic_pointer_cast<cb::soldier_upgrade_refine_node>(view()->m_panel);
  }
  engine::NodePtr panelMember(const std::string& name) {
    auto p = view()->m_panel;
    return p && p->getContentNode() ? p->getContentNode()->getMember(name) : nullptr;
  }
  engine::Vec2 centre(const engine::NodePtr& n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void tapSlot(int k) {
    auto slot = panelMember("node_materal_" + std::to_string(k));
    ASSERT_TRUE(slot);
    tapAt(centre(slot));
    frames(8);  // the tick after the release feeds its batch
  }
  void pressPanel(const std::string& button) {
    auto b = panelMember(button);
    ASSERT_TRUE(b) << button;
    tap(b);
    frames(3);
  }
  bool buttonOn(const std::string& button) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(panelMember(button));
    return b && b->isEnabled();
  }
  double owned(const std::string& item) { return store().getItemCountByCid(item); }
  std::string labelText(const engine::NodePtr& n) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(n);
    return l ? l->getString() : "<none>";
  }
  std::string labelOf(const std::string& view, const std::string& name) { return labelText(member(view, name)); }
  bool shown(const std::string& view, const std::string& name) {
    auto n = member(view, name);
    return n && n->isVisible();
  }
};

TEST_F(SoldierUpgrade, FirstTabByOpenType) {
  openScene("refine");
  ASSERT_TRUE(view());
  EXPECT_EQ(view()->m_panelType, "refine");
  EXPECT_TRUE(refinePanel());
  EXPECT_EQ(model()->m_material_id_tab, (std::vector<std::string>{"29", "31", "32", "640"}));
  EXPECT_EQ(labelOf(kScene, "wuqi_leixing_label"), "Gellowan");
  openScene("other");
  EXPECT_FALSE(view()->m_panel) << "no tab, no panel";
  EXPECT_FALSE(shown(kScene, "shuxing_zhi_add_label_1")) << "no gain";
}

TEST_F(SoldierUpgrade, AdvanceButtonAtEqualMoneyAndTheAdvancingFlag) {
  // e0006: kind 2530 -> 2540 for 1500; candidate e0601.
  struct Case {
    double money;
    bool enabled;
  } cases[] = {{1500, true}, {1499, false}};
  for (const Case& c : cases) {
    setStatus("money", c.money);
    openScene("advance");
    EXPECT_EQ(buttonOn("btn_advance"), c.enabled) << c.money;
  }
  setStatus("money", 1500);
  openScene("advance");
  EXPECT_EQ(model()->m_cur_setup_material_id, "e0601") << "the first candidate";
  screen(kScene)->updateMsg("upgrade_advance_btnclick", 501);
  frames(2);
  ASSERT_EQ(sent("equip.step_up"), 1);
  EXPECT_TRUE(control()->m_isAdvance_ing);
  screen(kScene)->updateMsg("upgrade_advance_btnclick", 501);
  frames(2);
  EXPECT_EQ(sent("equip.step_up"), 1) << "one at a time";
  requests->fail(-1);
  frames(3);
  EXPECT_FALSE(control()->m_isAdvance_ing) << "a failure clears the flag";
  EXPECT_EQ(model()->m_cur_setup_material_id, "e0601") << "the material stays";

  screen(kScene)->updateMsg("upgrade_advance_btnclick", 501);
  frames(2);
  ASSERT_EQ(sent("equip.step_up"), 1);
  EXPECT_EQ(paramsOf(0)["material"], "e0601");
  answer();
  EXPECT_TRUE(model()->m_cur_setup_material_id.empty()) << "a success clears the material";
  frames(180);
  EXPECT_EQ(model()->m_cur_setup_material_id, "e0601") << "the refill picks the first candidate again";
  EXPECT_FALSE(control()->m_isAdvance_ing) << "the effect's end (or its absence) clears the flag";
}

TEST_F(SoldierUpgrade, TapsFeedOneUnitEachAndTheRequestPadsToFour) {
  setStatus("level", 30);
  openScene("refine");
  const double have = owned("29");
  ASSERT_GE(have, 3);
  for (int i = 0; i < 3; ++i) tapSlot(1);
  EXPECT_EQ(model()->getLastMaterialCount(1), have - 3);
  auto cell = refinePanel()->m_material_node_tab[0];
  EXPECT_EQ(labelText(cell->getMember("label_owncount")), engine::loose::numberText(have - 3));
  EXPECT_TRUE(refinePanel()->flashFlag);
  EXPECT_FALSE(refinePanel()->feeding());
  pressPanel("btn_refine");
  ASSERT_EQ(sent("equip.level_up"), 1);
  EXPECT_EQ(paramsOf(0)["materials"], "3_0_0_0");
}

TEST_F(SoldierUpgrade, AHoldStopsAtTheSoldiersCap) {
  // e0006 at 10 of lv_limit 11, the player at 30: item 31 (50 exp) against need(10) = 500; the
  // eleventh unit passes the level and the hold stops there.
  setStatus("level", 30);
  auto& equips = *store().getEquipData();
  equips["e0006"]["level"] = 10;
  equips["e0006"]["exp"] = 0;
  (*store().getItemsData())["31"] = json::array({200});
  openScene("refine");
  auto slot = panelMember("node_materal_2");
  ASSERT_TRUE(slot);
  touches().touchBegan(1, centre(slot));
  frames(90);
  EXPECT_TRUE(isOpen("pops/tip_pop")) << "the cap's tip";
  frames(210);
  touches().touchEnded(1, centre(slot));
  frames(10);
  EXPECT_EQ(refinePanel()->lv, 11) << "never past the cap";
  EXPECT_FALSE(refinePanel()->feeding());
  const double fed = 200 - model()->getLastMaterialCount(2);
  EXPECT_EQ(fed, 11) << "the unit that reaches the cap, no more";
}

// A batch that meets a limit feeds nothing: item 29 (10 exp) against need(10) = 500 takes 51
// units; a hold has fed 45 after 20 ticks, and the 21st tick's batch of 9 would reach the
// cap at its sixth unit and go past it. That batch is not fed: the hold stops at 45 units with
// the tip, and the level stays (a tap then feeds on one unit at a time).
TEST_F(SoldierUpgrade, ABatchThatMeetsTheCapFeedsNothing) {
  setStatus("level", 30);
  auto& equips = *store().getEquipData();
  equips["e0006"]["level"] = 10;
  equips["e0006"]["exp"] = 0;
  (*store().getItemsData())["29"] = json::array({200});
  openScene("refine");
  auto slot = panelMember("node_materal_1");
  ASSERT_TRUE(slot);
  touches().touchBegan(1, centre(slot));
  frames(140);  // 21 ticks
  EXPECT_TRUE(isOpen("pops/tip_pop")) << "the cap's tip";
  EXPECT_FALSE(refinePanel()->feeding());
  frames(60);
  touches().touchEnded(1, centre(slot));
  frames(10);
  EXPECT_EQ(200 - model()->getLastMaterialCount(1), 45) << "the batch that met the cap was not fed";
  EXPECT_EQ(refinePanel()->lv, 10);
  EXPECT_EQ(refinePanel()->exp, 450);
}

TEST_F(SoldierUpgrade, ARebuiltRefinePanelStartsFromTheOwnedCounts) {
  setStatus("level", 30);
  openScene("refine");
  tapSlot(1);
  tapSlot(1);
  EXPECT_EQ(model()->getLastMaterialCount(1), owned("29") - 2);
  screen(kScene)->updateMsg("tab_btnclick", su::kTabAdvance);
  frames(2);
  screen(kScene)->updateMsg("tab_btnclick", su::kTabRefine);
  frames(2);
  EXPECT_EQ(model()->getLastMaterialCount(1), owned("29")) << "nothing fed stays hidden";
  pressPanel("btn_refine");
  EXPECT_EQ(sent("equip.level_up"), 0);
  EXPECT_TRUE(isOpen("pops/tip_pop")) << "请选择升级材料";
}

// The early module node has no opener: built here in the scene's holder.
TEST_F(SoldierUpgrade, EarlyModuleNodeLightsThreePipsAndQueuesItsTags) {
  openScene("other");
  auto holder = member(kScene, "m_add_node");
  ASSERT_TRUE(holder);
  auto node = game::TabNode::make<cb::early::soldier_modules_node>(screen(kScene));
  EXPECT_FALSE(node->createNode(nullptr));
  ASSERT_TRUE(node->createNode(holder));
  for (int i = 1; i <= cb::early::kPips; ++i) {
    auto lit = node->m_items[static_cast<size_t>(i - 1)]->getChildByTag(cb::early::kLitTag);
    ASSERT_TRUE(lit) << i;
    EXPECT_EQ(lit->isVisible(), i <= 3) << i;
    EXPECT_TRUE(node->m_items[static_cast<size_t>(i - 1)]->getChildByTag(1)->isVisible()) << "tag 1 unchanged";
  }
  auto* c = screen(kScene).get();
  const size_t queued = c->m_msg ? c->m_msg->size() : 0;
  tap(node->getContentNode()->getMember("btn_module"));
  EXPECT_EQ(c->m_msg ? c->m_msg->size() : 0, queued + 1) << "the tag is queued on the control";
  node->destroy();
  EXPECT_FALSE(node->isCreated());
}

}  // namespace
}  // namespace game_test
