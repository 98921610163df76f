// The old equipment scene "equip" over the real framework with the sample player: the first tab
// by openType and the rows with their gains per tab, the enhance tab's buttons over price(L)
// (the mend) with its tutorial pair, a success redrawing at once, the step-up tab's checks and
// the picker's answer reaching the scene as a stand-in, the suit tab's slots, cells and
// refusals, and the detail pop's rows.
#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "game/ui/equip/equip.h"
#include "game/ui/equip/equip_description/equip_description.h"
#include "game/ui/equip/equip_enhance/equip_enhance.h"
#include "game/ui/equip/equip_step_up/equip_step_up.h"
#include "game/ui/equip_old/equip_old.h"
#include "game/ui/equip_old/equip_step_up_pop/equip_step_up_pop.h"
#include "game/ui/pops/equip_overview_pop/equip_overview_pop.h"
#include "tests/game/equipment/equipment_screen_fixture.h"

namespace game_test {
namespace {

namespace sc = game::ui::equip;
// Names under which open(), screen(), isOpen() and closeAllOf() find a screen. The helpers of the
// base fixture below are tied to kScene.
constexpr const char* kScene = "equip";
constexpr const char* kDetail = "pops.equip_detail_pop";
constexpr const char* kPicker = "equip.equip_step_up_pop";
constexpr const char* kQuickMoney = "quick_to_buy.quick_buy_money";

// Base fixture of the whole suite: OverviewPop and EarlierScene derive from it, so the attribute
// set in its constructor holds for their tests too. Tests change pieces, status and config first
// and open a screen afterwards, so that the screen is built from the changed data.
class OlderEquipScene : public EquipScreens {
 protected:
  // The kind gives 40 + 5 x 8 = 80 at level 6. The stored value carries an extra 0.6 so that a row
  // showing "80" also proves the rounding down.
  OlderEquipScene() {
    // The sample's attributes as the realm keeps them (kind 2140 [1, 40, 8] at level 6).
    piece("e0001")["attr_abilitys"] = {{"1", 80.6}};
  }
  // Opens the scene and runs two frames, so the checks that follow read it after those frames.
  // Calling it again within a test opens the scene anew with the new parameters.
  void openScene(const std::string& id, const std::string& openType) {
    open(kScene, game::makeParams({{"equip_id", id}, {"openType", openType}}));
    frames(2);
  }
  // Null when the scene is not open or its view has another type. It is not virtual: tabLayout,
  // and through it tabLabel, tabShown and press, keep using this one even in a derived fixture
  // with its own view().
  std::shared_ptr<sc::View> view() {
    auto c = screen(kScene);
    return c ? std::dynamic_pointer_cast<sc::View>(c->m_view) : nullptr;
  }
  // Tab ids start at 200 and the nodes at index 0, so 201 reads m_right_nodes[1]. The index is not
  // checked here; pass 200, 201 or 202. A closed scene gives null.
  std::shared_ptr<host::LayoutNode> tabLayout(int tab) {
    auto v = view();
    return v ? v->m_right_nodes[static_cast<size_t>(tab - 200)]->getContentNode() : nullptr;
  }
  // A missing tab gives the text "<no tab>", so a comparison fails with a readable message instead
  // of a null access.
  std::string tabLabel(int tab, const std::string& name) {
    auto l = tabLayout(tab);
    return l ? labelText(l->getMember(name)) : "<no tab>";
  }
  // No tab, no such member and a hidden member all give false. A test that expects false is
  // therefore best paired with one that expects true on the same tab.
  bool tabShown(int tab, const std::string& name) {
    auto l = tabLayout(tab);
    auto n = l ? l->getMember(name) : nullptr;
    return n && n->isVisible();
  }
  // A real touch on a button of the tab's layout.
  void press(int tab, const std::string& button) {
    // A failed ASSERT leaves press only, not the calling test, which goes on to its own checks of
    // what was sent or opened.
    auto l = tabLayout(tab);
    ASSERT_TRUE(l) << tab;
    auto b = l->getMember(button);
    ASSERT_TRUE(b) << button;
    tap(b);
    frames(2);
  }
  // Reads the price from the config table, so expected costs follow the data instead of being
  // typed in. Level 9 with the default quality reads row "9", column "strongthen_quality_4_money".
  double priceOf(int level, int quality = 4) {
    return (*ctx->config.getConfigTable("equip_level_up"))[std::to_string(level)]
        ["strongthen_quality_" + std::to_string(quality) + "_money"].get<double>();
  }
};

TEST_F(OlderEquipScene, FirstTabAndRowGainsByOpenType) {
  // e0001: one ability, shown in row 2; value floor(80.6); the player at 12.
  struct Case {
    const char* openType;
    // The tab expected to be current after opening; an openType the scene does not know falls back
    // to 200.
    int tab;
    const char* gain;  // "" hidden
  } cases[] = {
      {"equip_detail", 200, ""},
      {"equip_levelup", 201, "+8"},
      {"equip_stepup", 202, "+9"},  // 2141 [1, 44, 9] at 6: 89, minus 80
      {"something_else", 200, ""},
  };
  // Opens the scene anew for each openType. The name, value, level and type label stay the same
  // whichever tab comes first; the tab and the gain are what differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openType);
    openScene("e0001", c.openType);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->curBtntag, c.tab);
    ASSERT_TRUE(tabLayout(c.tab)) << "the tab's node is built";
    EXPECT_TRUE(view()->m_right_nodes[static_cast<size_t>(c.tab - 200)]->isCreated());
    EXPECT_TRUE(shown(kScene, "shuxing_node_2"));
    for (const char* hidden : {"shuxing_node_1", "shuxing_node_3", "shuxing_node_4"}) EXPECT_FALSE(shown(kScene, hidden));
    EXPECT_EQ(labelOf(kScene, "shuxing_name_label_2"), "攻击强度");
    EXPECT_EQ(labelOf(kScene, "shuxing_zhi_label_2"), "80");
    // *c.gain is the first character, zero for "", so an empty gain asks for a hidden label. The
    // text is compared only when the label should be seen.
    EXPECT_EQ(shown(kScene, "shuxing_zhi_add_label_2"), *c.gain != 0);
    if (*c.gain) EXPECT_EQ(labelOf(kScene, "shuxing_zhi_add_label_2"), c.gain);
    EXPECT_EQ(labelOf(kScene, "equip_level"), "Lv. 6");
    EXPECT_FALSE(shown(kScene, "equip_step")) << "step 0 hides the step";
    EXPECT_EQ(labelOf(kScene, "wuqi_leixing_label"), "武器");
  }
  // Pressing the tabs: the rows follow the tab; pressing the selected one again does nothing.
  openScene("e0001", "equip_detail");
  // From the detail tab, which shows no gain, to the enhance tab. One level more adds the kind's
  // growth of 8, hence "+8" without the scene being opened again.
  view()->switchTab(201);
  EXPECT_EQ(labelOf(kScene, "shuxing_zhi_add_label_2"), "+8");
  EXPECT_FALSE(view()->m_right_nodes[0]->isCreated()) << "one tab node at a time";
  view()->switchTab(201);
  // The second press must not destroy the node that is already built; a switch that tore down
  // first and then found nothing to do would fail here.
  EXPECT_TRUE(view()->m_right_nodes[1]->isCreated());
}

TEST_F(OlderEquipScene, GainsAreZeroAtThePlayersLevelAndAtTheTopStep) {
  // Level 12 equals the player's level, so there is no level left to gain: both level labels read
  // 12, the gain is zero and the description takes the place of the button node.
  piece("e0001")["level"] = 12;
  openScene("e0001", "equip_levelup");
  EXPECT_EQ(labelOf(kScene, "shuxing_zhi_add_label_2"), "+0");
  EXPECT_TRUE(tabShown(201, "enhance_describ"));
  EXPECT_FALSE(tabShown(201, "enhance_btn_node"));
  EXPECT_EQ(tabLabel(201, "before_level_label"), "Lv. 12");
  EXPECT_EQ(tabLabel(201, "after_level_label"), "Lv. 12");
  // e0007: kind 2120 has no step-up row.
  openScene("e0007", "equip_stepup");
  // With no next kind to compare with, the gain is zero rather than hidden, the cost reads 0 and
  // the node for the result is not shown.
  EXPECT_EQ(labelOf(kScene, "shuxing_zhi_add_label_2"), "+0");
  EXPECT_TRUE(tabShown(202, "step_up_describ"));
  EXPECT_FALSE(tabShown(202, "step_after_node"));
  EXPECT_EQ(tabLabel(202, "cost_money"), "0");
  EXPECT_TRUE(tabLayout(202)->getMember("step_up_btn")->isGrey()) << "greyed but pressable";
}

TEST_F(OlderEquipScene, EnhanceButtonsTestAndBuyPriceOfTheCurrentLevel) {
  // L 9, P 10: money = price(9) < price(10). Both buttons send (the tab once tested price(L + 1)).
  piece("e0001")["level"] = 9;
  // One above the piece's level 9, so a level can still be gained and money alone decides the
  // outcome.
  setStatus("level", 10);
  // Guards the point of the test. With money at exactly price(9), a check against price(10) would
  // refuse, but that shows only while the two prices differ.
  ASSERT_LT(priceOf(9), priceOf(10));
  struct Case {
    const char* button;
    // Either exactly price(9), which is enough, or one less, which is not; the pair pins the
    // comparison at its limit.
    double money;
    bool sends;
    // The to_max value expected in the request: "1" from the max button, "0" from the single one.
    // It stays empty where nothing is sent.
    const char* toMax;
  } cases[] = {
      {"equip_enhance_max_btn", priceOf(9), true, "1"},
      {"equip_enhance_btn", priceOf(9), true, "0"},
      {"equip_enhance_max_btn", priceOf(9) - 1, false, ""},
      {"equip_enhance_btn", priceOf(9) - 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.money));
    // Set before the scene opens. The cost label must read price(9) in all four cases, whether or
    // not the player can pay.
    setStatus("money", c.money);
    openScene("e0001", "equip_levelup");
    EXPECT_EQ(tabLabel(201, "cost_money"), engine::loose::numberText(priceOf(9)));
    press(201, c.button);
    EXPECT_EQ(sent("equip.level_up"), c.sends ? 1 : 0);
    if (c.sends) {
      // Index 0 is this case's own request, because the queue is emptied at the end of each pass.
      EXPECT_EQ(paramOf(0, "to_max"), c.toMax);
      EXPECT_EQ(paramOf(0, "equip_id"), "e0001");
    } else {
      ASSERT_TRUE(isOpen(kQuickMoney)) << "the money quick buy";
      // The shortfall is passed on, not the full price: price(9) - (price(9) - 1) = 1.
      EXPECT_EQ(screen(kQuickMoney)->m_model->m_params->get("need_money"), 1);
      // Closed here so that isOpen in the next short case cannot be satisfied by this pop.
      closeAllOf(kQuickMoney);
    }
    // Without this, the request of one case would be counted in the next, and the expected counts
    // of 1 and 0 would no longer hold.
    requests->pending.clear();
  }
}

TEST_F(OlderEquipScene, EnhanceSuccessRedrawsAtOnceAndTheTutorialPairFrom808) {
  reach(800);
  openScene("e0001", "equip_levelup");
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 800) << "below 808 nothing is asked";
  press(201, "equip_enhance_btn");
  ASSERT_EQ(sent("equip.level_up"), 1);
  // The test raises the level itself, after the request has gone out and before answer(), since
  // the reply's callback redraws from the piece as it stands then.
  piece("e0001")["level"] = 7;
  answer();
  // No frames() stands between answer() and these checks on purpose. Adding one would let a redraw
  // on a later tick pass as well.
  EXPECT_EQ(tabLabel(201, "before_level_label"), "Lv. 7") << "redrawn in the reply's callback";
  EXPECT_EQ(tabLabel(201, "cost_money"), engine::loose::numberText(priceOf(7)));
  EXPECT_EQ(labelOf(kScene, "equip_level"), "Lv. 7");
  auto effects = member(kScene, "anim_node_2");
  ASSERT_TRUE(effects);
  // Counted after the reply but before any frame, so the comparison below isolates the one effect
  // that the following frames add.
  const size_t before = effects->getChildren().size();
  frames(3);
  EXPECT_EQ(effects->getChildren().size(), before + 1) << "the effect follows on a later tick";

  reach(808);
  // Opening the enhance tab is enough to move the guide from 808 to 810; no button is pressed in
  // this half.
  openScene("e0001", "equip_levelup");
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 810) << "809 shown, then 810 recorded";
}

TEST_F(OlderEquipScene, StepUpChecksInOrderAndThePickersAnswerReachesTheScene) {
  // e0001 (2140 -> 2141: need_level 10, need_money 2000), candidates e0021 and e0022.
  struct Case {
    const char* name;
    // The piece's own level and the player's money, set against the step's need_level 10 and
    // need_money 2000.
    double level, money;
    bool candidates;
    // Since the text of the tip names the check that failed, it also shows which check ran first.
    const char* tip;  // "" sends
  } cases[] = {
      {"level and money short, no candidate", 6, 0, false, "该装备没有同品质同类型的装备材料，不能进阶!!!"},
      {"piece's level short, money short too", 9, 0, true, "等级不足，请升级!!!"},
      {"money short", 10, 1999, true, "Quorath币不足，请充值!!!"},
      {"all met", 10, 2000, true, ""},
  };
  // The rows prove the order. The first fails all three checks and gets the candidate tip; the
  // second fails level and money and gets the level tip; the third lacks one coin, 1999 of 2000;
  // the fourth meets both limits exactly and sends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    piece("e0001")["level"] = c.level;
    setStatus("money", c.money);
    // Copies, not references: they must keep the pieces as they were while the originals are
    // changed below.
    json saved = piece("e0021");
    json saved2 = piece("e0022");
    if (!c.candidates) {
      // Both pieces stay in the store; changing their kinds is enough to empty the candidate list.
      piece("e0021")["c_id"] = 2130;  // another quality
      piece("e0022")["c_id"] = 2730;
    }
    openScene("e0001", "equip_stepup");
    press(202, "step_up_btn");
    if (*c.tip) {
      EXPECT_TRUE(sceneShows(c.tip));
      EXPECT_EQ(sent("equip.step_up"), 0);
    } else {
      ASSERT_EQ(sent("equip.step_up"), 1);
      EXPECT_EQ(paramOf(0, "master"), "e0001");
      // No pick was made, yet a material is sent. The test accepts any id here, as two candidates
      // would do.
      EXPECT_FALSE(paramOf(0, "material").empty());
    }
    requests->pending.clear();
    // Restored in every pass, because later cases and the picker part after the loop need both
    // candidates again.
    piece("e0021") = saved;
    piece("e0022") = saved2;
  }
  // The slot opens the picker with the candidates and flag false; its answer, addressed to the
  // live step-up pop, reaches the scene and fills the slot.
  openScene("e0001", "equip_stepup");
  press(202, "material_btn");
  ASSERT_TRUE(isOpen(kPicker));
  const json data = screen(kPicker)->m_model->m_params->get("data");
  // Both matching pieces, e0021 and e0022, are offered.
  EXPECT_EQ(data.size(), 2u);
  EXPECT_EQ(screen(kPicker)->m_model->m_params->get("flag"), false);
  closeAllOf(kPicker);
  // The step-up tab is 202, so its node sits at index 2. The cast gives access to temp, which the
  // base type used for the list is not asked for.
  auto node = std::dynamic_pointer_cast<sc::equip_step_up::Node>(view()->m_right_nodes[2]);
  ASSERT_TRUE(node);
  // (The opener pop closed with the town; any screen may send it.)
  screen(kScene)->updateMsg("EquipStepUpMaterialPop", {{"mat", "e0022"}}, "equip_new.equip_step_up");
  frames(3);
  // temp holds the id of the piece in the material slot.
  EXPECT_EQ(node->temp, "e0022");
}

TEST_F(OlderEquipScene, SuitTabSlotsCellsAndRefusals) {
  // A suit of two parts with an empty effect_3: two slots and the cells for 2 and 4 parts.
  json suits = *ctx->config.getConfigTable("equip_suit");
  // A part is a pair of family and quality: (1, 4) is family 1 in quality 4. Two pairs mean two
  // visible slots.
  suits["1"]["part"] = {{1, 4}, {2, 4}};
  // An empty effect list gives no cell, which is why m_levels goes from 2 straight to 4 below.
  suits["1"]["effect_3"] = json::array();
  suits["1"]["effect_4"] = {{16, 10}, {19, 10}, {1, 5}, {2, 5}};
  // suits is a copy of the table, so the edits count only once written back, and this has to come
  // before the scene opens.
  writeConfig("equip_suit", suits);
  openScene("e0001", "equip_detail");
  EXPECT_TRUE(tabShown(200, "eqiup_suit_node_1"));
  EXPECT_TRUE(tabShown(200, "eqiup_suit_node_2"));
  EXPECT_FALSE(tabShown(200, "eqiup_suit_node_3"));
  EXPECT_FALSE(tabShown(200, "eqiup_suit_node_4"));
  EXPECT_EQ(tabLabel(200, "suit_name"), "先锋套装");
  auto node = std::dynamic_pointer_cast<sc::equip_description::Node>(view()->m_right_nodes[0]);
  ASSERT_TRUE(node);
  // The part counts that have a bonus, in rising order; the cell index used by heightOf is the
  // index into this list.
  EXPECT_EQ(node->m_levels, (std::vector<int>{2, 4}));
  EXPECT_EQ(node->heightOf(0), 80);
  EXPECT_EQ(node->heightOf(1), 100) << "four entries";
  EXPECT_EQ(node->unique_id[0], "2140") << "the step-0 kind of (1, 4)";
  // A part slot opens the detail pop with the piece, the family and the kind.
  press(200, "slot_btn_1");
  ASSERT_TRUE(isOpen(kDetail));
  auto p = screen(kDetail)->m_model->m_params;
  EXPECT_EQ(p->get("id"), "e0001");
  EXPECT_EQ(p->get("equip_id"), "1");
  EXPECT_EQ(p->get("equipId"), "2140");
  closeAllOf(kDetail);
  // The button exists in the layout although its slot is hidden, so press still finds it. The
  // refusal has to come from the handling of the slot number.
  press(200, "slot_btn_3");
  EXPECT_FALSE(isOpen(kDetail)) << "a hidden slot is no part";

  // No suit: the scene gets 0, every slot refuses with the tip.
  openScene("e0007", "equip_detail");
  // Fetched again because the scene was opened anew; the earlier pointer belongs to the previous
  // opening.
  node = std::dynamic_pointer_cast<sc::equip_description::Node>(view()->m_right_nodes[0]);
  EXPECT_TRUE(node->m_levels.empty());
  EXPECT_TRUE(tabShown(200, "eqiup_suit_node_1")) << "the slots stay as the layout has them";
  press(200, "slot_btn_1");
  EXPECT_TRUE(sceneShows("该装备不存在!"));
  EXPECT_FALSE(isOpen(kDetail));
}

TEST_F(OlderEquipScene, DetailPopRowsAtTheLookedAtPiecesLevel) {
  // Kind 2140: one ability [1, 40, 8], one extra [16, 5]; the piece at level 10.
  piece("e0001")["level"] = 10;
  json kinds = *ctx->config.getConfigTable("equip");
  // Replaces the sample's ability by one with base 100 and growth 5, so the expected number cannot
  // come from the sample's own row.
  kinds["2140"]["abilitys"] = {{1, 100, 5}};
  // With no extras, both property_add_node rows must be hidden.
  kinds["2140"]["extra_ability"] = json::array();
  writeConfig("equip", kinds);
  open(kDetail, game::makeParams({{"id", "e0001"}, {"equip_id", "1"}, {"equipId", "2140"}}));
  frames(2);
  // Level 10 is nine steps above level 1: 100 + 9 x 5 = 145. The 80.6 stored on the piece plays no
  // part.
  EXPECT_EQ(labelOf(kDetail, "property_num_1"), "+145");
  EXPECT_EQ(labelOf(kDetail, "property_name_1"), "攻击力");
  EXPECT_TRUE(shown(kDetail, "property_node_1"));
  EXPECT_FALSE(shown(kDetail, "property_node_2"));
  EXPECT_FALSE(shown(kDetail, "property_add_node_1"));
  EXPECT_FALSE(shown(kDetail, "property_add_node_2"));
  EXPECT_EQ(labelOf(kDetail, "equip_name"), "光束剑");
  EXPECT_EQ(labelOf(kDetail, "leixing_name"), "武器");
  screen(kDetail)->updateMsg(1);
  frames(2);
  EXPECT_TRUE(isOpen(kDetail)) << "only 99999 closes";
  screen(kDetail)->updateMsg(99999);
  frames(2);
  EXPECT_FALSE(isOpen(kDetail));
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

namespace ov = game::ui::pops_equip_overview_pop;
constexpr const char* kOverview = "pops.equip_overview_pop";

// Derives from OlderEquipScene for the seeded piece and the shared names. Its own view() returns
// the overview's view and hides the inherited one.
class OverviewPop : public OlderEquipScene {
 protected:
  // An overview still open is closed first, so each call checks a pop built from its own
  // parameters. An empty openType is left out of the parameters altogether. A pos of -1 stands for
  // no position, as the suit test's second half shows.
  void openOverview(const std::string& id, json pos, const std::string& openType = "") {
    closeAllOf(kOverview);
    json p = {{"equipId", id}, {"index", 1}, {"pos", pos}};
    if (!openType.empty()) p["openType"] = openType;
    open(kOverview, game::makeParams(p));
    frames(2);
  }
  std::shared_ptr<ov::View> view() {
    auto c = screen(kOverview);
    return c ? std::dynamic_pointer_cast<ov::View>(c->m_view) : nullptr;
  }
};

TEST_F(OverviewPop, RowsButtonsAndNoSuit) {
  // e0001: kind 2140, [1, 40, 8] at level 6 and the extra [16, 5].
  openOverview("e0001", 1);
  // Level 6 is five steps above level 1: 40 + 5 x 8 = 80.
  EXPECT_EQ(labelOf(kOverview, "property_1"), "+80");
  EXPECT_FALSE(shown(kOverview, "property_parent_2"));
  EXPECT_EQ(labelOf(kOverview, "fujia_value_1"), "+5%");
  EXPECT_TRUE(shown(kOverview, "node_fujia_total"));
  EXPECT_EQ(labelOf(kOverview, "level_label"), "Lv.6");
  EXPECT_FALSE(shown(kOverview, "step_label"));
  EXPECT_FALSE(shown(kOverview, "star_node"));
  EXPECT_FALSE(shown(kOverview, "btn_exchange_parent_node")) << "pack_open: three buttons";
  openOverview("e0001", 1, "equip_explain_open");
  EXPECT_TRUE(shown(kOverview, "btn_exchange_parent_node"));
  // e0007: no suit, no extras.
  closeAllOf(kOverview);
  openOverview("e0007", -1);
  EXPECT_FALSE(shown(kOverview, "pop_left_node"));
  EXPECT_FALSE(shown(kOverview, "node_fujia_total"));
  // Without a suit the panel is hidden and no block is built for it either.
  EXPECT_TRUE(view()->m_blocks.empty());
}

TEST_F(OverviewPop, SuitPanelGreyingAndMasksByPosition) {
  // Suit 1: parts (1, 4) (2, 4) (3, 4) (4, 4); position 1 wears e0001 (2140: 1, 4), e0002 (2240:
  // 2, 4) and e0003 (2340: 3, 4). Worn in another quality, e0003 keeps its mask.
  json kinds = *ctx->config.getConfigTable("equip");
  // The test relies on e0002's kind matching the suit's quality 4. If the sample changed, this
  // stops the test before the worn count of two goes wrong.
  ASSERT_EQ(kinds["2240"]["quality"], 4);
  // The suit asks for (3, 4), so the worn e0003 in quality 3 no longer counts. Of the three pieces
  // worn, two match.
  kinds["2340"]["quality"] = 3;
  writeConfig("equip", kinds);
  openOverview("e0001", 1);
  auto v = view();
  ASSERT_TRUE(v);
  // Largest count first, and the bonus blocks follow the same order: m_blocks[0] is for 4 parts,
  // m_blocks[2] for 2.
  EXPECT_EQ(v->m_counts, (std::vector<int>{4, 3, 2}));
  // An ASSERT, since the lines below index up to m_blocks[3].
  ASSERT_EQ(v->m_blocks.size(), 4u) << "three bonus blocks and the suit block";
  EXPECT_TRUE(v->m_blocks[0]->isGrey()) << "4 parts: two worn";
  // Three parts needed and two worn, so this bonus is greyed; the one for two parts is reached and
  // is not.
  EXPECT_TRUE(v->m_blocks[1]->isGrey());
  EXPECT_FALSE(v->m_blocks[2]->isGrey());
  auto suit = v->m_blocks[3];
  EXPECT_FALSE(suit->getMember("equip_zhezhao_1")->isVisible());
  EXPECT_FALSE(suit->getMember("equip_zhezhao_2")->isVisible());
  EXPECT_TRUE(suit->getMember("equip_zhezhao_3")->isVisible()) << "another quality";
  EXPECT_TRUE(suit->getMember("equip_zhezhao_4")->isVisible()) << "an empty slot";
  EXPECT_EQ(labelText(v->m_blocks[2]->getMember("suit_property_2")), "+500");
  EXPECT_EQ(labelText(v->m_blocks[1]->getMember("suit_property_1")), "+10%");

  // Without a position there are no worn pieces to compare with: no bonus block is greyed and no
  // mask shown, but all four part icons are greyed instead.
  openOverview("e0001", -1);
  v = view();
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(v->m_blocks[i]->isGrey()) << i;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(v->m_blocks[3]->getMember("equip_sort_node_" + std::to_string(i))->isGrey());
    EXPECT_FALSE(v->m_blocks[3]->getMember("equip_zhezhao_" + std::to_string(i))->isVisible());
  }
}

TEST_F(OverviewPop, ButtonsLeadOn) {
  openOverview("e0001", 1, "equip_explain_open");
  screen(kOverview)->updateMsg(104);
  frames(3);
  EXPECT_FALSE(isOpen(kOverview)) << "closes though no summary is open";
  openOverview("e0001", 1);
  // Message 102 leads to the equip scene on its enhance tab, 201.
  screen(kOverview)->updateMsg(102);
  frames(3);
  ASSERT_TRUE(isOpen(kScene));
  // The cast is spelled out because view() in this fixture returns the overview's view, not the
  // scene's.
  EXPECT_EQ(std::dynamic_pointer_cast<game::ui::equip::View>(screen(kScene)->m_view)->curBtntag, 201);
  EXPECT_FALSE(isOpen(kOverview)) << "the overview closed with the screen beneath it";
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

namespace eo = game::ui::equip_old;
constexpr const char* kEarlier = "equip_old";

// The inherited openScene, tabLayout, tabLabel, tabShown and press all address "equip", not
// "equip_old". Tests here open with openEarlier and read the layouts through this class's own
// view().
class EarlierScene : public OlderEquipScene {
 protected:
  void openEarlier(const std::string& id, const std::string& openType) {
    open(kEarlier, game::makeParams({{"equip_id", id}, {"openType", openType}}));
    frames(2);
  }
  std::shared_ptr<eo::View> view() {
    auto c = screen(kEarlier);
    return c ? std::dynamic_pointer_cast<eo::View>(c->m_view) : nullptr;
  }
  // The folder's variant of a tab's node in the scene's place for it, as a scene loading the
  // folder's modules would hold it: built, and filled when its tab is the current one; the
  // scene's refreshes then reach it.
  std::shared_ptr<sc::equip_base_node> useVariant(int tab) {
    auto v = view();
    // A reference into the view's list, so the assignment below swaps the node the scene itself
    // uses.
    auto& slot = v->m_right_nodes[static_cast<size_t>(tab - 200)];
    // The old node is destroyed while the list still holds it; after the assignment the scene
    // could no longer reach it.
    if (slot) slot->destroy();
    // makeTabNodes returns the nodes for all tabs; only the one at this tab's index is kept.
    slot = sc::makeTabNodes(screen(kEarlier), true)[static_cast<size_t>(tab - 200)];
    // If another tab is current, the node is placed but not built. A later initTag(tab) does that,
    // as in the enhance variant's test.
    if (v->curBtntag == tab) {
      // Building comes before filling, because updateContent needs the layout's members to write
      // to.
      slot->createNode(member(kEarlier, "m_add_node"));
      slot->updateContent(v->m_equid, std::to_string(tab));
    }
    return slot;
  }
  // False when the node is no sprite or the frame is not in the cache, so a frame that was never
  // loaded fails the check rather than passing it.
  bool showsFrame(const engine::NodePtr& n, const std::string& frame) {
    auto s = std::dynamic_pointer_cast<engine::Sprite>(n);
    auto f = eng.frames.spriteFrameByName(frame);
    return s && f && s->isFrameDisplayed(f);
  }
  std::string rowValue(int row) {
    auto n = member(kEarlier, "equip_attr_node_" + std::to_string(row));
    auto l = n ? std::dynamic_pointer_cast<engine::LabelBMFont>(n->getChildByTag(2)) : nullptr;
    return l ? l->getString() : "<none>";
  }
};

TEST_F(EarlierScene, ConfigRowsChainsAndTheUpButton) {
  // Kind 2140 with three abilities at level 5: rows 2, 3 and 4; id 8 has no value.
  piece("e0001")["level"] = 5;
  json kinds = *ctx->config.getConfigTable("equip");
  // Three abilities take rows 2, 3 and 4 in the order given here, so id 8 lands in the middle row.
  kinds["2140"]["abilitys"] = {{1, 100, 12}, {8, 10, 1}, {2, 10, 0.5}};
  writeConfig("equip", kinds);
  json infos = *ctx->config.getConfigTable("equip_info");
  infos["1"]["chain"] = {101, 102};
  writeConfig("equip_info", infos);
  json chains = *ctx->config.getConfigTable("chain");
  chains["101"] = {{"name", "剑芒"}, {"des", "攻击提高5%"}};
  chains["102"] = {{"name", "锋锐"}, {"des", "暴击提高3%"}};
  writeConfig("chain", chains);
  openEarlier("e0001", "equip_levelup");
  ASSERT_TRUE(view());
  EXPECT_EQ(view()->curBtntag, 201);
  // 100 + 4 x 12 = 148 at level 5, worked out from the kind's row and not from the 80.6 stored on
  // the piece.
  EXPECT_EQ(rowValue(2), "148");
  EXPECT_EQ(rowValue(3), "");
  EXPECT_EQ(rowValue(4), "12") << "10 + 4 x 0.5, rounded up";
  EXPECT_EQ(rowValue(1), "<none>") << "rows outside the set are left as they are";
  // Family 1's two chains side by side, reused by tag.
  auto story = member(kEarlier, "equip_story_node");
  ASSERT_TRUE(story);
  // The child tags are the chain ids themselves, which is how a second filling finds them again.
  auto first = story->getChildByTag(101), second = story->getChildByTag(102);
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(first->getPositionX(), story->getContentSize().width * 0.4f);
  EXPECT_FLOAT_EQ(second->getPositionX(), story->getContentSize().width * 0.8f);
  EXPECT_EQ(labelOf(kEarlier, "equip_story"), "光束剑的说明");

  // The suit tab of a piece without a suit disables up_btn; the next success enables it.
  piece("e0007")["level"] = 6;
  openEarlier("e0007", "equip_detail");
  auto up = std::dynamic_pointer_cast<host::ControlButton>(member(kEarlier, "up_btn"));
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->isEnabled());
  view()->initTag(201);
  auto enhance = view()->m_right_nodes[1]->getContentNode();
  ASSERT_TRUE(enhance);
  tap(enhance->getMember("equip_enhance_btn"));
  frames(2);
  ASSERT_EQ(sent("equip.level_up"), 1);
  answer();
  frames(2);
  // The scene is not opened again in between, so this is the same button that was disabled above.
  EXPECT_TRUE(up->isEnabled());
  EXPECT_EQ(member(kEarlier, "anim_node_2")->getChildren().size(), 0u) << "no effects in the earlier scene";
}

TEST_F(EarlierScene, TheScenesNodesArePlainAndTheFolderVariantsTipAndSendTheFirstCandidate) {
  // The scene loads the old scene's nodes: short money opens the quick buy, the pick is sent.
  // The folder's variants built in the same scene: a tip, and always the first candidate.
  for (const bool variant : {false, true}) {
    SCOPED_TRACE(variant ? "folder variant" : "the scene's node");
    setStatus("money", 0);
    piece("e0001")["level"] = 6;
    openEarlier("e0001", "equip_levelup");
    if (variant) useVariant(201);
    tap(view()->m_right_nodes[1]->getContentNode()->getMember("equip_enhance_btn"));
    frames(2);
    // The two passes expect opposite results: the variant shows the tip and no pop, the plain node
    // the pop and no tip.
    EXPECT_EQ(sceneShows("Quorath币不足，请充值!!!"), variant);
    EXPECT_EQ(isOpen(kQuickMoney), !variant);
    closeAllOf(kQuickMoney);

    // Meets the step's needs of level 10 and 2000 money, so the choice of material is all that can
    // differ.
    setStatus("money", 99999);
    piece("e0001")["level"] = 10;
    openEarlier("e0001", "equip_stepup");
    if (variant) useVariant(202);
    auto node = std::dynamic_pointer_cast<sc::equip_step_up::Node>(view()->m_right_nodes[2]);
    ASSERT_TRUE(node);
    const auto candidates = node->candidates();
    // Exactly two are needed: with a single candidate, front and back would be the same and the
    // two nodes could not be told apart.
    ASSERT_EQ(candidates.size(), 2u);
    const std::string pick = candidates.back();
    screen(kEarlier)->updateMsg("EquipStepUpMaterialPop", {{"mat", pick}}, "equip_new.equip_step_up");
    frames(3);
    // The pick is the last candidate. The plain node keeps it, while the variant puts the first
    // one back, both in the slot and in the request.
    const std::string expected = variant ? candidates.front() : pick;
    EXPECT_EQ(node->temp, expected) << "the slot";
    tap(view()->m_right_nodes[2]->getContentNode()->getMember("step_up_btn"));
    frames(2);
    ASSERT_EQ(sent("equip.step_up"), 1);
    EXPECT_EQ(paramOf(0, "material"), expected) << "the piece sent";
    requests->pending.clear();
  }
}

TEST_F(EarlierScene, FolderSuitVariantHasSixSlotsAndListsBonusesOneALine) {
  json suits = *ctx->config.getConfigTable("equip_suit");
  suits["1"]["part"] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {1, 5}, {2, 5}};
  suits["1"]["effect_2"] = {{3, 7}};
  suits["1"]["effect_3"] = json::array();
  suits["1"]["effect_4"] = json::array();
  suits["1"]["effect_5"] = json::array();
  // Six entries for six parts; with lists 3 to 5 empty, the table has two cells, for 2 and 6
  // parts.
  suits["1"]["effect_6"] = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {16, 10}, {19, 3}};
  writeConfig("equip_suit", suits);
  openEarlier("e0001", "equip_detail");
  // Hides the fixture's tabShown, which reads the "equip" scene. It looks up node 0 at each call,
  // so it also sees the variant put in below.
  auto tabShown = [&](const std::string& name) {
    auto n = view()->m_right_nodes[0]->getContentNode()->getMember(name);
    return n && n->isVisible();
  };
  EXPECT_TRUE(tabShown("eqiup_suit_node_4"));
  EXPECT_FALSE(tabShown("eqiup_suit_node_5")) << "the scene's node has four slots";

  auto node = std::dynamic_pointer_cast<sc::equip_description::Node>(useVariant(200));
  ASSERT_TRUE(node);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(tabShown("eqiup_suit_node_" + std::to_string(i))) << i;
  auto layout = node->getContentNode();
  // The fifth part is (1, 5), so its frame is that of quality 5.
  EXPECT_TRUE(showsFrame(layout->getMember("equip_function_qualityIcon_5"), "zhuangbei_bg_pinzhi_5.png"));
  auto picture = layout->getMember("equip_function_equipIcon_1")->getChildren();
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_FLOAT_EQ(picture[0]->getScaleX(), 0.4f);
  // Slot 6 (button 606) opens the detail pop for its part.
  tap(layout->getMember("slot_btn_6"));
  frames(2);
  ASSERT_TRUE(isOpen(kDetail));
  // The sixth part is (2, 5), so the pop gets family 2.
  EXPECT_EQ(screen(kDetail)->m_model->m_params->get("equip_id"), "2");
  EXPECT_EQ(screen(kDetail)->m_model->m_params->get("id"), "e0001");
  closeAllOf(kDetail);

  // Counts 2 and 6: one line at half the height; six lines down to 0.25, the folder's names.
  ASSERT_EQ(node->m_levels, (std::vector<int>{2, 6}));
  struct Line {
    // Index of the table cell: 0 is the bonus for 2 parts, 1 the bonus for 6.
    size_t cell;
    size_t line;
    const char* name;
    const char* value;
    float height;  // of the item's height
  } lines[] = {
      {0, 0, "能力防御", "+7", 0.5f},
      {1, 0, "攻击力", "+5", 1.0f},
      {1, 4, "攻击加成", "+10%", 0.4f},
      {1, 5, "生命加成", "+3%", 0.25f},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.name);
    auto cell = node->m_tableView->cellAtIndex(static_cast<int>(l.cell));
    ASSERT_TRUE(cell);
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(sc::equip_description::kItemTag));
    ASSERT_TRUE(item);
    const float h = node->heightOf(static_cast<int>(l.cell));
    EXPECT_FLOAT_EQ(item->getPositionX(), 0);
    // The item is placed by the cell's height less 90; a cell 100 high would put it at 10.
    EXPECT_FLOAT_EQ(item->getPositionY(), h - 90);
    const auto& children = item->getMember("equip_suit_node")->getChildren();
    ASSERT_EQ(children.size(), 2 * (l.cell == 0 ? 1u : 6u)) << "a name and a value a line";
    auto name = std::dynamic_pointer_cast<engine::LabelTTF>(children[2 * l.line]);
    auto value = std::dynamic_pointer_cast<engine::LabelBMFont>(children[2 * l.line + 1]);
    ASSERT_TRUE(name && value);
    EXPECT_EQ(name->getString(), l.name);
    EXPECT_EQ(value->getString(), l.value);
    EXPECT_FLOAT_EQ(name->getPositionY(), h * l.height);
    EXPECT_FLOAT_EQ(name->getPositionX(), item->getContentSize().width * 0.2f);
    EXPECT_FLOAT_EQ(value->getPositionX(), item->getContentSize().width * 0.6f);
  }
  // Filled again, an item drops its old lines.
  node->m_tableView->reloadData();
  auto again = std::dynamic_pointer_cast<host::LayoutNode>(node->m_tableView->cellAtIndex(0)->getChildByTag(sc::equip_description::kItemTag));
  // One line makes two children; lines left over from the first filling would make four.
  EXPECT_EQ(again->getMember("equip_suit_node")->getChildren().size(), 2u);
}

TEST_F(EarlierScene, FolderEnhanceVariantLabelsAndSixGainRowsAfterALevelUp) {
  // Three abilities: the enhance variant's rows 1, 3 and 5.
  json kinds = *ctx->config.getConfigTable("equip");
  // Growths of 12 and 0.5 give a whole and a fractional gain, and id 8 has none.
  kinds["2140"]["abilitys"] = {{1, 100, 12}, {3, 10, 0.5}, {8, 3, 1}};
  writeConfig("equip", kinds);
  piece("e0001")["level"] = 5;
  setStatus("level", 20);
  setStatus("money", 999999);
  // The guide position at which the plain node would move on to 810, so an unchanged 808 tells the
  // two nodes apart.
  reach(808);
  openEarlier("e0001", "equip_detail");
  // The detail tab is current here, so the variant is only placed; initTag below builds and fills
  // it.
  auto node = useVariant(201);
  view()->initTag(201);
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 808) << "the variant asks no tutorial step (the node asks 809, 810)";
  auto layout = node->getContentNode();
  EXPECT_EQ(labelText(layout->getMember("before_level_label")), "Lv. 5");
  EXPECT_EQ(labelText(layout->getMember("after_level_label")), "Lv. 20") << "the player's level";
  // The cost reads 0 until a level-up has succeeded; after the reply the label shows price(6).
  EXPECT_EQ(labelText(layout->getMember("cost_money")), "0");
  EXPECT_FALSE(layout->getMember("equip_attr_node_1")->isVisible()) << "no gain rows before a level-up";

  tap(layout->getMember("equip_enhance_btn"));
  frames(2);
  ASSERT_EQ(sent("equip.level_up"), 1);
  // Raised before answer(), since the labels filled by the reply read the piece's new level.
  piece("e0001")["level"] = 6;
  answer();
  frames(2);
  // Tag 1 is the row's name label, tag 2 its value label.
  auto row = [&](int r, int tag) {
    auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(layout->getMember("equip_attr_node_" + std::to_string(r))->getChildByTag(tag));
    return l ? l->getString() : "<none>";
  };
  EXPECT_EQ(row(1, 1), "攻击力");
  // The growth is taken five times, 5 x 12 = 60, for a piece that went from level 5 to 6.
  EXPECT_EQ(row(1, 2), "+60");
  EXPECT_EQ(row(3, 1), "能力防御");
  EXPECT_EQ(row(3, 2), "+3") << "5 x 0.5, rounded up";
  EXPECT_EQ(row(5, 1), "格挡");
  EXPECT_EQ(row(5, 2), "") << "ids above 6 have no gain";
  for (int r : {2, 4, 6}) EXPECT_FALSE(layout->getMember("equip_attr_node_" + std::to_string(r))->isVisible()) << r;
  EXPECT_EQ(labelText(layout->getMember("before_level_label")), "Lv. 6");
  EXPECT_EQ(labelText(layout->getMember("cost_money")), engine::loose::numberText(priceOf(6)));

}

TEST_F(EarlierScene, FolderStepUpVariantItemPanelFramesAndGainRows) {
  // 2140 -> 2141 at level 6: (44.5 - 40) + 5 x (9.2 - 8) = 10.5, shown "+11" in row 3.
  json kinds = *ctx->config.getConfigTable("equip");
  kinds["2141"]["abilitys"] = {{1, 44.5, 9.2}};
  writeConfig("equip", kinds);
  piece("e0001")["level"] = 6;
  ASSERT_EQ(store().getItemCountByCid("101"), 139) << "the sample holds item 101 as 99 + 40";
  const json steps = *ctx->config.getConfigTable("equip_step_up");
  struct Case {
    const char* name;
    json materialType, needItem;
    // Whether the item panel is visible. Where it is false, the text and grey fields are not
    // checked.
    bool shown;
    const char* text;
    bool grey;
  } cases[] = {
      {"enough over both stacks", 2, {{3, 101, 120}}, true, "139/120", false},
      {"short", 2, {{3, 101, 140}}, true, "139/140", true},
      {"material type 1", 1, {{3, 101, 120}}, false, "", false},
      {"no need_item", 2, json::array(), false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy of the untouched table in each pass, so one case's changes do not carry over
    // into the next.
    json rows = steps;
    rows["2140"]["material_type"] = c.materialType;
    rows["2140"]["need_item"] = c.needItem;
    writeConfig("equip_step_up", rows);
    openEarlier("e0001", "equip_stepup");
    // The step-up tab is already current, so useVariant builds and fills the node at once and its
    // layout can be read right away.
    auto layout = useVariant(202)->getContentNode();
    auto panel = layout->getMember("item_node");
    EXPECT_EQ(panel->isVisible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(labelText(layout->getMember("item_count")), c.text);
      EXPECT_EQ(panel->isGrey(), c.grey);
    }
    auto name = std::dynamic_pointer_cast<engine::LabelBMFont>(layout->getMember("equip_property_node_3")->getChildByTag(1));
    auto gain = std::dynamic_pointer_cast<engine::LabelBMFont>(layout->getMember("equip_property_node_3")->getChildByTag(2));
    ASSERT_TRUE(name && gain);
    EXPECT_EQ(name->getString(), "攻击力");
    // Checked in all four cases: the gain of 10.5, rounded up, does not depend on the items the
    // step needs.
    EXPECT_EQ(gain->getString(), "+11");
    EXPECT_FALSE(layout->getMember("equip_property_node_2")->isVisible());
  }
  // The slot: the first candidate at 0.4 in its quality frame; no candidate, the blue frame.
  openEarlier("e0001", "equip_stepup");
  auto layout = useVariant(202)->getContentNode();
  // The candidates are of quality 4, as is the piece itself.
  EXPECT_TRUE(showsFrame(layout->getMember("equip_quality"), "zhuangbei_bg_pinzhi_4.png"));
  ASSERT_EQ(layout->getMember("equip_node")->getChildren().size(), 1u);
  EXPECT_FLOAT_EQ(layout->getMember("equip_node")->getChildren()[0]->getScaleX(), 0.4f);
  // The same change of kind as in the step-up test empties the candidate list; the scene is then
  // opened again so the slot is filled anew.
  piece("e0021")["c_id"] = 2130;
  piece("e0022")["c_id"] = 2730;
  openEarlier("e0001", "equip_stepup");
  layout = useVariant(202)->getContentNode();
  EXPECT_TRUE(showsFrame(layout->getMember("equip_quality"), "icon_frame_equip_blue.png"));
  EXPECT_TRUE(layout->getMember("equip_node")->getChildren().empty());
}

TEST_F(EarlierScene, FolderPopTakesTheListItselfAndAnswersTheScene) {
  namespace fp = game::ui::equip_old_equip_step_up_pop;
  // The scene has to be open first, for it is the screen that receives the pop's answer.
  openEarlier("e0001", "equip_stepup");
  // The parameter is the bare array of ids, without the data and flag fields the live picker is
  // given.
  open(fp::kViewName, game::makeParams(json::array({"e0022", "e0021"})));
  frames(2);
  ASSERT_TRUE(isOpen(fp::kViewName));
  // A plain pointer into the screen's own model, to be used only while the pop is open; the pick
  // below closes it.
  auto* model = dynamic_cast<fp::Model*>(screen(fp::kViewName)->m_model.get());
  ASSERT_TRUE(model);
  // The order is kept as given, e0022 before e0021, with no sorting.
  EXPECT_EQ(model->m_showHeroTable, (std::vector<std::string>{"e0022", "e0021"})) << "the list is the parameter";
  auto v = std::dynamic_pointer_cast<fp::View>(screen(fp::kViewName)->m_view);
  ASSERT_TRUE(v && v->m_tableView) << "the live picker's gallery";
  screen(fp::kViewName)->updateMsg("selCard", {{"selEquipId", "e0022"}});
  frames(3);
  EXPECT_FALSE(isOpen(fp::kViewName));
  auto node = std::dynamic_pointer_cast<sc::equip_step_up::Node>(view()->m_right_nodes[2]);
  EXPECT_EQ(node->temp, "e0022") << "the scene behind the pop put the pick in its slot";

  // An empty list: a pick does nothing; button 1 closes.
  open(fp::kViewName, game::makeParams(json::array()));
  frames(2);
  screen(fp::kViewName)->updateMsg("selCard", {{"selEquipId", "e0021"}});
  frames(3);
  EXPECT_TRUE(isOpen(fp::kViewName));
  // The slot still holds the earlier pick, and the pop stays open after it.
  EXPECT_EQ(node->temp, "e0022");
  screen(fp::kViewName)->updateMsg(1);
  frames(2);
  EXPECT_FALSE(isOpen(fp::kViewName));
}

}  // namespace
}  // namespace game_test
