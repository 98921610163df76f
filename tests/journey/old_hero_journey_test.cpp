// The older hero, chain and captain screens over the town, opened by name (no live screen opens
// them): the hero scene on its level-up tab (a tap on item 1, a hold on item 4, the commit, the
// realm's level equal to the client's), the character tab with a skill pop, the attribute pop,
// the step-up tab and back; a step-up of a second card with a material picked by touch in the
// picker, through the confirmation to the success pop; the card detail pop leading to the hub; the step-up detail pop; the chain pop's second
// view; the captain exchange paged to a leader card outside the team, which takes the leader's
// place (the realm's line-up equal to the client's);
// from there the combiner choice pop paged to combiner 5, synthesised and fielded through its
// guide (the realm's `combiner_in_use` equal to the client's). Real touches throughout, a
// screenshot of each screen.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_captain/captain_combiners/captain_combiners.h"
#include "game/ui/game_captain/captain_exchange/captain_exchange.h"
#include "game/ui/hero/hero_info_scene/hero_info_scene.h"
#include "game/ui/hero/hero_step_up_pop/hero_step_up_pop.h"
#include "game/widget/vq_tab_bar.h"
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
namespace hs = game::ui::hero_hero_info_scene;
namespace loose = engine::loose;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kScene = "hero.hero_info_scene";
constexpr const char* kPicker = "hero.hero_step_up_pop";
constexpr const char* A = "1011-261201080000-a00000";
constexpr const char* B = "1020-261202080001-a00001";

engine::Vec2 worldCentre(const engine::NodePtr& n) {
  if (!n) return {};
  const engine::Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

class OldHeroJourney : public ::testing::Test {
 protected:
  OldHeroJourney() : j({.shotDir = std::filesystem::current_path() / "journey_shots" / "old_hero", .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  // What the store holds, or nothing (and a failure) where a faulted reply left it missing: the
  // journey fails with a message, never on a null.
  json held(const json* value, const char* what) {
    if (!value) ADD_FAILURE() << "the store holds no " << what;
    return value ? *value : json();
  }
  json held(const game::JsonPtr& value, const char* what) { return held(value.get(), what); }
  json team() { return held(store().getTeamData(), "team"); }
  json card(const game::CardEntry& entry, const char* what) { return held(entry.card, what); }
  std::string leaderId() { return loose::idText(loose::field(card(store().getLeaderCard(), "leader card"), "id")).value_or(""); }
  void settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool idle() {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  bool toTown() {
    j.startClient();
    const bool ok = j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town");
    settle(30);
    return ok;
  }
  // Opens a screen by name from the current full screen.
  void openByName(const char* view, json params = nullptr) {
    game::ControlPtr root = j.ctx().framework.static_rootControl;
    ASSERT_TRUE(root);
    root->openView(view, params.is_null() ? nullptr : game::makeParams(params));
    settle(6);
  }
  hs::heroInfoSceneView* scene() {
    game::ControlPtr root = j.ctx().framework.static_rootControl;
    return root ? dynamic_cast<hs::heroInfoSceneView*>(root->m_view.get()) : nullptr;
  }
  engine::NodePtr tabMember(const std::string& name) {
    auto* v = scene();
    auto layout = v ? v->tab(v->currentTab())->getContentNode() : nullptr;
    return layout ? layout->getMember(name) : nullptr;
  }
  bool pressTab(int tag) {
    auto* v = scene();
    if (!v || !v->m_tabBar) return false;
    for (const auto& b : v->m_tabBar->m_btnTable) {
      if (b && b->getTag() == tag) {
        j.tap(b);
        settle(6);
        j.shootNow();
        return v->currentTab() == tag;
      }
    }
    return false;
  }
  // A touch on the card of the picker's cell `index`.
  bool tapPickerCell(int index) {
    host::TableView* list = journey::tableViewOf(j, kPicker);
    if (!list) return false;
    for (const auto& child : list->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      if (!cell || cell->getIdx() != index || cell->getChildren().empty()) continue;
      j.tapAt(cell->convertToWorldSpace(cell->getChildren().front()->getPosition()));
      settle(4);
      return true;
    }
    return false;
  }
  bool dismiss(const char* view) {
    j.tapAt({20, 20});
    return j.waitFor([&] { return !j.hasPop(view); }, 60, view);
  }
  json serverCards() {
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    return env["data"];
  }

  // Swipes a gallery (one page per swipe, left for the next) until `page` shows.
  bool swipeTo(const char* view, const char* holder, const std::function<int()>& page, int target) {
    auto& t = j.ctx().engine.director.getTouchDispatcher();
    for (int i = 0; i < 2 * target + 4 && page() != target; ++i) {
      const engine::Vec2 c = worldCentre(j.member(view, holder));
      const float dir = page() < target ? -1.0f : 1.0f;
      t.touchBegan(1, c);
      settle(1);
      t.touchMoved(1, {c.x + dir * 60, c.y});
      t.touchEnded(1, {c.x + dir * 120, c.y});
      settle(20);
    }
    j.shootNow();
    return page() == target;
  }

  Journey j;
};

TEST_F(OldHeroJourney, TheOlderHeroChainAndCaptainScreensOverTheTown) {
  ASSERT_TRUE(toTown());
  // The hero scene on its level-up tab.
  openByName(kScene, {{"cardId", A}, {"openType", "card_shengji"}});
  ASSERT_EQ(j.screen(), kScene);
  ASSERT_EQ(scene()->currentTab(), hs::kTabLevelUp);
  j.tapAt(worldCentre(tabMember("m_material_node_1")));
  settle(12);
  const engine::Vec2 item4 = worldCentre(tabMember("m_material_node_4"));
  auto& touches = j.ctx().engine.director.getTouchDispatcher();
  touches.touchBegan(1, item4);
  settle(40);
  touches.touchEnded(1, item4);
  settle(12);
  j.shootNow();
  j.tap(tabMember("commit_btn"));
  settle(4);
  ASSERT_TRUE(idle());
  settle(20);
  const double level = loose::toNumber(loose::field(card(store().getCardDataById(A), "card A"), "level")).value_or(0);
  EXPECT_EQ(serverCards()["cards"][A]["level"].get<double>(), level);

  // The character tab and a skill pop; the attribute pop and its close button.
  ASSERT_TRUE(pressTab(hs::kTabCharacter));
  j.tapAt(worldCentre(tabMember("skill_node_1")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops/skill_details_pop") || j.hasPop("pops/skill_details_pop_2"); }, 60, "a skill pop"));
  settle(6);
  ASSERT_TRUE(dismiss(j.hasPop("pops/skill_details_pop") ? "pops/skill_details_pop" : "pops/skill_details_pop_2"));
  ASSERT_TRUE(j.tap(scene()->m_layout->getMember("btn_property")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("hero.hero_property2nd_pop"); }, 60, "the attribute pop"));
  settle(6);
  ASSERT_TRUE(j.touch("hero.hero_property2nd_pop", "btn_close"));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("hero.hero_property2nd_pop"); }, 60, "the attribute pop closed"));
  ASSERT_TRUE(pressTab(hs::kTabStepUp));
  ASSERT_TRUE(j.tap(scene()->m_layout->getMember("btn_close")));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 300, "back to the town"));
  settle(20);

  // A step-up of the second card: the confirmation, "继续", the effects and the success pop.
  openByName(kScene, {{"cardId", B}, {"openType", "card_step_up"}});
  ASSERT_EQ(j.screen(), kScene);
  settle(10);
  // The second material picked by touch: its frame opens the picker, a touch on a card there
  // picks it and closes the picker.
  j.tapAt(worldCentre(tabMember("frame_holder_2")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker) && j.control(kPicker); }, 60, "the material picker"));
  settle(10);
  const std::vector<std::string> offered =
      dynamic_cast<game::ui::hero_hero_step_up_pop::Model&>(*j.control(kPicker)->m_model).m_showHeroTable;
  // A card that is no leader card (the captain exchange below pages through those).
  const auto leaderCards = store().getAllLeaderCardsId();
  const auto at = std::find_if(offered.begin(), offered.end(), [&](const std::string& id) {
    return std::find(leaderCards.begin(), leaderCards.end(), id) == leaderCards.end();
  });
  ASSERT_NE(at, offered.end()) << "the picker offers a card that is no leader card";
  const std::string picked = *at;
  ASSERT_TRUE(tapPickerCell(static_cast<int>(at - offered.begin())));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker); }, 60, "the picker closed by the pick"));
  settle(6);
  ASSERT_TRUE(j.tap(tabMember("btn_step_up")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 60, "the confirmation"));
  settle(6);
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_captain_new.captain_stepup_success_pop"); }, 900, "the success pop"));
  settle(20);
  EXPECT_EQ(serverCards()["cards"][B]["c_id"], 1021);
  {
    std::string materials;
    for (const realm::Request& r : j.realm().requests())
      if (r.method == "cards.step_up") materials = r.param("materials");
    EXPECT_NE(materials.find(picked), std::string::npos) << "the picked card went as a material: " << materials;
    EXPECT_FALSE(serverCards()["cards"].contains(picked)) << "and was used up";
  }
  ASSERT_TRUE(dismiss("game_captain_new.captain_stepup_success_pop"));
  ASSERT_TRUE(j.tap(scene()->m_layout->getMember("btn_close")));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 300, "back to the town"));
  settle(20);

  // The card detail pop: its 101 opens the hub above it.
  openByName("pops/card_detail_pop", {{"cardId", A}});
  ASSERT_TRUE(j.hasPop("pops/card_detail_pop"));
  ASSERT_TRUE(j.touch("pops/card_detail_pop", "btn_detail"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("hero_new/hero_info_scene"); }, 60, "the hub"));
  settle(10);
  j.ctx().framework.static_rootControl->closeView("hero_new/hero_info_scene");
  settle(4);
  ASSERT_TRUE(j.touch("pops/card_detail_pop", "btn_close"));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("pops/card_detail_pop"); }, 60, "the card pop closed"));

  // The step-up detail pop.
  openByName("hero/hero_step_up_detail_pop", {{"card_id", A}});
  ASSERT_TRUE(j.hasPop("hero/hero_step_up_detail_pop"));
  ASSERT_TRUE(j.touch("hero/hero_step_up_detail_pop", "btn_close"));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("hero/hero_step_up_detail_pop"); }, 60, "the detail pop closed"));

  // The chain pop's second view closes by itself.
  openByName("lianxie_trigger_pop.view_backup", {{"card_chain_table", json::array({"3"})}, {"equip_chain_table", json::object()}});
  ASSERT_TRUE(j.hasPop("lianxie_trigger_pop.view_backup"));
  j.tapAt({480, 320});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("lianxie_trigger_pop.view_backup"); }, 400, "the chain pop closed"));

  // The captain exchange {card 1}: page 3 (or the next, when page 3 is the leader itself) shows
  // a leader card outside the team, which takes the leader's place; its page then shows the
  // mark instead of the button.
  openByName("game_captain/captain_exchange", {{"cur_leader_id", A}});
  ASSERT_EQ(j.screen(), "game_captain/captain_exchange");
  j.shootNow();
  game::ControlPtr exchange = j.ctx().framework.static_rootControl;
  auto* model = dynamic_cast<game::ui::game_captain_captain_exchange::game_captain_exchange_model*>(exchange->m_model.get());
  ASSERT_TRUE(model);
  const auto leaders = store().getAllLeaderCardsId();
  ASSERT_GE(leaders.size(), 3u);
  EXPECT_EQ(model->m_selLeaderId, leaders[0]);
  // The first leader card from page 3 on that is not the leader now.
  const std::string current = leaderId();
  std::size_t pick = 2;
  while (pick < leaders.size() && leaders[pick] == current) ++pick;
  ASSERT_LT(pick, leaders.size());
  ASSERT_TRUE(swipeTo("game_captain/captain_exchange", "m_captian_node", [&] { return model->m_selIndex; },
                      static_cast<int>(pick) + 1));
  const std::string chosen = leaders[pick];
  EXPECT_EQ(model->m_selLeaderId, chosen);
  EXPECT_NE(leaderId(), chosen);
  ASSERT_TRUE(j.press("game_captain/captain_exchange", 2));
  ASSERT_TRUE(idle());
  settle(10);
  j.shootNow();
  EXPECT_EQ(leaderId(), chosen);
  const json alignment = team();
  ASSERT_TRUE(alignment.is_array() && !alignment.empty()) << "the team after the exchange: " << alignment.dump();
  EXPECT_EQ(loose::idText(alignment[0]).value_or(""), chosen) << "the leader stood at position 1";
  EXPECT_EQ(serverCards()["alignment"], alignment);
  EXPECT_TRUE(j.member("game_captain/captain_exchange", "sprite_yichuzhan")->isVisible());
  EXPECT_FALSE(j.member("game_captain/captain_exchange", "btn_exchange")->isVisible()) << "the leader's page has no button";

  // The combiner choice pop: combiner 5 (not owned, its pieces held) synthesised, then fielded.
  constexpr const char* kCombiners = "game_captain/captain_combiners";
  ASSERT_TRUE(j.press("game_captain/captain_exchange", 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCombiners); }, 60, "the combiner pop"));
  settle(40);
  j.shootNow();
  auto* pop = dynamic_cast<game::ui::game_captain_captain_combiners::game_captain_combiners_model*>(
      j.control(kCombiners)->m_model.get());
  auto* popView = dynamic_cast<game::ui::game_captain_captain_combiners::game_captain_combiners_view*>(
      j.control(kCombiners)->m_view.get());
  ASSERT_TRUE(pop && popView);
  const auto pages = pop->getAllCombinersId();
  const int page5 = static_cast<int>(std::find(pages.begin(), pages.end(), "5") - pages.begin()) + 1;
  ASSERT_TRUE(swipeTo(kCombiners, "m_combiners_node", [&] { return pop->m_selIndex; }, page5));
  ASSERT_EQ(pop->m_selCombinersId, "5");
  settle(40);
  j.shootNow();
  EXPECT_TRUE(j.member(kCombiners, "btn_synthesis")->isVisible());
  ASSERT_TRUE(j.press(kCombiners, 2));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(j.waitFor([&] { return popView->blocked(); }, 60, "the assembly's start"));
  settle(20);
  j.shootNow();
  ASSERT_TRUE(j.waitFor([&] { return !popView->blocked(); }, 900, "the assembly's end"));
  settle(10);
  ASSERT_TRUE(store().getCombinersDataById("5").first) << "the synthesis delta";
  // The assembly's end points the fielding guide at the to-fight button; its press records it.
  EXPECT_TRUE(j.hasPop("guide/guide_dialog_pop"));
  j.shootNow();
  ASSERT_TRUE(j.member(kCombiners, "btn_tofight")->isVisible());
  ASSERT_TRUE(j.press(kCombiners, 4));
  ASSERT_TRUE(idle());
  settle(10);
  j.shootNow();
  EXPECT_FALSE(j.hasPop("guide/guide_dialog_pop"));
  EXPECT_FALSE(j.ctx().guidecfg.needGuide("combiner_go"));
  EXPECT_TRUE(j.member(kCombiners, "node_yichuzhan")->isVisible());
  EXPECT_EQ(held(store().getCombinersInUseData(), "combiners in use"), json::array({"5"}));
  EXPECT_EQ(serverCards()["combiner_in_use"], held(store().getCombinersInUseData(), "combiners in use"));
  ASSERT_TRUE(j.press(kCombiners, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCombiners); }, 60, "the combiner pop closed"));
  ASSERT_TRUE(j.press("game_captain/captain_exchange", 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 300, "back to the town"));
  EXPECT_EQ(serverCards()["alignment"], team());
}

}  // namespace
