// The owned-card pops and their card-preview copies: the attribute pop (an owned card in and
// out of the line-up, the config copy), the step overview (order, marks, the change cells,
// reuse), the skill pops and the profession tips, each closed by its own kind of touch.
#include <cmath>

#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/previews/preview_rules.h"
#include "game/shared/game_data_util.h"
#include "game/ui/hero_new/card_step_up_detail_pop/card_step_up_detail_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"
#include "tests/game/previews/preview_screen_fixture.h"

namespace game_test {
namespace {

namespace pv = game::previews;
namespace step = game::ui::hero_new_card_step_up_detail_pop;

// The names under hero_new open with an owned card's id, the copies under
// unit_description.card_description with a config id such as 1011. Views are found by these
// strings, so a renamed view has to be changed here too.
constexpr const char* kAttrPop = "hero_new.hero_property2nd_pop";
constexpr const char* kAttrCopy = "unit_description.card_description.hero_property2nd_pop";
constexpr const char* kStepPop = "hero_new.card_step_up_detail_pop";
constexpr const char* kStepCopy = "unit_description.card_description.card_step_up_detail_pop";
constexpr const char* A = "1011-261201080000-a00000";     // line-up position 1, kind 1011
constexpr const char* Out = "1010-261207080015-a00015";   // kind 1010, in no position

class HeroPops : public PreviewScreens {
 protected:
  // The world point just inside the lower-left corner of a member, and one outside it.
  engine::Vec2 inside(const std::string& view, const std::string& name) {
    // The offset is in the member's own space, so the point stays inside wherever the panel lies,
    // provided the member is larger than 5 units both ways. A missing member gives the origin
    // instead of a crash.
    engine::NodePtr n = member(view, name);
    return n ? n->convertToWorldSpace({5, 5}) : engine::Vec2{};
  }
  engine::Vec2 outside(const std::string& view, const std::string& name) {
    engine::NodePtr n = member(view, name);
    return n ? n->convertToWorldSpace({-5, -5}) : engine::Vec2{};
  }
  std::shared_ptr<step::View> stepView(const std::string& name) {
    // Null when no screen of that name is open or its view is of another class. The pop and its
    // copy are both read through this one class.
    auto c = screen(name);
    return c ? std::dynamic_pointer_cast<step::View>(c->m_view) : nullptr;
  }
  // The cell layout the list shows for row i (the list is tall enough for all the rows).
  std::shared_ptr<host::LayoutNode> cellAt(const std::string& view, int i) {
    // Goes from the holder to its list, to cell i, to the layout kept under kCellItemTag. A gap at
    // one of these steps gives null, which shown() and text() accept.
    auto list = listIn(member(view, "table_node"));
    auto cell = list ? list->cellAtIndex(i) : nullptr;
    return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(step::kCellItemTag)) : nullptr;
  }
  static bool shown(const std::shared_ptr<host::LayoutNode>& cell, const char* name) {
    // False stands for a missing cell or member as well as for a hidden one. The fixture's
    // visible() differs: it fails the test when the member is missing.
    auto n = cell ? cell->getMember(name) : nullptr;
    return n && n->isVisible();
  }
  static std::string text(const std::shared_ptr<host::LayoutNode>& cell, const char* name) {
    auto l = cell ? cell->getLabelTTF(name) : nullptr;
    return l ? l->getString() : "<none>";
  }
  void editStepShow(const std::function<void(json&)>& edit) {
    // Edits a copy and hands it to writeConfig, so the edits of several calls add up unless the
    // table is reset in between, as NoOneOrTwoMarks does.
    json table = *ctx->config.getConfigTable("step_show");
    edit(table);
    writeConfig("step_show", table);
  }
};

// The expected texts are computed from getCardAttrsById and propertyText at run time, so a change
// of the sample cards moves both sides together. The rounding itself is pinned with fixed numbers
// in the PreviewRules tests.
TEST_F(HeroPops, TheAttributePopShowsTheFloorsOfTheOwnedCardsFinalAttributes) {
  for (const char* card : {A, Out}) {
    SCOPED_TRACE(card);
    const game::AttrTable attrs = ctx->game_data_util->getCardAttrsById(card);
    open(kAttrPop, game::makeParams({{"card_id", card}}));
    frames(2);
    for (const pv::PropertyLabel& p : pv::kPropertyLabels) {
      EXPECT_EQ(label(kAttrPop, std::string(p.label)), pv::propertyText(attrs.get(p.attr), p.percent)) << p.attr;
    }
    // The loop above takes the percent flag from the same table that it checks, so it can't notice
    // a changed flag; this line fixes that hp_recovery goes without the sign.
    EXPECT_EQ(label(kAttrPop, "hp_recovery_label").find('%'), std::string::npos);
    // The line-up card carries its bonuses: more than its level alone gives.
    const game::CardEntry entry = store().getCardDataById(card);
    // This lookup gets a kind and a level and knows nothing of the owned card, so the gap between
    // the two atk values is what owning the card adds.
    const double levelOnly = ctx->game_data_util->getCardAttrsByCidAndLv(entry.card->at("c_id"), entry.card->at("level").get<double>()).get("atk");
    // card is a plain char pointer; building a std::string compares the characters instead of the
    // addresses. The strict check is for the line-up card, while a card in no position may equal
    // its level value.
    if (std::string(card) == A) {
      EXPECT_GT(attrs.get("atk"), levelOnly) << "chains, equipment and the rest reach an owned card in the line-up";
    } else {
      EXPECT_GE(attrs.get("atk"), levelOnly);
    }
    // Inside the panel: nothing; outside: closed on the touch's beginning.
    touches().touchBegan(1, inside(kAttrPop, "node_total_property"));
    touches().touchEnded(1, inside(kAttrPop, "node_total_property"));
    frames(3);
    EXPECT_TRUE(isOpen(kAttrPop));
    // Touch 1 is left unfinished while the frames run, so a pop that closed on the end of a touch
    // would still be open at the next check.
    touches().touchBegan(1, outside(kAttrPop, "node_total_property"));
    frames(3);
    EXPECT_FALSE(isOpen(kAttrPop)) << "closed before the touch ends";
    // Finishes touch 1 so that the second card's pass can begin it anew.
    touches().touchEnded(1, outside(kAttrPop, "node_total_property"));
  }
}

TEST_F(HeroPops, TheAttributeCopyShowsTheKindsConfiguredValuesOnly) {
  open(kAttrCopy, game::makeParams({{"card_id", 1011}}));
  frames(2);
  const std::map<std::string, std::string> expected = {
      {"atk_label", "500"},         {"hp_label", "2500"},  {"pdef_label", "250"},   {"mdef_label", "250"},
      {"speed_label", "101"},       {"accuracy_label", "8%"}, {"crit_label", "12%"}, {"crit_extra_label", "50%"},
      {"hp_recovery_label", "30"},  {"parp_label", "10%"}, {"anti_hurt_label", "20%"}};
  // These are fixed numbers from the sample config, floored, with the sign on the percent labels
  // and none on hp_recovery or the base values.
  for (const auto& [name, value] : expected) EXPECT_EQ(label(kAttrCopy, name), value) << name;
  // The owned card of that kind shows more; the copy is the same whether it is owned or not.
  EXPECT_NE(label(kAttrCopy, "atk_label"), pv::propertyText(ctx->game_data_util->getCardAttrsById(A).get("atk"), false));
  // A fractional base is floored.
  json details = *ctx->config.getConfigTable("character_detail");
  // Both edits probe the rounding: 101.9 goes down to 101, and -0.5 goes down to -1, where cutting
  // off the fraction would give 0.
  details["1011"]["base_speed"] = 101.9;
  details["1011"]["dodge"] = -0.5;
  writeConfig("character_detail", details);
  // The edited row is checked on a fresh opening; nothing here expects an open pop to follow a
  // config change.
  closePop(kAttrCopy);
  // The id is text this time and was a number above; both forms have to find row 1011.
  open(kAttrCopy, game::makeParams({{"card_id", "1011"}}));
  frames(2);
  EXPECT_EQ(label(kAttrCopy, "speed_label"), "101");
  EXPECT_EQ(label(kAttrCopy, "dodge_label"), "-1%");
  touches().touchBegan(1, outside(kAttrCopy, "node_total_property"));
  frames(3);
  EXPECT_FALSE(isOpen(kAttrCopy));
}

TEST_F(HeroPops, TheStepOverviewListsThePathBySortAndMarksTheOwnStage) {
  open(kStepPop, game::makeParams({{"id", A}}));
  frames(2);
  auto v = stepView(kStepPop);
  ASSERT_TRUE(v);
  std::vector<double> sorts;
  // Sorts are read as numbers. Text order would put 10 and 14 before 2 and 9, so the expected 2,
  // 9, 10, 14 also proves a numeric sort.
  for (const json& row : v->m_rows) sorts.push_back(row["sort"].get<double>());
  EXPECT_EQ(sorts, (std::vector<double>{2, 9, 10, 14})) << "character 1's rows, not consecutive, by sort";
  // Card A is kind 1011: quality 5, star 1, step 1, the row of sort 9.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(cellAt(kStepPop, i), "current_sprite"), i == 1) << i;
  // Sort 2: a new skill; no step label at step 0, the half logo at star 0.
  auto c0 = cellAt(kStepPop, 0);
  EXPECT_TRUE(shown(c0, "new_sprite"));
  EXPECT_EQ(text(c0, "new_skill_name"), "聚能");
  EXPECT_FALSE(shown(c0, "arrow_sprite"));
  EXPECT_FALSE(shown(c0, "attr_up_node"));
  EXPECT_FALSE(shown(c0, "step_label"));
  // The frame is compared with the one in the frame cache, so the fixture has to add each picture
  // under the name used here.
  EXPECT_EQ(c0->getSprite("star_icon")->displayFrame(), frameNamed("step_icon_half_logo.png"));
  // Sort 9: an upgrade 13 -> 14, "+1", star 1.
  auto c1 = cellAt(kStepPop, 1);
  EXPECT_TRUE(shown(c1, "arrow_sprite"));
  EXPECT_TRUE(shown(c1, "second_skill_node"));
  // The new-skill mark and the upgrade arrow exclude one another: row 0 shows the first without
  // the second, this row the reverse.
  EXPECT_FALSE(shown(c1, "new_sprite"));
  EXPECT_EQ(text(c1, "before_skill_name"), "护盾");
  EXPECT_EQ(text(c1, "after_skill_name"), "连击·改");
  EXPECT_EQ(text(c1, "step_label"), "+1");
  EXPECT_TRUE(shown(c1, "step_label"));
  EXPECT_EQ(c1->getSprite("star_icon")->displayFrame(), frameNamed("card_star_1.png"));
  EXPECT_EQ(c1->getSprite("before_step_skill")->getScale(), 0.6f);
  // Sort 10: two raise lines at 80 % and 20 %; sort 14: one at mid-height.
  auto c2 = cellAt(kStepPop, 2);
  auto holder = c2->getMember("attr_up_node");
  // ASSERT stops the test when the count is off, because the lines below index both children.
  ASSERT_EQ(holder->getChildren().size(), 2u);
  // textsBelow walks the children in order, so the row's first raise is child 0, placed at 0.8 of
  // the height, and its second is child 1 at 0.2.
  EXPECT_EQ(textsBelow(holder), (std::vector<std::string>{"攻击强度提升 10%", "生命上限提升 15%"}));
  EXPECT_FLOAT_EQ(holder->getChildren()[0]->getPositionY(), holder->getContentSize().height * 0.8f);
  EXPECT_FLOAT_EQ(holder->getChildren()[1]->getPositionY(), holder->getContentSize().height * 0.2f);
  EXPECT_FLOAT_EQ(holder->getChildren()[0]->getPositionX(), holder->getContentSize().width * 0.03f);
  EXPECT_FALSE(shown(c2, "before_step_skill"));
  auto c3holder = cellAt(kStepPop, 3)->getMember("attr_up_node");
  ASSERT_EQ(c3holder->getChildren().size(), 1u);
  EXPECT_FLOAT_EQ(c3holder->getChildren()[0]->getPositionY(), c3holder->getContentSize().height * 0.5f);
  // Inside the background nothing; outside closes at once.
  touches().touchBegan(1, inside(kStepPop, "bg_sprite"));
  touches().touchEnded(1, inside(kStepPop, "bg_sprite"));
  frames(3);
  EXPECT_TRUE(isOpen(kStepPop));
  touches().touchBegan(1, outside(kStepPop, "bg_sprite"));
  frames(3);
  EXPECT_FALSE(isOpen(kStepPop));
  touches().touchEnded(1, outside(kStepPop, "bg_sprite"));
}

// A row is marked when its stage equals the card's quality 5, star 1, step 1. The mark is decided
// row by row, so none and two are valid results as well as one.
TEST_F(HeroPops, NoOneOrTwoMarks) {
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    int marks;
  } cases[] = {
      {"one", [](json&) {}, 1},
      {"two rows of the card's stage", [](json& t) { t["99"] = {{"character_id", 1}, {"sort", 20}, {"quality", 5}, {"star", 1}, {"step", 1}, {"change", {{1, 15, 0}}}}; }, 2},
      {"none", [](json& t) { t["3"]["step"] = 2; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloads the table from disk, because the previous case's edit is still in the config.
    // Without this, row 99 would survive into the last case and give one mark where none is
    // expected.
    writeConfig("step_show", json::parse(std::ifstream(std::string(RC_SOURCE_DIR) + "/realm/data/config/step_show.config")));
    editStepShow(c.edit);
    open(kStepPop, game::makeParams({{"id", A}}));
    frames(2);
    int marks = 0;
    // The bound is the view's own row count, five in the second case, so the added row 99 is
    // looked at too.
    for (int i = 0; i < static_cast<int>(stepView(kStepPop)->m_rows.size()); ++i) marks += shown(cellAt(kStepPop, i), "current_sprite") ? 1 : 0;
    EXPECT_EQ(marks, c.marks);
    closePop(kStepPop);
  }
  // A character without rows: an empty list.
  open(kStepPop, game::makeParams({{"id", "1150-261206080014-a00014"}}));
  frames(2);
  // The list has to exist even without rows: it is dereferenced here, and an empty path shows as
  // zero cells.
  EXPECT_EQ(listIn(member(kStepPop, "table_node"))->numberOfCells(), 0);
}

TEST_F(HeroPops, AReusedCellShowsOnlyItsOwnRowsElements) {
  // One layout is filled several times without a list, as happens when a list reuses a cell.
  // Whatever a later row doesn't need has to be undone by fillStepCell itself.
  auto cell = host::LayoutNode::create(step::kCellLayout);
  ASSERT_TRUE(cell);
  const pv::StageKey own{5, 1, 1};
  // Quality 6, star 0, step 0 is not the own stage, so this row earns no mark. Its two raises
  // leave two child labels for the next call to clear.
  step::fillStepCell(*ctx, *cell, {{"character_id", 1}, {"quality", 6}, {"star", 0}, {"step", 0}, {"change", {{2, 1, 10}, {2, 4, 15}}}}, own);
  ASSERT_EQ(cell->getMember("attr_up_node")->getChildren().size(), 2u);
  step::fillStepCell(*ctx, *cell, {{"character_id", 1}, {"quality", 5}, {"star", 1}, {"step", 1}, {"change", {{1, 13, 0}}}}, own);
  EXPECT_FALSE(shown(cell, "attr_up_node"));
  EXPECT_FALSE(shown(cell, "attr_up_sprite"));
  // Hiding the holder would not be enough: labels left in it would reappear beside those of the
  // next raise row.
  EXPECT_TRUE(cell->getMember("attr_up_node")->getChildren().empty()) << "the raise lines are gone";
  EXPECT_TRUE(shown(cell, "new_sprite"));
  EXPECT_TRUE(shown(cell, "current_sprite"));
  EXPECT_EQ(text(cell, "new_skill_name"), "护盾");
  // Another kind: no change element at all.
  step::fillStepCell(*ctx, *cell, {{"character_id", 1}, {"quality", 5}, {"change", {{7, 1, 1}}}}, own);
  // This row has quality 5 but no star or step, so it doesn't match the own stage and must lose
  // the mark and the new-skill elements that the previous row had switched on.
  for (const char* name : {"before_step_skill", "new_sprite", "new_skill_name", "before_skill_name", "arrow_sprite", "second_skill_node",
                           "attr_up_sprite", "attr_up_node", "current_sprite"}) {
    EXPECT_FALSE(shown(cell, name)) << name;
  }
  EXPECT_EQ(text(cell, "name_label"), "雷霆");
}

TEST_F(HeroPops, TheStepCopyFollowsTheConfigRowsCharacterAndStage) {
  struct Case {
    const char* id;
    int marked;  // -1: none
    size_t rows;
  } cases[] = {{"1011", 1, 4}, {"1010", 0, 4}, {"1012", 2, 4}, {"1021", 1, 2}, {"1141", -1, 0}};
  // The id's config row gives the character and the stage: 1011 marks index 1, just as the owned
  // card A of that kind does, while 1010 and 1012 mark indices 0 and 2 of a four-row path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    open(kStepCopy, game::makeParams({{"id", c.id}}));
    frames(2);
    // Stops before the loop when the count is wrong. An index is never -1, so a case without a
    // mark needs no branch, and 1141 with zero rows skips the loop.
    ASSERT_EQ(stepView(kStepCopy)->m_rows.size(), c.rows);
    for (int i = 0; i < static_cast<int>(c.rows); ++i) EXPECT_EQ(shown(cellAt(kStepCopy, i), "current_sprite"), i == c.marked) << i;
    closePop(kStepCopy);
  }
}

class SkillPops : public PreviewScreens {
 protected:
  // sfx is empty for the pop of one skill and "_1" or "_2" for the pop of two. The open label and
  // its condition label form one row, hence the shared flag.
  void side(const std::string& view, const std::string& sfx, bool typeShown, bool conditionShown) {
    EXPECT_EQ(visible(view, "open_type_label" + sfx), typeShown) << sfx;
    EXPECT_EQ(visible(view, "open_label" + sfx), conditionShown) << sfx;
    EXPECT_EQ(visible(view, "open_condition_label" + sfx), conditionShown) << sfx;
  }
};

// Type 0 locks the one row or both, type 1 with two skills hides the first and locks the second,
// and type 2 hides the single pop's row. Names are spelt with a dot or a slash, and a pop must be
// found under the spelling that opened it.
TEST_F(SkillPops, OpenRowsByPopAndOpenType) {
  struct Case {
    const char* view;
    json params;
    bool first, second;  // open rows shown
  } cases[] = {
      {"pops.skill_details_pop", {{"skill_id", 13}, {"skill_open_type", 0}}, true, false},
      {"pops/skill_details_pop", {{"skill_id", 13}, {"skill_open_type", 2}}, false, false},
      {"pops.skill_details_pop_2", {{"skill_id_1", 13}, {"skill_id_2", 14}, {"skill_open_type", 0}}, true, true},
      {"pops/skill_details_pop_2", {{"skill_id_1", 13}, {"skill_id_2", 14}, {"skill_open_type", 1}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view + c.params.dump());
    open(c.view, game::makeParams(c.params));
    frames(2);
    ASSERT_TRUE(isOpen(c.view)) << "registered under the name spelt";
    // The params tell the two layouts apart. For a one-skill pop the field second is not read.
    const bool two = c.params.contains("skill_id_1");
    const std::string s1 = two ? "_1" : "";
    side(c.view, s1, c.first, c.first);
    if (c.first) {
      EXPECT_EQ(label(c.view, "open_type_label" + s1), "未开启");
      EXPECT_EQ(label(c.view, "open_label" + s1), "进阶+1开启");
    }
    EXPECT_EQ(label(c.view, "skill_name_label" + s1), "护盾");
    EXPECT_EQ(label(c.view, "trigger_rate_label" + s1), "15%");
    EXPECT_EQ(label(c.view, "cold_time_label" + s1), "2回合");
    EXPECT_TRUE(shows(c.view, "skill_icon_sprite" + s1, "skill_icon_3.png"));
    if (two) {
      side(c.view, "_2", c.second, c.second);
      // Both two-skill cases lock the second row, so its texts are checked without a condition.
      EXPECT_EQ(label(c.view, "open_type_label_2"), "未开启");
      EXPECT_EQ(member(c.view, "open_label_2")->getColor(), (engine::Color3B{125, 125, 125}));
      EXPECT_EQ(label(c.view, "skill_name_label_2"), "连击·改");
    }
    // A touch inside the panel closes too.
    touches().touchBegan(1, centreOf(c.view, two ? "skill_name_label_1" : "skill_name_label"));
    frames(3);
    EXPECT_FALSE(isOpen(c.view));
    // Releases touch 1 so that the next case can begin it again.
    touches().touchEnded(1, {0, 0});
  }
}

TEST_F(SkillPops, TheStoryIsARichLabelAndACoolDownOfZeroReads0) {
  open("pops.skill_details_pop", game::makeParams({{"skill_id", 15}, {"skill_open_type", 2}}));
  frames(2);
  EXPECT_EQ(label("pops.skill_details_pop", "cold_time_label"), "0回合");
  EXPECT_EQ(label("pops.skill_details_pop", "trigger_rate_label"), "20%");
  closePop("pops.skill_details_pop");
  open("pops.skill_details_pop", game::makeParams({{"skill_id", 13}, {"skill_open_type", 2}}));
  frames(2);
  auto holder = member("pops.skill_details_pop", "skill_text_label");
  // The member skill_text_label serves as a holder here: the story is its one child, a rich label.
  ASSERT_EQ(holder->getChildren().size(), 1u);
  auto story = std::dynamic_pointer_cast<host::RichLabelTTF>(holder->getChildren()[0]);
  ASSERT_TRUE(story);
  // getString returns the text with its colour tags, so the highlighted skill name is searched for
  // as markup.
  EXPECT_NE(story->getString().find("[color=ffffdc00]护盾[/color]"), std::string::npos);
  EXPECT_EQ(story->getColor(), (engine::Color3B{204, 247, 252}));
  // An unknown id leaves the pop as laid out, and a touch still closes it.
  closePop("pops.skill_details_pop");
  open("pops.skill_details_pop", game::makeParams({{"skill_id", 999999}, {"skill_open_type", 0}}));
  frames(2);
  EXPECT_EQ(label("pops.skill_details_pop", "skill_name_label"), "");
  tapAt({10, 10});
  frames(3);
  EXPECT_FALSE(isOpen("pops.skill_details_pop"));
}

TEST_F(SkillPops, TheProfessionTipsShowTheEightRowsAndCloseOnAnyTouch) {
  open("pops.profession_tips_pop", game::makeParams(json::object()));
  frames(2);
  // Rows are keyed by number as text: k = 3 reads table["3"] and checks profession_name_3 and
  // zhiye_icon_3.png. The table is const, so a lookup can't insert a row.
  const json table = *ctx->config.getConfigTable("profession_des");
  for (int k = 1; k <= 8; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(label("pops.profession_tips_pop", "profession_name_" + n), table[n]["name"].get<std::string>());
    EXPECT_EQ(label("pops.profession_tips_pop", "profession_detail_" + n), table[n]["des"].get<std::string>());
    EXPECT_TRUE(shows("pops.profession_tips_pop", "profession_icon_" + n, "zhiye_icon_" + n + ".png"));
  }
  touches().touchBegan(1, centreOf("pops.profession_tips_pop", "profession_node_3"));
  frames(3);
  EXPECT_FALSE(isOpen("pops.profession_tips_pop")) << "a touch inside the panel closes it";
  touches().touchEnded(1, {0, 0});
}

}  // namespace
}  // namespace game_test
