// The battle's result screens over the real framework, under a stand-in battle screen that
// records what reaches "parent": the routing screen's merges and routes, the win screen's pop
// count and tutorial steps with its back button, the lose screen's ways on, the arena result and
// its three-card pick driven by real touches, the tower win's buff lines and cache, the rob
// win's fragment line and the world boss's leader.
#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "game/ui/battle_over/pvp_result/pvp_result.h"
#include "game/ui/battle_over/qiancengta_win/qiancengta_win.h"
#include "game/ui/battle_over/reward_view.h"
#include "game/ui/battle_over/rob_result/battle_win/battle_win.h"
#include "game/ui/battle_over/world_boss_result/battle_win/battle_win.h"
#include "host/anim/layout_node.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

namespace win = game::ui::battle_over_battle_win;
namespace pvp = game::ui::battle_over_pvp_result;
namespace tower = game::ui::battle_over_qiancengta_win;
namespace robwin = game::ui::battle_over_rob_result_battle_win;
namespace bosswin = game::ui::battle_over_world_boss_result_battle_win;
using game::ui::battle_over::RewardView;

// Names under which the common win and lose screens are looked up and sent messages.
constexpr const char* kWin = "battle_over.battle_win";
constexpr const char* kLose = "battle_over.battle_lose";

class ResultScreens : public GameFixture {
 protected:
  ResultScreens() {
    // The fake keeps requests in its pending list, where guideReports can count them; the context
    // and the fixture share the one object.
    requests = std::make_shared<FakeRequests>();
    ctx->network = requests;
    addScreen("battle", {});
    // The win screen's back button can lead to the town, so that name has to be registered too.
    addScreen("game_main_scene", {});
    open("battle");
    frame();
  }

  // The reply goes under "data" while extra is merged beside it, as with an activity's chapter and
  // tag. The type picks the result: 0 uses the common win and lose screens, 1 opens nothing, 2 is
  // an activity, 3 the arena, 4 the world boss, 5 the tower and 6 the rob.
  void openResult(json data, int type, json extra = json::object()) {
    json params = {{"data", std::move(data)}, {"battle_type", type}};
    params.update(extra);
    root()->openView("battle_over", game::makeParams(params));
    frame();
  }
  bool isOpen(const std::string& name) { return !instances(name).empty(); }
  template <class V>
  V& view(const std::string& name) {
    // The cast is unchecked, so V must be the type of that screen's view. A name that isn't open
    // throws from at(0), and the reference is good only while the screen lives.
    return static_cast<V&>(*instances(name).at(0)->m_view);
  }
  game::JsonPtr cached(const std::string& key, json value) {
    auto p = std::make_shared<json>(std::move(value));
    // The cache gets the same object that is returned, so a test sees through it what a result
    // screen merged in.
    ctx->game_data->cacaheNetData(key, p);
    return p;
  }
  // What the stand-in battle screen heard.
  std::vector<std::string> heard(const std::string& msg) { return got("battle got " + msg); }
  int guideReports(int step) {
    int n = 0;
    for (const auto& p : requests->pending) {
      // A request without a guide_id yields null here, which equals no step and isn't counted.
      if (p.tag == "user_guide" && p.params.value("guide_id", json()) == step) ++n;
    }
    return n;
  }
  std::string bmText(const std::shared_ptr<host::LayoutNode>& layout, const char* name) {
    auto label = layout ? layout->getLabelBMFont(name) : nullptr;
    // A missing layout or label gives a text of its own, so it can't be mistaken for a label that
    // is empty.
    return label ? label->getString() : "<none>";
  }

  std::shared_ptr<FakeRequests> requests;
};

TEST_F(ResultScreens, TheRoutingMergesFirstThenOpensTheScreenOfTheKindAndVerdict) {
  game::JsonPtr mapinfo = cached("mapinfo", {{"map_info", {{"1", {{"stars", 3}}}}}, {"next_stage_id", 2}, {"world_reward", {1}}});
  // The merge replaces stage 1's stars, 3 by 9, and the next stage, 2 by 3. The reply has no
  // world_reward, and the cached one must then be dropped, not kept from the battle before.
  openResult({{"is_win", 1}, {"map_info", {{"1", {{"stars", 9}}}}}, {"next_stage_id", 3}}, 0);
  EXPECT_TRUE(isOpen("battle_over"));
  EXPECT_TRUE(isOpen(kWin));
  EXPECT_EQ((*mapinfo)["map_info"]["1"]["stars"], 9);
  EXPECT_EQ((*mapinfo)["next_stage_id"], 3);
  EXPECT_FALSE(mapinfo->contains("world_reward"));
}

TEST_F(ResultScreens, ALostActivityStillWritesItsEntryAndOpensTheLoseScreen) {
  game::JsonPtr activity = cached("activity_data", {{"index", {{"4", {{"times", 3}, {"cur_times", 0}, {"tag", 1}}}}}});
  // A defeat still has to update the cached entry: cur_times goes from 0 to 1 and tag from 1 to 2.
  openResult({{"is_win", 0}, {"times", 1}}, 2, {{"chapter", "4"}, {"tag", 2}});
  EXPECT_TRUE(isOpen(kLose));
  EXPECT_FALSE(isOpen(kWin));
  EXPECT_EQ((*activity)["index"]["4"]["cur_times"], 1);
  EXPECT_EQ((*activity)["index"]["4"]["tag"], 2);
}

TEST_F(ResultScreens, TheScriptedBattleOpensNothingAndATowerDefeatGetsTheCommonLoseScreen) {
  openResult({{"is_win", 1}}, 1);
  EXPECT_TRUE(isOpen("battle_over"));
  // The routing pop itself stays open, but it must be the root's only child.
  EXPECT_EQ(root()->m_chilrenList.size(), 1u) << "only the empty routing pop";

  game::JsonPtr qct = cached("qiancengta", {{"compelete_stages", 2}, {"enemy_count", 8}});
  // The tower has a win screen of its own but no lose screen, so a defeat falls to the common one.
  // The cache is merged on a defeat as well: enemy_count goes from 8 to 9.
  openResult({{"is_win", 0}, {"compelete_stages", 2}, {"enemy_count", 9}}, 5);
  EXPECT_TRUE(isOpen(kLose));
  EXPECT_FALSE(isOpen("battle_over.qiancengta_win"));
  EXPECT_EQ((*qct)["enemy_count"], 9);
}

TEST_F(ResultScreens, TheLoseScreenSendsItsWaysOnToTheBattleScreen) {
  addScreen("game_formation", {});
  openResult({{"is_win", 0}}, 0);
  auto& layout = view<game::ui::battle_over::ResultPop>(kLose).m_layout;
  ASSERT_TRUE(layout);
  // Both buttons are tapped on the same open screen, and between them they must send one
  // "combat_again" and one "goback".
  for (int tag : {11, 12}) tap(layout->getChildByTag(tag));
  frames(3);
  EXPECT_EQ(heard("combat_again").size(), 1u);
  EXPECT_EQ(heard("goback").size(), 1u);
  tap(layout->getChildByTag(8));
  frames(2);
  EXPECT_EQ(fw().static_rootControl->m_model->getName(), "game_formation");
}

class WinScreen : public ResultScreens {
 protected:
  WinScreen() {
    // The experience bar's frames.
    for (const char* f : {"jiesuan_bg_progressbar.png", "jiesuan_progressbar.png"}) {
      ctx->engine.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(420, 24)), f);
    }
    // Combiner 3 is made up of items 411 and 412, so owning a 411 gives the win screen a reason to
    // open the piece pop. The guide table holds just the two steps whose pointer is expected, 108
    // and 1107.
    writeConfigs({{"combiner", {{"3", {{"num_id", {{1, 411}, {2, 412}}}}}}},
                  {"guide", {{"1", {{"108", {{"id", 108}}}, {"1107", {{"id", 1107}}}}}}}});
    ctx->game_mark_data->init(json::object(), json::object());
  }
  // The three inner rows begin with the levels 5, 6 and 7, which the experience bar has to walk
  // through one after another; passing a level is also what opens the level-up pop.
  json levelUpReply() {
    return {{"is_win", 1}, {"battle_rewards", {{"reward_exp_player", json::parse("[230, 40, [[5, 100], [6, 120], [7, 150]]]")}}}};
  }
  // Puts the player at the given step of guide team 1; -1 is used for no tutorial.
  void steps(int step) { ctx->game_data->setUserStatusDataByJsonData({{"guide", {{"1", step}}}, {"level", 7}}); }
  win::View& winView() { return view<win::View>(kWin); }
};

TEST_F(WinScreen, ItCountsBothPopsAndTheTutorialWaitsForTheSecondToClose) {
  addScreen("jididengji", popSpec());
  addScreen("pops/hetisuipian_pop", popSpec());
  ctx->game_data->setItemsDataByJsonData({{"411", {1}}});
  // Step 107 is done, so 108 is the one to point at next, once nothing covers the back button.
  steps(107);
  openResult(levelUpReply(), 0);
  ASSERT_TRUE(isOpen(kWin));
  // m_status holds the number of pops still open, here the level-up and the piece pop.
  EXPECT_EQ(winView().m_status, 2);
  EXPECT_TRUE(isOpen("jididengji"));
  EXPECT_TRUE(isOpen("pops/hetisuipian_pop"));
  EXPECT_FALSE(isOpen(game::kGuidePointerPop));

  root()->updateMsg("levelup_pop_close", nullptr, kWin);
  frames(3);
  EXPECT_EQ(winView().m_status, 1);
  EXPECT_FALSE(isOpen(game::kGuidePointerPop)) << "one pop is still open";
  root()->updateMsg("hetisuipian_pop_close", nullptr, kWin);
  frames(3);
  EXPECT_EQ(winView().m_status, 0);
  EXPECT_TRUE(isOpen(game::kGuidePointerPop)) << "step 108 on the back button";
}

TEST_F(WinScreen, APopThatCouldNotOpenIsNotCounted) {
  addScreen("jididengji", popSpec());
  // The piece pop replaced by one that never builds: its model fetches nothing, so no control.
  ctx->framework.registry.add("pops/hetisuipian_pop",
                              game::ScreenFactory{[] { return std::make_shared<game::dataBase>(); },
                                                  [] { return std::make_shared<game::controlBase>(); }, nullptr});
  ctx->game_data->setItemsDataByJsonData({{"411", {1}}});
  steps(-1);
  openResult(levelUpReply(), 0);
  // Only the level-up pop counts. Had the piece pop been counted as well, no closing message would
  // ever come for it and the count could not return to 0.
  EXPECT_EQ(winView().m_status, 1);
  ASSERT_TRUE(winView().m_chain);
  // The bar walks its rows as the bar reports each value shown.
  frames(600);
  EXPECT_EQ(winView().m_levelsShown, (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(winView().m_chain->finished());
}

TEST_F(WinScreen, TheBackButtonFollowsTheTutorialStep) {
  struct Case {
    int step;
    int shown;      // the pointer step shown on entering (0: none)
    int sent;       // the step reported on the back press (0: none)
    bool town;      // the back press opens the town, else "goback" reaches the battle
  };
  // In this order: the steps the device records only grow.
  const Case cases[] = {{-1, 0, 0, true}, {107, 108, 109, true}, {1106, 1107, 1108, false}};
  // Step 107 shows pointer 108, and the back press reports 109 and opens the town. Step 1106 shows
  // 1107, and the press reports 1108 but goes back through the battle. With -1 there is no
  // pointer, and the press leads to the town.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // An earlier case may have ended in the town, so each one puts the battle back as the root.
    open("battle");
    frame();
    // The journal and the pending requests are emptied together, so the counts below belong to
    // this case alone.
    journal.clear();
    requests->pending.clear();
    steps(c.step);
    openResult({{"is_win", 1}}, 0);
    EXPECT_EQ(isOpen(game::kGuidePointerPop), c.shown != 0);
    if (c.shown) {
      EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), c.shown);
    }
    // Sent straight to the screen's control in place of a tap, so the pointer lying over the
    // button plays no part.
    instances(kWin).at(0)->updateMsg(win::kBackTag);
    frames(4);
    if (c.sent) {
      EXPECT_EQ(guideReports(c.sent), 1);
    }
    if (c.town) {
      EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
    } else {
      EXPECT_EQ(heard("goback").size(), 1u);
      EXPECT_FALSE(isOpen(game::kGuidePointerPop)) << "the pointer closes";
    }
  }
}

// One box entry for each card. The first is the one the player gets, whichever card is touched;
// the other two only fill the remaining cards.
json pick() {
  return {{"box", {{4, 0, 100}, {4, 0, 200}, {4, 0, 300}}}, {"reward", {{"money", 100}}}};
}

TEST_F(ResultScreens, ThePickShowsEntryOneUnderTheTouchedCardAndPicksOnce) {
  // The pick is built without a result screen around it, so touches and the callback can be
  // followed on their own.
  auto picker = RewardView::create(*ctx);
  root()->getRootWin()->addChild(picker->getRootNode());
  picker->getRootNode()->setPosition(480, 320);
  int called = 0;
  picker->showView(pick(), [&] { ++called; });
  frame();
  // Cards are numbered from 1 but stored from 0. The position is relative to the pick's root and
  // has to be converted, because touches are given in world coordinates.
  auto centre = [&](int card) {
    const auto& back = picker->backs()[card - 1];
    return picker->getRootNode()->convertToWorldSpace(back->getPosition());
  };
  // A touch that begins on card 1 and ends between cards 1 and 2 picks nothing.
  touches().touchBegan(1, centre(1));
  // The midpoint lies on neither card, so the touch must be dropped and the pick must go on
  // waiting.
  touches().touchEnded(1, (centre(1) + centre(2)) * 0.5f);
  frame();
  EXPECT_EQ(picker->state(), RewardView::State::Waiting);

  // Card 1 pulses at once: caught mid-pulse, it turns at scale 1.
  for (int i = 0; i < 4 && picker->backs()[0]->getScale() <= 1.0f; ++i) frame();
  // Makes sure the pulse really has enlarged the card; otherwise the check for scale 1 after the
  // pick would prove nothing.
  ASSERT_GT(picker->backs()[0]->getScale(), 1.0f);
  tapAt(centre(3));
  EXPECT_EQ(picker->state(), RewardView::State::Turned);
  // The array is indexed by card and holds entries counted from 0. The touched card gets entry 0
  // and the rest follow round from it: after card 3 comes card 1 with entry 1, then card 2 with
  // entry 2.
  EXPECT_EQ(picker->entriesShown(), (std::array<int, 3>{1, 2, 0}));
  EXPECT_FLOAT_EQ(picker->backs()[0]->getScale(), 1.0f);
  frames(5);
  // The turn works on the horizontal scale, so a vertical scale other than 1 would mean the pulse
  // is still running.
  EXPECT_FLOAT_EQ(picker->backs()[0]->getScaleY(), 1.0f) << "only the turn moves it now";

  const auto faces = picker->faces();
  // Both ways in are tried, the direct call and a real touch, since each must be refused once the
  // cards have turned.
  picker->doUserSelectAction(1);
  tapAt(centre(2));
  EXPECT_EQ(picker->faces(), faces) << "a second pick turns nothing";
  // The callback waits for the turn to end, so it has not run yet; the later frames check that it
  // runs once and not again.
  EXPECT_EQ(called, 0);
  frames(30);
  EXPECT_EQ(picker->state(), RewardView::State::Done);
  EXPECT_EQ(called, 1);
  frames(60);
  EXPECT_EQ(called, 1);
}

TEST_F(ResultScreens, TheArenaWinTakesTheTouchBeforeThePopAndShowsTheWayOnAfter) {
  openResult({{"is_win", 1}, {"cur_rank", 42}, {"random_reward", pick()}}, 3);
  ASSERT_TRUE(isOpen("battle_over.pvp_result"));
  auto& v = view<pvp::View>("battle_over.pvp_result");
  ASSERT_TRUE(v.m_pick);
  EXPECT_EQ(bmText(v.m_layout, "rank_num_label"), "42");
  auto next = v.m_layout->getMember("continue_node");
  EXPECT_FALSE(next->isVisible());
  const auto& back = v.m_pick->backs()[1];
  // The tap goes through the real touch dispatch with the pop open, so it reaches the card only if
  // the pick layer comes first in order.
  tapAt(v.m_pick->getRootNode()->convertToWorldSpace(back->getPosition()));
  EXPECT_EQ(v.m_pick->state(), RewardView::State::Turned) << "the pick layer is served before the pop's own";
  // Card 2 is touched here: it gets entry 0, card 3 follows with 1, and the round wraps to card 1
  // with 2.
  EXPECT_EQ(v.m_pick->entriesShown(), (std::array<int, 3>{2, 0, 1}));
  // Ten frames are still within the turn, so the way on stays hidden; after twenty more the pick
  // is over and it appears.
  frames(10);
  EXPECT_FALSE(next->isVisible());
  frames(20);
  EXPECT_TRUE(next->isVisible());
  instances("battle_over.pvp_result").at(0)->updateMsg(9);
  frames(2);
  EXPECT_EQ(heard("pvp_result_back {\"is_win\":1}").size(), 1u);
}

TEST_F(ResultScreens, TheTowerWinKeepsItsFieldsAndShowsTheBuffInTheFixedOrder) {
  // The two zero attributes take no line. The first line goes to atk with +10% and the second to
  // mdef with -5%, even though mdef is written first.
  writeConfigs({{"fight_forever_buff", {{"1", {{"mdef", -5}, {"hp", 0}, {"atk", 10}, {"pdef", 0}}}}}});
  game::JsonPtr qct = cached("qiancengta", {{"compelete_stages", 1}});
  openResult({{"is_win", 1}, {"stage_buff", 1}, {"show_attrs", {{"atk", 10}}}, {"show_buff", {1}}, {"reward", {{"money", 600}}}}, 5);
  ASSERT_TRUE(isOpen("battle_over.qiancengta_win"));
  // Neither field was in the cache before, so the merge has to add new fields and not just refresh
  // those already there.
  EXPECT_EQ((*qct)["show_attrs"], json({{"atk", 10}}));
  EXPECT_EQ((*qct)["show_buff"], json({1}));
  auto& v = view<tower::View>("battle_over.qiancengta_win");
  EXPECT_EQ(bmText(v.m_layout, "first_atrr_name"), "攻击强度");
  EXPECT_EQ(bmText(v.m_layout, "first_attr_num"), "+10%");
  EXPECT_EQ(bmText(v.m_layout, "second_attr_name"), "能量防御");
  EXPECT_EQ(bmText(v.m_layout, "second_attr_num"), "-5%");
  // The reward cards wait for the opening animation, so the flag is false right after the screen
  // opens.
  EXPECT_FALSE(v.m_rewardsShown) << "no card before aniShow has finished";
  frames(60);
  EXPECT_TRUE(v.m_rewardsShown);
}

TEST_F(ResultScreens, TheRobWinNamesItsFragmentOrSaysItGotNone) {
  writeConfigs({{"item", {{"201", {{"name", "雷霆碎片"}, {"icon", "item_201.png"}}}}}});
  openResult({{"is_win", 1}, {"reward", {{"item", json::array()}}}, {"godgift", pick()}}, 6);
  {
    // The reference is kept inside this block because reopening the battle below takes the screen
    // it refers to away.
    auto& v = view<robwin::View>("battle_over.rob_result.battle_win");
    EXPECT_FALSE(v.m_layout->getMember("node_get_reward")->isVisible());
    EXPECT_EQ(v.m_layout->getLabelTTF("label_battlereard_log")->getString(), robwin::kNothingText);
    // The continue button stays hidden as long as the pick is waiting for a card.
    EXPECT_FALSE(v.m_layout->getMember("node_btn_continue")->isVisible());
    ASSERT_TRUE(v.m_pick);
  }
  open("battle");
  frame();
  openResult({{"is_win", 1}, {"reward", {{"item", {"201"}}}}, {"godgift", pick()}}, 6);
  auto& v = view<robwin::View>("battle_over.rob_result.battle_win");
  EXPECT_TRUE(v.m_layout->getMember("node_get_reward")->isVisible());
  EXPECT_EQ(v.m_layout->getLabelTTF("label_battlereard_name")->getString(), "雷霆碎片");

  open("battle");
  frame();
  // Item 999 is not in the table. The screen must cope with that by showing an empty name and no
  // icon, and with no icon to make room for, the text keeps its place at -40.
  openResult({{"is_win", 1}, {"reward", {{"item", {"999"}}}}, {"godgift", pick()}}, 6);
  auto& unknown = view<robwin::View>("battle_over.rob_result.battle_win");
  auto lead = unknown.m_layout->getMember("label_battlereard_log1");
  EXPECT_EQ(unknown.m_layout->getLabelTTF("label_battlereard_name")->getString(), "");
  EXPECT_EQ(unknown.m_fragmentIcons, 0);
  EXPECT_FLOAT_EQ(lead->getPositionX(), -40) << "the line's text stays where the layout put it";

  instances("battle_over.rob_result.battle_win").at(0)->updateMsg(robwin::kContinueTag);
  frames(2);
  // The message carries duress_data, which sets this way back apart from the plain "goback" of the
  // other screens.
  EXPECT_EQ(heard("goback {\"duress_data\":true}").size(), 1u);
}

TEST_F(ResultScreens, TheWorldBossLeaderFollowsTheFactionAndAbsentDamageReadsZero) {
  // Role 2 gives kruskad; role 1 and a player without a role both give hadrune, which is thus the
  // default.
  for (auto [role, leader] : {std::pair<json, const char*>{2, "kruskad"}, {1, "hadrune"}, {json(), "hadrune"}}) {
    open("battle");
    frame();
    ctx->game_data->setUserStatusDataByJsonData(role.is_null() ? json::object() : json{{"role", role}});
    // The reply carries no damage at all, so the label has to fall back to "0" instead of staying
    // blank.
    openResult({{"is_win", 1}}, 4);
    game::ControlPtr c = instances("battle_over.world_boss_result.battle_win").at(0);
    EXPECT_EQ(static_cast<bosswin::Model&>(*c->m_model).m_leader_name, leader) << role.dump();
    EXPECT_EQ(bmText(static_cast<bosswin::View&>(*c->m_view).m_layout, "blabel_hurt"), "0");
  }
}

}  // namespace
}  // namespace game_test
