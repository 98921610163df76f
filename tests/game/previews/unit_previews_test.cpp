// The previews by config id: the card preview (figure names, step button, camp, skill slots,
// the skill-area tap, the only way out) with its chain copy, the equipment and suit previews
// at level 1, and the item and resource preview's table.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/shared/game_data_util.h"
#include "game/ui/unit_description/card_description/card_description.h"
#include "game/ui/unit_description/unit_description.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "tests/game/previews/preview_screen_fixture.h"

namespace game_test {
namespace {

// kChainPop is opened with an owned card's id and kChainCopy with a config id; comparing the two
// is what shows that the copy leaves the player's team out.
constexpr const char* kCard = "unit_description.card_description";
constexpr const char* kChainCopy = "unit_description.card_description.formation_summary_chain_pop";
constexpr const char* kChainPop = "game_formation.formation_summary_chain_pop";
constexpr const char* kEquip = "unit_description.equip_description";
constexpr const char* kSuit = "unit_description.equip_description.suit_description";
constexpr const char* kItem = "unit_description";
constexpr const char* A = "1011-261201080000-a00000";

class UnitPreviews : public PreviewScreens {
 protected:
  void editConfig(const std::string& name, const std::function<void(json&)>& edit) {
    // Edits a copy and writes it back. The change stays for the rest of the test, so a later case
    // has to overwrite what an earlier one set.
    json table = *ctx->config.getConfigTable(name);
    edit(table);
    writeConfig(name, table);
  }
  void openCard(const json& id) {
    // The preview's parameter is "cardId", while the copies opened from it use "card_id" or "id".
    // The id may be a number or text.
    open(kCard, game::makeParams({{"cardId", id}}));
    frames(2);
  }
  std::shared_ptr<host::ControlButton> stepButton() { return std::dynamic_pointer_cast<host::ControlButton>(member(kCard, "btn_step_overview")); }
  // The rich texts of a chain list.
  std::vector<std::string> chainTexts(const std::string& view) {
    std::vector<std::string> out;
    // Looks at the direct children of the scroll container and keeps the rich labels. Their
    // strings still hold the colour tags, which is how any() can search for a colour code.
    auto scroll = layoutOf(view)->getScrollView("scroll_view");
    for (const auto& c : scroll->getContainer()->getChildren()) {
      if (auto l = std::dynamic_pointer_cast<host::RichLabelTTF>(c)) out.push_back(l->getString());
    }
    return out;
  }
  static bool any(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(UnitPreviews, TheCardPreviewShowsTheKindAsConfigured) {
  openCard(1011);
  EXPECT_EQ(label(kCard, "name_label"), "雷霆");
  // The colour is looked up by quality, which is 5 for kind 1011.
  EXPECT_EQ(member(kCard, "name_label")->getColor(), game::game_config::HERO_QUALITY_COLOR_TABLE.find(5)->color);
  EXPECT_EQ(label(kCard, "step_labelbmfont"), "+1");
  EXPECT_TRUE(visible(kCard, "step_labelbmfont"));
  EXPECT_TRUE(shows(kCard, "sprite_star", "card_star_1.png"));
  EXPECT_TRUE(shows(kCard, "profession_icon", "zhiye_icon_1.png"));
  EXPECT_FLOAT_EQ(member(kCard, "profession_icon")->getScale(), 0.7f);
  // The order follows the labels: label 1 is hp, 2 atk, 3 and 4 the two defences, 5 speed. Labels
  // count from 1 and the vector from 0, hence k - 1.
  const std::vector<std::string> base = {"2500", "500", "250", "250", "101"};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(label(kCard, "life_label_" + std::to_string(k)), base[k - 1]) << "no level, no bonus";
  EXPECT_TRUE(member(kCard, "bg_sprite")->getChildByTag(1000)) << "the light";
  // Only 99999 closes: a tap elsewhere leaves it open.
  tapAt({5, 5});
  frames(3);
  EXPECT_TRUE(isOpen(kCard));
  // Sends the close message straight to the view, so the check doesn't depend on where a button
  // lies.
  screen(kCard)->m_view->updateMsg(99999);
  frames(3);
  EXPECT_FALSE(isOpen(kCard));
  // Step 0 hides the step label, star 0 shows the half logo; a fractional base stays as is.
  editConfig("character_detail", [](json& t) { t["1010"]["base_atk"] = 480.5; });
  openCard("1010");
  EXPECT_FALSE(visible(kCard, "step_labelbmfont"));
  EXPECT_TRUE(shows(kCard, "sprite_star", "step_icon_half_logo.png"));
  // The base value is printed unfloored here, 480.5, whereas the attribute copy floors a speed of
  // 101.9 to 101.
  EXPECT_EQ(label(kCard, "life_label_2"), "480.5");
}

// A step_max of 0 switches the step button off. Camps 0 and 1 have a picture, and camp 2 hides the
// sprite. The slot holds two skill ids and a state, and an empty list means no slot.
TEST_F(UnitPreviews, StepMaxCampAndSkillSlots) {
  struct Case {
    json stepMax, camp, slot0;
    bool enabled;
    bool campShown;
    const char* campFrame;
  } cases[] = {
      {0, 0, {11, 12, 0}, false, true, "card_zhenying_lumeni.png"},
      {1, 1, {11, 12, 2}, true, true, "card_zhenying_skarrow.png"},
      {2, 2, json::array(), true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepMax.dump());
    // The row of kind 1011 holds step_max and the slot, while the camp belongs to character 1 in
    // character_info, so two tables are edited. Each case sets all three values, so nothing
    // carries over from the case before.
    editConfig("character_detail", [&](json& t) {
      t["1011"]["step_max"] = c.stepMax;
      t["1011"]["skill0"] = c.slot0;
    });
    editConfig("character_info", [&](json& t) { t["1"]["camp"] = c.camp; });
    openCard(1011);
    EXPECT_EQ(stepButton()->isTouchEnabled(), c.enabled);
    // The grey look sits on the button's parent, while the touch switch is on the button itself;
    // the two have to change together.
    EXPECT_EQ(stepButton()->getParent()->isGrey(), !c.enabled);
    EXPECT_EQ(visible(kCard, "camp_sprite"), c.campShown);
    // A null frame name must not reach shows(), which would build a std::string from it.
    if (c.campFrame) {
      EXPECT_TRUE(shows(kCard, "camp_sprite", c.campFrame));
    }
    const bool empty = c.slot0.empty();
    // The slot is hidden through the icon's parent, which takes the whole slot away rather than
    // the icon alone.
    EXPECT_EQ(member(kCard, "skill_sprite_0")->getParent()->isVisible(), !empty);
    if (!empty) {
      // {11, 12, 0} is locked and shows the first skill in grey with skill_icon_1.png; {11, 12, 2}
      // shows the second skill in colour with skill_icon_2.png.
      const bool locked = c.slot0[2] == 0;
      EXPECT_EQ(label(kCard, "skill_name_label_0"), locked ? "聚能" : "突刺·改");
      EXPECT_EQ(member(kCard, "skill_sprite_0")->isGrey(), locked);
      EXPECT_TRUE(shows(kCard, "skill_sprite_0", locked ? "skill_icon_1.png" : "skill_icon_2.png"));
    }
    EXPECT_FALSE(member(kCard, "skill_sprite_3")->getParent()->isVisible()) << "kind 1011 has no fourth slot";
    // A greyed button sends nothing.
    tap(stepButton());
    frames(3);
    EXPECT_EQ(isOpen("unit_description.card_description.card_step_up_detail_pop"), c.enabled);
    // closePop does nothing when no such screen is open, so it also fits the case in which the
    // greyed button opened nothing. The card is closed as well, so the next case opens it with the
    // new config.
    closePop("unit_description.card_description.card_step_up_detail_pop");
    closePop(kCard);
  }
}

TEST_F(UnitPreviews, TheButtonsAndTheSkillAreaOpenTheCopies) {
  openCard(1011);
  struct Case {
    int tag;
    const char* view;
    const char* param;
  } cases[] = {{1001, "unit_description.card_description.hero_property2nd_pop", "card_id"},
               {10031, "unit_description.card_description.card_step_up_detail_pop", "id"},
               {1004, kChainCopy, "card_id"},
               {900, "pops.profession_tips_pop", nullptr}};
  // Each message tag must open its own view on top of the preview. The profession tips take no id,
  // so their param is null and the params are left unread.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    screen(kCard)->m_view->updateMsg(c.tag);
    frames(4);
    ASSERT_TRUE(isOpen(c.view));
    const json& params = screen(c.view)->m_model->m_params->data;
    if (c.param) {
      // idText brings a number and a text id to the same form, so the check doesn't care in which
      // of the two the preview passes it on.
      EXPECT_EQ(engine::loose::idText(params[c.param]).value_or(""), "1011");
    }
    closePop(c.view);
    EXPECT_TRUE(isOpen(kCard)) << "the preview stays under them";
  }
  // The skill area: begun inside and ended outside opens nothing; inside and inside opens.
  engine::NodePtr area = member(kCard, "skill_layer");
  // Both points are taken from the skill area itself, so the test holds wherever the layout puts
  // it.
  const engine::Vec2 in = area->convertToWorldSpace({20, 20});
  const engine::Vec2 out = area->convertToWorldSpace({-30, -30});
  // The start of a touch alone must not open the copy: this one begins inside, moves out and ends
  // outside, and nothing may appear.
  touches().touchBegan(1, in);
  touches().touchMoved(1, out);
  touches().touchEnded(1, out);
  frames(4);
  EXPECT_FALSE(isOpen(kChainCopy));
  tapAt(in);
  frames(4);
  EXPECT_TRUE(isOpen(kChainCopy));
}

TEST_F(UnitPreviews, TheChainCopyIsGreyWhereTheTeamCompletesTheChain) {
  open(kChainPop, game::makeParams({{"card_id", A}}));
  frames(2);
  // The owned card's list comes first as the reference. It holds both highlight colours, so their
  // absence in the copy below can't be put down to chains that the sample team doesn't meet.
  const auto owned = chainTexts(kChainPop);
  ASSERT_EQ(owned.size(), 3u);
  EXPECT_TRUE(any(owned, "ffffdc00")) << "the team holds characters 1, 3 and 5: chain 3 is met";
  EXPECT_TRUE(any(owned, "ffC636F8")) << "A wears family 3: chain 8 is met";
  closePop(kChainPop);
  open(kChainCopy, game::makeParams({{"card_id", 1011}}));
  frames(2);
  const auto copy = chainTexts(kChainCopy);
  // The copy lists as many chains as the owned card's pop, so a missing highlight means a grey
  // line and not a missing one.
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_FALSE(any(copy, "ffffdc00"));
  EXPECT_FALSE(any(copy, "ffC636F8"));
  EXPECT_TRUE(any(copy, "ff8A8A8A"));
  // The leader skill of the row, and the skills by slot state.
  EXPECT_TRUE(visible(kChainCopy, "node_skill_selected"));
  // The point is computed once while the pop is open, because the touch is ended after the pop has
  // closed and its member can't be asked any more.
  auto outsidePanel = member(kChainCopy, "node_total_property")->convertToWorldSpace({-5, -5});
  touches().touchBegan(1, outsidePanel);
  frames(3);
  EXPECT_FALSE(isOpen(kChainCopy));
  touches().touchEnded(1, outsidePanel);
}

TEST_F(UnitPreviews, TheEquipmentPreviewIsALevelOnePiece) {
  open(kEquip, game::makeParams({{"equipId", 2140}}));
  frames(2);
  EXPECT_EQ(label(kEquip, "equip_level_label"), "Lv.1") << "e0001 of this kind is level 6";
  EXPECT_FALSE(visible(kEquip, "step_up_btn_node"));
  EXPECT_FALSE(visible(kEquip, "level_up_btn_node"));
  EXPECT_FALSE(visible(kEquip, "equip_step_label"));
  EXPECT_EQ(label(kEquip, "equip_name_label"), "光束剑");
  EXPECT_TRUE(shows(kEquip, "equip_sort_icon", "zhuangbeileixing_1.png"));
  std::vector<std::string> values;
  // The rows are fixed places: an unused one stays in the node with its single_attr_node hidden.
  // Values are therefore collected from the visible ones, while the child count below stays at
  // four.
  for (const auto& row : member(kEquip, "property_total_node")->getChildren()) {
    auto item = std::dynamic_pointer_cast<host::LayoutNode>(row);
    if (item && item->getMember("single_attr_node")->isVisible()) values.push_back(item->getLabelTTF("attr_value")->getString());
  }
  EXPECT_EQ(values, (std::vector<std::string>{"40", "5.0%"}));
  EXPECT_EQ(member(kEquip, "property_total_node")->getChildren().size(), 4u) << "two rows and two empty ones";
  // The suit strip: four parts, no mask.
  EXPECT_TRUE(visible(kEquip, "equip_suit_name"));
  EXPECT_EQ(label(kEquip, "equip_suit_name"), "先锋套装");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(visible(kEquip, "equip_quality_frame_" + std::to_string(i)));
    // The strip shows the parts of the suit without the masks, whereas the suit preview masks its
    // members.
    EXPECT_FALSE(visible(kEquip, "equip_zhezhao_" + std::to_string(i)));
  }
  EXPECT_EQ(label(kEquip, "equip_name_2"), "合金甲");
  screen(kEquip)->m_view->updateMsg(1004);
  frames(3);
  ASSERT_TRUE(isOpen(kSuit));
  // The id went in as the number 2140 and is handed on to the suit preview as text.
  EXPECT_EQ(screen(kSuit)->m_model->m_params->data["equip_cid"], "2140");
}

TEST_F(UnitPreviews, EquipmentAttributeRows) {
  struct Case {
    const char* name;
    json row;
    std::vector<std::string> values;
  } cases[] = {
      {"growth is zero at level 1; an extra on the same index adds",
       {{"abilitys", {{1, 120, 15}}}, {"extra_ability", {{1, 30}}}}, {"150"}},
      {"zeros skipped, five positive give four rows",
       {{"abilitys", {{1, 10, 1}, {2, 0, 5}}}, {"extra_ability", {{3, 5}, {4, 99.7}, {6, 12}, {16, 3}}}}, {"10", "5", "99", "12.0%"}},
      {"sort 5 adds the level-1 refine", {{"equip_id", 5}, {"abilitys", {{1, 10, 1}}}, {"refine", 2}}, {"10", "3.0%"}},
  };
  // The key joins the refine number and level 1: a row with refine 2 reads "2_1" and gains 3 on
  // index 6, shown as "3.0%".
  editConfig("QZ_ability", [](json& t) { t["2_1"] = {{"ability", {{6, 3}}}}; });
  // The refine case points to equip_id 5, so an entry with sort 5 has to exist before the piece is
  // opened.
  editConfig("equip_info", [](json& t) { t["5"] = {{"name", "护盾核心"}, {"sort", 5}, {"story", ""}}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editConfig("equip", [&](json& t) {
      json row = {{"equip_id", 1}, {"quality", 3}, {"step", 0}, {"image", "1"}, {"suit", 0}, {"refine", 0}};
      // update() lays the case's keys over the defaults, so a case states just what it tests. Row
      // 9001 is replaced as a whole in each pass, and no ability of the previous case remains.
      row.update(c.row);
      t["9001"] = row;
    });
    open(kEquip, game::makeParams({{"equipId", "9001"}}));
    frames(2);
    std::vector<std::string> values;
    for (const auto& r : member(kEquip, "property_total_node")->getChildren()) {
      auto item = std::dynamic_pointer_cast<host::LayoutNode>(r);
      if (item && item->getMember("single_attr_node")->isVisible()) values.push_back(item->getLabelTTF("attr_value")->getString());
    }
    // First case: 120 with a growth of 15 that doesn't count at level 1, plus the extra 30, gives
    // 150. Second case: index 2 is 0 and skipped, then 1, 3, 4 and 6 fill the four rows and index
    // 16 is left out.
    EXPECT_EQ(values, c.values);
    // No suit: the strip is hidden and the suit button tips.
    EXPECT_FALSE(visible(kEquip, "all_quality_frame_node"));
    EXPECT_FALSE(visible(kEquip, "equip_suit_name"));
    // The message that opens the suit preview for piece 2140 must here end in a tip on the scene
    // and open nothing.
    screen(kEquip)->m_view->updateMsg(1004);
    frames(3);
    EXPECT_FALSE(isOpen(kSuit));
    EXPECT_TRUE(sceneShows("当前装备没有套装属性"));
    closePop(kEquip);
  }
}

TEST_F(UnitPreviews, TheSuitPreview) {
  // A stepped kind of a three-part suit with bonuses for 2 and 4 pieces only.
  editConfig("equip_suit", [](json& t) {
    // Cuts the suit to three parts while the list keeps four places. effect_3 is emptied so that a
    // count without entries gets no bonus cell, and the bonus for 2 pieces stays as configured.
    t["1"]["part"] = {{1, 4}, {2, 4}, {3, 4}};
    t["1"]["effect_3"] = json::array();
    t["1"]["effect_4"] = {{17, 10}, {4, 300}};
  });
  open(kSuit, game::makeParams({{"equip_cid", 2141}}));
  frames(2);
  EXPECT_EQ(label(kSuit, "suit_name"), "先锋套装");
  auto members = listIn(member(kSuit, "list_view_node"));
  ASSERT_EQ(members->numberOfCells(), 4);
  // The cell's layout is found under tag 1 in this list and in the bonus list below. The lambda
  // has no null checks, which is why the cell count is asserted before it is used.
  auto cell = [&](int i) { return std::dynamic_pointer_cast<host::LayoutNode>(members->cellAtIndex(i)->getChildByTag(1)); };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(cell(i)->getMember("have_suit_equip_node")->isVisible());
    EXPECT_TRUE(cell(i)->getMember("zhezhao_layer")->isVisible()) << "every member masked, the previewed kind's own too";
  }
  EXPECT_FALSE(cell(3)->getMember("have_suit_equip_node")->isVisible());
  EXPECT_TRUE(cell(3)->getMember("no_suit_equip_node")->isVisible());
  // The stepped kind's own values (44 and its 5 %), in two lines, the lower one green.
  const auto own = textsBelow(cell(0)->getMember("suit_attr_node"));
  ASSERT_EQ(own.size(), 2u);
  // Kind 2141 gives 44 where a step-0 piece gives 40, so the two numbers tell whether a cell took
  // the previewed kind or the suit's plain member.
  EXPECT_NE(own[0].find("+44"), std::string::npos);
  EXPECT_NE(own[1].find("+5"), std::string::npos);
  EXPECT_EQ(own[1].find('%'), std::string::npos) << "no percent sign in the member lines";
  EXPECT_EQ(cell(0)->getMember("suit_attr_node")->getChildren()[1]->getColor(), (engine::Color3B{0, 249, 0}));
  EXPECT_NE(textsBelow(cell(1)->getMember("suit_attr_node"))[0].find("+40"), std::string::npos) << "the step-0 kind of part 2";
  EXPECT_EQ(cell(0)->getMember("suit_sprite_node")->getChildren().size(), 1u) << "the step-0 picture";
  // Bonuses: two cells, titled 2 and 4 pieces, greyed.
  auto bonuses = listIn(member(kSuit, "suit_list_node"));
  ASSERT_EQ(bonuses->numberOfCells(), 2);
  auto bonus = [&](int i) { return std::dynamic_pointer_cast<host::LayoutNode>(bonuses->cellAtIndex(i)->getChildByTag(1)); };
  EXPECT_EQ(bonus(0)->getLabelTTF("one_suit_name")->getString(), "先锋套装2件");
  EXPECT_EQ(bonus(1)->getLabelTTF("one_suit_name")->getString(), "先锋套装4件");
  EXPECT_FLOAT_EQ(bonus(1)->getLabelTTF("one_suit_name")->getScale(), 0.8f);
  EXPECT_TRUE(bonus(1)->getLabelTTF("one_suit_name")->isGrey());
  // The lines keep the order of the configured list: 17 stands before 4 in effect_4, so "+10%"
  // comes first and "+300" second.
  const auto four = textsBelow(bonus(1)->getMember("one_suit_attr_node"));
  ASSERT_EQ(four.size(), 2u);
  EXPECT_NE(four[0].find("+10%"), std::string::npos);
  EXPECT_NE(four[1].find("+300"), std::string::npos);
  EXPECT_EQ(four[1].find('%'), std::string::npos);
  // Inside the background nothing; outside closes.
  touches().touchBegan(1, member(kSuit, "bg_sprite")->convertToWorldSpace({10, 10}));
  touches().touchEnded(1, member(kSuit, "bg_sprite")->convertToWorldSpace({10, 10}));
  frames(3);
  EXPECT_TRUE(isOpen(kSuit));
  // The touch is not ended before the check, so the preview has to close as soon as a touch begins
  // outside.
  touches().touchBegan(1, member(kSuit, "bg_sprite")->convertToWorldSpace({-10, -10}));
  frames(3);
  EXPECT_FALSE(isOpen(kSuit));
  touches().touchEnded(1, {0, 0});
}

TEST_F(UnitPreviews, TheItemAndResourcePreviewByRewardType) {
  namespace ud = game::ui::unit_description;
  // Types 1 to 3 look up a card, a piece of equipment or an item by id, 4 to 8 are resources with
  // fixed looks whose id is 0 here, and 9 is unknown. An unknown id or type gives an empty name
  // and text with quality 0.
  struct Case {
    int type;
    json id;
    const char* name;
    double quality;
    std::string text;
    bool icon;
  } cases[] = {
      {1, 1011, "雷霆", 5, "雷霆的故事", true},
      {2, 2140, "光束剑", 4, "光束剑的说明", false},  // the picture file is not in the test's files
      {3, 101, "进阶芯片", 2, "合体机甲的进阶材料", false},
      {4, 0, "Quorath币", 3, "Quorath星的通用货币,可以用来强化角色和装备等", true},
      {5, 0, "钻石", 5, "价值连城的天然宝石，可以购买各种稀缺资源", true},
      {6, 0, "体力", 4, "", true},
      {7, 0, "经验", 5, "任务奖励经验，可以提升基地等级以解锁更多的游戏功能", true},
      {8, 0, "荣誉", 3, "", true},
      {3, 424242, "", 0, "", false},
      {9, 1, "", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.id.dump());
    // The look is first asked for directly and then compared with the opened screen, which
    // separates a wrong table from a wrong display.
    ud::UnitLook look = ud::unitLook(*ctx, c.type, engine::loose::idText(c.id).value_or(""));
    EXPECT_EQ(look.name, c.name);
    EXPECT_EQ(look.quality, c.quality);
    EXPECT_EQ(look.description, c.text);
    // Checked in one direction: where the table says false, an icon may still be found, and the
    // holder check below follows the look itself.
    if (c.icon) {
      EXPECT_TRUE(look.icon);
    }
    open(kItem, game::makeParams({{"item_type", c.type}, {"item_id", c.id}}));
    frames(2);
    EXPECT_EQ(label(kItem, "item_name"), c.name);
    EXPECT_EQ(label(kItem, "item_detail_label"), c.text);
    auto holder = member(kItem, "icon_node");
    // With an icon the holder has one child, the frame sprite; without one it stays empty, so no
    // bare frame is left behind.
    if (look.icon) {
      ASSERT_EQ(holder->getChildren().size(), 1u);
      auto framed = std::dynamic_pointer_cast<engine::Sprite>(holder->getChildren()[0]);
      // The frame is picked by quality: 5 gives "frame1_5.png". numberText writes the double
      // without a fraction, as the file name needs.
      EXPECT_EQ(framed->displayFrame(), frameNamed("frame1_" + engine::loose::numberText(c.quality) + ".png"));
    } else {
      EXPECT_TRUE(holder->getChildren().empty());
    }
    // Any touch ending on it closes it.
    tapAt({5, 5});
    // The preview has no close button in this test: a tap near the screen's corner is enough, also
    // for the empty look of an unknown id.
    frames(3);
    EXPECT_FALSE(isOpen(kItem));
  }
}

}  // namespace
}  // namespace game_test
