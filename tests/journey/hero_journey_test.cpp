// The hero journey: the sample realm's returning player goes from the town's formation button to
// the member summary of position 1 and its level-up pop (a tap on slot 1, a 2 s hold on slot 4,
// confirm, back), then from the town's menu to the bag's card tab, taps a card and walks the
// hero hub (its level-up and back, the chain list). The level-up shows the card's attributes and
// "+" gains of g x growth, the realm's level after confirm is the preview's, and the hub's
// experience need is the level-up's requirement (`need_exp_type2` for a `base_type` 2 card).
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/game_data_util.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/game_pack_scene/unit_tab.h"
#include "game/ui/hero/hero_step_up_pop/hero_step_up_pop.h"
#include "game/ui/hero_new/card_level_up/card_level_up.h"
#include "game/ui/hero_new/card_step_up/card_step_up.h"
#include "game/ui/hero_new/hero_info_scene/hero_info_scene.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;
using engine::loose::numberText;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kFrame = "game_formation";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kLevelUp = "hero_new.card_level_up";
constexpr const char* kHub = "hero_new.hero_info_scene";
constexpr const char* kBag = "game_pack_scene";
constexpr const char* kCardTab = "game_pack_scene.pack_card";
constexpr const char* kStepUp = "hero_new.card_step_up";
constexpr const char* kPicker = "hero.hero_step_up_pop";
constexpr const char* kSuccess = "hero_new.card_step_up.card_step_up_success";
constexpr const char* kCultivate = "hero_new.hero_info_scene.hero_cultivate";
constexpr const char* kChainList = "game_formation.formation_summary_chain_pop";
constexpr const char* K = "1150-261206080014-a00014";  // base_type 2

// The folder hangs off the working directory of the test process, so the shots land wherever the
// test is run from.
std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

class HeroJourney : public ::testing::Test {
 protected:
  // This only sets up the journey with its shot folder and account. The client comes up when the
  // test calls startClient(), so the helpers that read the context or a view are of use only after
  // that.
  HeroJourney() : j({.shotDir = shotDir("heroes"), .account = journey::kSampleAccount}) {}

  // Dereferences the client's own data without a check, so call it only once the client has
  // created it. It returns a reference, so a later call sees what the replies have changed since.
  game::GameData& store() { return *j.ctx().game_data; }
  std::string label(const char* view, const std::string& name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  // Runs a fixed number of frames with no condition, for animations and for messages handled on a
  // later frame. The result is true in every case, so it proves nothing about the state reached.
  bool settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
    return true;
  }
  // The condition also holds while the loading pop has not come up yet. Callers therefore run a
  // few frames between a press and idle(), or the wait could end before the request has begun.
  bool idle() {
    return j.waitFor([&] { return j.ctx().network && !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  // Asks the realm directly, past the client's store, so a test can compare the two sides. An id
  // the reply does not hold reads as null, because operator[] on a non-const json adds a null
  // entry and does not throw; the check that the step-up material is gone relies on this.
  json serverCard(const std::string& id) {
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    return env["data"]["cards"][id];
  }
  // Looks the view up anew on each call and gives null while the level-up is not open. The test
  // dereferences the result unchecked, so it does so only after waiting for the pop.
  std::shared_ptr<game::ui::hero_new_card_level_up::View> levelUp() {
    auto c = j.control(kLevelUp);
    return c ? std::dynamic_pointer_cast<game::ui::hero_new_card_level_up::View>(c->m_view) : nullptr;
  }
  // Taps cell `index` of the first page of the gallery a view holds.
  bool tapFirstPageCell(const char* viewName, int index) {
    game::ControlPtr c = j.control(viewName);
    game::Gallery* g = nullptr;
    if (!c || !c->m_view) return false;
    // The lambda calls itself for the children, which is why it is held in a std::function. The
    // walk does not stop at a match: with several galleries in the tree, the last one met in
    // depth-first order is used.
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
      if (auto found = dynamic_cast<game::Gallery*>(n.get())) g = found;
      for (auto& ch : n->getChildren()) walk(ch);
    };
    walk(c->m_view->getRootView());
    if (!g) return false;
    auto v = g->getView();
    auto& touches = j.ctx().engine.director.getTouchDispatcher();
    for (const auto& child : v->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      // The container may hold children that are not cells, for which the cast gives null; those
      // are passed over along with the cells of another index.
      if (!cell || cell->getIdx() != index) continue;
      // An eighth of the view's width and a quarter of its height is the middle of a cell when a
      // page is four cells wide and two high. In a view of 800 by 400 a cell is then 200 by 200
      // and the point lies at (100, 100) inside it.
      engine::Vec2 at = cell->convertToWorldSpace({v->getContentSize().width / 8, v->getContentSize().height / 4});
      // Began and ended at the same point with no frame between them make a tap, not a drag. The
      // touch goes through the dispatcher, so whatever lies on top at that point can take it, as
      // with a real finger.
      touches.touchBegan(1, at);
      touches.touchEnded(1, at);
      settle();
      return true;
    }
    return false;
  }
  // Swipes the bag's gallery to the page of the cell and taps the cell.
  bool tapBagCell(int index) {
    auto c = j.control(kCardTab);
    auto view = c ? std::dynamic_pointer_cast<game::ui::game_pack_scene_unit_tab::View>(c->m_view) : nullptr;
    auto g = view ? view->m_grid.gallery() : nullptr;
    if (!g) return false;
    auto& touches = j.ctx().engine.director.getTouchDispatcher();
    // Pages count from 1 and hold eight cells. Index 17 gives 17 / 8 + 1 = page 3, and the search
    // below then looks for cell 17 % 8 = 1 on it.
    const int page = index / 8 + 1;
    // Swipes go forward only, so a gallery already at or past the page is left where it is. The
    // guard ends the loop after ten swipes if the page number does not move, so a stuck gallery
    // cannot hang the test.
    for (int guard = 0; g->getPage() < page && guard < 10; ++guard) {
      g = view->m_grid.gallery();
      auto v = g->getView();
      engine::Vec2 at = v->convertToWorldSpace({v->getContentSize().width / 2, v->getContentSize().height / 2});
      touches.touchBegan(2, at);
      // The finger goes left 40 units a frame for five frames, 200 in all, and is lifted where the
      // last move left it. The frames in between let the gallery see a movement spread over time
      // and not one jump.
      for (int s = 1; s <= 5; ++s) {
        touches.touchMoved(2, {at.x - 40.0f * s, at.y});
        j.frame();
      }
      touches.touchEnded(2, {at.x - 200, at.y});
      // The page has to come to rest before getPage() is read again, or the loop could swipe once
      // too often.
      settle(60);
    }
    auto v = g->getView();
    for (const auto& child : v->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      if (!cell || cell->getIdx() != index % 8) continue;
      engine::Vec2 at = cell->convertToWorldSpace({v->getContentSize().width / 8, v->getContentSize().height / 4});
      touches.touchBegan(1, at);
      touches.touchEnded(1, at);
      settle();
      return true;
    }
    return false;
  }

  // GoogleTest builds a new fixture object for each test, so a journey and the realm it holds are
  // not carried over from one test to the next.
  Journey j;
};

// The stages build on each other and cannot be reordered freely: the cultivation works on the card
// the step-up has just changed, and the summary of position 2 stays open beneath both. A stage
// closes its pops before the next begins, and the ASSERTs stop the test at the first screen that
// fails to appear, as later presses would have no target.
TEST_F(HeroJourney, FromTheTownThroughTheLevelUpAndTheHeroHub) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  settle(30);

  // The formation, position 1, its summary.
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  // Position 1 is index 0 of the team. The id is kept as a string of its own, so the checks after
  // the realm's replies still speak of the same card.
  const std::string A = (*store().getTeamData())[0];
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary"));
  settle(10);

  // The level-up pop; the summary hides meanwhile.
  ASSERT_TRUE(j.press(kSummary, 102));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLevelUp); }, 120, "the level-up"));
  settle(10);
  // The summary is hidden, not closed, and it is the panel's parent that is switched off. The
  // panel's own flag would not show this, so the parent is asked.
  EXPECT_FALSE(j.member(kSummary, "summary_panel")->getParent()->isVisible());
  game::CardEntry card = store().getCardDataById(A);
  // The level is copied out as a number before anything is spent, because the gain below is
  // counted from it and the stored card changes on confirm.
  const double startLevel = card.card->at("level").get<double>();
  const auto attrs = j.ctx().game_data_util->getCardAttrsById(A);
  EXPECT_EQ(label(kLevelUp, "before_atk_label"), numberText(attrs.get("atk")));
  // No material has been chosen yet, so the gain is zero and the label must still show its sign.
  EXPECT_EQ(label(kLevelUp, "after_atk_label"), "+0");
  EXPECT_EQ(label(kLevelUp, "lv_label_f"), "Lv." + numberText(startLevel));

  // Slot 1 tapped, slot 4 held for 2 s: the preview passes a level.
  ASSERT_TRUE(j.touch(kLevelUp, "m_material_node_1"));
  settle(12);
  EXPECT_EQ(levelUp()->previewExp(), 10);
  // The hold is counted in frames: 120 of them are the two seconds at 60 frames a second.
  ASSERT_TRUE(j.hold(kLevelUp, "m_material_node_4", 120));
  settle(12);
  const double previewLevel = levelUp()->previewLevel();
  const double gain = previewLevel - startLevel;
  // At least one level must be gained, or the "+" labels below would be compared with zero gains
  // and show nothing about growth. With a growth_atk of 12 and a gain of 2, the attack label must
  // read "+24".
  EXPECT_GE(gain, 1);
  EXPECT_EQ(label(kLevelUp, "lv_label_l"), "Lv." + numberText(previewLevel));
  EXPECT_EQ(label(kLevelUp, "after_atk_label"), "+" + numberText(gain * card.detail->at("growth_atk").get<double>()));
  EXPECT_EQ(label(kLevelUp, "after_hp_label"), "+" + numberText(gain * card.detail->at("growth_hp").get<double>()));
  // Taken before the confirm, as the view's preview starts over once the reply refreshes it.
  const double previewExp = levelUp()->previewExp();

  // Confirm: the realm levels the card as the preview did.
  ASSERT_TRUE(j.press(kLevelUp, 1042));
  settle(6);
  ASSERT_TRUE(idle());
  settle(6);
  // The realm, the client's store and the label are checked one after the other against the
  // preview, so a failure tells whether the realm's sum, the client's update or the redraw is off.
  EXPECT_EQ(serverCard(A)["level"].get<double>(), previewLevel);
  EXPECT_EQ(serverCard(A)["exp"].get<double>(), previewExp);
  EXPECT_EQ(store().getCardDataById(A).card->at("level").get<double>(), previewLevel);
  EXPECT_EQ(label(kLevelUp, "lv_label_f"), "Lv." + numberText(previewLevel)) << "refreshed after the reply";
  settle(60);  // the level-up effect

  // Back: the summary shows itself again with the new level.
  ASSERT_TRUE(j.press(kLevelUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLevelUp); }, 120, "the level-up closing"));
  settle(6);
  EXPECT_TRUE(j.member(kSummary, "summary_panel")->getParent()->isVisible());
  EXPECT_EQ(label(kSummary, "card_level_label"), "Lv." + numberText(previewLevel));
  ASSERT_TRUE(j.press(kSummary, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 120, "the summary closing"));

  // Position 2: the step-up of a kind 22 card; slot 2's picker takes the elite card 1030.
  const std::string B = (*store().getTeamData())[1];
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_2"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary of position 2"));
  settle(10);
  ASSERT_TRUE(j.press(kSummary, 103));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStepUp); }, 120, "the step-up"));
  settle(10);
  // Tag 1001 belongs to the slot at index 1 of slots(), which is where the picked card is looked
  // for after the picker closes.
  ASSERT_TRUE(j.press(kStepUp, 1001));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the material picker"));
  settle(10);
  auto picker = std::dynamic_pointer_cast<game::ui::hero_hero_step_up_pop::Model>(j.control(kPicker)->m_model);
  const std::string wanted = "1030-261209080017-a00017";
  // The card's place in the picker's list serves as its cell index. A missing id must stop the
  // test here, since end() minus begin() would name a cell past the last one. The tap helper does
  // not swipe, so the card has to be on the first page.
  auto pos = std::find(picker->m_showHeroTable.begin(), picker->m_showHeroTable.end(), wanted);
  ASSERT_NE(pos, picker->m_showHeroTable.end());
  ASSERT_TRUE(tapFirstPageCell(kPicker, static_cast<int>(pos - picker->m_showHeroTable.begin())));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 120, "the picker closing"));
  settle(4);
  auto stepUp = std::dynamic_pointer_cast<game::ui::hero_new_card_step_up::View>(j.control(kStepUp)->m_view);
  EXPECT_EQ(stepUp->slots()[1], wanted);
  // The predicted attributes are kept as text before the confirm, because the step-up screen moves
  // on to the next step afterwards. The summary is compared with them once it shows again.
  std::map<std::string, std::string> afterColumn;
  for (const char* a : {"atk", "pdef", "mdef", "hp", "speed"}) afterColumn[a] = label(kStepUp, std::string("after_") + a + "_label");
  // The step_up row is keyed by the card's present c_id as text, and its end_character_id is the
  // card it turns into. It must be read before the confirm, when the store still holds the old
  // c_id.
  const std::string afterCid = numberText((*j.ctx().config.getConfigTable("step_up"))[numberText(store().getCardDataById(B).card->at("c_id").get<double>())]["end_character_id"].get<double>());
  // Step up: the elite material asks first; "继续" sends it.
  ASSERT_TRUE(j.press(kStepUp, 1042));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 60, "the confirmation"));
  settle(10);
  EXPECT_EQ(j.control("global_pop")->m_model->m_params->get("title"),
            json::array({"进阶材料中有[size=22][color=ffff7200]精英卡[/color][/size]", true}));
  ASSERT_TRUE(j.press("global_pop", 2));
  // The limit is wider than for other pops because the effects play out before the success pop
  // opens.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSuccess); }, 600, "the effects and the success pop"));
  settle(30);
  // The realm sends c_id as a number, and a json number never equals a string, so the text is
  // turned back into an int.
  EXPECT_EQ(serverCard(B)["c_id"], std::stoi(afterCid));
  EXPECT_TRUE(serverCard(wanted).is_null()) << "the material is gone";
  ASSERT_TRUE(j.press(kSuccess, 4));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSuccess); }, 120, "the success pop closing"));
  settle(40);  // the reward tips
  EXPECT_EQ(label(kStepUp, "cost_label"), "0") << "the top step: the card alone";
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStepUp); }, 120, "the step-up closing"));
  settle(6);
  for (const char* a : {"atk", "pdef", "mdef", "hp", "speed"}) {
    EXPECT_EQ(label(kSummary, std::string("attr_") + a + "_label"), numberText(std::floor(std::stod(afterColumn[a])))) << a;
  }

  // 108: cultivation over the summary: mode 1, one roll, confirm, five rolls, cancel, back.
  ASSERT_TRUE(j.press(kSummary, 108));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCultivate); }, 300, "the cultivation"));
  settle(10);
  // The presses run 1000 for the mode, 1 and 5 for the number of rolls, 1043 to keep a result and
  // 1042 to drop it. Note that 1042 is the confirm button on the level-up and step-up screens but
  // the cancel here.
  ASSERT_TRUE(j.press(kCultivate, 1000));
  settle(4);
  ASSERT_TRUE(j.press(kCultivate, 1));
  settle(4);
  ASSERT_TRUE(idle());
  settle(6);
  ASSERT_TRUE(j.press(kCultivate, 1043));
  settle(4);
  ASSERT_TRUE(idle());
  settle(40);  // the labels fly to the hero
  // Read from the realm after the kept roll and before the five dropped ones, so it holds what the
  // card should show from here on.
  const json kept = serverCard(B)["strengthen_attrs"];
  EXPECT_EQ(label(kCultivate, "before_atk_label"), numberText(kept["atk"].get<double>()));
  EXPECT_EQ(store().getCardDataById(B).card->at("strengthen_attrs"), kept) << "the card delta kept the client right";
  ASSERT_TRUE(j.press(kCultivate, 5));
  settle(4);
  ASSERT_TRUE(idle());
  settle(6);
  // The commit node is up only while a rolled result waits for an answer; the cancel must take it
  // down again.
  EXPECT_TRUE(j.member(kCultivate, "commit_node")->isVisible());
  ASSERT_TRUE(j.press(kCultivate, 1042));
  settle(6);
  EXPECT_FALSE(j.member(kCultivate, "commit_node")->isVisible());
  ASSERT_TRUE(j.press(kCultivate, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCultivate); }, 120, "the cultivation closing"));
  settle(6);
  EXPECT_EQ(label(kSummary, "attr_atk_label"), numberText(std::floor(j.ctx().game_data_util->getCardAttrsById(B).get("atk"))));

  ASSERT_TRUE(j.press(kSummary, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 120, "the summary closing"));
  ASSERT_TRUE(j.press(kLineUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 600, "the town again"));
  settle(30);

  // The menu's bag, its card tab, the card of base_type 2: the hero hub.
  auto& menu = static_cast<game::ui::game_main_scene_main_pop_menu::Control&>(*j.control(kPopMenu));
  ASSERT_TRUE(j.press(kPopMenu, 2));
  ASSERT_TRUE(j.waitFor([&] { return menu.cur_btntag == 2; }, 30, "the menu list"));
  settle(15);
  auto& menuView = static_cast<game::ui::game_main_scene_main_pop_menu::View&>(*menu.m_view);
  ASSERT_TRUE(j.tap(menuView.m_showPop->getChildByTag(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kBag && j.hasPop(kCardTab); }, 300, "the bag's cards"));
  settle(20);
  // A tap on the first page's first cell opens the hub of that card.
  ASSERT_TRUE(tapBagCell(0));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kHub); }, 120, "the hero hub"));
  settle(20);
  auto hubModel = std::dynamic_pointer_cast<game::ui::hero_new_hero_info_scene::Model>(j.control(kHub)->m_model);
  const std::string tapped = hubModel->m_selHeroId;
  EXPECT_EQ(hubModel->m_openType, kCardTab);
  auto tab = std::dynamic_pointer_cast<game::ui::game_pack_scene_unit_tab::View>(j.control(kCardTab)->m_view);
  // The tapped card need only be one of the first eight ids, so the check does not depend on how a
  // page lays out its cells. The bag must hold at least eight cards for begin() + 8 to be in
  // range.
  EXPECT_NE(std::find(tab->m_ids.begin(), tab->m_ids.begin() + 8, tapped), tab->m_ids.begin() + 8) << tapped;
  // Checks the hub against the store and the level_up table, whose row is the card's level and
  // whose column the caller names, since it differs by kind of card. A card at level 12 with 30
  // experience and a need of 400 must show "Lv.12" and "30/400". The label life_label_2 is
  // compared with the attack, whatever its name says.
  auto expectShows = [&](const std::string& id, const char* column) {
    SCOPED_TRACE(id);
    game::CardEntry c = store().getCardDataById(id);
    const std::string level = numberText(c.card->at("level").get<double>());
    const double need = (*j.ctx().config.getConfigTable("level_up"))[level][column].get<double>();
    EXPECT_EQ(label(kHub, "level_label"), "Lv." + level);
    EXPECT_EQ(label(kHub, "exp_label"), numberText(c.card->at("exp").get<double>()) + "/" + numberText(need));
    EXPECT_EQ(label(kHub, "life_label_2"), numberText(std::floor(j.ctx().game_data_util->getCardAttrsById(id).get("atk"))));
  };
  game::CardEntry t = store().getCardDataById(tapped);
  // A quality of 4 gives the column "need_exp_quality_4". The joined string is a temporary, but it
  // lives until the whole call has returned, so the pointer stays valid inside the lambda.
  expectShows(tapped, ("need_exp_quality_" + numberText(t.detail->at("quality").get<double>())).c_str());
  ASSERT_TRUE(j.press(kHub, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kHub); }, 120, "the hub closing"));
  settle(10);

  // The card of base_type 2 (on a later page): the tab's cell message, as its tap sends it.
  j.control(kCardTab)->updateMsg("cellOnClick", {{"cardId", K}});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kHub); }, 120, "the hero hub of the base_type 2 card"));
  settle(20);
  expectShows(K, "need_exp_type2");

  // 1002: the level-up over the hidden hub; the card is above the player's level, so a press
  // on a slot gives the tip; back shows the hub again.
  ASSERT_TRUE(j.press(kHub, 1002));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLevelUp); }, 120, "the level-up from the hub"));
  settle(10);
  EXPECT_FALSE(j.member(kHub, "panel")->getParent()->isVisible());
  ASSERT_TRUE(j.touch(kLevelUp, "m_material_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops/tip_pop"); }, 60, "the ceiling tip"));
  settle(10);
  // Nothing is pressed to close the tip; the wait just lets it run out before the back button is
  // used. Its result is not asserted.
  j.waitFor([&] { return !j.hasPop("pops/tip_pop"); }, 400, "the tip closing");
  ASSERT_TRUE(j.press(kLevelUp, 99999));
  // Both conditions are needed: the hub was hidden and not closed, so the level-up going away does
  // not by itself show that the hub is visible again.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLevelUp) && j.member(kHub, "panel")->getParent()->isVisible(); }, 120,
                        "the hub again"));
  settle(10);

  // 1003: the step-up from the hub, and back; 1000: cultivation over the hub, and back.
  ASSERT_TRUE(j.press(kHub, 1003));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStepUp); }, 120, "the step-up from the hub"));
  settle(10);
  EXPECT_FALSE(j.member(kHub, "panel")->getParent()->isVisible());
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStepUp) && j.member(kHub, "panel")->getParent()->isVisible(); }, 120,
                        "the hub after the step-up"));
  settle(6);
  ASSERT_TRUE(j.press(kHub, 1000));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCultivate); }, 300, "the cultivation from the hub"));
  settle(10);
  ASSERT_TRUE(j.press(kCultivate, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCultivate); }, 120, "the cultivation closing"));
  settle(6);
  ASSERT_TRUE(j.press(kHub, 1004));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChainList); }, 120, "the chain list by its button"));
  settle(10);
  // The chain list is closed by a touch and not by a tagged button, so a tap near the corner of
  // the screen goes straight to the dispatcher.
  j.ctx().engine.director.getTouchDispatcher().touchBegan(1, {5, 5});
  j.ctx().engine.director.getTouchDispatcher().touchEnded(1, {5, 5});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChainList); }, 120, "the chain list closing"));

  // The skill area: the chain list, closed by a touch.
  ASSERT_TRUE(j.touch(kHub, "skill_layer"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChainList); }, 120, "the chain list"));
  settle(10);
  j.ctx().engine.director.getTouchDispatcher().touchBegan(1, {5, 5});
  j.ctx().engine.director.getTouchDispatcher().touchEnded(1, {5, 5});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChainList); }, 120, "the chain list closing"));

  // Back: the bag's tab hears "updateUI" and the hub closes.
  ASSERT_TRUE(j.press(kHub, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kHub); }, 120, "the hub closing"));
  settle(10);
  // The hub is a pop over the bag, so closing it must leave the bag as the current screen.
  EXPECT_EQ(j.screen(), kBag);
  // No step of this test asks for a shot, so the count rests on those the journey takes by itself
  // along the way.
  EXPECT_GE(j.shots().size(), 8u);
}

}  // namespace
