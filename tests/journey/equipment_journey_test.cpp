// The equipment journey: the sample realm's returning player goes from the town's formation
// button to position 1's summary, its weapon slot and action pop, and the detail pop of e0001;
// then the suit pop (closed by a touch outside it), the enhancement pop (one level, the effect,
// back), the step-up pop with its material picker (the second candidate, the step-up, back), and
// finally position 2's weapon slot picker, where e0001 worn by position 1 goes through the forced
// replacement pop (cancel, then replace). Each pop is photographed; the rows, price, money, name
// and equip_pos rows are checked against the client's rules and the realm's state.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/game_data_util.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/equip_new/equip_step_up/equip_step_up.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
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
constexpr const char* kSlotPop = "game_formation.formation_summary_equip_pop";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kInfo = "equip_new.equip_info_scene";
constexpr const char* kSuit = "equip_new.equip_info_scene.equip_suit_pop";
constexpr const char* kEnhance = "equip_new.equip_enhance";
constexpr const char* kStepUp = "equip_new.equip_step_up";
constexpr const char* kPicker = "equip.equip_step_up_pop";
constexpr const char* kForce = "pops/equip_force_replace_pop";
constexpr const char* kTrigger = "lianxie_trigger_pop";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

// The fixture reads the same facts from the pops' labels, the client's store and the realm, so
// each step can be checked on all three. Its helpers work on whatever is open at the time of the
// call.
class EquipmentJourney : public ::testing::Test {
 protected:
  EquipmentJourney() : j({.shotDir = shotDir("equipment"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  std::string label(const char* view, const char* name) {
    if (auto l = j.member<engine::LabelTTF>(view, name)) return l->getString();
    if (auto l = j.member<engine::LabelBMFont>(view, name)) return l->getString();
    return "<none>";
  }
  bool settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
    return true;
  }
  // This waits for the loading pop to be absent. The test lets two frames pass before each call,
  // since the wait could otherwise succeed before the request has put that pop up.
  bool idle() {
    return j.waitFor([&] { return j.ctx().network && !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  // A button that is missing counts as not enabled, so a wait on this goes on until the button is
  // there and can be pressed.
  bool enabled(const char* view, const char* name) {
    auto b = j.member<host::ControlButton>(view, name);
    return b && b->isEnabled();
  }
  double money() { return engine::loose::toNumber((*store().getUserStatusData())["money"]).value_or(-1); }
  // This asks the realm directly at each call, so the result shows what the realm has recorded and
  // not what the client holds.
  json server() {
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    return env["data"];
  }
  // The values of the detail pop's rows, top first.
  std::vector<std::string> detailRows() {
    std::vector<std::string> out;
    auto holder = j.member(kInfo, "property_total_node");
    if (!holder) return out;
    for (const auto& child : holder->getChildren()) {
      auto row = std::dynamic_pointer_cast<host::LayoutNode>(child);
      auto value = row ? row->getLabelTTF("attr_value") : nullptr;
      // A row counts only while its single_attr_node is visible, so rows that are hidden do not
      // shift the expected list. The value is tested first, which also keeps a child that is no
      // layout from being dereferenced.
      if (value && row->getMember("single_attr_node")->isVisible()) out.push_back(value->getString());
    }
    return out;
  }
  // Taps a cell of the first page of a picker's gallery.
  bool tapCell(const char* view, int index) {
    game::Gallery* g = journey::galleryOf(j, view);
    if (!g) return false;
    auto v = g->getView();
    auto cell = v ? v->cellAtIndex(index) : nullptr;
    if (!cell) return false;
    // The point lies an eighth of the view's width and a quarter of its height into the cell,
    // which is the middle of a cell when eight stand four across and two down. In a view of 800 by
    // 400 that is 100,100.
    j.tapAt(cell->convertToWorldSpace({v->getContentSize().width / 8, v->getContentSize().height / 4}));
    settle();
    return true;
  }
  // The return type is void because the ASSERT macros leave a function without a value.
  void openSummary(const char* position) {
    ASSERT_TRUE(j.touch(kLineUp, position));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary"));
    settle(10);
  }

  Journey j;
};

TEST_F(EquipmentJourney, FromTheFormationThroughEveryEquipmentPop) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  settle(30);
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  openSummary("formation_pos_1");

  // Position 1's weapon slot, its action pop, the detail pop of e0001.
  ASSERT_TRUE(j.touch(kSummary, "equip_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPop); }, 120, "the slot action pop"));
  settle(10);
  // The action pop has two ways on: 101 leads to the detail pop of the piece worn, 104 further
  // down leads to the picker for this slot.
  ASSERT_TRUE(j.press(kSlotPop, 101));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kInfo); }, 120, "the detail pop"));
  settle(10);
  j.shootNow();
  const auto& util = *j.ctx().game_data_util;
  game::AttrBuff at6 = util.getEquipAttrsByCidAndLv(game::Id("2140"), 6);
  // The fixed 80 pins the sample data, and the rows below are checked against the same number, so
  // a change in the rule and a change in the display fail separately.
  EXPECT_EQ(at6.get(1), 80);
  EXPECT_EQ(detailRows(), (std::vector<std::string>{"80", "5.0%"}));
  EXPECT_EQ(label(kInfo, "equip_level_label"), "Lv.6");

  // The suit pop lights as the position's count says (3: effects 2 and 3 green, 4 yellow);
  // a touch outside closes it.
  int count = 0;
  // Positions are numbered from 0 in the data, so "0" is the screen's position 1. A suit that is
  // not listed leaves the count at 0.
  for (const auto& [suit, n] : util.getEquipSuitEffectByPos("0")) {
    if (suit == "1") count = n;
  }
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(j.press(kInfo, 1004));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSuit); }, 120, "the suit pop"));
  settle(10);
  j.shootNow();
  // The point near the corner lies outside the suit pop; a touch on the pop itself would not test
  // this way of closing.
  j.tapAt({5, 5});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSuit); }, 120, "the suit pop closing"));

  // Enhance one level: the price shown is price(6), the money falls by it.
  ASSERT_TRUE(j.press(kInfo, 1003));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEnhance); }, 120, "the enhancement pop"));
  settle(10);
  j.shootNow();
  // The price comes from the row of the level being left: going from 6 to 7 costs what row 6 says
  // in the quality 4 column.
  const double price6 = (*j.ctx().config.getConfigTable("equip_level_up"))["6"]["strongthen_quality_4_money"].get<double>();
  EXPECT_EQ(label(kEnhance, "cost_money"), engine::loose::numberText(price6));
  const double before = money();
  ASSERT_TRUE(j.press(kEnhance, 1042));
  settle(2);
  ASSERT_TRUE(idle());
  EXPECT_EQ(money(), before - price6);
  EXPECT_EQ(server()["equip"]["e0001"]["level"], 7);
  // The button is enabled again when the effect ends, so this is the sign that the pop can be read
  // and closed.
  ASSERT_TRUE(j.waitFor([&] { return enabled(kEnhance, "enchance_btn"); }, 600, "the level-up effect's end"));
  EXPECT_EQ(label(kEnhance, "before_level_label"), "Lv.7");
  ASSERT_TRUE(j.press(kEnhance, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kEnhance); }, 120, "the enhancement pop closing"));
  settle(6);
  EXPECT_EQ(label(kInfo, "equip_level_label"), "Lv.7");
  // The value is worked out by the client's rule and then fixed by number: 80 at level 6 becomes
  // 88 at level 7. at(0) throws on an empty list, so a lost row fails the test.
  EXPECT_EQ(detailRows().at(0), engine::loose::numberText(util.getEquipAttrsByCidAndLv(game::Id("2140"), 7).get(1)));
  EXPECT_EQ(detailRows().at(0), "88");

  // Step up: the material slot, the picker's second cell, the step-up, back.
  ASSERT_TRUE(j.press(kInfo, 1002));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStepUp); }, 120, "the step-up pop"));
  settle(10);
  j.shootNow();
  ASSERT_TRUE(j.press(kStepUp, 15));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the material picker"));
  settle(20);
  j.shootNow();
  // Index 1 is the second candidate here, since this picker's cells start with the candidates
  // themselves.
  ASSERT_TRUE(tapCell(kPicker, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 120, "the picker closing"));
  settle(4);
  auto stepView = std::dynamic_pointer_cast<game::ui::equip_new_equip_step_up::View>(j.control(kStepUp)->m_view);
  ASSERT_TRUE(stepView);
  // temp holds the id of the chosen material, and the same e0022 must be gone from the realm after
  // the step-up.
  EXPECT_EQ(stepView->temp, "e0022");
  ASSERT_TRUE(j.press(kStepUp, 1040));
  settle(2);
  ASSERT_TRUE(idle());
  // The step-up changes the piece's c_id from 2140 to 2141 under the same id e0001. Its level
  // stays 7, which is why the rows are worked out for 2141 at level 7 below.
  EXPECT_EQ(server()["equip"]["e0001"]["c_id"], 2141);
  EXPECT_FALSE(server()["equip"].contains("e0022"));
  ASSERT_TRUE(j.waitFor([&] { return enabled(kStepUp, "step_up_btn"); }, 900, "the step-up effects' end"));
  j.shootNow();
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStepUp); }, 120, "the step-up pop closing"));
  settle(6);
  EXPECT_EQ(label(kInfo, "equip_step_label"), "+1");
  EXPECT_EQ(detailRows().at(0), engine::loose::numberText(util.getEquipAttrsByCidAndLv(game::Id("2141"), 7).get(1)));
  EXPECT_EQ(detailRows().at(0), "98");
  // The detail pop and then the summary are closed before the next part, because position 2 is
  // touched on the line-up beneath them.
  ASSERT_TRUE(j.press(kInfo, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kInfo); }, 120, "the detail pop closing"));
  settle(10);
  ASSERT_TRUE(j.press(kSummary, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 120, "the summary closing"));
  settle(10);

  // Position 2's weapon slot picker: e0001, worn by position 1, asks first.
  openSummary("formation_pos_2");
  ASSERT_TRUE(j.touch(kSummary, "equip_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPop); }, 120, "the slot action pop"));
  settle(10);
  ASSERT_TRUE(j.press(kSlotPop, 104));
  // Waiting for the action pop to leave as well keeps the next tap from meeting it above the
  // picker.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker) && !j.hasPop(kSlotPop); }, 120, "the slot picker"));
  settle(10);
  auto picker = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::Model>(
      j.control(kSlotPicker)->m_model);
  auto e1 = std::find(picker->m_candidates.begin(), picker->m_candidates.end(), "e0001");
  ASSERT_NE(e1, picker->m_candidates.end());
  // The picker's first cell is not a candidate, so the cell is the index plus one: a candidate at
  // index 2 stands in cell 3.
  const int cell = static_cast<int>(e1 - picker->m_candidates.begin()) + 1;
  // tapCell reaches only the first page, whose eight cells are 0 to 7.
  ASSERT_LT(cell, 8) << "on the first page";
  ASSERT_TRUE(tapCell(kSlotPicker, cell));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kForce); }, 120, "the forced replacement pop"));
  settle(10);
  j.shootNow();
  ASSERT_TRUE(j.press(kForce, 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kForce); }, 120, "the cancel"));
  // After the cancel, slot 0 of position "0" must still hold e0001. The picker stays open too, so
  // the same cell can be tapped again.
  EXPECT_EQ((*store().getEquipPosData())["0"][0], "e0001");
  ASSERT_TRUE(tapCell(kSlotPicker, cell));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kForce); }, 120, "the forced replacement pop again"));
  settle(10);
  ASSERT_TRUE(j.press(kForce, 3));
  settle(2);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kForce) && !j.hasPop(kSlotPicker); }, 120, "both pops closing"));
  // The rows are copied once, so the three checks below look at one state. The piece must have
  // moved: position "1" holds it, and the slot it left no longer holds a string.
  const json rows = *store().getEquipPosData();
  EXPECT_EQ(rows["1"][0], "e0001");
  EXPECT_FALSE(rows["0"][0].is_string());
  EXPECT_EQ(server()["equip_pos"], rows);
  // The result is dropped on purpose, as a trigger pop need not appear; the wait only gives one
  // time to close before the last picture.
  j.waitFor([&] { return !j.hasPop(kTrigger); }, 400, "any trigger pop closing");
  settle(10);
  j.shootNow();
}

}  // namespace
