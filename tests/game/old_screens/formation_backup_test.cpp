// The older member summary and assistants screens over the real framework with the sample player:
// the summary's header and button holders by card kind, its slots and their touches, the one-key
// enhance's need and money, "close_msg" by openType and the chain check, each answer arriving
// through the live summary's name; the assistants' tap and drag distances, swaps, locked slots,
// the picker's answer and the save.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/formation/formation_rules.h"
#include "game/guide/game_guide_controller.h"
#include "game/old_screens/skill_slots.h"
#include "game/shared/game_data_util.h"
#include "game/ui/game_formation/formation_assistant_backup/formation_assistant_backup.h"
#include "game/ui/game_formation/formation_summary_backup/formation_summary_backup.h"
#include "host/anim/layout_node.h"
#include "host/ui/scroll_view.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

namespace loose = engine::loose;
namespace sb = game::ui::game_formation_formation_summary_backup;
namespace ab = game::ui::game_formation_formation_assistant_backup;
using loose::field;

constexpr const char* kOld = "game_formation.formation_summary_backup";
constexpr const char* kLive = "game_formation.formation_summary";
constexpr const char* kOldAssist = "game_formation.formation_assistant_backup";
constexpr const char* kLiveAssist = "game_formation.formation_assistant";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kSlotPop = "game_formation.formation_summary_equip_pop";
constexpr const char* kAssistPicker = "game_formation.formation_assistant_select_pop";
constexpr const char* kTrigger = "lianxie_trigger_pop";
constexpr const char* A = "1011-261201080000-a00000";  // position 1, kind 1011

class OldFormation : public FormationScreens {
 protected:
  void openSummary(int pos, const std::string& openType) {
    open(kOld, game::makeParams({{"posIndex", pos}, {"openType", openType}}));
    frames(2);
  }
  std::string labelText(const std::string& view, const std::string& name) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(member(view, name));
    return l ? l->getString() : "<none>";
  }
  bool shown(const std::string& view, const std::string& name) {
    engine::NodePtr n = member(view, name);
    EXPECT_TRUE(n) << name;
    return n && n->isVisible();
  }
  json& equipPos() { return *store().getEquipPosData(); }
  double price(int level, int quality) {
    return (*ctx->config.getConfigTable("equip_level_up"))[std::to_string(level)]["strongthen_quality_" + std::to_string(quality) + "_money"]
        .get<double>();
  }
  void setMoney(double money) {
    json status = *store().getUserStatusData();
    status["money"] = money;
    store().setUserStatusDataByJsonData(status);
  }
};

TEST_F(OldFormation, TheHeaderSkillsAndButtonHoldersFollowTheCardKind) {
  struct Case {
    double stepMax, star, step, camp;
    std::vector<float> places;  // left to right: one-key equip, level-up, [step-up,] enhance, replace
  };
  const std::vector<Case> cases = {
      {2, 1, 1, 1, {0.15f, 0.325f, 0.5f, 0.675f, 0.85f}},
      {0, 0, 0, 2, {0.2f, 0.4f, 0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepMax);
    json detail = *ctx->config.getConfigTable("character_detail");
    detail["1011"]["step_max"] = c.stepMax;
    detail["1011"]["star"] = c.star;
    detail["1011"]["step"] = c.step;
    writeConfig("character_detail", detail);
    json info = *ctx->config.getConfigTable("character_info");
    info["1"]["camp"] = c.camp;
    writeConfig("character_info", info);
    openSummary(1, "main_scene");
    ASSERT_TRUE(isOpen(kOld));
    const float width = member(kOld, "backup_btn_bar")->getContentSize().width;
    const std::vector<std::string> holders = c.places.size() == 5
                                                 ? std::vector<std::string>{"yijianhuanzhuang", "shengji", "jinjie", "yijianqianghua", "tihuan"}
                                                 : std::vector<std::string>{"yijianhuanzhuang", "shengji", "yijianqianghua", "tihuan"};
    for (size_t i = 0; i < holders.size(); ++i) {
      engine::NodePtr h = member(kOld, "node_btn_" + holders[i]);
      EXPECT_TRUE(h->isVisible()) << holders[i];
      EXPECT_FLOAT_EQ(h->getPositionX(), width * c.places[i]) << holders[i];
    }
    EXPECT_EQ(shown(kOld, "node_btn_jinjie"), c.stepMax != 0);
    EXPECT_EQ(shown(kOld, "star_node"), c.star != 0);
    EXPECT_EQ(shown(kOld, "step_label"), c.step != 0);
    EXPECT_EQ(shown(kOld, "camp_sprite"), c.camp < 2);
    if (c.step != 0) {
      EXPECT_EQ(labelText(kOld, "step_label"), "+1");
    }
    // The pop's own members, the live pop's hidden; attributes rounded down.
    EXPECT_EQ(labelText(kOld, "name_label"), "雷霆");
    EXPECT_FALSE(shown(kOld, "card_name_label"));
    EXPECT_FALSE(shown(kOld, "btn_row_node"));
    EXPECT_EQ(labelText(kOld, "level_bmlabel"), "Lv." + loose::idText(field(*store().getCardDataById(A).card, "level")).value_or(""));
    EXPECT_EQ(labelText(kOld, "patk_bmlabel"), loose::numberText(std::floor(ctx->game_data_util->getCardAttrsById(A).get("atk"))));
    screen(kOld)->closeView();
    frames(1);
  }
  // The four skill slots of kind 1011: [11, 12, 2] the upgraded skill, [13, 14, 1] the first,
  // [15, 16, 0] the first greyed, [] hidden.
  openSummary(1, "main_scene");
  const json& skills = *ctx->config.getConfigTable("skill_detail");
  const std::vector<std::pair<std::string, bool>> expected = {{"12", false}, {"13", false}, {"15", true}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(shown(kOld, "skill_node_" + std::to_string(k)));
    auto label = std::dynamic_pointer_cast<engine::LabelTTF>(member(kOld, "skill_name_label_" + std::to_string(k)));
    EXPECT_EQ(label->getString(), skills[expected[k].first]["skill_name"].get<std::string>());
    EXPECT_EQ(label->getColor(), expected[k].second ? game::old_screens::kLockedSkillTint : game::old_screens::kOpenSkillTint);
  }
  EXPECT_FALSE(shown(kOld, "skill_node_3"));
}

TEST_F(OldFormation, SlotsShowLevelsAndMarksAndTheirTouchesOpenTheActionPopOrThePicker) {
  // Position 3 wears the soldier e0006 (level 11) in slot 5; its slot 6 is empty.
  openSummary(3, "main_scene");
  EXPECT_EQ(labelText(kOld, "mozu_level_1"), "10");
  EXPECT_TRUE(shown(kOld, "mozu_icon_1"));
  EXPECT_FALSE(shown(kOld, "mozu_quality_2")) << "an empty soldier slot hides its frame";
  EXPECT_TRUE(shown(kOld, "equip_quality_1")) << "an empty equipment slot keeps its frame";
  // Free pieces of sorts 1 and 6 exist (e0007, e0016).
  EXPECT_TRUE(shown(kOld, "equip_addtip_1"));
  EXPECT_TRUE(shown(kOld, "mozu_addtip_2"));
  screen(kOld)->closeView();
  // A level-1 soldier shows no degree; position 1's equipment shows its level as it is.
  (*store().getEquipDataById("e0006").equip)["level"] = 1;
  openSummary(3, "main_scene");
  EXPECT_EQ(labelText(kOld, "mozu_level_1"), "");
  screen(kOld)->closeView();
  openSummary(1, "main_scene");
  EXPECT_EQ(labelText(kOld, "equip_level_1"), "6");
  EXPECT_FALSE(shown(kOld, "equip_addtip_1"));

  // Touches: the filled weapon slot opens the action pop with the slot's data; the empty core
  // slot and the empty soldier slot 2 open the picker with index 4 or 6 and id 0.
  tapAt(centreOf(kOld, "equip_node_1"));
  frames(3);
  ASSERT_TRUE(isOpen(kSlotPop));
  EXPECT_EQ(screen(kSlotPop)->m_model->m_params->data,
            json({{"equipId", "e0001"}, {"openType", kLive}, {"index", 1}, {"pos", 1}}));
  screen(kSlotPop)->closeView();
  for (auto [node, index] : {std::pair{"equip_node_4", 4}, std::pair{"mozu_node_2", 6}}) {
    SCOPED_TRACE(node);
    tapAt(centreOf(kOld, node));
    frames(3);
    ASSERT_TRUE(isOpen(kSlotPicker));
    EXPECT_EQ(screen(kSlotPicker)->m_model->m_params->data, json({{"id", 0}, {"index", index}, {"pos", 1}}));
    screen(kSlotPicker)->closeView();
    frames(1);
  }
}

TEST_F(OldFormation, TheOneKeyEnhanceNeedIsTheLowestNextLevelPriceOverTheSixSlots) {
  namespace f = game::formation;
  const json& table = *ctx->config.getConfigTable("equip_level_up");
  // The armour e0020 (quality 4, level 25) and the soldier e0006 (quality 3, level 11).
  const double armour = price(26, 4);
  const double soldier = price(12, 3);
  ASSERT_LT(soldier, armour) << "the fixture wants a soldier cheaper than the armour";
  struct Case {
    const char* label;
    json row;
    double money;
    sb::Enhance expected;
  };
  const json armourOnly = json::array({0, "e0020", 0, 0, 0, 0});
  const json withSoldier = json::array({0, "e0020", 0, 0, "e0006", 0});
  const std::vector<Case> cases = {
      {"nothing worn", json::array({0, 0, 0, 0, 0, 0}), 1e9, sb::Enhance::noEquipment},
      {"money equal to the need", armourOnly, armour, sb::Enhance::send},
      {"one short", armourOnly, armour - 1, sb::Enhance::tooLittleMoney},
      {"a soldier lowers the need", withSoldier, soldier, sb::Enhance::send},
      {"between the lowest and the highest", withSoldier, (soldier + armour) / 2, sb::Enhance::send},
      {"below the lowest", withSoldier, soldier - 1, sb::Enhance::tooLittleMoney},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(sb::oneKeyEnhance(store(), c.row, table, c.money), c.expected);
  }
  // A piece without a next-level row is left out; with none left the position is at its highest.
  json cut = table;
  cut.erase("26");
  EXPECT_EQ(f::lowestNextLevelPrice(store(), withSoldier, cut), soldier);
  EXPECT_EQ(sb::oneKeyEnhance(store(), armourOnly, cut, 1e9), sb::Enhance::atHighestLevel);

  // On the pop: too little money shows the tip and sends nothing; the exact need sends the
  // position minus one and its success shows the tip.
  openSummary(1, "main_scene");
  const double need = f::lowestNextLevelPrice(store(), equipPos()["0"], table).value();
  setMoney(need - 1);
  screen(kOld)->updateMsg(104);
  frames(3);
  EXPECT_TRUE(sceneShows("Quorath币不足，请充值!!!"));
  EXPECT_EQ(requests->pending.size(), 0u);
  for (const auto& [name, entry] : root()->m_chilrenList) EXPECT_EQ(name.find("quick_buy"), std::string::npos) << "no quick buy";
  setMoney(need);
  screen(kOld)->updateMsg(104);
  frames(3);
  ASSERT_EQ(sent("equip.auto_level_up"), 1);
  EXPECT_EQ(requests->pending[0].params["pos"], 0);
  answer();
  frames(2);
  EXPECT_TRUE(sceneShows("成功强化当前角色所有装备!"));
  // Position 5 wears nothing.
  screen(kOld)->closeView();
  openSummary(5, "main_scene");
  screen(kOld)->updateMsg(104);
  frames(3);
  EXPECT_TRUE(sceneShows("没有装备可强化!!!"));
  EXPECT_EQ(requests->pending.size(), 0u);
}

TEST_F(OldFormation, CloseMsgThroughTheLiveNameFollowsOpenType) {
  open("game_formation", game::makeParams());
  frames(3);
  struct Case {
    std::string openType;
    bool saves;
    bool closesAtOnce;
  };
  const std::vector<Case> cases = {
      {"main_scene", true, false},
      {"formation_alignment_new", false, true},
      {"game_main_scene", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openType);
    openSummary(2, c.openType);
    // The card picker addresses the live summary, which is not open: the older pop answers.
    screen("game_formation")->updateMsg("close_msg", nullptr, kLive);
    frames(3);
    EXPECT_EQ(sent("cards.set_alignment"), c.saves ? 1 : 0);
    EXPECT_EQ(isOpen(kOld), !c.closesAtOnce);
    if (c.saves) {
      EXPECT_EQ(requests->pending[0].params["align"], game::formation::positionListWireForm(team()));
      requests->fail(-3);
      frames(3);
      EXPECT_TRUE(isOpen(kOld)) << "a failed save keeps the pop";
      screen("game_formation")->updateMsg("close_msg", nullptr, kLive);
      frames(3);
      answer();
      frames(3);
      EXPECT_FALSE(isOpen(kOld));
    }
    if (isOpen(kOld)) screen(kOld)->closeView();
    frames(1);
  }
  // With the live summary open too, the live one gets the message and the older pop stays.
  openSummary(2, "formation_alignment_new");
  open(kLive, game::makeParams({{"posIndex", 2}, {"openType", "formation_alignment_new"}}));
  frames(2);
  screen("game_formation")->updateMsg("close_msg", nullptr, kLive);
  frames(3);
  EXPECT_FALSE(isOpen(kLive));
  EXPECT_TRUE(isOpen(kOld));
}

TEST_F(OldFormation, AnEquipmentChangeOpeningTwoChainsOpensOneTriggerPopAndTheNextComparesWithIt) {
  // At opening position 1 (character 1) wears no beam sword and position 2 (character 2) no
  // alloy armour; then e0001 and e0009 go on: the chains "利刃" and "坚甲" open.
  json rows = equipPos();
  rows["0"][0] = 0;
  store().setEquipPosDataByJsonData(rows);
  openSummary(1, "main_scene");
  ASSERT_FALSE(isOpen(kTrigger));
  rows["0"][0] = "e0001";
  rows["1"][1] = "e0009";
  store().setEquipPosDataByJsonData(rows);
  screen("town")->updateMsg("equipPutOn", nullptr, kLive);
  frames(4);
  ASSERT_EQ(instances(kTrigger).size(), 1u);
  const json params = instances(kTrigger)[0]->m_model->m_params->data;
  EXPECT_EQ(params["equip_chain_table"], json({{"1011", {"4"}}, {"1020", {"5"}}}));
  EXPECT_TRUE(params["card_chain_table"].empty());
  instances(kTrigger)[0]->closeView();
  frames(1);
  // The slots were redrawn: the weapon slot shows e0001's level.
  EXPECT_EQ(labelText(kOld, "equip_level_1"), "6");
  // Nothing new since: no pop.
  screen("town")->updateMsg("equip_put_off", nullptr, kLive);
  frames(4);
  EXPECT_FALSE(isOpen(kTrigger));
  // "hideUI" and "showUI" through the live name hide and show the layout.
  screen("town")->updateMsg("hideUI", nullptr, kLive);
  frames(2);
  EXPECT_FALSE(layoutOf(kOld)->isVisible());
  screen("town")->updateMsg("showUI", "", kLive);
  frames(2);
  EXPECT_TRUE(layoutOf(kOld)->isVisible());
}

TEST_F(OldFormation, TheTutorialPointsAtTheLevelUpButtonSlotOneAndTheCloseButton) {
  // Guide rows for the steps shown: a "show" opens its pointer only for a step with a row.
  json guide = *ctx->config.getConfigTable("guide");
  for (int step : {411, 709, 714}) guide["1"][std::to_string(step)] = {{"id", step}};
  writeConfig("guide", guide);
  auto pointed = [&]() -> engine::NodePtr {
    auto pops = instances(game::kGuidePointerPop);
    if (pops.empty() || !pops.back()->m_model || !pops.back()->m_model->m_params) return nullptr;
    const auto& nodes = pops.back()->m_model->m_params->nodes;
    auto it = nodes.find("tempNode");
    return it == nodes.end() ? nullptr : it->second;
  };
  struct Case {
    int step;
    const char* target;  // a holder's button, a member, or "" for no pointer
    int reached;
  };
  const std::vector<Case> cases = {
      {410, "node_btn_shengji", 411},
      {708, "equip_node_1", 709},
      {706, "equip_node_1", 709},
      {709, "", 709},
      {713, "close_btn", 714},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    store().setUserStatusDataByJsonData({{"guide", {{"1", c.step}}}});
    ctx->game_guide_controller.setGuideData(1, c.step);
    openSummary(1, "formation_alignment_new");
    const std::string target = c.target;
    engine::NodePtr expected;
    if (target.starts_with("node_btn_")) {
      expected = member(kOld, target)->getChildren().front();
    } else if (!target.empty()) {
      expected = member(kOld, target);
    }
    EXPECT_EQ(pointed(), expected);
    EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), c.reached);
    for (const char* view : {kOld, game::kGuidePointerPop}) {
      while (auto s = screen(view)) {
        s->closeView();
        frames(1);
      }
    }
  }
}

// ---- The older assistants ------------------------------------------------------------------

class OldAssistants : public OldFormation {
 protected:
  void openAssistants() {
    open("game_formation", game::makeParams());
    frames(3);
    open(kOldAssist);
    frames(3);
  }
  engine::Vec2 slot(int n) { return centreOf(kOldAssist, "formation_pos_" + std::to_string(n)); }
  engine::NodePtr figureAt(int n) { return member(kOldAssist, "formation_pos_" + std::to_string(n))->getChildByTag(ab::kFigureTag); }
};

TEST_F(OldAssistants, ATouchIsATapUpTo30PointsAndADragBeyond) {
  openAssistants();
  ASSERT_TRUE(isOpen(kOldAssist));
  EXPECT_FALSE(member(kOldAssist, "active_panel")->isVisible()) << "no activation here";
  const json before = assistants();
  const engine::Vec2 one = slot(1);
  // Exactly 30 points away: a tap on slot 1, which opens the picker for it.
  drag(one, {{one.x + 30, one.y}});
  frames(3);
  ASSERT_TRUE(isOpen(kAssistPicker));
  EXPECT_EQ(screen(kAssistPicker)->m_model->m_params->data, json({{"posIndex", 1}, {"openType", "formation_alignment_new"}}));
  screen(kAssistPicker)->closeView();
  frames(1);
  // 31 points, ending on no slot: a drag that changes nothing and opens nothing.
  drag(one, {{one.x + 31, one.y}});
  frames(3);
  EXPECT_FALSE(isOpen(kAssistPicker));
  EXPECT_EQ(assistants(), before);
  // A tap on an empty open slot opens the picker too; a drag from it changes nothing.
  drag(slot(4), {});
  frames(3);
  EXPECT_TRUE(isOpen(kAssistPicker));
  screen(kAssistPicker)->closeView();
  drag(slot(4), {{slot(4).x + 100, slot(4).y}, slot(5)});
  frames(2);
  EXPECT_EQ(assistants(), before);
  // A locked slot: the tip, no picker.
  drag(slot(7), {});
  frames(3);
  EXPECT_TRUE(sceneShows("当前助威位置尚未开启!"));
  EXPECT_FALSE(isOpen(kAssistPicker));
}

TEST_F(OldAssistants, ADropMovesOrSwapsAndRedrawsOnlyTheTwoFigures) {
  openAssistants();
  const std::string a1 = assistants()[0], a2 = assistants()[1];
  const std::string combat = std::dynamic_pointer_cast<engine::LabelTTF>(member(kOldAssist, "zhandouli_lb"))->getString();
  // Onto the empty 4: moved, 1 left empty.
  drag(slot(1), {{slot(1).x + 100, slot(1).y}, slot(4)});
  frames(2);
  EXPECT_EQ(assistants()[0], "0");
  EXPECT_EQ(assistants()[3], a1);
  EXPECT_FALSE(figureAt(1));
  EXPECT_TRUE(figureAt(4));
  // Onto another card: swapped.
  drag(slot(4), {{slot(4).x + 100, slot(4).y}, slot(2)});
  frames(2);
  EXPECT_EQ(assistants()[1], a1);
  EXPECT_EQ(assistants()[3], a2);
  EXPECT_TRUE(figureAt(2) && figureAt(4));
  // Onto the locked 7: the tip, nothing changes.
  drag(slot(2), {{slot(2).x + 100, slot(2).y}, slot(7)});
  frames(2);
  EXPECT_TRUE(sceneShows("当前助威位置尚未开启!"));
  EXPECT_EQ(assistants()[1], a1);
  EXPECT_EQ(assistants()[6], "-1");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(member(kOldAssist, "zhandouli_lb"))->getString(), combat);
  EXPECT_EQ(requests->pending.size(), 0u) << "a swap sends nothing";
}

TEST_F(OldAssistants, APickIsHeardThroughTheLiveNameAndAnnouncesANewChainOnce) {
  // Character 13 stands at position 1; the pick brings character 12 in: the chain "锋尘".
  json lineUp = team();
  lineUp[0] = "1130-261204080012-a00012";
  store().setTeamByJsonData(lineUp);
  openAssistants();
  auto cells = [&] { return layoutOf(kOldAssist)->getScrollView("scroll_view")->getContainer()->getChildrenCount(); };
  size_t teamCards = 0;
  for (int p = 1; p <= 9; ++p) teamCards += game::formation::holdsCard(team(), p) ? 1 : 0;
  EXPECT_EQ(cells(), teamCards);
  auto label = std::dynamic_pointer_cast<engine::LabelTTF>(member(kOldAssist, "zhandouli_lb"));
  const std::string combat = label->getString();
  // The picker writes the list and answers the live name; meanwhile position 2's card has risen
  // to level 60, so the recomputed combat value differs.
  (*store().getCardDataById(team()[1].get<std::string>()).card)["level"] = 60;
  json list = assistants();
  list[3] = "1120-261203080011-a00011";
  store().setAssistantByJsonData(list);
  screen("game_formation")->updateMsg("pop_msg_alignmentpop", json::array({"replace"}), kLiveAssist);
  frames(3);
  EXPECT_TRUE(figureAt(4));
  ASSERT_EQ(instances(kTrigger).size(), 1u);
  EXPECT_EQ(instances(kTrigger)[0]->m_model->m_params->data["card_chain_table"], json::array({"10"}));
  EXPECT_EQ(label->getString(), loose::numberText(std::floor(static_cast<double>(ctx->game_data_util->getTotalCombat()))));
  EXPECT_NE(label->getString(), combat) << "recomputed after the pick";
  instances(kTrigger)[0]->closeView();
  frames(1);
  // The same answer again: nothing new, no pop, still one cell per team card.
  screen("game_formation")->updateMsg("pop_msg_alignmentpop", json::array({"replace"}), kLiveAssist);
  frames(3);
  EXPECT_FALSE(isOpen(kTrigger));
  EXPECT_EQ(cells(), teamCards);
}

TEST_F(OldAssistants, TheSaveSendsOpenSlotsAsMinusOneAndGoesBackOnlyAfterASavedReply) {
  openAssistants();
  ASSERT_EQ(root()->m_model->getName(), "game_formation");
  screen(kOldAssist)->updateMsg(99999);
  frames(3);
  ASSERT_EQ(sent("cards.set_assistant"), 1);
  EXPECT_EQ(requests->pending[0].params["assistant"], game::formation::positionListWireForm(assistants()));
  EXPECT_NE(requests->pending[0].params["assistant"].get<std::string>().find("_-1_-1_-1_-1"), std::string::npos);
  EXPECT_EQ(assistants()[3], "0") << "the store keeps its open slots";
  // A failure: the alert, then the tip; the screen stays.
  requests->fail(-3);
  frames(3);
  EXPECT_TRUE(sceneShows("当前网络不稳定,请稍后再试~"));
  EXPECT_TRUE(isOpen(kOldAssist));
  EXPECT_EQ(root()->m_model->getName(), "game_formation");
  // A saved reply: the formation goes back to the town.
  screen(kOldAssist)->updateMsg(99999);
  frames(3);
  answer({{"assistant", assistants()}});
  frames(4);
  EXPECT_EQ(root()->m_model->getName(), "town");
}

}  // namespace
}  // namespace game_test
