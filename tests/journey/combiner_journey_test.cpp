// The combiner journey: the sample realm's returning player opens the combiner screen from the
// town's pop menu (combiner 1 at quality 3), advances member slot 1, advances the quality,
// looks at the quality table, fields combiner 2 in the battle order (a touch on a skill place
// and one that closes the skill pop), feeds combiner 2 up a level, follows a piece of combiner 3
// to its sources (a closed chapter's tip, an open one's chapter map, back), synthesises
// combiner 5, and at last wins the current stage and the next, whose first-clear piece 411
// (combiner 3's) opens the member piece pop.
//
// Every reply's record equals what the pop previewed (the member's level and attribute line,
// the advance's after column and the panel's attributes, the engulf level and after label),
// and money and items fell by the costs shown.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/game_heti_scene/game_heti_scene.h"
#include "game/ui/game_heti_scene/heti_pops/battle_sequence/battle_sequence.h"
#include "game/ui/game_heti_scene/heti_pops/bub_advance/bub_advance.h"
#include "game/ui/game_heti_scene/heti_pops/ebrakon_advance/ebrakon_advance.h"
#include "game/ui/game_heti_scene/heti_pops/get_bub/get_bub.h"
#include "game/ui/game_heti_scene/heti_subunit/heti_bottom/heti_bottom.h"
#include "game/ui/game_heti_scene/heti_subunit/heti_swallow/heti_swallow.h"
#include "game/ui/game_heti_scene/heti_subunit/jinjie_bottom/jinjie_bottom.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;
using engine::loose::numberText;

// Some of these names use dots and some slashes. The helpers pass them on unchanged, so keep each
// one's separators when editing.
constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kScreen = "game_heti_scene";
constexpr const char* kBar = "game_heti_scene.heti_subunit.jinjie_bottom";
constexpr const char* kPanel = "game_heti_scene.heti_scene.heti_scene_jinjie";
constexpr const char* kSynthesis = "game_heti_scene.heti_subunit.heti_bottom";
constexpr const char* kStory = "game_heti_scene.heti_scene.heti_scene_hecheng";
constexpr const char* kMember = "game_heti_scene/heti_pops/bub_advance";
constexpr const char* kAdvance = "game_heti_scene/heti_pops/ebrakon_advance";
constexpr const char* kTable = "game_heti_scene/heti_pops/advance_intro";
constexpr const char* kOrder = "game_heti_scene/heti_pops/battle_sequence";
constexpr const char* kSkill = "game_heti_scene/heti_pops/skill_intro1";
constexpr const char* kEngulf = "game_heti_scene/heti_subunit/heti_swallow";
constexpr const char* kSources = "game_heti_scene/heti_pops/get_bub";
constexpr const char* kPiecePop = "pops/hetisuipian_pop";
constexpr const char* kWin = "battle_over.battle_win";

namespace menu = game::ui::game_main_scene_main_pop_menu;
namespace scene = game::ui::game_heti_scene;

// The pictures land under the working directory of the test process, so the folder depends on
// where the binary is started.
std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

// The fixture gives each step three views of the same fact: the text on a label, the client's
// store and the realm's own answer. The test compares them with each other and with fixed numbers.
class CombinerJourney : public ::testing::Test {
 protected:
  // This only sets up the journey; no client runs until the test calls startClient, and the
  // helpers that read the store or a view are used after that.
  CombinerJourney() : j({.shotDir = shotDir("combiners"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  // This lets a fixed number of frames pass without testing anything, so it follows a waitFor that
  // has already proved the state and does not replace one.
  void frames(int n) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  std::string label(const char* view, const std::string& name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  // This tests only that both loading pops are absent, which can also hold before a request has
  // put one up. The callers therefore follow it with a wait on the visible outcome.
  bool idle() {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 600, "the requests");
  }
  // The server's state of the player (cards_open with user_status beside it).
  json server() {
    // The request goes straight to the realm and past the client, so the answer does not depend on
    // what the client stored. Each call asks again, so take a new copy after every change.
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    json out = env["data"];
    // user_status sits beside data in the envelope; copying it in lets a caller read both from one
    // object.
    out["user_status"] = env["user_status"];
    return out;
  }
  // Money that does not read as a number becomes -1. The checks compare with the earlier value
  // minus a cost above zero, so -1 on both sides still fails: -1 is not -1 - 500.
  double money() { return engine::loose::toNumber(store().getUserStatusDataByKey("money")).value_or(-1); }
  double item(const char* id) { return store().getItemCountByCid(id); }
  // The view is looked up anew at each call, because the test leaves this screen for the chapter
  // map and comes back. The result is null while the screen is not open.
  std::shared_ptr<scene::View> screen() {
    auto c = j.control(kScreen);
    return c ? std::dynamic_pointer_cast<scene::View>(c->m_view) : nullptr;
  }
  // The result is null both when the view is not open and when it has another type than V, so
  // callers assert it before use.
  template <class V>
  std::shared_ptr<V> viewOf(const char* name) {
    auto c = j.control(name);
    return c ? std::dynamic_pointer_cast<V>(c->m_view) : nullptr;
  }
  // A tap on the visible cell of a list view.
  bool tapCell(const std::shared_ptr<host::TableView>& list, int index) {
    if (!list) return false;
    // The first round takes the list as it stands. If the cell is not built there, the list is
    // moved to offset 0,0, a frame passes, and the second round looks again; a cell still absent
    // gives false.
    for (int guard = 0; guard < 2; ++guard) {
      if (auto cell = list->cellAtIndex(index)) {
        const engine::Rect r = list->rectForIndex(index);
        // The rectangle is in the container's coordinates, so its centre is converted through the
        // container, which takes the scroll into account. A cell at 0,100 of size 200 by 80 is
        // touched at the container's point 100,140.
        const engine::Vec2 at = list->getContainer()->convertToWorldSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        j.tapAt(at);
        frames(3);
        return true;
      }
      list->setContentOffset({0, 0});
      j.frame();
    }
    return false;
  }
  // Selects the combiner at a 1-based list position and waits for its sub-views.
  bool select(int position, const char* expected) {
    // The argument is a place in the list and not a combiner's id: place 4 taps cell index 3,
    // which is combiner 5 further down.
    auto v = screen();
    if (!v || !tapCell(v->list(), position - 1)) return false;
    // The comma expression runs the 20 settling frames only after the wait has succeeded, and then
    // yields true. The expected sub-view tells an owned combiner (the bar) from one still to be
    // synthesised.
    return j.waitFor([&] { return screen() && screen()->force() == position && j.hasPop(expected); }, 120, expected) && (frames(20), true);
  }

  Journey j;
};

TEST_F(CombinerJourney, FromTheTownThroughEveryCombinerPop) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  frames(30);

  // The pop menu's combiner entry.
  auto& menuControl = static_cast<menu::Control&>(*j.control(kPopMenu));
  ASSERT_TRUE(j.press(kPopMenu, 1));
  // The press only starts the switch; the entry is looked up under m_showPop once cur_btntag says
  // that list 1 is the current one.
  ASSERT_TRUE(j.waitFor([&] { return menuControl.cur_btntag == 1; }, 30, "the menu list"));
  frames(15);
  engine::NodePtr entry = static_cast<menu::View&>(*menuControl.m_view).m_showPop->getChildByTag(1);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(j.tap(entry));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScreen && j.hasPop(kBar) && j.hasPop(kPanel); }, 300, "the combiner screen"));
  frames(30);
  EXPECT_EQ(screen()->force(), 1);
  EXPECT_FALSE(j.hasPop(kSynthesis)) << "combiner 1 is owned";
  // The expected text goes through numberText as well, so the comparison is on the value and not
  // on a way of writing it.
  EXPECT_EQ(label(kPanel, "blabel_attr_value_1"), numberText(store().getCombinerServerNatureData("1")->at("atk").get<double>()));

  // ---- Member slot 1: member 401 from level 1 to 2. ----
  auto bar = viewOf<game::ui::game_heti_scene_heti_subunit_jinjie_bottom::View>(kBar);
  ASSERT_TRUE(bar && bar->slot(1));
  ASSERT_TRUE(j.tap(bar->slot(1)->getControlButton("btn_click")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMember); }, 120, "the member advance pop"));
  frames(20);
  // The second attribute line previews the next level with its gain in brackets. It is kept here
  // because after the advance the first line must show the same 20 without the bracket.
  const std::string previewLine = label(kMember, "label_attr_2");
  EXPECT_EQ(previewLine, "攻击 20   (+10)");
  // The cost is read from the pop, so the later check ties the money taken to the price shown; the
  // fixed 500 then pins that price.
  const double cost = engine::loose::toNumber(std::string_view(label(kMember, "blabel_cost"))).value_or(-1);
  // Both amounts must be read before the press, since the reply changes them in the store.
  const double money0 = money(), mat0 = item("101");
  ASSERT_TRUE(j.press(kMember, 1001));
  ASSERT_TRUE(j.waitFor([&] { return store().getCombinersDataById("1").first->at("leaguer").at("401") == 2; }, 600, "the reply"));
  // The store changes with the reply, but the pop is still playing its animation, so the labels
  // are read only after busy ends. This pop stays open after the advance, which is why its control
  // is used here without a null test.
  ASSERT_TRUE(j.waitFor([&] { return !static_cast<game::ui::game_heti_scene_heti_pops_bub_advance::Control&>(*j.control(kMember)).busy(); },
                        600, "the member advance animation"));
  frames(10);
  json state = server();
  EXPECT_EQ(state["combiner"]["1"]["leaguer"]["401"], 2);
  EXPECT_EQ(store().getCombinersDataById("1").first->at("leaguer").at("401"), 2);
  EXPECT_EQ(label(kMember, "label_attr_1"), "攻击 20") << "the new level's line is the previewed one";
  EXPECT_EQ(money(), money0 - cost);
  EXPECT_EQ(cost, 500);
  EXPECT_EQ(item("101"), mat0 - 2);
  ASSERT_TRUE(j.press(kMember, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMember); }, 60, "the member pop closing"));
  frames(10);

  // ---- 301: the quality advance from 3 to 4. ----
  ASSERT_EQ(j.button(kBar, 301) ? 301 : 0, 301);
  // The attributes at quality 4 are copied before the advance, so the later steps cannot alter
  // them. The same copy is then held against the pop's after column, the realm's record and the
  // panel.
  const json preview = *store().getCombinerNatureData("1", 4.0);
  ASSERT_TRUE(j.press(kBar, 301));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kAdvance); }, 120, "the quality advance pop"));
  frames(20);
  auto advance = viewOf<game::ui::game_heti_scene_heti_pops_ebrakon_advance::View>(kAdvance);
  ASSERT_TRUE(advance);
  ASSERT_FALSE(advance->attrRows().empty());
  EXPECT_EQ(advance->attrRows()[0].after, preview["atk"].get<double>());
  const double money1 = money();
  ASSERT_TRUE(j.press(kAdvance, 1001));
  ASSERT_TRUE(j.waitFor([&] { return store().getCombinersDataById("1").first->at("quality") == 4; }, 600, "the reply"));
  // This pop may be gone by the time the advance ends, so a missing control counts as finished.
  // That test must come first, or the cast would dereference null.
  ASSERT_TRUE(j.waitFor([&] { return !j.control(kAdvance) || !static_cast<game::ui::game_heti_scene_heti_pops_ebrakon_advance::Control&>(*j.control(kAdvance)).busy(); },
                        900, "the advance animation"));
  frames(10);
  state = server();
  EXPECT_EQ(state["combiner"]["1"]["quality"], 4);
  EXPECT_EQ(state["combiner"]["1"]["attrs"]["atk"].get<double>(), preview["atk"].get<double>()) << "the after column";
  EXPECT_EQ(money(), money1 - 2000);
  // The close is pressed only if the pop is still up, for the same reason; the wait after it
  // covers both cases.
  if (j.hasPop(kAdvance)) ASSERT_TRUE(j.press(kAdvance, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kAdvance) && j.hasPop(kPanel); }, 120, "the screen refreshed"));
  frames(30);
  EXPECT_EQ(label(kPanel, "blabel_attr_value_1"), numberText(preview["atk"].get<double>())) << "the panel's attributes";

  // ---- 303: the quality table. ----
  ASSERT_TRUE(j.press(kBar, 303));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kTable); }, 120, "the quality table"));
  frames(20);
  ASSERT_TRUE(j.press(kTable, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kTable); }, 60, "the table closing"));

  // ---- 302: the battle order: combiner 2 fielded, a skill place, confirm. ----
  ASSERT_TRUE(j.press(kBar, 302));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kOrder); }, 120, "the battle order"));
  frames(20);
  auto order = viewOf<game::ui::game_heti_scene_heti_pops_battle_sequence::View>(kOrder);
  ASSERT_TRUE(order);
  // Cell index 1 is the second combiner in the order's list, the one to be fielded.
  ASSERT_TRUE(tapCell(order->list(), 1));
  frames(30);
  auto place = j.member(kOrder, "node_places");
  ASSERT_TRUE(place);
  // The touch point is a share of the node's size: 0.135 of its width and half its height. For a
  // width of 600 that is x 81. If the places are laid out anew, this share has to follow.
  const engine::Vec2 first = place->convertToWorldSpace({place->getContentSize().width * 0.135f, place->getContentSize().height / 2});
  j.tapAt(first);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSkill); }, 120, "the skill pop"));
  frames(10);
  j.tapAt({100, 100});
  // The skill pop must be gone before the order is confirmed, so that the press goes to the battle
  // order beneath it.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSkill); }, 60, "a touch closes the skill pop"));
  ASSERT_TRUE(j.press(kOrder, 502));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kOrder); }, 120, "the order saved"));
  frames(10);
  // The braces hold two plain strings, which nlohmann turns into an array and not an object.
  // Arrays compare element by element, so combiner 1 must stand first and combiner 2 second, in
  // the realm and in the store alike.
  EXPECT_EQ(server()["combiner_in_use"], json({"1", "2"}));
  EXPECT_EQ(*store().getCombinersInUseData(), json({"1", "2"}));

  // ---- Combiner 2 (top quality 5): the main button engulfs; a material up a level. ----
  ASSERT_TRUE(select(2, kBar));
  ASSERT_TRUE(j.button(kBar, 300)) << "quality 5 without a next row: engulf";
  ASSERT_TRUE(j.press(kBar, 300));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEngulf); }, 120, "the engulf pop"));
  frames(20);
  auto engulf = viewOf<game::ui::game_heti_scene_heti_subunit_heti_swallow::View>(kEngulf);
  ASSERT_TRUE(engulf && engulf->grid());
  EXPECT_EQ(label(kEngulf, "level_label"), "Lv.2");
  for (int i = 0; i < 3; ++i) {
    // The cell is fetched again for each tap, so the loop does not hold on to one that the grid
    // may have replaced. Each tap adds one unit: 50, 100, then 150.
    auto cell = engulf->grid()->cellAtIndex(0);
    ASSERT_TRUE(cell);
    j.tap(cell);
    frames(4);
  }
  EXPECT_EQ(label(kEngulf, "level_label"), "Lv.3") << "three units of 50 reach the 150 of level 2";
  // The preview is read before the press, because the pop resets itself once the feeding is done.
  const std::string after = label(kEngulf, "after_label");
  const double money2 = money(), core0 = item("501");
  ASSERT_EQ(label(kEngulf, "cost_money"), "300");
  ASSERT_TRUE(j.press(kEngulf, 15));
  ASSERT_TRUE(j.waitFor([&] { return store().getCombinersDataById("2").first->at("level") == 3; }, 600, "the reply"));
  frames(10);
  state = server();
  EXPECT_EQ(state["combiner"]["2"]["level"], 3);
  // The label shows a whole number, so the realm's attack is rounded down before it is written:
  // 123.7 would read 123.
  EXPECT_EQ(numberText(std::floor(state["combiner"]["2"]["attrs"]["atk"].get<double>())), after);
  EXPECT_EQ(money(), money2 - 300);
  EXPECT_EQ(item("501"), core0 - 3);
  // The cost returning to 0 marks the reset. Without this wait the next line could pass on the
  // preview, which already read Lv.3 before the press.
  ASSERT_TRUE(j.waitFor([&] { return label(kEngulf, "cost_money") == "0"; }, 600, "the feeding animation and the reset"));
  EXPECT_EQ(label(kEngulf, "level_label"), "Lv.3");
  ASSERT_TRUE(j.press(kEngulf, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kEngulf); }, 60, "the engulf pop closing"));

  // ---- Combiner 3: the sources of its piece 411, the stages whose first clear pays it: the
  // other faction's chapter 202 (closed), then chapter 102 (open), back. ----
  ASSERT_TRUE(select(3, kSynthesis));
  EXPECT_TRUE(j.hasPop(kStory));
  auto synthesis = viewOf<game::ui::game_heti_scene_heti_subunit_heti_bottom::View>(kSynthesis);
  ASSERT_TRUE(synthesis && synthesis->pieces());
  ASSERT_TRUE(tapCell(synthesis->pieces(), 0));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSources); }, 300, "the piece sources"));
  frames(20);
  auto sources = viewOf<game::ui::game_heti_scene_heti_pops_get_bub::View>(kSources);
  ASSERT_TRUE(sources && sources->grid());
  // The button is reached from the cell through its child with tag 1. The result is null if the
  // cell is not built or its content is not a layout.
  auto goOf = [&](int index) -> engine::NodePtr {
    auto cell = sources->grid()->cellAtIndex(index);
    auto l = cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1)) : nullptr;
    return l ? l->getMember("btn_go") : nullptr;
  };
  ASSERT_EQ(sources->grid()->numberOfCells(), 2) << "the two stages that give piece 411";
  // Row 1 is the closed chapter and row 0 the open one. The closed row goes first because it
  // leaves the sources pop up, while the open row leads away from this screen.
  ASSERT_TRUE(j.tap(goOf(1)));
  frames(3);
  EXPECT_TRUE(j.hasPop(kSources)) << "chapter 202 is closed: a tip, nothing opens";
  ASSERT_TRUE(j.tap(goOf(0)));
  // The chapter map opens the chapter's stage map with the stage's pop on it; back three times.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage" && j.hasPop("pops.stage_raid_pop"); }, 900, "the stage of the source"));
  frames(30);
  // The way back runs from the innermost view outward: the stage pop, the stage map, then the
  // chapter map. Each wait proves one view closed before the next close is pressed.
  ASSERT_TRUE(j.press("pops.stage_raid_pop", 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("pops.stage_raid_pop"); }, 120, "the stage pop closing"));
  frames(10);
  ASSERT_TRUE(j.press("chapter.stage", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 300, "the chapter map"));
  frames(60);
  ASSERT_TRUE(j.press("chapter", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScreen && j.hasPop(kBar); }, 300, "back on the combiner screen"));
  frames(20);
  EXPECT_EQ(screen()->force(), 1) << "the selection starts again";

  // ---- Combiner 5 synthesised: 201. ----
  ASSERT_TRUE(select(4, kSynthesis));
  // Read before the press: synthesis takes 3000 money and five of piece 416.
  const double money3 = money(), piece0 = item("416");
  ASSERT_TRUE(j.press(kSynthesis, 201));
  ASSERT_TRUE(idle());
  // The bar in place of the synthesis view shows that the screen now treats the combiner as owned.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kBar) && !j.hasPop(kSynthesis); }, 600, "the owned view"));
  frames(20);
  state = server();
  EXPECT_EQ(state["combiner"]["5"]["quality"], 3);
  EXPECT_EQ(money(), money3 - 3000);
  EXPECT_EQ(item("416"), piece0 - 5);

  // ---- Two won stages: the current stage 10202, then 10203, which its win opens and whose
  // first clear pays piece 411 of combiner 3 (not owned): the member piece pop, 999. ----
  // Each fight started and ended as the battle screen sends them; the reply of the end.
  game::AppContext& ctx = j.ctx();
  // Steps count from 0 within the chapter, so won(1) plays 10202 and won(2) plays 10203. The end
  // message is the start message with is_win added, so both name the same stage; either one
  // failing gives nullopt.
  auto won = [&](int step) -> std::optional<json> {
    const json stage = {{"chapter", 102}, {"stage_step", step}, {"diffculty_step", 0}, {"page", 0}};
    json ended = stage;
    ended["is_win"] = 1;
    if (!journey::send(j, "battle_start", stage)) return std::nullopt;
    return journey::send(j, "battle_end", ended);
  };
  ASSERT_TRUE(won(1)) << "10202";
  // The zero here makes the count of 1 below the work of the second win alone.
  EXPECT_EQ(item("411"), 0) << "10202's rows name no piece";
  // What the stage pop of 10203 shows as its first-clear reward is what the win pays.
  auto battles = ctx.config.getConfigTable("chapter_battle");
  ASSERT_TRUE(battles);
  // The row names item 411 with a count of 1, which must match both the reply and the stored
  // count.
  EXPECT_EQ(engine::loose::field(engine::loose::field(*battles, "102031"), "reward_first_show"), json::parse("[[3, 411, 1]]"));
  const std::optional<json> data = won(2);
  ASSERT_TRUE(data) << "10203";
  // The config writes the piece as a number, but the reply names it as a string. json::array makes
  // it plain that a list of one is meant.
  EXPECT_EQ(engine::loose::field(engine::loose::field(*data, "reward"), "item"), json::array({"411"}));
  EXPECT_EQ(item("411"), 1);
  // The fight was sent without a battle screen, so the result view is opened by hand with the
  // reply of the second win; the piece pop is then expected to come up by itself.
  ctx.framework.static_rootControl->openView("battle_over", game::makeParams({{"data", *data}, {"battle_type", 0}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPiecePop); }, 300, "the piece pop"));
  frames(120);
  ASSERT_TRUE(j.press(kPiecePop, 999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPiecePop); }, 60, "the piece pop closing"));
  frames(10);
  // The check runs on the current items, which still hold piece 411, so an empty result means that
  // its announcement has been recorded.
  EXPECT_TRUE(ctx.game_mark_data->checkTorvaneSubunits(*store().getItemsData()).first.empty()) << "not announced again";
  // No step in this test asks for a picture itself, so the twelve or more come from the journey's
  // own helpers.
  EXPECT_GE(j.shots().size(), 12u);
}

}  // namespace
