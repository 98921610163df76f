// The combiner screen and its sub-views and pops over the real framework: the list's order and
// selection, the sub-views by ownership, the synthesis bar's button, cost, messages and
// tutorial, the member bar's main button, the engulf pop's tips, the battle order's request, and
// the member piece pop with pieces of two combiners, and the quality advance pop's change list
// laid out so that its markers, values and skill stories do not meet.
#include <gtest/gtest.h>

#include "game/combiners/combiner_rules.h"
#include "game/game_mark_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/game_heti_scene/game_heti_scene.h"
#include "game/ui/game_heti_scene/heti_pops/battle_sequence/battle_sequence.h"
#include "game/ui/game_heti_scene/heti_subunit/heti_bottom/heti_bottom.h"
#include "game/ui/game_heti_scene/heti_subunit/heti_swallow/heti_swallow.h"
#include "game/ui/pops/hetisuipian_pop/hetisuipian_pop.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/scroll_view.h"
#include "host/ui/table_view.h"
#include "tests/game/combiners/combiner_screen_fixture.h"

namespace game_test {
namespace {

namespace c = game::combiners;
namespace scene = game::ui::game_heti_scene;
namespace bottom = game::ui::game_heti_scene_heti_subunit_heti_bottom;

class CombinerScreen : public CombinerScreens {
 protected:
  void openScreen(json params = nullptr) {
    open(c::kScreen, params.is_null() ? nullptr : game::makeParams(params));
    frames(3);
  }
  std::shared_ptr<scene::View> view() { return viewOf<scene::View>(c::kScreen); }
  std::string selected() { return static_cast<scene::Model&>(*screen(c::kScreen)->m_model).m_selCombinersId; }
  bool synthesisOn() {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(member(c::kSynthesisBar, "btn_combi"));
    return b && b->isEnabled();
  }
};

TEST_F(CombinerScreen, TheListRunsBySortIdAndTheSelectionOpensItsSubViews) {
  // A combiner row without a picture shows no story panel.
  (*ctx->config.getConfigTable("combiner"))["6"]["img"] = "";
  openScreen();
  EXPECT_EQ(store().getCombinersAllIdTable(), (std::vector<std::string>{"1", "2", "3", "5", "6"}));
  EXPECT_EQ(selected(), "1") << "no parameters: the first listed";
  EXPECT_EQ(view()->force(), 1);
  EXPECT_TRUE(isOpen(c::kAttrPanel));
  EXPECT_TRUE(isOpen(c::kMemberBar));
  EXPECT_FALSE(isOpen(c::kSynthesisBar));

  struct Case {
    int position;
    const char* id;
    std::vector<const char*> open, closed;
  } cases[] = {
      {4, "5", {c::kSynthesisBar, c::kStoryPanel}, {c::kAttrPanel, c::kMemberBar}},
      {5, "6", {c::kSynthesisBar}, {c::kStoryPanel, c::kAttrPanel, c::kMemberBar}},  // an empty img
      {2, "2", {c::kAttrPanel, c::kMemberBar}, {c::kSynthesisBar, c::kStoryPanel}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    view()->selectPosition(k.position);
    frames(3);
    EXPECT_EQ(selected(), k.id);
    for (const char* v : k.open) EXPECT_EQ(instances(v).size(), 1u) << v;
    for (const char* v : k.closed) EXPECT_FALSE(isOpen(v)) << v;
  }
  // Touching the highlighted cell again changes nothing.
  auto bar = screen(c::kMemberBar);
  view()->selectPosition(2);
  frames(3);
  EXPECT_EQ(screen(c::kMemberBar), bar) << "the bar was not rebuilt";
  EXPECT_TRUE(requests->pending.empty());
}

TEST_F(CombinerScreen, AnAimedCombinerIsSelectedEvenWhenNotListed) {
  openScreen({{"aim_combiner_id", "5"}});
  EXPECT_EQ(selected(), "5");
  EXPECT_EQ(view()->force(), 4);
  EXPECT_TRUE(isOpen(c::kSynthesisBar));
  root()->closeView();
  frames(2);
  openScreen({{"aim_combiner_id", "4"}});  // not listed (is_see 0)
  EXPECT_EQ(selected(), "4");
  EXPECT_EQ(view()->force(), 1) << "the first cell is highlighted";
}

TEST_F(CombinerScreen, RedDotsComeFromTheThreeListsOnce) {
  openScreen();
  const c::CombinerMarks& marks = view()->marks();
  EXPECT_TRUE(marks.advance.count("1")) << "combiner 1 can advance";
  EXPECT_TRUE(marks.combine.count("5")) << "combiner 5's pieces and money are held";
  EXPECT_TRUE(marks.leaguer.count("1"));
  EXPECT_FALSE(marks.marked("3")) << "a piece short";
  EXPECT_FALSE(marks.marked("2") && !marks.leaguer.count("2") && !marks.advance.count("2")) << "fieldable alone marks nothing";
}

TEST_F(CombinerScreen, TheSynthesisButtonFollowsTheCheck) {
  struct Case {
    const char* name;
    double money;
    double piece;
    bool on;
  } cases[] = {
      {"money equal to the cost", 3000, 5, true},
      {"money one below", 2999, 5, false},
      {"a piece short", 30000, 4, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    setStatus("money", k.money);
    setItem("416", k.piece);
    openScreen({{"aim_combiner_id", "5"}});
    EXPECT_EQ(synthesisOn(), k.on);
    EXPECT_EQ(viewOf<bottom::View>(c::kSynthesisBar)->cost(), "3000");
    root()->closeView();
    frames(2);
  }
  // A row without need_money: the cost reads 0, as the check counts it, and does not block.
  (*ctx->config.getConfigTable("combiner"))["5"].erase("need_money");
  setStatus("money", 0);
  setItem("416", 5);
  openScreen({{"aim_combiner_id", "5"}});
  EXPECT_EQ(viewOf<bottom::View>(c::kSynthesisBar)->cost(), "0");
  EXPECT_TRUE(synthesisOn());
}

TEST_F(CombinerScreen, ASynthesisClosesTheStoryThenRefreshesIntoTheOwnedView) {
  // Without the synthesis animation the end follows at once.
  (*ctx->config.getConfigTable("combiner"))["5"]["combine_ani"] = "no_such_animation";
  openScreen({{"aim_combiner_id", "5"}});
  screen(c::kSynthesisBar)->updateMsg(bottom::kTagSynthesize);
  frames(2);
  ASSERT_EQ(sent("combiner.synthesis_combiner"), 1);
  EXPECT_EQ(paramOf(0, "combiner_id"), "5");
  // The reply's state part as the request layer applies it, then the success.
  (*store().getCombinersData())["5"] = {{"quality", 3}, {"level", 1}, {"leaguer", {{"416", 1}}}, {"attrs", json::object()}};
  answer();
  ASSERT_TRUE(store().getCombinersDataById("5").first);
  EXPECT_TRUE(store().getCacheNetData("first_combiner_tips"));
  frames(2);  // "heti_start": the story panel closes on "synthesis_start"
  EXPECT_FALSE(isOpen(c::kStoryPanel));
  frames(4);  // "heti_end", then "synthesis_success"
  EXPECT_TRUE(isOpen(c::kAttrPanel));
  EXPECT_TRUE(isOpen(c::kMemberBar));
  EXPECT_FALSE(isOpen(c::kSynthesisBar));
  EXPECT_EQ(selected(), "5");
}

TEST_F(CombinerScreen, ARefusedSynthesisLeavesTheBarAsItWas) {
  openScreen({{"aim_combiner_id", "5"}});
  screen(c::kSynthesisBar)->updateMsg(bottom::kTagSynthesize);
  frames(2);
  requests->fail(game::kNetServerFailure);
  frames(4);
  EXPECT_TRUE(isOpen(c::kSynthesisBar));
  EXPECT_TRUE(isOpen(c::kStoryPanel));
  EXPECT_FALSE(store().getCacheNetData("first_combiner_tips"));
}

TEST_F(CombinerScreen, TheSynthesisTutorialRunsBetweenItsSteps) {
  struct Case {
    int step;
    bool runs;
  } cases[] = {{1627, false}, {1628, true}, {1702, true}, {1703, true}, {1705, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.step);
    setGuide(k.step);
    const int before = ctx->game_guide_controller.getIdByTeam(1);
    openScreen({{"aim_combiner_id", "5"}});
    frames(4);
    // The drama of 1702 records that step when it runs; the controller skips it at 1703 and above.
    const bool recorded = ctx->game_guide_controller.getIdByTeam(1) != before || isOpen(game::kGuideDramaPop);
    EXPECT_EQ(recorded, k.runs && k.step <= 1702);
    root()->closeView();
    frames(2);
  }
}

TEST_F(CombinerScreen, TheEngulfButtonChecksBeforeItSends) {
  namespace sw = game::ui::game_heti_scene_heti_subunit_heti_swallow;
  openScreen();
  open(c::kEngulf, game::makeParams({{"combiner_id", "2"}}));
  frames(3);
  auto v = viewOf<sw::View>(c::kEngulf);
  ASSERT_TRUE(v);
  auto& m = static_cast<sw::Model&>(*screen(c::kEngulf)->m_model);
  ASSERT_EQ(m.materials.size(), 2u) << "rows 1 and 2; row 3 is not an item";
  EXPECT_EQ(text(c::kEngulf, "level_label"), "Lv.2");
  screen(c::kEngulf)->updateMsg(sw::kTagEngulf);
  frames(2);
  EXPECT_TRUE(sceneShows("请选择吞噬的材料!"));
  for (int i = 0; i < 3; ++i) v->addUnit(0);
  EXPECT_EQ(text(c::kEngulf, "cost_money"), "300");
  setStatus("money", 299);
  screen(c::kEngulf)->updateMsg(sw::kTagEngulf);
  frames(2);
  EXPECT_TRUE(sceneShows("Quorath币不足，请充值!"));
  EXPECT_EQ(sent("combiner.engulf"), 0);
  setStatus("money", 300);
  screen(c::kEngulf)->updateMsg(sw::kTagEngulf);
  frames(2);
  ASSERT_EQ(sent("combiner.engulf"), 1);
  EXPECT_EQ(paramOf(0, "materials"), "1_3");
  // A cell cannot go above the units owned.
  setItem("502", 1);
  v->addUnit(1);
  v->addUnit(1);
  EXPECT_EQ(v->chosen(1), 1);
}

TEST_F(CombinerScreen, TheBattleOrderSendsItsLineUpInAddingOrder) {
  namespace bs = game::ui::game_heti_scene_heti_pops_battle_sequence;
  openScreen();
  open(c::kBattleOrder);
  frames(3);
  auto v = viewOf<bs::View>(c::kBattleOrder);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->placeIcon(1) && v->placeIcon(2)) << "combiner 1's two skills";
  EXPECT_FALSE(v->placeIcon(3));
  v->cellTapped(0);  // combiner 1 out
  v->cellTapped(2);  // combiner 3: not owned
  EXPECT_TRUE(sceneShows("您还没有解锁这个技能"));
  screen(c::kBattleOrder)->updateMsg(bs::kTagConfirm);
  frames(2);
  ASSERT_EQ(sent("combiner.set_combiner"), 1);
  EXPECT_TRUE(requests->pending[0].params.contains("combiner_ids"));
  EXPECT_EQ(paramOf(0, "combiner_ids"), "") << "nothing fielded";
  requests->fail(-1);
  frames(3);
  EXPECT_TRUE(isOpen(c::kBattleOrder)) << "a failure keeps the edits open";
  v->cellTapped(1);
  v->cellTapped(0);  // each addition queues a tutorial check before the confirm
  screen(c::kBattleOrder)->updateMsg(bs::kTagConfirm);
  frames(4);
  EXPECT_EQ(paramOf(static_cast<int>(requests->pending.size()) - 1, "combiner_ids"), "2_1");
}

TEST_F(CombinerScreen, ThePiecePopShowsTheFirstCombinerOfTwo) {
  namespace hp = game::ui::pops_hetisuipian_pop;
  openScreen();
  const json changed = {{"5", {{"416", {1}}}}, {"3", {{"411", {1}}}}};
  const json total = {{"3", {{"411", {0}}, {"412", {2}}}}, {"5", {{"416", {0}}}}};
  open(c::kPiecePop, game::makeParams({{"changed", changed}, {"total", total}}));
  frames(3);
  auto& m = static_cast<hp::Model&>(*screen(c::kPiecePop)->m_model);
  EXPECT_EQ(m.plan.combiner, "3");
  EXPECT_EQ(m.plan.count, 2) << "its own new piece and the one already owned";
  EXPECT_TRUE(member(c::kPiecePop, "back_btn")->isVisible());
  screen(c::kPiecePop)->updateMsg(hp::kTagBack);
  frames(3);
  EXPECT_FALSE(isOpen(c::kPiecePop));
}

// The fifth piece of a combiner not yet owned: each new member's glow and animation, then the
// assembly; "continue_lb" pulses and a tap anywhere opens the combiner screen on that combiner.
TEST_F(CombinerScreen, TheFifthPieceAssemblesTheCombinerAndATapOpensIt) {
  namespace hp = game::ui::pops_hetisuipian_pop;
  openScreen();
  addScreen("game_heti_scene", {});
  const json changed = {{"3", {{"415", {1}}}}};
  const json total = {{"3", {{"411", {1}}, {"412", {1}}, {"413", {2}}, {"414", {1}}, {"415", {1}}}}};
  open(c::kPiecePop, game::makeParams({{"changed", changed}, {"total", total}}));
  frames(3);
  auto& m = static_cast<hp::Model&>(*screen(c::kPiecePop)->m_model);
  ASSERT_EQ(m.plan.count, 5);
  ASSERT_TRUE(m.plan.complete());
  EXPECT_FALSE(member(c::kPiecePop, "continue_lb")->isVisible()) << "not before the assembly";
  frames(600);  // the new member's glow and animation, then the assembly
  EXPECT_TRUE(member(c::kPiecePop, "continue_lb")->isVisible());
  EXPECT_FALSE(member(c::kPiecePop, "back_btn")->isVisible()) << "the way on is the tap";
  tapAt({480, 320});
  frames(4);
  ASSERT_TRUE(root());
  EXPECT_EQ(root()->m_model->getName(), "game_heti_scene");
  EXPECT_EQ(root()->m_model->m_params->get("aim_combiner_id"), "3");
}

// The world rectangles of a node and its drawn descendants (those with a size).
void worldBoxes(const engine::NodePtr& n, std::vector<engine::Rect>& out) {
  if (!n || !n->isVisible()) return;
  const engine::Size s = n->getContentSize();
  if (s.width > 0 && s.height > 0) {
    const engine::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
    out.push_back(engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  for (const auto& c : n->getChildren()) worldBoxes(c, out);
}
std::vector<engine::Rect> boxesOf(const engine::NodePtr& n) {
  std::vector<engine::Rect> out;
  worldBoxes(n, out);
  return out;
}
bool meet(const std::vector<engine::Rect>& a, const std::vector<engine::Rect>& b) {
  for (const auto& x : a)
    for (const auto& y : b)
      if (x.intersects(y)) return true;
  return false;
}
void layoutsBelow(const engine::NodePtr& n, std::vector<std::shared_ptr<host::LayoutNode>>& out) {
  if (!n) return;
  if (auto l = std::dynamic_pointer_cast<host::LayoutNode>(n)) out.push_back(l);
  for (const auto& c : n->getChildren()) layoutsBelow(c, out);
}

TEST_F(CombinerScreen, TheQualityAdvanceListsItsChangesWithoutOverlaps) {
  openScreen();
  open(c::kQualityAdvance, game::makeParams({{"combiner_id", "1"}}));
  frames(5);
  auto scroll = std::dynamic_pointer_cast<host::ScrollView>(member(c::kQualityAdvance, "scro_change"));
  ASSERT_TRUE(scroll);
  std::vector<std::shared_ptr<host::LayoutNode>> rows;
  layoutsBelow(scroll->getContainer(), rows);
  int attrRows = 0, skillRows = 0;
  for (const auto& row : rows) {
    if (row->getMember("node_anim")) {
      ++attrRows;
      // The change marker between the before and the after value covers neither.
      const auto marker = boxesOf(row->getMember("node_anim"));
      ASSERT_FALSE(marker.empty()) << "no marker drawn";
      EXPECT_FALSE(meet(marker, boxesOf(row->getMember("label_before")))) << "the marker covers the before value";
      EXPECT_FALSE(meet(marker, boxesOf(row->getMember("label_after")))) << "the marker covers the after value";
    } else if (row->getMember("node_story_before")) {
      ++skillRows;
      // The two stories lie apart, below the skill's icon and name.
      const auto before = boxesOf(row->getMember("node_story_before")->getChildren().at(0));
      const auto after = boxesOf(row->getMember("node_story_after")->getChildren().at(0));
      auto heading = boxesOf(row->getMember("sprite_skill_icon"));
      const auto name = boxesOf(row->getMember("blabel_skill_name"));
      heading.insert(heading.end(), name.begin(), name.end());
      EXPECT_FALSE(meet(before, after)) << "the stories overlap";
      EXPECT_FALSE(meet(before, heading)) << "the story before covers the skill's icon or name";
      EXPECT_FALSE(meet(after, heading)) << "the story after covers the skill's icon or name";
    }
  }
  EXPECT_GT(attrRows, 0);
  EXPECT_GT(skillRows, 0);
}

}  // namespace
}  // namespace game_test
