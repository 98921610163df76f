// The equipment pops over the real framework: the attribute rows block, the detail pop (its
// rows, hiding behind a child and coming back, its report, the suit block), the enhancement
// pop (the mended buttons, the three states, the tutorial pair, redraws without the effect),
// the step-up pop (its checks, the slot's fill and pick, a failure), the material picker, the
// suit pop's lighting and touches, and the forced replacement.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/shared/game_data_util.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/equip/equip_step_up_pop/equip_step_up_pop.h"
#include "game/ui/equip_new/equip_attri_view/equip_attri_view.h"
#include "game/ui/equip_new/equip_enhance/equip_enhance.h"
#include "game/ui/equip_new/equip_info_scene/equip_info_scene.h"
#include "game/ui/equip_new/equip_info_scene/equip_suit_pop/equip_suit_pop.h"
#include "game/ui/equip_new/equip_step_up/equip_step_up.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/game/equipment/equipment_screen_fixture.h"

namespace game_test {
namespace {

namespace av = game::ui::equip_new_equip_attri_view;
namespace info = game::ui::equip_new_equip_info_scene;
namespace enh = game::ui::equip_new_equip_enhance;
namespace su = game::ui::equip_new_equip_step_up;
namespace pk = game::ui::equip_equip_step_up_pop;
namespace suit = game::ui::equip_new_equip_info_scene_equip_suit_pop;

// These names both open a screen and look it up again. kInfo is also the openType the enhancement
// pop must carry when the detail pop opens it.
constexpr const char* kInfo = "equip_new.equip_info_scene";
constexpr const char* kEnhance = "equip_new.equip_enhance";
constexpr const char* kStepUp = "equip_new.equip_step_up";
constexpr const char* kPicker = "equip.equip_step_up_pop";
constexpr const char* kSuit = "equip_new.equip_info_scene.equip_suit_pop";
constexpr const char* kForce = "pops/equip_force_replace_pop";
constexpr const char* kQuickMoney = "quick_to_buy.quick_buy_money";

// Builds an attribute set from index and value pairs. An entry such as {1, 0} is set explicitly to
// zero, which lets the block's cases tell a zero from an attribute that was not given.
game::AttrBuff buff(std::initializer_list<std::pair<int, double>> entries) {
  game::AttrBuff b;
  for (const auto& [i, v] : entries) b.set(i, v);
  return b;
}

class EquipPops : public EquipScreens {
 protected:
  // Opens a pop the way another screen would, with "opener" as the target of its closing report.
  // The two frames let it draw before a test reads its labels.
  void openWith(const char* view, const std::string& id) {
    open(view, game::makeParams({{"equipId", id}, {"openType", "opener"}, {"index", 1}, {"pos", 1}, {"isMoZu", false}}));
    frames(2);
  }
  // Null when the screen is not open or its view has another type. Callers that use the result
  // directly rely on the pop being open.
  template <class V>
  std::shared_ptr<V> viewOf(const char* name) {
    auto c = screen(name);
    return c ? std::dynamic_pointer_cast<V>(c->m_view) : nullptr;
  }
  // False covers three cases: the button is disabled, the member is missing, or it is not a
  // control button.
  bool buttonOn(const char* view, const char* name) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(member(view, name));
    return b && b->isEnabled();
  }
  // Hands the message straight to the screen's controller, without a touch, so a test can reach a
  // button whatever lies above it. The key may be a button's tag or a message name such as
  // "quick_buy_callback". The screen must be open, since the lookup result is used unchecked.
  void send(const char* view, game::MsgKey msg, json data = nullptr) {
    screen(view)->updateMsg(std::move(msg), std::move(data));
    frames(3);
  }
  // The rows of an attribute block as "name value" or "name before>after" texts, empty rows "".
  std::vector<std::string> blockRows(const av::equip_attri_view& block) {
    std::vector<std::string> out;
    for (const auto& r : block.rows()) {
      // Unfilled rows are kept as empty texts rather than skipped, so the result also shows which
      // of the block's places are free.
      if (!r.node || !r.filled) {
        out.push_back("");
        continue;
      }
      // A visible normal_label_node marks a before and after pair. Otherwise the single value is
      // read from max_label, which carries it with or without the "(MAX)" ending.
      const bool pair = r.node->getMember("normal_label_node")->isVisible();
      out.push_back(labelText(r.node->getMember("attr_name")) + " " +
                    (pair ? labelText(r.node->getMember("before_label")) + ">" + labelText(r.node->getMember("after_label"))
                          : labelText(r.node->getMember("max_label"))));
    }
    return out;
  }
  // Reads the price from the config table, so the money cases follow the table instead of
  // repeating its numbers. The level is the one the piece has now: price(6) pays for going from 6
  // to 7.
  double priceOf(int level, int quality = 4) {
    return (*ctx->config.getConfigTable("equip_level_up"))[std::to_string(level)]
        ["strongthen_quality_" + std::to_string(quality) + "_money"].get<double>();
  }
};

TEST_F(EquipPops, AttributeBlockAlwaysHoldsFourRows) {
  av::equip_attri_view block(*ctx);
  // The height of 340 is the H from which the row positions at the end of this test are measured.
  block.updateContentSize({400, 340});
  struct Case {
    const char* name;
    // The updates run one after another on the same block, so a row left over from the case before
    // would show up in the next one.
    std::function<void()> update;
    // Attributes 1, 4 and 5 are cut to whole numbers, so 150.9 shows as 150 and 98.6 as 98.
    // Attributes 11 and 16 keep one decimal, so 12.73 shows as 12.7. With six positive values, the
    // first four by index get the rows.
    std::vector<std::string> rows;
  } cases[] = {
      {"empty", [&] { block.updateContent(buff({}), buff({})); }, {"", "", "", ""}},
      {"all zero", [&] { block.updateContentMax(buff({{1, 0}, {2, 0}}), true); }, {"", "", "", ""}},
      {"six positive: four rows", [&] { block.updateContentMax(buff({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {16, 6}}), false); },
       {"攻击强度 1", "物理防御 2", "能量防御 3", "生命上限 4"}},
      {"one value", [&] { block.updateContentMax(buff({{5, 12.7}, {11, 12.73}}), false); }, {"行动速度 12", "暴 击 率 12.7", "", ""}},
      {"max", [&] { block.updateContentMax(buff({{1, 150.9}, {16, 8}}), true); }, {"攻击强度 150(MAX)", "攻击强度 8.0(MAX)", "", ""}},
      {"before/after; an after of 0 has no row", [&] { block.updateContent(buff({{4, 98.6}, {1, 5}}), buff({{4, 101.2}, {1, 0}})); },
       {"生命上限 98>101", "", "", ""}},
      {"an attribute the before lacks shows 0", [&] { block.updateContent(buff({{1, 80}}), buff({{1, 98}, {16, 5}})); },
       {"攻击强度 80>98", "攻击强度 0.0>5.0", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.update();
    EXPECT_EQ(blockRows(block), c.rows);
    EXPECT_EQ(block.getRootNode()->getChildren().size(), 4u) << "each update replaces the rows";
  }
  // Rows sit 85 apart from H - 72.5.
  EXPECT_FLOAT_EQ(block.rows()[0].node->getPosition().y, 340 - 72.5f);
  // The fourth row is three gaps of 85 below the first: 340 - 72.5 - 255 = 12.5.
  EXPECT_FLOAT_EQ(block.rows()[3].node->getPosition().y, 340 - 72.5f - 255);
}

TEST_F(EquipPops, DetailPopDrawsHidesForAChildAndReportsOnClose) {
  openWith(kInfo, "e0001");
  ASSERT_TRUE(isOpen(kInfo));
  auto rows = member(kInfo, "property_total_node")->getChildren();
  ASSERT_EQ(rows.size(), 4u);
  auto row = [&](size_t k) { return std::dynamic_pointer_cast<host::LayoutNode>(rows[k]); };
  // The same kind and level as e0001, asked from the shared helper. The label is compared with
  // that result and then with a literal 80, so a change that moves the helper and the pop together
  // is still noticed.
  const game::AttrBuff attrs = ctx->game_data_util->getEquipAttrsByCidAndLv(game::Id("2140"), 6);
  EXPECT_EQ(labelText(row(0)->getMember("attr_value")), std::to_string(static_cast<int>(attrs.get(1))));
  EXPECT_EQ(labelText(row(0)->getMember("attr_value")), "80");
  EXPECT_EQ(labelText(row(1)->getMember("attr_value")), "5.0%");
  // The two checks look at different parts of a row without a value: the attribute node is hidden
  // in the third, and the no-attribute node is visible in the fourth.
  EXPECT_FALSE(row(2)->getMember("single_attr_node")->isVisible());
  EXPECT_TRUE(row(3)->getMember("single_no_attr_node")->isVisible());
  const float H = member(kInfo, "property_total_node")->getContentSize().height;
  EXPECT_FLOAT_EQ(rows[0]->getPosition().y, H - 65);
  EXPECT_FLOAT_EQ(rows[1]->getPosition().y, H - 115);
  EXPECT_EQ(labelOf(kInfo, "equip_level_label"), "Lv.6");
  EXPECT_FALSE(shown(kInfo, "equip_step_label")) << "step 0";
  EXPECT_EQ(labelOf(kInfo, "equip_suit_name"), "先锋套装");
  EXPECT_TRUE(shown(kInfo, "equip_name_4"));

  // The enhancement pop gets the same table with this pop as its target; this pop hides.
  send(kInfo, info::kTagEnhance);
  ASSERT_TRUE(isOpen(kEnhance));
  auto detail = viewOf<info::View>(kInfo);
  // The detail pop stays open behind its child and is just not shown. Its layer must give up
  // touches as well, or an unseen pop could still take them.
  EXPECT_TRUE(detail->isPopHidden());
  EXPECT_FALSE(detail->getRootView()->isVisible());
  EXPECT_FALSE(std::dynamic_pointer_cast<engine::Layer>(detail->getRootView())->isTouchEnabled()) << "touches off while hidden";
  // The child's openType names the screen it reports to, which is how its closing can bring the
  // detail pop back.
  EXPECT_EQ(screen(kEnhance)->m_model->m_params->get("openType"), kInfo);
  // A level changed meanwhile shows when the child reports back.
  piece("e0001")["level"] = 7;
  // Going back closes the child and makes the detail pop read the piece again. Attribute 1 of this
  // kind grows by 8 a level, so level 7 gives 80 + 8 = 88.
  send(kEnhance, enh::kTagBack);
  frames(3);
  EXPECT_FALSE(isOpen(kEnhance));
  EXPECT_FALSE(detail->isPopHidden());
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Layer>(detail->getRootView())->isTouchEnabled());
  EXPECT_EQ(labelOf(kInfo, "equip_level_label"), "Lv.7");
  EXPECT_EQ(labelText(std::dynamic_pointer_cast<host::LayoutNode>(member(kInfo, "property_total_node")->getChildren()[0])
                          ->getMember("attr_value")),
            "88");

  // Its own target did not change: closing reports to the opener.
  send(kInfo, info::kTagClose);
  frames(3);
  EXPECT_FALSE(isOpen(kInfo));
  // "opener" is the openType that openWith passed in, so the report goes there and not to the
  // enhancement pop's former target.
  EXPECT_TRUE(journaled("opener got showUI"));
}

TEST_F(EquipPops, DetailPopSuitBlockAndTheSuitButton) {
  // A piece without a suit: the block hidden, the button's tip.
  openWith(kInfo, "e0007");
  EXPECT_FALSE(shown(kInfo, "all_quality_frame_node"));
  EXPECT_FALSE(shown(kInfo, "equip_suit_name"));
  // The button still answers for a piece without a suit: it shows a tip and must not open the suit
  // pop.
  send(kInfo, info::kTagSuit);
  EXPECT_TRUE(sceneShows("当前装备没有套装属性"));
  EXPECT_FALSE(isOpen(kSuit));
  closeAllOf(kInfo);

  // A suit of three parts: slot 4 masked with its no-part label.
  json& suitRow = (*ctx->config.getConfigTable("equip_suit"))["1"];
  // Index 3 is the fourth part, counted from zero. suitRow refers into the loaded table itself, so
  // the change has to come before the pop is opened and draws its suit block.
  suitRow["part"].erase(3);
  openWith(kInfo, "e0001");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(shown(kInfo, "equip_quality_frame_" + std::to_string(i)));
    EXPECT_FALSE(shown(kInfo, "equip_zhezhao_" + std::to_string(i)));
    // One child means the slot holds exactly one icon, with nothing drawn twice.
    EXPECT_EQ(member(kInfo, "equip_node_" + std::to_string(i))->getChildren().size(), 1u);
  }
  EXPECT_TRUE(shown(kInfo, "equip_zhezhao_4"));
  EXPECT_TRUE(shown(kInfo, "no_equip_name_4"));
  EXPECT_FALSE(shown(kInfo, "equip_name_4"));
  send(kInfo, info::kTagSuit);
  ASSERT_TRUE(isOpen(kSuit));
  // The suit pop receives the kind as well as the piece's own id. The id matters because the
  // lighting depends on whether that very piece is worn.
  EXPECT_EQ(screen(kSuit)->m_model->m_params->get("equip_cid"), "2140");
  EXPECT_EQ(screen(kSuit)->m_model->m_params->get("id"), "e0001");
}

TEST_F(EquipPops, EnhanceButtonsTestAndBuyTheShownPrice) {
  // e0001: quality 4 at level 6; both buttons test price(6), the price shown.
  struct Case {
    const char* name;
    double money;
    // The message of the button under test, which also decides the to_max value expected in the
    // request.
    int tag;
    bool sends;
    // The pop expected when the money does not reach, or an empty string when none should open.
    const char* opened;
  } cases[] = {
      {"the cap button with money for price(L) but not price(L + 1)", priceOf(6), enh::kTagToMax, true, ""},
      {"the one-level button with that money", priceOf(6), enh::kTagOneLevel, true, ""},
      {"the cap button short of price(L)", priceOf(6) - 1, enh::kTagToMax, false, kQuickMoney},
      {"the one-level button short of price(L)", priceOf(6) - 1, enh::kTagOneLevel, false, kQuickMoney},
  };
  // The first case proves something just when the price rises with the level. With equal prices, a
  // button that tested price(7) would pass as well.
  ASSERT_LT(priceOf(6), priceOf(7));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setStatus("money", c.money);
    openWith(kEnhance, "e0001");
    EXPECT_EQ(labelOf(kEnhance, "cost_money"), engine::loose::numberText(priceOf(6)));
    send(kEnhance, c.tag);
    EXPECT_EQ(sent("equip.level_up"), c.sends ? 1 : 0);
    if (c.sends) {
      EXPECT_EQ(paramOf(0, "to_max"), c.tag == enh::kTagToMax ? "1" : "0");
      // Both buttons go off while the request is on its way, whichever was pressed, so a second
      // level-up cannot be sent before the answer.
      EXPECT_FALSE(buttonOn(kEnhance, "enchance_btn"));
      EXPECT_FALSE(buttonOn(kEnhance, "once_enhance_btn"));
    }
    if (*c.opened) {
      ASSERT_TRUE(isOpen(c.opened));
      // need_money is the shortfall and not the whole price: price(6) - (price(6) - 1) = 1.
      EXPECT_EQ(screen(c.opened)->m_model->m_params->get("need_money"), 1);
      closeAllOf(c.opened);
    }
    // The sent request is left unanswered. Dropping it lets the next case count from zero and
    // makes paramOf(0, ...) read its own request.
    requests->pending.clear();
    closeAllOf(kEnhance);
  }
}

TEST_F(EquipPops, EnhanceShowsThreeStates) {
  struct Case {
    const char* name;
    // Two limits stop a piece. At 100 it has reached the top, even with a player at 120, and at 12
    // it is held by a player of level 12. With 99 against 100 one more level is possible.
    double level, player;
    std::string before;
    const char* describ;  // "" when the buttons show
    // "(MAX)" belongs to the real top level. A piece held back by the player's level shows its
    // plain value, 128, and one that can rise shows a pair such as 80>88.
    std::string firstRow;
  } cases[] = {
      {"fully enhanced", 100, 120, "Lv.100", "已强化到最高等级", "攻击强度 832(MAX)"},
      {"at the player's level", 12, 12, "Lv.12", "已强化到当前最高等级", "攻击强度 128"},
      {"the player at T, the piece below", 99, 100, "Lv.99", "", "攻击强度 824>832"},
      {"can level up", 6, 12, "Lv.6", "", "攻击强度 80>88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    piece("e0001")["level"] = c.level;
    setStatus("level", c.player);
    openWith(kEnhance, "e0001");
    EXPECT_EQ(labelOf(kEnhance, "before_level_label"), c.before);
    // An empty describ means the piece can level up, so the buttons, the arrow and the cost show
    // and the description does not.
    const bool up = *c.describ == 0;
    EXPECT_EQ(shown(kEnhance, "enhance_btn_node"), up);
    EXPECT_EQ(shown(kEnhance, "enhance_describ"), !up);
    EXPECT_EQ(shown(kEnhance, "arrow_sprite_1"), up);
    EXPECT_EQ(shown(kEnhance, "cost_coin_node"), up);
    if (!up) {
      EXPECT_EQ(labelOf(kEnhance, "enhance_describ"), c.describ);
    } else {
      EXPECT_EQ(labelOf(kEnhance, "after_level_label"), "Lv." + engine::loose::numberText(c.level + 1));
    }
    EXPECT_EQ(blockRows(*viewOf<enh::View>(kEnhance)->m_attr)[0], c.firstRow);
    closeAllOf(kEnhance);
  }
}

TEST_F(EquipPops, EnhanceRedrawsAfterFailureQuickBuyAndSuccess) {
  openWith(kEnhance, "e0001");
  // The success effect is placed in this node, so its having no children is the sign that a redraw
  // came without the effect.
  auto holder = member(kEnhance, "level_up_anim_node");
  // A refusal: once its alert is dismissed the buttons come back, no effect.
  send(kEnhance, enh::kTagOneLevel);
  ASSERT_EQ(sent("equip.level_up"), 1);
  requests->fail(-3);
  frames(3);
  EXPECT_TRUE(buttonOn(kEnhance, "enchance_btn"));
  EXPECT_TRUE(holder->getChildren().empty());
  // A quick buy: a redraw from the new money, no effect.
  setStatus("money", 5);
  // The message a quick buy sends back. The money was changed first, because the redraw reads it
  // from the store.
  send(kEnhance, "quick_buy_callback");
  EXPECT_TRUE(holder->getChildren().empty());
  EXPECT_TRUE(buttonOn(kEnhance, "enchance_btn"));
  // A success: the state's new level is drawn; the buttons come back when the effect ends.
  setStatus("money", 99999);
  send(kEnhance, enh::kTagOneLevel);
  piece("e0001")["level"] = 7;
  // The piece was raised to level 7 before this answer, since the pop draws the level it finds in
  // the store when the reply arrives.
  answer();
  frames(3);
  EXPECT_EQ(labelOf(kEnhance, "before_level_label"), "Lv.7");
  // Waits for the effect for at most 600 frames and stops as soon as the button is on. If the
  // effect does not end, the checks below fail instead of the test hanging.
  for (int i = 0; i < 600 && !buttonOn(kEnhance, "enchance_btn"); ++i) frame();
  EXPECT_TRUE(buttonOn(kEnhance, "enchance_btn"));
  EXPECT_TRUE(buttonOn(kEnhance, "once_enhance_btn"));
}

TEST_F(EquipPops, EnhanceTutorialPair) {
  // The tutorial step has to be set before the pop opens, because the pointer is expected right
  // after opening.
  reach(1010);
  openWith(kEnhance, "e0001");
  ASSERT_TRUE(isOpen(game::kGuidePointerPop));
  // The pointer's target travels as a node in the parameters, so the very same object is compared
  // and not a name.
  EXPECT_EQ(screen(game::kGuidePointerPop)->m_model->m_params->nodes.at("tempNode"), member(kEnhance, "enchance_btn"));
  // The guided level-up: step 1012 is stored, the pointer moves to the back button.
  send(kEnhance, enh::kTagOneLevel);
  ASSERT_EQ(sent("equip.level_up"), 1);
  answer();
  frames(4);
  // With step 1012 stored, the team's current step is the one after it, 1013.
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 1013);
  EXPECT_GE(sent("user.guide"), 1);
  auto pops = instances(game::kGuidePointerPop);
  ASSERT_FALSE(pops.empty());
  // The last instance is the newest pointer. An older one may still be listed, so the first would
  // be the wrong one to look at.
  EXPECT_EQ(pops.back()->m_model->m_params->nodes.at("tempNode"), member(kEnhance, "back_btn"));
}

TEST_F(EquipPops, StepUpChecksRunInOrder) {
  struct Case {
    const char* name;
    // Makes one or more checks fail on purpose. Where several fail together, the tip tells which
    // check ran first: material, then level, then money.
    std::function<void()> setUp;
    const char* tip;
    const char* opened;
    bool sends;
  } cases[] = {
      {"no candidate, level and money short too", [this] {
         // Both candidates are ruled out in different ways, e0021 by being worn and e0022 by its
         // step. Level and money are short too, yet the material's tip must be the one shown.
         piece("e0021")["pos"] = 1;
         piece("e0022")["c_id"] = 2741;
         (*store().getEquipPosData())["1"][0] = "e0021";  // worn at position 2; e0022 of step 1
         setStatus("level", 5);
         setStatus("money", 0);
       }, "当前没有同品质同类型的装备材料，无法进阶!", "", false},
      {"level and money short", [this] {
         setStatus("level", 9);
         setStatus("money", 0);
       }, "当前等级不足!", "", false},
      {"money alone short: the quick buy", [this] { setStatus("money", 1999); }, "", kQuickMoney, false},
      {"everything met", [] {}, "", "", true},
  };
  // Copies and not references, because the cases change the store's own tables and the next one
  // must start from the data as it was.
  const json equips = *store().getEquipData();
  const json rows = *store().getEquipPosData();
  const json status = *store().getUserStatusData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *store().getEquipData() = equips;
    *store().getEquipPosData() = rows;
    store().setUserStatusDataByJsonData(status);
    // Runs after the restore, which would otherwise undo it, and before the pop opens and picks
    // its candidate.
    c.setUp();
    openWith(kStepUp, "e0001");
    send(kStepUp, su::kTagStepUp);
    if (*c.tip) EXPECT_TRUE(sceneShows(c.tip));
    if (*c.opened) {
      ASSERT_TRUE(isOpen(c.opened));
      // The step-up costs 2000 and the player has 1999, so 1 is missing.
      EXPECT_EQ(screen(c.opened)->m_model->m_params->get("need_money"), 1);
    }
    EXPECT_EQ(sent("equip.step_up"), c.sends ? 1 : 0);
    if (c.sends) {
      EXPECT_EQ(paramOf(0, "master"), "e0001");
      // No pick was made in this case: the material is the candidate the slot filled in by itself
      // on opening.
      EXPECT_EQ(paramOf(0, "material"), "e0021");
      EXPECT_FALSE(buttonOn(kStepUp, "step_up_btn"));
      EXPECT_FALSE(buttonOn(kStepUp, "cailiao_btn"));
    }
    requests->pending.clear();
    closeAllOf(kQuickMoney);
    closeAllOf(kStepUp);
  }
}

TEST_F(EquipPops, StepUpSlotFillsItselfTakesAPickAndRefillsOnRedraw) {
  openWith(kStepUp, "e0001");
  auto v = viewOf<su::View>(kStepUp);
  EXPECT_EQ(v->temp, "e0021") << "the first candidate";
  // The scale tells how the piece came into the slot: kAutoScale for the automatic fill,
  // kPickScale for the player's own pick.
  EXPECT_FLOAT_EQ(member(kStepUp, "equip_node")->getChildren().at(0)->getScale(), su::kAutoScale);
  EXPECT_EQ(labelOf(kStepUp, "after_name_label"), "光束剑");
  EXPECT_EQ(blockRows(*v->m_attr)[0], "攻击强度 80>89") << "kind 2141 at the same level 6";
  EXPECT_EQ(labelOf(kStepUp, "cost_money"), "2000");
  // The material button opens the picker with the candidates: worn, stepped, other-sort and
  // other-quality pieces left out.
  send(kStepUp, su::kTagMaterial);
  ASSERT_TRUE(isOpen(kPicker));
  // The order counts, since the first entry is also the one the slot takes by itself.
  EXPECT_EQ(screen(kPicker)->m_model->m_params->get("data"), json::array({"e0021", "e0022"}));
  EXPECT_EQ(screen(kPicker)->m_model->m_params->get("flag"), false);
  // Stands for a tap on a card in the picker, which passes the pick on to the step-up pop and
  // closes.
  send(kPicker, "selCard", {{"selEquipId", "e0022"}});
  frames(3);
  EXPECT_FALSE(isOpen(kPicker));
  EXPECT_EQ(v->temp, "e0022");
  EXPECT_FLOAT_EQ(member(kStepUp, "equip_node")->getChildren().at(0)->getScale(), su::kPickScale);
  // A quick buy redraws: the slot takes the first candidate again.
  send(kStepUp, "quick_buy_callback");
  EXPECT_EQ(v->temp, "e0021");
  EXPECT_FLOAT_EQ(member(kStepUp, "equip_node")->getChildren().at(0)->getScale(), su::kAutoScale);
  // A failed request turns both buttons on again.
  send(kStepUp, su::kTagStepUp);
  ASSERT_EQ(sent("equip.step_up"), 1);
  EXPECT_FALSE(buttonOn(kStepUp, "cailiao_btn"));
  requests->fail(-3);
  frames(3);
  EXPECT_TRUE(buttonOn(kStepUp, "step_up_btn"));
  EXPECT_TRUE(buttonOn(kStepUp, "cailiao_btn"));
  // A success: the new kind is drawn when the effects end.
  send(kStepUp, su::kTagStepUp);
  // The store is brought to the state after the step-up before the reply is given: the piece has
  // its new kind and the material is gone. The redraw reads both from there.
  piece("e0001")["c_id"] = 2141;
  store().getEquipData()->erase("e0021");
  answer({{"reward", {{"money", 100}}}});
  frames(3);
  EXPECT_TRUE(sceneShows("Quorath币×100")) << "the reward tips start with the first effect";
  for (int i = 0; i < 600 && !buttonOn(kStepUp, "step_up_btn"); ++i) frame();
  EXPECT_TRUE(buttonOn(kStepUp, "step_up_btn"));
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelBMFont>(member(kStepUp, "before_step"))->getString(), "+1");
  EXPECT_EQ(blockRows(*v->m_attr)[0], "攻击强度 89(MAX)") << "kind 2141 is the top step";
  EXPECT_FALSE(shown(kStepUp, "name_two_node"));
  // At the top step the material button gives a tip, and the picker must stay closed.
  send(kStepUp, su::kTagMaterial);
  EXPECT_TRUE(sceneShows("该装备已达到最高级!"));
  EXPECT_FALSE(isOpen(kPicker));
}

TEST_F(EquipPops, PickerGridFlagAndLostPicks) {
  struct Case {
    int n;
    // A page has 8 frames, 4 across and 2 down, and the count is rounded up to whole pages. Nine
    // candidates take 2 pages, so 16 cells, and an empty list still shows one page of 8.
    int cells;
  } cases[] = {{0, 8}, {8, 8}, {9, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    json ids = json::array();
    // Just the number of entries matters here, so two ids are repeated in turn.
    for (int i = 0; i < c.n; ++i) ids.push_back(i % 2 ? "e0021" : "e0022");
    open(kPicker, game::makeParams({{"data", ids}, {"flag", false}}));
    frames(2);
    auto v = viewOf<pk::View>(kPicker);
    ASSERT_TRUE(v && v->m_tableView);
    EXPECT_EQ(v->m_tableView->getPageCount() * 8, c.cells);
    closeAllOf(kPicker);
  }
  // One candidate: a tap on an empty frame keeps the picker open; the filled one picks.
  open(kPicker, game::makeParams({{"data", {"e0022"}}, {"flag", true}}));
  frames(2);
  auto grid = viewOf<pk::View>(kPicker)->m_tableView->getView();
  auto tapCell = [&](int i) {
    // A null cell ends this lambda alone, not the test around it. The failure is recorded and the
    // test goes on without the tap.
    auto cell = grid->cellAtIndex(i);
    ASSERT_TRUE(cell);
    // A cell's area is worked out from the grid, a quarter of its width and half its height, and
    // the tap goes to the middle of it.
    const engine::Size area{grid->getContentSize().width / 4, grid->getContentSize().height / 2};
    tapAt(cell->convertToWorldSpace({area.width / 2, area.height / 2}));
    frames(3);
  };
  tapCell(5);
  EXPECT_TRUE(isOpen(kPicker));
  // flag true: the pick goes to the soldier step-up, not to the equipment one.
  addScreen("soldier/step_up", popSpec());
  // Both possible receivers are open, so the flag alone can decide which of them gets the pick.
  open("soldier.step_up");
  openWith(kStepUp, "e0001");
  // In the game the step-up opens the picker over itself: the picker stays on top here too,
  // since a pop-up takes every touch before what lies beneath it.
  viewOf<pk::View>(kPicker)->setPriority(1);
  tapCell(0);
  frames(3);
  EXPECT_FALSE(isOpen(kPicker));
  EXPECT_TRUE(journaled("got EquipStepUpMaterialPop {\"mat\":\"e0022\"}"));
  EXPECT_EQ(viewOf<su::View>(kStepUp)->temp, "e0021") << "the equipment pop kept its own";
  // Must be closed before the last part, which needs a pick with no equipment step-up there to
  // take it.
  closeAllOf(kStepUp);
  // flag false with no step-up open: the pick is lost and the picker closes.
  open(kPicker, game::makeParams({{"data", {"e0022"}}, {"flag", false}}));
  frames(2);
  send(kPicker, "selCard", {{"selEquipId", "e0022"}});
  EXPECT_FALSE(isOpen(kPicker));
}

TEST_F(EquipPops, SuitPopLightsEffectsByTheWornCount) {
  // Gives the state of each label in one effect cell, in order. A missing or unfilled cell gives
  // an empty list, which fails the comparison instead of crashing.
  auto colours = [&](int cell) {
    auto v = viewOf<suit::View>(kSuit);
    auto c = v->m_tableView2->cellAtIndex(cell);
    std::vector<std::string> out;
    if (!c || c->getChildren().empty()) return out;
    auto layout = std::dynamic_pointer_cast<host::LayoutNode>(c->getChildren()[0]);
    for (const auto& l : layout->getMember("one_suit_attr_node")->getChildren()) {
      const engine::Color3B col = l->getColor();
      // Grey is tested first because it is a state of the label and not a colour value. A green
      // channel of 249 marks a lit effect, and whatever remains counts as yellow.
      out.push_back(l->isGrey() ? "grey" : col.g == 249 ? "green" : "yellow");
    }
    return out;
  };
  auto openSuit = [&](const std::string& id) {
    // The pop is opened anew for each arrangement, so it counts the worn parts from the row just
    // written.
    closeAllOf(kSuit);
    open(kSuit, game::makeParams({{"equip_cid", piece(id)["c_id"]}, {"id", id}}));
    frames(2);
  };
  // A reference into the store: assigning to it changes what the pop will find worn. A 0 in a row
  // is a position without a piece.
  json& row0 = (*store().getEquipPosData())["0"];
  struct Case {
    const char* name;
    json row;  // equip_pos "0"
    std::vector<std::string> first, second, third;
  } cases[] = {
      {"three parts worn", {"e0001", "e0002", "e0003", 0, 0, 0}, {"green", "green", "green", "green"},
       {"green", "green", "green", "green"}, {"yellow", "yellow", "yellow", "yellow"}},
      {"two parts worn", {"e0001", "e0002", 0, 0, 0, 0}, {"green", "green", "green", "green"},
       {"yellow", "yellow", "yellow", "yellow"}, {"yellow", "yellow", "yellow", "yellow"}},
      {"one part worn", {"e0001", 0, 0, 0, 0, 0}, {"grey", "grey", "grey", "grey"}, {"grey", "grey", "grey", "grey"},
       {"grey", "grey", "grey", "grey"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row0 = c.row;
    openSuit("e0001");
    // Cells 0, 1 and 2 stand for the effects of 2, 3 and 4 parts. With three parts worn the first
    // two are green and the third stays yellow; with two, just the first is green. A single part
    // leaves all of them grey.
    EXPECT_EQ(viewOf<suit::View>(kSuit)->m_effects, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(colours(0), c.first);
    EXPECT_EQ(colours(1), c.second);
    EXPECT_EQ(colours(2), c.third);
  }
  // Values: "+50" for attribute 1, "+10%" for 16.
  auto cell = std::dynamic_pointer_cast<host::LayoutNode>(viewOf<suit::View>(kSuit)->m_tableView2->cellAtIndex(0)->getChildren()[0]);
  EXPECT_EQ(labelText(cell->getMember("one_suit_name")), "先锋套装2件");
  // Child 0 is the attribute's title and child 1 its value, so index 1 is read here and below.
  EXPECT_EQ(labelText(cell->getMember("one_suit_attr_node")->getChildren()[1]), "+50");
  auto third = std::dynamic_pointer_cast<host::LayoutNode>(viewOf<suit::View>(kSuit)->m_tableView2->cellAtIndex(2)->getChildren()[0]);
  EXPECT_EQ(labelText(third->getMember("one_suit_attr_node")->getChildren()[1]), "+10%");

  // A piece worn nowhere: every part masked, its own with its present values, titles grey and
  // values yellow.
  row0 = {"e0001", "e0002", "e0003", 0, 0, 0};
  openSuit("e0021");
  auto parts = viewOf<suit::View>(kSuit)->m_tableView1;
  for (int k = 0; k < 4; ++k) {
    auto layout = std::dynamic_pointer_cast<host::LayoutNode>(parts->cellAtIndex(k)->getChildren()[0]);
    EXPECT_TRUE(layout->getMember("zhezhao_layer")->isVisible()) << k;
  }
  auto own = std::dynamic_pointer_cast<host::LayoutNode>(parts->cellAtIndex(0)->getChildren()[0]);
  const auto values = own->getMember("suit_attr_node")->getChildren();
  // Stops before values[1] is read if the part shows no attribute at all.
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(labelText(values[1]), "+56") << "e0021 at level 3: 40 + 8 x 2";
  EXPECT_EQ(colours(0), (std::vector<std::string>{"yellow", "yellow", "yellow", "yellow"}));
  auto title = std::dynamic_pointer_cast<host::LayoutNode>(viewOf<suit::View>(kSuit)->m_tableView2->cellAtIndex(0)->getChildren()[0]);
  EXPECT_TRUE(title->getMember("one_suit_name")->isGrey());

  // effect_2 empty: the 3-part effect is listed first and lit from two parts.
  (*ctx->config.getConfigTable("equip_suit"))["1"]["effect_2"] = json::array();
  row0 = {"e0001", "e0002", 0, 0, 0, 0};
  openSuit("e0001");
  // The list skips the empty effect, so cell 0 now belongs to the 3-part effect and cell 1 to the
  // 4-part one.
  EXPECT_EQ(viewOf<suit::View>(kSuit)->m_effects, (std::vector<int>{3, 4}));
  EXPECT_EQ(colours(0), (std::vector<std::string>{"green", "green", "green", "green"}));
  EXPECT_EQ(colours(1), (std::vector<std::string>{"yellow", "yellow", "yellow", "yellow"}));

  // Touches: inside the background it stays, outside it closes.
  tapAt(centreOf(kSuit, "bg_sprite"));
  frames(3);
  EXPECT_TRUE(isOpen(kSuit));
  // A point near the corner of the screen, outside the background.
  tapAt({5, 5});
  frames(3);
  EXPECT_FALSE(isOpen(kSuit));
}

TEST_F(EquipPops, ForcedReplacementCancelSuccessAndFailure) {
  // The pop gets the position, the team index and the card of the first team place, whose name it
  // must show.
  auto openForce = [&] {
    open(kForce, game::makeParams({{"equipid", "e0001"}, {"pos", 2}, {"index", 1}, {"card_id", team()[0]}}));
    frames(2);
  };
  openForce();
  game::CardEntry wearer = store().getCardDataById(game::Id(team()[0].get<std::string>()));
  auto name = std::dynamic_pointer_cast<engine::LabelBMFont>(member(kForce, "card_name_label"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->getString(), (*wearer.info)["name"].get<std::string>());
  send(kForce, "cancel");
  EXPECT_FALSE(isOpen(kForce));
  // Cancelling closes the pop without sending a request.
  EXPECT_TRUE(requests->pending.empty());

  // The slot picker of position 2 stands under it; a failure keeps the pop open.
  open("game_formation.explain_info_node.equip_info_pop", game::makeParams({{"id", "e0004"}, {"index", 1}, {"pos", 2}}));
  frames(2);
  openForce();
  send(kForce, "replace");
  ASSERT_EQ(sent("equip.put_on"), 1);
  EXPECT_EQ(paramOf(0, "equip_id"), "e0001");
  // The request's pos is "1", while the pop was opened with pos 2 and index 1.
  EXPECT_EQ(paramOf(0, "pos"), "1");
  EXPECT_EQ(paramOf(0, "force"), "1");
  requests->fail(-3);
  frames(3);
  // Staying open lets the player try again, which the next step does with the same pop.
  EXPECT_TRUE(isOpen(kForce));
  // A success reports to the picker, which closes too.
  send(kForce, "replace");
  answer();
  // More frames than after a failure, because two pops close in turn: this one, then the picker
  // that receives its report.
  frames(6);
  EXPECT_FALSE(isOpen(kForce));
  EXPECT_FALSE(isOpen("game_formation.explain_info_node.equip_info_pop"));

  // A wearing position without a card: the name is empty.
  (*store().getTeamData())[0] = "0";
  openForce();
  // The label must still be there, with an empty text, when the team place holds "0" instead of a
  // card id.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelBMFont>(member(kForce, "card_name_label"))->getString(), "");
}

}  // namespace
}  // namespace game_test
