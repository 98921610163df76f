// The formation screens' tutorial checks (team 1): which pointer each screen opens, on which of
// its nodes, and which step it reports, for the steps the chain gives it; and the moments after
// entry at which the checks run again.
#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
#include "game/ui/game_formation/formation_alignment_pop/formation_alignment_pop.h"
#include "host/ui/table_view.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kPicker = "game_formation.formation_alignment_pop";
constexpr const char* kLeader = "game_formation.formation_leader_select_pop";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kSlotPop = "game_formation.formation_summary_equip_pop";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";

class FormationGuide : public FormationScreens {
 protected:
  FormationGuide() {
    // Guide rows for the formation steps (the sample config stops at the town's first
    // steps): a "show" opens its pointer only for a step with a row. 1003 has no dialogue
    // lines, so its continuation runs at once.
    std::ifstream in(eng.dir.file("writable/config/guide.config"));
    json guide = json::parse(in);
    for (int step : {304, 305, 306, 307, 606, 607, 710, 1003, 1004, 1005, 1006, 1010, 1014, 1015, 1402, 1403,
                     1404, 1407, 1408, 1409, 1410, 1411})
      guide["1"][std::to_string(step)] = {{"id", step}};
    std::ofstream(eng.dir.file("writable/config/guide.config"), std::ios::trunc) << guide.dump();
    ctx->config.deleteConfigData("guide");
  }

  // Team 1 stands at the step, on the server and on this device.
  void reach(int step) {
    store().setUserStatusDataByJsonData({{"guide", {{"1", step}}}});
    ctx->game_guide_controller.setGuideData(1, step);
  }
  // The node the newest pointer points at; nullptr when no pointer is open.
  engine::NodePtr pointed() {
    auto pops = instances(game::kGuidePointerPop);
    if (pops.empty() || !pops.back()->m_model || !pops.back()->m_model->m_params) return nullptr;
    const auto& nodes = pops.back()->m_model->m_params->nodes;
    auto it = nodes.find("tempNode");
    return it == nodes.end() ? nullptr : it->second;
  }
  // The step of the pending "user_guide" report, -1 for none.
  int reported() {
    for (auto& p : requests->pending) {
      if (p.url.find("method=user.guide") == std::string::npos) continue;
      return static_cast<int>(engine::loose::toNumber(p.params["guide_id"]).value_or(-2));
    }
    return -1;
  }
  // A picker cell on its first page.
  template <class V>
  engine::NodePtr cellOf(const char* view, int index) {
    auto c = screen(view);
    auto v = c ? std::dynamic_pointer_cast<V>(c->m_view) : nullptr;
    if (!v || !v->m_gallery || !v->m_gallery->getView()) return nullptr;
    return v->m_gallery->getView()->cellAtIndex(index);
  }
  void closeAll() {
    for (const char* view : {kSlotPicker, kSlotPop, kSummary, kLeader, kPicker, kLineUp, game::kGuidePointerPop}) {
      while (auto c = screen(view)) {
        c->closeView();
        frames(1);
      }
    }
    requests->pending.clear();
  }
};

TEST_F(FormationGuide, EachScreenPointsAtItsOwnNodeAndReportsItsStep) {
  struct Case {
    const char* view;
    json params;
    int step;
    const char* member;  // the layout member pointed at; "cell N" a picker cell; "" no pointer
    int report;          // the step reported, -1 none
    int reached;         // the step reached afterwards
  };
  const json line = {{"posIndex", 1}, {"openType", "formation_alignment_new"}};
  const json slot = {{"equipId", "e0001"}, {"index", 1}, {"pos", 1}};
  const json picker = {{"id", "e0001"}, {"index", 1}, {"pos", 1}};
  const Case cases[] = {
      {kLineUp, json::object(), 303, "formation_pos_5", -1, 304},
      {kLineUp, json::object(), 305, "m_btn_close", 306, 307},
      {kLineUp, json::object(), 1401, "formation_pos_3", -1, 1402},
      {kLineUp, json::object(), 1409, "m_btn_close", 1410, 1411},
      {kLineUp, json::object(), 302, "", -1, 302},
      {kLineUp, json::object(), 1410, "", -1, 1410},
      {kPicker, line, 304, "cell 2", -1, 305},
      {kPicker, line, 305, "cell 2", -1, 305},
      {kPicker, line, 1402, "cell 3", -1, 1403},
      {kPicker, line, 306, "", -1, 306},
      {kLeader, json::object(), 1407, "formation_pos_2", -1, 1408},
      {kLeader, json::object(), 1408, "btn_queding", -1, 1409},
      {kLeader, json::object(), 1409, "", -1, 1409},
      {kSummary, line, 606, "summary_btn_shengji", -1, 607},
      {kSummary, line, 1002, "equip_node_1", -1, 1004},
      {kSummary, line, 1013, "close_btn", -1, 1014},
      {kSummary, line, 1012, "", -1, 1012},
      {kSlotPop, slot, 1009, "btn_levelup", -1, 1010},
      {kSlotPop, slot, 1008, "", -1, 1008},
      {kSlotPicker, picker, 1004, "cell 1", -1, 1005},
      {kSlotPicker, picker, 1005, "", 1006, 1006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view << " at " << c.step);
    reach(c.step);
    open(c.view, game::makeParams(c.params));
    frames(3);
    ASSERT_TRUE(isOpen(c.view));
    const std::string member = c.member;
    engine::NodePtr expected;
    if (member.starts_with("cell ")) {
      const int index = std::stoi(member.substr(5));
      expected = c.view == std::string(kPicker)
                     ? cellOf<game::ui::game_formation_formation_alignment_pop::View>(c.view, index)
                     : cellOf<game::ui::game_formation_explain_info_node_equip_info_pop::View>(c.view, index);
      ASSERT_TRUE(expected) << "the picker has the cell";
    } else if (!member.empty()) {
      expected = this->member(c.view, member);
      ASSERT_TRUE(expected) << "the layout has " << member;
    }
    EXPECT_EQ(pointed(), expected);
    if (!member.empty()) EXPECT_EQ(instances(game::kGuidePointerPop).size(), 1u) << "the old pointer closed";
    EXPECT_EQ(reported(), c.report);
    EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), c.reached);
    closeAll();
  }
}

// A picker's cell the tutorial names must hold a card: with one card owned the second cell is
// the plain empty cell, and no pointer opens.
TEST_F(FormationGuide, ThePickerPointsOnlyAtACellThatHoldsACard) {
  json cards = json::object();
  const json& all = player["cards_open"]["cards"];
  cards[all.begin().key()] = all.begin().value();
  json cardsOpen = player["cards_open"];
  cardsOpen["cards"] = cards;
  ASSERT_TRUE(store().updateCardsOpenByJsonData(cardsOpen));
  ASSERT_EQ(store().getCardsCount(), 1);
  reach(304);
  open(kPicker, game::makeParams({{"posIndex", 1}, {"openType", "formation_alignment_new"}}));
  frames(3);
  EXPECT_EQ(pointed(), nullptr);
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 304);
}

// The checks after entry: the leader picker after an accepted tap, the line-up tab when the
// member summary closes, and the slot picker when its put-on is answered (before it closes).
TEST_F(FormationGuide, ChecksRunAgainAtTheScreensOwnMoments) {
  reach(1407);
  open(kLeader, game::makeParams());
  frames(3);
  ASSERT_EQ(pointed(), member(kLeader, "formation_pos_2"));
  const engine::Vec2 two = centreOf(kLeader, "formation_pos_2");
  drag(two, {});
  frames(3);
  EXPECT_EQ(pointed(), member(kLeader, "btn_queding")) << "the tap on position 2 moved the pointer on";
  closeAll();

  reach(700);
  open(kLineUp, game::makeParams());
  frames(3);
  EXPECT_EQ(pointed(), nullptr);
  reach(709);
  screen(kLineUp)->updateMsg("pop_msg_summary");
  frames(3);
  EXPECT_EQ(pointed(), member(kLineUp, "m_btn_close"));
  closeAll();

  reach(1004);
  open(kSlotPicker, game::makeParams({{"id", "e0001"}, {"index", 1}, {"pos", 1}}));
  frames(3);
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 1005) << "pointed at the first piece";
  screen(kSlotPicker)->updateMsg("equip_on_over");
  frames(3);
  EXPECT_EQ(reported(), 1006) << "step 1006 goes out as the picker closes";
  EXPECT_FALSE(isOpen(kSlotPicker));
}

}  // namespace
}  // namespace game_test
