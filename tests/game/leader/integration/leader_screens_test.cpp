// The captain screens over the real framework with the sample realm's merged player and config
// tables: the level-up's feeding on a stepped clock (taps, holds, the stop rules, the sums of
// stacks, the confirm and its pending guard, closing with a tick pending), the detail screen's
// selection across an activation, the skin-up's selection by position and its checks, the
// step-up's swap and request, the picker's cells and the second-attribute pop's content.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/ui/game_captain_new/captain_detail/captain_detail.h"
#include "game/ui/game_captain_new/captain_detail_property_2nd_pop/captain_detail_property_2nd_pop.h"
#include "game/ui/game_captain_new/captain_levelup/captain_levelup.h"
#include "game/ui/game_captain_new/captain_skinup/captain_skinup.h"
#include "game/ui/game_captain_new/captain_stepup/captain_stepup.h"
#include "game/ui/game_captain_new/captain_stepup_sel_material_pop/captain_stepup_sel_material_pop.h"
#include "host/anim/layout_node.h"
#include "realm/data.h"
#include "tests/game/game_fixture.h"

namespace {

using game_test::FakeRequests;
using nlohmann::json;
namespace lu = game::ui::game_captain_new_captain_levelup;
namespace cd = game::ui::game_captain_new_captain_detail;
namespace su = game::ui::game_captain_new_captain_skinup;
namespace st = game::ui::game_captain_new_captain_stepup;
namespace pk = game::ui::game_captain_new_captain_stepup_sel_material_pop;
namespace p2 = game::ui::game_captain_new_captain_detail_property_2nd_pop;

class LeaderScreens : public game_test::GameFixture {
 protected:
  LeaderScreens() {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    json tables = json::object();
    for (const auto& [name, table] : data.configs) tables[name] = table;
    writeConfigs(tables);
    player = data.players.at("10001").data;
    ctx->game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx->game_url->LOGIC_URL = "http://realm.test";
    requests = std::make_shared<FakeRequests>();
    ctx->network = requests;
    store().setUserStatusDataByJsonData(player["user_status"]);
    EXPECT_TRUE(store().updateCardsOpenByJsonData(player["cards_open"]));
    addScreen("town", {});
    open("town");
    frame();
  }
  ~LeaderScreens() override { ctx->network.reset(); }

  game::GameData& store() { return *ctx->game_data; }
  game::ControlPtr screen(const std::string& name) {
    auto all = instances(name);
    return all.empty() ? nullptr : all.front();
  }
  template <class V>
  std::shared_ptr<V> view(const std::string& name) {
    auto c = screen(name);
    return c ? std::dynamic_pointer_cast<V>(c->m_view) : nullptr;
  }
  template <class M>
  M* model(const std::string& name) {
    auto c = screen(name);
    return c ? dynamic_cast<M*>(c->m_model.get()) : nullptr;
  }
  engine::Vec2 centre(const engine::NodePtr& n) {
    EXPECT_TRUE(n);
    if (!n) return {};
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  int sent(const std::string& method) {
    int n = 0;
    for (auto& p : requests->pending) n += p.url.find("method=" + method) != std::string::npos ? 1 : 0;
    return n;
  }
  void setItem(const char* id, json stacks) {
    json items = *store().getItemsData();
    items[id] = std::move(stacks);
    store().setItemsDataByJsonData(items);
  }
  void setPlayerLevel(int level) {
    json status = *store().getUserStatusData();
    status["level"] = level;
    store().setUserStatusDataByJsonData(status);
  }
  std::shared_ptr<lu::View> openLevelUp() {
    open(lu::kViewName);
    frames(2);
    return view<lu::View>(lu::kViewName);
  }
  // A press on slot 1..4 held for `ticks` feed ticks, released, then the pending tick.
  void hold(lu::View& v, int slot, int ticks) {
    const engine::Vec2 at = centre(v.m_layout->getMember("material_node_" + std::to_string(slot)));
    ASSERT_TRUE(v.touchBegan(at));
    for (int i = 0; i < ticks; ++i) frame(0.1f);
    v.touchEnded();
    frame(0.1f);
    frame(0.1f);
  }
  double left(lu::View& v, int slot) { return v.shownCounts()[static_cast<std::size_t>(slot - 1)]; }

  json player;
  std::shared_ptr<FakeRequests> requests;
};

TEST_F(LeaderScreens, FeedingOnASteppedClock) {
  setPlayerLevel(60);  // the ceiling stays out of the way
  struct Case {
    const char* name;
    const char* item;
    json stacks;
    int slot, ticks;
    double fed;
  };
  const Case cases[] = {
      {"a tap feeds one", "7", {100}, 1, 0, 1},
      {"ten ticks of item 7 feed 6", "7", {500, 500}, 1, 10, 6},
      {"twenty ticks of item 7 feed 44", "7", {500, 500}, 1, 20, 44},
      {"ten ticks of item 10 feed 3", "10", {200}, 4, 10, 3},
      {"a long hold on 5 of item 10 stops with 2 left", "10", {5}, 4, 40, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setItem(c.item, c.stacks);
    auto v = openLevelUp();
    ASSERT_TRUE(v);
    double owned = 0;
    for (const json& s : c.stacks) owned += s.get<double>();
    EXPECT_EQ(left(*v, c.slot), owned) << "owned counts are the sums of the stacks";
    hold(*v, c.slot, c.ticks);
    EXPECT_EQ(owned - left(*v, c.slot), c.fed);
    EXPECT_FALSE(v->feeding());
    screen(lu::kViewName)->closeView();
    frames(2);
  }
  // Two taps less than 0.1 s apart feed one: the second press cancels the first's last tick.
  setItem("7", {100});
  auto v = openLevelUp();
  const engine::Vec2 at = centre(v->m_layout->getMember("material_node_1"));
  v->touchBegan(at);
  v->touchEnded();
  frame(0.05f);
  v->touchBegan(at);
  v->touchEnded();
  frame(0.1f);
  frame(0.1f);
  EXPECT_EQ(100 - left(*v, 1), 1);
}

TEST_F(LeaderScreens, ExactNeedKeepsTheLevelAndTheCeilingStopsTheHold) {
  json card = *store().getCardDataById("3001-261229080040-l00040").card;
  card["exp"] = 1490;  // one item 7 (10) reaches exactly the 1500 of level 10
  store().updateOneCardDataByJsonData(card);
  auto v = openLevelUp();
  ASSERT_TRUE(v);
  hold(*v, 1, 0);
  EXPECT_EQ(v->previewLevel(), 10);
  EXPECT_EQ(v->previewExp(), 1500);
  hold(*v, 1, 0);
  EXPECT_EQ(v->previewLevel(), 11) << "one more passes it";
  // At the player's level (12) a press feeds nothing and answers with the tip.
  hold(*v, 4, 30);
  EXPECT_EQ(v->previewLevel(), 12);
  const double before = left(*v, 4);
  hold(*v, 4, 5);
  EXPECT_EQ(left(*v, 4), before);
  frames(2);
  EXPECT_FALSE(instances("pops/tip_pop").empty());
}

TEST_F(LeaderScreens, ConfirmSendsTheFedCountsOnceAndClosingStopsTheTimer) {
  setPlayerLevel(60);
  setItem("9", {10});
  auto v = openLevelUp();
  ASSERT_TRUE(v);
  game::ControlPtr c = screen(lu::kViewName);
  c->updateMsg(lu::kTagConfirm);
  frames(3);
  EXPECT_EQ(sent("cards.strengthen"), 0) << "nothing fed";
  EXPECT_FALSE(instances("pops/tip_pop").empty());
  for (int i = 0; i < 12; ++i) hold(*v, 1, 0);
  for (int i = 0; i < 3; ++i) hold(*v, 3, 0);
  c->updateMsg(lu::kTagConfirm);
  frames(3);
  ASSERT_EQ(sent("cards.strengthen"), 1);
  EXPECT_EQ(requests->pending.back().params["item_count"], "12_0_3_0");
  EXPECT_EQ(requests->pending.back().params["master"], "3001-261229080040-l00040");
  c->updateMsg(lu::kTagConfirm);
  frames(3);
  EXPECT_EQ(sent("cards.strengthen"), 1) << "a second confirm while pending sends nothing";
  requests->fail(-1);
  frames(2);
  c->updateMsg(lu::kTagConfirm);
  frames(3);
  EXPECT_EQ(sent("cards.strengthen"), 1) << "after a failure the same counts go again";

  // A press whose last tick is pending when the pop closes: nothing reaches the closed pop.
  requests->pending.clear();
  v->touchBegan(centre(v->m_layout->getMember("material_node_1")));
  v->touchEnded();
  c->closeView();
  v.reset();
  for (int i = 0; i < 5; ++i) frame(0.1f);
  EXPECT_TRUE(instances(lu::kViewName).empty());
}

TEST_F(LeaderScreens, DetailKeepsItsCaptainAcrossAnActivation) {
  open(cd::kViewName);
  frames(2);
  auto v = view<cd::View>(cd::kViewName);
  auto* m = model<cd::Model>(cd::kViewName);
  ASSERT_TRUE(v && m);
  EXPECT_EQ(m->getLeaderIdTable(), (std::vector<std::string>{"4", "2", "3", "1"}));
  EXPECT_EQ(m->m_selLeaderId, "4");
  EXPECT_TRUE(v->m_layout->getMember("icon_yichuzhan")->isVisible());
  EXPECT_FALSE(v->m_layout->getMember("btn_fight")->getParent()->isVisible());
  v->tapCell(3);  // captain 1
  EXPECT_EQ(m->m_selLeaderId, "1");
  EXPECT_TRUE(v->m_layout->getMember("btn_active")->getParent()->isVisible());
  EXPECT_TRUE(v->m_layout->getMember("captain_patch_icon")->getParent()->isVisible());
  EXPECT_EQ(v->m_layout->getLabelTTF("captain_patch_count")->getString(), "10/10");
  v->tapCell(7);
  EXPECT_EQ(m->m_selLeaderId, "1") << "beyond the list: nothing";

  // The realm activates captain 1; the refresh finds it at its new place.
  json info = *store().getLeaderInfoData();
  info["leader"]["1"]["actived"] = true;
  store().setLeaderInfoByJsonData(info);
  v->refresh();
  EXPECT_EQ(m->m_selLeaderId, "1");
  EXPECT_EQ(m->m_selIndex, 3);
  EXPECT_TRUE(v->m_layout->getMember("btn_fight")->getParent()->isVisible());
  EXPECT_FALSE(v->m_layout->getMember("captain_patch_icon")->getParent()->isVisible());

  // Attributes are floored and do not follow the skin stage.
  const std::string hp = v->m_layout->getLabelTTF("captain_hp_label")->getString();
  EXPECT_EQ(hp.find('.'), std::string::npos);
  info["leader"]["1"]["skin_step"] = 7;
  store().setLeaderInfoByJsonData(info);
  v->refresh();
  EXPECT_EQ(v->m_layout->getLabelTTF("captain_hp_label")->getString(), hp);
}

TEST_F(LeaderScreens, SkinUpKeepsItsPositionAndChecks) {
  open(su::kViewName);
  frames(2);
  auto v = view<su::View>(su::kViewName);
  auto* m = model<su::Model>(su::kViewName);
  ASSERT_TRUE(v && m);
  v->tapCell(1);
  EXPECT_EQ(v->state().m_leader_id, "2");
  json info = *store().getLeaderInfoData();
  info["leader_in_use"] = 2;
  store().setLeaderInfoByJsonData(info);
  v->refresh();
  EXPECT_EQ(m->m_selIndex, 2);
  EXPECT_EQ(v->state().m_leader_id, "4") << "the selection is a position";

  // Captain 4 at stage 10: bonus hidden, cost 0, greyed yet pressable; the row of stage 10 asks
  // level 15.
  EXPECT_TRUE(v->state().isMaxSkinup);
  EXPECT_FALSE(v->m_layout->getMember("captain_hp_label_add")->isVisible());
  EXPECT_EQ(v->m_layout->getLabelTTF("cost_label")->getString(), "0");
  EXPECT_TRUE(v->m_layout->getMember("btn_stepup")->getParent()->isGrey());
  EXPECT_EQ(su::skinUpRefusal(*ctx, v->state(), false), "等级不足！");
  // Captain 2 at stage 3: the next stage's [20, 20] shows on atk ("+20%"), the others "+0".
  v->tapCell(0);
  EXPECT_EQ(v->state().m_leader_id, "2");
  EXPECT_EQ(v->m_layout->getLabelTTF("captain_atk_label_add")->getString(), "+20%");
  EXPECT_EQ(v->m_layout->getLabelTTF("captain_hp_label_add")->getString(), "+0");
  EXPECT_EQ(su::skinUpRefusal(*ctx, v->state(), false), std::nullopt);
  screen(su::kViewName)->updateMsg(su::kTagConfirm);
  frames(3);
  EXPECT_EQ(sent("cards.leader_evolution"), 1);
  EXPECT_EQ(requests->pending.back().params["leader"], "2");
  v->tapCell(3);  // captain 1, not activated
  EXPECT_EQ(su::skinUpRefusal(*ctx, v->state(), false), "请先激活队长！");
}

TEST_F(LeaderScreens, StepUpSwapsPicksAndSendsTheSlots) {
  open(st::kViewName);
  frames(2);
  auto v = view<st::View>(st::kViewName);
  auto* m = model<st::Model>(st::kViewName);
  ASSERT_TRUE(v && m);
  // The two cards of equal c_id and level come first, by id as text; the rest by c_id, then level.
  const std::vector<std::string> want = m->materialIdTable;
  ASSERT_GE(want.size(), 5u);
  EXPECT_EQ(want[0], "1020-261229080041-l00041");
  EXPECT_EQ(want[1], "1020-261229080042-l00042");
  for (std::size_t i = 1; i < want.size(); ++i) {
    const json& a = *store().getCardDataById(want[i - 1]).card;
    const json& b = *store().getCardDataById(want[i]).card;
    EXPECT_TRUE(a["c_id"] < b["c_id"] || (a["c_id"] == b["c_id"] && a["level"] <= b["level"])) << want[i];
  }
  for (const std::string& id : want) EXPECT_FALSE(store().heroInTeamById(id)) << id;
  EXPECT_FALSE(v->highedStep());
  EXPECT_FALSE(v->m_layout->getMember("material_node_4")->isVisible()) << "the leader row takes three";
  // Slot 2 takes the fifth card; the card it held drops to the fifth place.
  screen(st::kViewName)->updateMsg("selCard", {{"selMaterialId", want[4]}, {"selIndex", 2}});
  frames(2);
  EXPECT_EQ(m->materialIdTable[1], want[4]);
  EXPECT_EQ(m->materialIdTable[4], want[1]) << "the replaced card stays listed";
  // A pick beyond the list changes nothing.
  screen(st::kViewName)->updateMsg("selCard", {{"selMaterialId", want[0]}, {"selIndex", 9}});
  frames(2);
  EXPECT_EQ(m->materialIdTable[0], want[0]);
  screen(st::kViewName)->updateMsg(st::kTagConfirm);
  frames(3);
  ASSERT_EQ(sent("cards.step_up"), 1);
  EXPECT_EQ(requests->pending.back().params["materials"], want[0] + "_" + want[4] + "_" + want[2]);
  // A slot opens the picker with the whole list.
  requests->pending.clear();
  v->materialTouchEnded(centre(v->m_layout->getMember("material_node_1")));
  frames(3);
  auto picker = view<pk::View>(pk::kViewName);
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->cells(), 8);
}

// A leader record whose c_id names no card kind (a spoiled reply's huge number) cannot step up:
// the button sends no step-up for it and reads the player's state again instead, after which the
// pop shows the leader the server holds, and the next press sends the step-up.
TEST_F(LeaderScreens, StepUpOfALeaderNoTableKnowsReadsTheStateAgain) {
  open(st::kViewName);
  frames(2);
  auto* m = model<st::Model>(st::kViewName);
  ASSERT_TRUE(m);
  const json held = m->m_leader_info;
  for (const json cid : {json(2147483647), json("1e400"), json(9.5e18)}) {
    SCOPED_TRACE(cid.dump());
    requests->pending.clear();
    m->m_leader_info["leader_c_id"] = cid;
    screen(st::kViewName)->updateMsg(st::kTagConfirm);
    frames(3);
    EXPECT_EQ(sent("cards.step_up"), 0) << "nothing is sent for a leader no table knows";
    ASSERT_EQ(sent("cards.open"), 1) << "the player's state is read again";
    requests->answer(json{{"status", "0"}, {"data", player["cards_open"]}}.dump());
    frames(3);
    EXPECT_EQ(m->m_leader_info["leader_c_id"], held["leader_c_id"]) << "the pop shows the server's leader";
    requests->pending.clear();
    screen(st::kViewName)->updateMsg(st::kTagConfirm);
    frames(3);
    EXPECT_EQ(sent("cards.step_up"), 1);
  }
}

TEST_F(LeaderScreens, PickerCellsAndSecondAttributes) {
  json nine = json::array();
  for (int i = 0; i < 9; ++i) nine.push_back("1020-261229080041-l00041");
  open(pk::kViewName, game::makeParams({{"selIndex", 1}, {"material_id_table", nine}}));
  frames(2);
  auto picker = view<pk::View>(pk::kViewName);
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->cells(), 16);
  picker->tapCell(12);
  frames(2);
  EXPECT_FALSE(instances(pk::kViewName).empty()) << "an empty cell picks nothing";
  picker->tapCell(0);
  frames(3);
  EXPECT_TRUE(instances(pk::kViewName).empty()) << "a pick closes the picker";

  // Captain 3 has no chains: the content is the attribute block alone.
  open("game_captain_new.captain_detail_property_2nd_pop", game::makeParams({{"c_id", 3131}}));
  frames(2);
  auto attrs = view<p2::View>("game_captain_new.captain_detail_property_2nd_pop");
  ASSERT_TRUE(attrs);
  EXPECT_EQ(attrs->chainCount(), 0);
  EXPECT_FLOAT_EQ(attrs->contentHeight(), 500);
  screen("game_captain_new.captain_detail_property_2nd_pop")->closeView();
  frames(2);
  open("game_captain_new.captain_detail_property_2nd_pop", game::makeParams({{"c_id", 3111}}));
  frames(2);
  attrs = view<p2::View>("game_captain_new.captain_detail_property_2nd_pop");
  ASSERT_TRUE(attrs);
  EXPECT_EQ(attrs->chainCount(), 2);
  EXPECT_GT(attrs->contentHeight(), 500);
}

}  // namespace
