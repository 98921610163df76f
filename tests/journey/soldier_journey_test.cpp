// The soldier journey: the sample realm's returning player goes from the town to the campaign
// hub and its first banner, the soldier workshop: the Gellowan tab, a row, the synthesis of
// 2620 (one soldier more), the shield, a missing module's slot, the rob-target pop, a new
// search, a fight, the rob battle and its result, back to the workshop on the Gellowan tab.
// Then the formation, position 3, soldier slot 5 and its detail pop; the refine pop (a tap on
// item 29, a held touch of a second on item 31, refine) and the step-up pop (step up to 2540).
// The refine rows equal the soldier attributes at the level and the level + 1, the bar shows
// exp/need of equip_level_up, and after the reply the record holds the preview's level and exp
// and the items fell by what was fed.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_config.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/ui/battle_over/rob_result/battle_win/battle_win.h"
#include "game/ui/battle_over/reward_view.h"
#include "game/ui/soldier/combin/refine_degree_node.h"
#include "game/ui/soldier/combin/soldier_modules_node.h"
#include "game/ui/soldier/soldier.h"
#include "game/ui/soldier/soldier_info_pop/soldier_info_pop.h"
#include "game/ui/soldier/soldier_refine/soldier_refine.h"
#include "game/ui/soldier/soldier_rob_pop/soldier_rob_pop.h"
#include "game/ui/soldier/step_up/step_up.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;
using engine::loose::numberText;
namespace ws = game::ui::soldier;
namespace rob = game::ui::soldier_soldier_rob_pop;
namespace info = game::ui::soldier_soldier_info_pop;
namespace refine = game::ui::soldier_soldier_refine;
namespace stepup = game::ui::soldier_step_up;

// These names serve two ways: the first three are compared with j.screen(), the pops go to
// hasPop(), and both kinds go to control(), member() and press().
constexpr const char* kTown = "game_main_scene";
constexpr const char* kHub = "game_zhengzhan";
constexpr const char* kWorkshop = "soldier";
constexpr const char* kRobPop = "soldier.soldier_rob_pop";
constexpr const char* kRobWin = "battle_over.rob_result.battle_win";
constexpr const char* kRobLose = "battle_over.rob_result.battle_lose";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kSlotPop = "game_formation.formation_summary_equip_pop";
constexpr const char* kInfo = "soldier.soldier_info_pop";
constexpr const char* kRefine = "soldier.soldier_refine";
constexpr const char* kStepUp = "soldier.step_up";
// The id of one held soldier record, not of its kind. The kind is the record's c_id, which the
// step-up at the end changes to 2540 while this id stays.
constexpr const char* kSoldier = "e0006";

// Holds the one Journey that the helpers below act through, so they are only short forms for
// driving the client and reading its state.
class SoldierJourney : public ::testing::Test {
 protected:
  // The literal levels, ids and item counts in the test rest on the data of this account, so
  // another account would need other numbers.
  SoldierJourney() : j({.shotDir = journey::shotDir("soldier"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  // Runs a fixed number of frames and checks nothing, so it cannot fail. It follows a waitFor() to
  // give layouts and effects time after the awaited state is reached.
  void settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  // Waits until neither loading pop is up. This can already hold before a request has raised its
  // pop, so callers first wait for the call count to move.
  bool idle() {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 300, "the requests");
  }
  // The cast is unchecked: T must be the model type of that very view, and its control must exist.
  // That is why the waits before a call also test j.control(). The reference is good only as long
  // as that control keeps its model.
  template <class T>
  T& modelOf(const char* view) {
    return static_cast<T&>(*j.control(view)->m_model);
  }
  // The same rules as for modelOf(), for the view object behind the control.
  template <class T>
  T& viewOf(const char* view) {
    return static_cast<T&>(*j.control(view)->m_view);
  }
  std::string text(const engine::NodePtr& node) {
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(node);
    return l ? l->getString() : "<none>";
  }
  // A real touch on the middle of a list row.
  bool tapRow(host::TableView& list, int index) {
    // Rows count from 0. An index outside the list sends no touch and returns false, while true
    // says only that the touch was sent, so callers wait for the selection.
    if (index < 0 || index >= list.numberOfCells()) return false;
    const engine::Rect r = list.rectForIndex(index);
    // The row's rectangle is in the container's coordinates, so the container must convert it; its
    // place on the screen moves with scrolling.
    const engine::Vec2 at = list.getContainer()->convertToWorldSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    j.tapAt(at);
    return true;
  }
  // The middle is worked out in the node's own space and then converted: a node of 80 by 60 gives
  // the local point (40, 30).
  engine::Vec2 centre(const engine::NodePtr& n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  double owned(const char* item) { return store().getItemCountByCid(item); }
  // Returns a copy, so a record read before a request keeps the old values for comparison. An id
  // that is not held gives a null json, which is what the check for the spent material relies on.
  json record(const char* id) {
    game::EquipEntry e = store().getEquipDataById(id);
    return e ? *e.equip : json();
  }
  // Counts the requests of one method so far in this journey. Most checks therefore take the count
  // first and expect a rise from it.
  long calls(const char* method) { return journey::gameCalls(j.realm(), method); }

  Journey j;
};

// One long run in which each part starts from the state the last one left. ASSERT guards what
// later steps need, since it ends the test; EXPECT records a wrong value and lets the journey go
// on.
TEST_F(SoldierJourney, WorkshopRobBattleAndTheSoldierPops) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  settle(30);

  // The campaign hub (tag 202) and its first banner, open at the player's level 12.
  ASSERT_TRUE(j.press(kTown, 202));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
  settle(10);
  game::TablePtr banners = j.ctx().config.getConfigTable("banner_info");
  ASSERT_TRUE(banners);
  ASSERT_LE((*banners)["1"]["lvl"].get<int>(), 12);
  ASSERT_TRUE(j.press(kHub, 1));
  // The screen's name alone is not enough: modelOf() and viewOf() dereference the control right
  // after this.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kWorkshop && j.control(kWorkshop); }, 300, "the workshop"));
  settle(20);
  // Pointers rather than references, because both are set again when the workshop is entered anew
  // after the battle.
  auto* m = &modelOf<ws::Model>(kWorkshop);
  auto* v = &viewOf<ws::View>(kWorkshop);
  EXPECT_EQ(m->m_cur_showtIndex, 1);
  ASSERT_EQ(m->m_showdata.size(), 2u) << "2520 and 2540 have no module held; 2550 is shown";
  EXPECT_EQ(m->m_showdata[0].key, "2530");
  EXPECT_EQ(text(j.member(kWorkshop, "blabel_fuel_cur")), numberText(store().getUserStatusDataByKey("cmdr_energy").get<double>()));
  EXPECT_EQ(text(j.member(kWorkshop, "blabel_fuel_max")), "/30");
  EXPECT_FALSE(j.member(kWorkshop, "node_getfuel_countdown")->getChildren().empty()) << "fuel is coming";

  // The Gellowan tab, its second row, then its first again: 2620.
  ASSERT_TRUE(v->m_tabBar && v->m_tabBar->m_btnTable.size() == 3u);
  // Tabs count from 1 but the button list from 0, so button 1 must lead to m_cur_showtIndex 2.
  ASSERT_TRUE(j.tap(v->m_tabBar->m_btnTable[1]));
  ASSERT_TRUE(j.waitFor([&] { return m->m_cur_showtIndex == 2; }, 60, "the Gellowan tab"));
  settle(10);
  ASSERT_EQ(m->m_showdata.size(), 2u);
  // Row 1 goes first so that the later tap on row 0 has to change the selection from 2630 to 2620;
  // the wait cannot pass on a choice that was already there.
  ASSERT_TRUE(tapRow(*v->m_list, 1));
  ASSERT_TRUE(j.waitFor([&] { return m->m_cur_sel_soldier == std::optional<std::string>("2630"); }, 60, "row 2"));
  EXPECT_EQ(text(j.member(kWorkshop, "blabel_title")), "格洛万精兵");
  settle(10);
  ASSERT_TRUE(tapRow(*v->m_list, 0));
  ASSERT_TRUE(j.waitFor([&] { return m->m_cur_sel_soldier == std::optional<std::string>("2620"); }, 60, "row 1"));
  settle(10);

  // The synthesis of 2620: one soldier more, the modules taken, the slots rebuilt at the end.
  const int soldiers = store().getEquipCount();
  ASSERT_TRUE(j.tap(j.member(kWorkshop, "btn_synthesis")));
  auto c = std::static_pointer_cast<ws::Control>(j.control(kWorkshop));
  // The flag is false before the synthesis as well as after it. Without first seeing it true, the
  // next wait could pass before anything had started.
  ASSERT_TRUE(j.waitFor([&] { return c->m_is_combining; }, 300, "the synthesis playing"));
  ASSERT_TRUE(j.waitFor([&] { return !c->m_is_combining; }, 600, "the synthesis ended"));
  settle(10);
  EXPECT_EQ(store().getEquipCount(), soldiers + 1);
  // The store and the slot must agree: with no 611 left, a slot still built from the earlier
  // counts would not read "0".
  EXPECT_EQ(owned("611"), 0);
  EXPECT_EQ(text(v->m_cur_modules_node->m_modules.at("item1")->getMember("blabel_id")), "0") << "the slots show the new counts";

  // The shield: item 30 spent, the countdown instead of the button.
  // (The tab buttons carry the tags 201 to 203 too: the shield's button is touched by place.)
  ASSERT_TRUE(j.tap(j.member(kWorkshop, "node_activate_btn")->getChildren().front()));
  // protect_expire in the scene data tells that the shield is on; the frames after it let the view
  // swap the button for the countdown.
  ASSERT_TRUE(j.waitFor([&] { return m->sceneNumber("protect_expire") > 0; }, 300, "the shield"));
  settle(10);
  EXPECT_FALSE(j.member(kWorkshop, "node_activate_btn")->isVisible());
  EXPECT_TRUE(j.member(kWorkshop, "node_protect_countdown")->isVisible());
  EXPECT_EQ(owned("30"), 0);

  // 2630's first module is missing: its slot opens the rob-target pop.
  ASSERT_TRUE(tapRow(*v->m_list, 1));
  ASSERT_TRUE(j.waitFor([&] { return m->m_cur_sel_soldier == std::optional<std::string>("2630"); }, 60, "2630"));
  settle(10);
  // Checked before at(), which would throw if the newly chosen soldier had no slot under this key.
  ASSERT_TRUE(v->m_cur_modules_node && v->m_cur_modules_node->m_modules.count("item1"));
  // Taken before the tap, because opening the pop sends a search by itself.
  const long searches = calls("commander.search");
  ASSERT_TRUE(j.tap(v->m_cur_modules_node->m_modules.at("item1")->getControlButton("btn_click")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRobPop) && j.control(kRobPop); }, 300, "the rob pop"));
  settle(20);
  EXPECT_EQ(calls("commander.search"), searches + 1);
  auto& robModel = modelOf<rob::Model>(kRobPop);
  EXPECT_EQ(robModel.m_item_id, "614");
  EXPECT_EQ(robModel.curIndex, 202);
  const size_t shown = robModel.getShowData().size();
  EXPECT_GE(shown, 6u);
  // The grid has one cell for each target the model shows.
  EXPECT_EQ(viewOf<rob::View>(kRobPop).m_grid->numberOfCells(), static_cast<int>(shown));

  // A new search replaces the grid.
  ASSERT_TRUE(j.press(kRobPop, rob::kRefreshTag));
  // The count only tells that the request was made. The model is read after idle() and some
  // frames, so that the new targets have replaced the old ones.
  ASSERT_TRUE(j.waitFor([&] { return calls("commander.search") == searches + 2; }, 300, "the new search"));
  ASSERT_TRUE(idle());
  settle(10);
  ASSERT_FALSE(robModel.getShowData().empty());
  // Index 1 is the target whose button has tag 1, pressed next. It is kept as a copy because the
  // uid is compared after the battle, when the pop is no longer on the screen.
  const json target = robModel.getRobPlayerDataByIndex(1);

  // The first target's fight: the rob battle of type 6, fought to its result.
  const long robs = calls("commander.rob");
  ASSERT_TRUE(j.press(kRobPop, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the rob battle"));
  EXPECT_EQ(calls("commander.rob"), robs + 1);
  // The test does not fix who wins: either result view is accepted, and each has its own way out
  // below.
  const std::string result = journey::fightToResult(j, {kRobWin, kRobLose});
  ASSERT_FALSE(result.empty());
  settle(30);
  const std::vector<realm::Request> requests = j.realm().requests();
  int found = 0;
  // Goes through the requests of the whole journey, so the count of 2 also requires that no other
  // rob was sent: one request at the start of the fight and one at its end.
  for (const realm::Request& r : requests) {
    if (r.method != "commander.rob") continue;
    ++found;
    EXPECT_EQ(r.param("target_uid"), target["uid"].get<std::string>()) << "the uid goes raw, encoded by the request layer";
    EXPECT_EQ(r.param("item_id"), "614");
  }
  EXPECT_EQ(found, 2) << "the start and the end";
  if (result == kRobWin) {
    auto& win = viewOf<game::ui::battle_over_rob_result_battle_win::View>(kRobWin);
    // The pick may not come. The loop then just uses up its 60 frames, and the wait for the
    // continue button decides. If it comes, the first card back is tapped to get on.
    for (int i = 0; i < 60 && !win.m_pick; ++i) j.frame();
    if (win.m_pick) ASSERT_TRUE(j.tap(win.m_pick->backs()[0]));
    ASSERT_TRUE(j.waitFor([&] { return j.member(kRobWin, "node_btn_continue")->isVisible(); }, 120, "the way on"));
    settle(20);
    ASSERT_TRUE(j.press(kRobWin, 9));
  } else {
    ASSERT_TRUE(j.press(kRobLose, 12));
  }
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kWorkshop && j.control(kWorkshop); }, 600, "the workshop again"));
  settle(20);
  // The old pointers belong to the workshop that was left for the battle, so they must not be used
  // for the new one.
  m = &modelOf<ws::Model>(kWorkshop);
  v = &viewOf<ws::View>(kWorkshop);
  EXPECT_EQ(m->m_cur_showtIndex, 2) << "the tab chosen last";
  EXPECT_EQ(v->m_tabBar->getCurrentTag(), 202);

  // Back to the hub and the town.
  ASSERT_TRUE(j.press(kWorkshop, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
  settle(10);
  EXPECT_FALSE(store().getCacheNetData("soldier")) << "the back button forgets the tab";
  // Tag 99999 is the way out here, as it is in the workshop and in the pops closed further down.
  ASSERT_TRUE(j.press(kHub, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town"));
  settle(20);

  // The formation, position 3, soldier slot 5, the detail pop.
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_formation" && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_3"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary"));
  settle(10);
  ASSERT_TRUE(j.touch(kSummary, "mozu_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPop); }, 120, "the slot pop"));
  settle(10);
  ASSERT_TRUE(j.press(kSlotPop, 101));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kInfo) && j.control(kInfo); }, 120, "the detail pop"));
  settle(10);
  const json before = record(kSoldier);
  // Must hold before going on: the pip count and the "before" column of the refine rows are both
  // worked out for level 4.
  ASSERT_EQ(before["level"], 4);
  auto& infoView = viewOf<info::View>(kInfo);
  int lit = 0;
  // A pip counts as lit only if its top exists, is visible and is not grey.
  for (const auto& pip : infoView.m_gauge->node_items) lit += pip.top && pip.top->isVisible() && !pip.top->isGrey() ? 1 : 0;
  EXPECT_EQ(lit, 3) << "level 4 lights three pips";
  EXPECT_EQ(text(j.member(kInfo, "blabel_item_name")), "德拉维克兵");

  // Refine: a tap on item 29, a held touch of a second on item 31.
  ASSERT_TRUE(j.press(kInfo, info::kRefineTag));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRefine) && j.control(kRefine); }, 120, "the refine pop"));
  settle(10);
  // Hidden but not closed, so infoView stays in use and is checked for being visible again after
  // each of the two pops above it.
  EXPECT_FALSE(infoView.m_layout->isVisible()) << "the detail pop hides beneath";
  auto& rv = viewOf<refine::View>(kRefine);
  auto& rm = modelOf<refine::Model>(kRefine);
  auto need = [&](double level) { return rm.need(level); };
  // The dispatcher is driven directly because a hold needs frames between the start and the end of
  // a touch.
  auto& touches = j.ctx().engine.director.getTouchDispatcher();
  // Nodes 0 and 1 are items 29 and 31, and usedCounts() has the same order, so used[1] is the
  // number of item 31 fed.
  const engine::Vec2 item29 = centre(rv.m_material_node_tab[0]), item31 = centre(rv.m_material_node_tab[1]);
  // Start and end come with no frame between them, which makes this a tap.
  touches.touchBegan(1, item29);
  touches.touchEnded(1, item29);
  // Both the feeding and the bar's rise must be over before the count is read and the next touch
  // begins.
  ASSERT_TRUE(j.waitFor([&] { return !rv.feeding() && !rv.m_exp_up_ing; }, 120, "one unit fed"));
  EXPECT_EQ(rm.usedCounts()[0], 1) << "a tap feeds one";
  settle(5);
  touches.touchBegan(1, item31);
  // The frames run while the touch is down, so the feeding can repeat. How many units go in is not
  // fixed, hence the check for more than 0 and the later use of the real count.
  for (int i = 0; i < 60; ++i) j.frame();
  touches.touchEnded(1, item31);
  ASSERT_TRUE(j.waitFor([&] { return !rv.feeding() && !rv.m_exp_up_ing; }, 600, "the hold's feed"));
  settle(90);
  const std::array<double, 3> used = rm.usedCounts();
  EXPECT_GT(used[1], 0);
  // Kept before the refine is sent, since the view is reset from the record after the reply and
  // these values are then compared with that record.
  const double previewLevel = rv.lv, previewExp = rv.exp;
  // The rows: the record's level before, the preview level + 1 after.
  game::EquipEntry e = store().getEquipDataById(kSoldier);
  const game::AttrBuff atLevel = j.ctx().game_util->getSoldierBaseAndExtPropertyData(e.config, 4);
  const game::AttrBuff atNext = j.ctx().game_util->getSoldierBaseAndExtPropertyData(e.config, rm.m_temp_level + 1);
  engine::NodePtr rows = j.member(kRefine, "node_attrs");
  std::vector<std::string> keys;
  atNext.forEach([&](int index, double) { keys.push_back(std::to_string(index)); });
  // The keys are sorted as text, not as numbers, so 10 comes before 2. The rows must stand in this
  // same order, because they are matched by position.
  std::sort(keys.begin(), keys.end());
  ASSERT_EQ(rows->getChildren().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(rows->getChildren()[i]);
    ASSERT_TRUE(row);
    const int key = std::stoi(keys[i]);
    const game::game_config::PropertyRow* p = game::game_config::COMM_PROPERTY_TABLE.find(key);
    // A property that is not in the table has no unit, and its value stands alone.
    const std::string unit = p ? std::string(p->unit) : "";
    EXPECT_EQ(row->getLabelTTF("blabel_next_value")->getString(), numberText(atNext.get(key)) + unit) << key;
    // An attribute that begins only at the next level still has a row; its present value is a
    // plain "0" without the unit.
    EXPECT_EQ(row->getLabelTTF("blabel_per_value")->getString(), atLevel.has(key) ? numberText(atLevel.get(key)) + unit : "0") << key;
  }
  // The bar: exp/need of the preview level (empty at the top).
  ASSERT_TRUE(rv.m_bar);
  if (previewLevel < rm.m_temp_max_level) {
    // The bar's values are compared as floats, so the model's doubles are narrowed first;
    // otherwise a fraction could differ by rounding alone.
    EXPECT_EQ(rv.m_bar->getMaxValue(), static_cast<float>(need(previewLevel)));
    EXPECT_EQ(rv.m_bar->getWantToValue(), static_cast<float>(previewExp));
  }
  // Feeding in the pop does not lower the store's count; the reply does. With 10 units held and 1
  // fed, 10 is read here and 9 is expected afterwards.
  const double had29 = owned("29"), had31 = owned("31");
  ASSERT_TRUE(j.press(kRefine, refine::kRefineTag));
  // An absolute count works here because this is the journey's first refine request.
  ASSERT_TRUE(j.waitFor([&] { return calls("equip.level_up") == 1; }, 300, "the refine request"));
  ASSERT_TRUE(idle());
  settle(120);
  const json after = record(kSoldier);
  EXPECT_EQ(after["level"].get<double>(), previewLevel);
  EXPECT_EQ(after["exp"].get<double>(), previewExp);
  EXPECT_EQ(owned("29"), had29 - used[0]);
  EXPECT_EQ(owned("31"), had31 - used[1]);
  EXPECT_EQ(rv.base_level, previewLevel) << "reset from the record";
  ASSERT_TRUE(j.press(kRefine, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRefine) && infoView.m_layout->isVisible(); }, 120, "the detail pop again"));
  settle(10);

  // Step-up: the material filled at once (e0601), 1040, the next kind 2540.
  ASSERT_TRUE(j.press(kInfo, info::kStepUpTag));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStepUp) && j.control(kStepUp); }, 120, "the step-up pop"));
  settle(10);
  auto& sm = modelOf<stepup::Model>(kStepUp);
  // The material is itself a soldier record with its own id, so its use is checked through
  // record() and not through an item count.
  EXPECT_EQ(sm.m_cur_setup_material_id, std::optional<std::string>("e0601"));
  ASSERT_TRUE(j.press(kStepUp, stepup::kStepUpTag));
  // The record is read afresh on each try. While the c_id is still the old one the comparison is
  // simply false and the wait goes on.
  ASSERT_TRUE(j.waitFor([&] { return record(kSoldier)["c_id"] == 2540; }, 300, "the step-up"));
  auto sc = std::static_pointer_cast<stepup::Control>(j.control(kStepUp));
  // The record can change while the effect is still playing, so the pop is closed only after this
  // flag has dropped.
  ASSERT_TRUE(j.waitFor([&] { return !sc->m_isAdvance_ing; }, 300, "the effect"));
  settle(30);
  EXPECT_FALSE(record("e0601").is_object()) << "the material is gone";
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStepUp) && infoView.m_layout->isVisible(); }, 120, "the detail pop again"));
  settle(10);
  EXPECT_EQ(text(j.member(kInfo, "blable_step")), "") << "2540 is step 0";
  ASSERT_TRUE(j.press(kInfo, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kInfo); }, 120, "the detail pop closed"));
  settle(10);

  // A screenshot of every screen passed.
  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  // Looks for the part anywhere in a file name, and one match is enough, so repeated shots of a
  // screen do no harm.
  auto shotOf = [&](const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
  };
  for (const char* screen : {"_soldier", "soldier_rob_pop", "battle", "soldier_info_pop", "soldier_refine", "step_up"}) {
    EXPECT_TRUE(shotOf(screen)) << screen;
  }
}

}  // namespace
