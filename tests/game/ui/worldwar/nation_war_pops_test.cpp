// The nation war's pop-ups over a recording request layer, opened by their view names over a
// stand-in map ("scene_a", which records the messages sent to "parent"): the city battle pop's
// fighters, queue rule, countdown with the clash and its restart, borrow, fights and timers; the
// city pop's ring, touches and its watch request answered after it closed; the feast count; the
// mini-map's dots, nation, drag and claim; the nation pop's tabs and task claims; the rankings'
// tabs, reward taps and claims, and the official panel.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/game_url_config.h"
#include "game/ui/worldwar/nation_pop/nation_pop.h"
#include "game/ui/worldwar/nation_pop/world_task/world_task.h"
#include "game/ui/worldwar/worldfeast/worldfeast.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "game/ui/worldwar/smallworldmap/smallworldmap.h"
#include "game/ui/worldwar/worldpop/worldpop.h"
#include "game/ui/worldwar/worldrank/officialrank.h"
#include "game/ui/worldwar/worldrank/worldrank.h"
#include "game/ui/worldwar/worldstage/worldstage.h"
#include "host/ui/countdown_label.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

namespace ws = game::ui::worldwar_worldstage;
namespace ww = game::ui::worldwar;

// One fighter's record as the server lists it. An empty gud is no guild; ttl takes a number or a
// string because title 0 is a real title while "" is none. A full-health fighter is the default.
json entry(const std::string& id, const std::string& name, int ctry, json gud = "", json ttl = 0, double hp = 100,
           double hpMax = 100) {
  return {{"id", id}, {"name", name}, {"lv", 20}, {"gud", gud}, {"ttl", ttl}, {"ctry", ctry}, {"rl", 1},
          {"hp", hp}, {"hp_x", hpMax}};
}

// A queue of n entries with the player ("10001") at position `own` (0: absent).
json queue(int n, int own, int ctry) {
  // Positions count from 1, so own 0 matches no entry. The other ids are p1, p2 and so on, and n 0
  // gives an empty array.
  json q = json::array();
  for (int i = 1; i <= n; ++i) q.push_back(entry(i == own ? "10001" : "p" + std::to_string(i), "将" + std::to_string(i), ctry));
  return q;
}

// Wraps the record in one "data" level. openStage() strips that level before passing it as a
// parameter, while ok() adds another, so in a reply the record sits at data.data.city_info.
json cityInfo(json attacker, json defender, int remain = 30) {
  return {{"data", {{"city_info", {{"id", 7}, {"players", {{"attacker", std::move(attacker)}, {"defender", std::move(defender)}}},
                                   {"next_fight_remain", remain}}}}}};
}

// Body of a successful reply. The status is the string "0", not a number.
std::string ok(const json& data) { return json{{"status", "0"}, {"data", data}}.dump(); }

class NationWarPops : public ShopFixture {
 protected:
  NationWarPops() {
    // Created only when the base fixture left it empty, since the next statement writes through
    // the pointer.
    if (!ctx->game_url) ctx->game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx->game_url->USER_TOKEN = "secret-token";
    // The uid is the id queue() gives the player's own entry; the queue rule finds the player's
    // position only while the two agree.
    store().setUserStatusDataByJsonData({{"uid", "10001"}, {"show_name", "指挥官"}, {"level", 12}, {"role", 2}});
    json tables = toolkitConfigs();
    tables["dynasty_castle"] = {{"7", {{"name", "濮阳"}, {"image", "guozhan_city2.png"}}},
                                {"13", {{"name", "汉中"}, {"image", "guozhan_city1.png"}}}};
    // Each reward triple has a different second and third element, so a test can tell which one is
    // drawn: the salary of post 3 shows 4200 and 250, the detail row of post 1 shows 5100.
    tables["dynasty_official"] = {{"1", {{"name", "大将军"}, {"daily_reward", {{4, 5000, 5100}, {8, 300, 310}}}}},
                                  {"3", {{"name", "车骑将军"}, {"daily_reward", {{4, 4200, 4300}, {8, 250, 260}}}}}};
    tables["dynasty_task"] = {{"1", {{"name", "攻占濮阳"}}}, {"2", {{"name", "守卫汉中"}}}};
    // Rows 1 and 2 overlap for type 1 at ranks 1 to 3. Rank 2 therefore matches both, and the
    // nation pop test relies on the later row, with its two rewards, winning.
    tables["dynasty_task_reward"] = {
        {"1", {{"type", 1}, {"start_rank", 1}, {"end_rank", 3}, {"reward", {{4, 0, 20000}}}}},
        {"2", {{"type", 1}, {"start_rank", 1}, {"end_rank", 10}, {"reward", {{4, 0, 10000}, {5, 0, 20}}}}},
        {"3", {{"type", 2}, {"start_rank", 11}, {"end_rank", 20}, {"reward", {{5, 0, 50}}}}}};
    tables["dynasty_vs_rank"] = {{"2", {{"story", "小有名气"}, {"need_num", 15}}}};
    writeConfigs(tables);
    for (const char* name : {"battle", "unit_description", "game_pvp_scene", "global_pop"}) addScreen(name, popSpec());
    for (const char* frame : {"guozhan_dian1.png", "guozhan_dian5.png", "guozhan_dian4.png", "ssanguo_guozhan_dian6.png"})
      addFrame(frame, 24, 24);
    // The same 76 by 52 as the frame in the clamp table below, so half of it is 38 by 26.
    addFrame("guozhan_xuanzhong.png", 76, 52);
    addFrame("public_weapon.png", 80, 80);
  }
  // Gives null both when no such screen is open and when its view is of another type, so callers
  // assert before they dereference.
  template <class View>
  View* viewOf(const std::string& name) {
    auto list = instances(name);
    return list.empty() ? nullptr : dynamic_cast<View*>(list.front()->m_view.get());
  }
  ws::View* stage() { return viewOf<ws::View>(ws::kViewName); }
  ws::Model* stageModel() {
    auto list = instances(ws::kViewName);
    return list.empty() ? nullptr : dynamic_cast<ws::Model*>(list.front()->m_model.get());
  }
  // Takes the output of cityInfo() and passes on only its inner object. The frames afterwards let
  // the pop open, or close again when a queue is empty.
  void openStage(const json& data) {
    open(ws::kViewName, game::makeParams({{"data", data["data"]}, {"starCity", 7}}));
    frames(3);
  }
  // Looks through everything recorded so far, not just the last step. Checking that a message is
  // absent therefore works only if no earlier step of the test sent it, or the journal was cleared
  // in between.
  bool mapGot(const std::string& message) { return !got("scene_a got " + message).empty(); }
  // The newest request still unanswered, or "" when none waits; an answered request no longer
  // counts.
  std::string lastMethod() { return requests->pending.empty() ? "" : method(requests->pending.back()); }
  // Gives JSON null when the screen is closed or has no parameters. Indexing that null by key
  // gives null again, so a comparison fails as a plain mismatch, but get<std::string>() on it
  // throws.
  json paramsOf(const std::string& name) {
    auto list = instances(name);
    return list.empty() || !list.front()->m_model->m_params ? json() : list.front()->m_model->m_params->data;
  }
};

TEST_F(NationWarPops, CityBattleLeadingFightersAndTheQueueListsFromTheRecord) {
  json attacker = queue(3, 0, 2);
  // Replaces the head of the queue, because the panel shows the first entry of each side. Health
  // 50 of a maximum of 0 covers the division that must not happen: the percentage has to read 0%.
  attacker[0] = entry("p1", "铁甲雄狮", 2, "", 0, 50, 0);
  // Health 50 of 200 gives 25%, and the empty title gives 无 where the attacker's title 0 names a
  // post.
  json defender = json::array({entry("d1", "星火", 1, "星辰公会", "", 50, 200)});
  openStage(cityInfo(attacker, defender));
  ws::View* v = stage();
  ASSERT_TRUE(v);
  host::LayoutNode* l = v->m_layout.get();
  EXPECT_EQ(label(l, "battle_name"), "濮阳之战");
  EXPECT_EQ(label(l, "offical1"), "大将军") << "ttl 0 names official row 1";
  EXPECT_EQ(label(l, "offical2"), "无") << "no title";
  EXPECT_EQ(label(l, "playerinfo1"), "Lv.20  铁甲雄狮");
  EXPECT_EQ(label(l, "guild1"), "无");
  EXPECT_EQ(label(l, "guild2"), "星辰公会");
  EXPECT_EQ(label(l, "army_percent1"), "0%") << "hp_x 0";
  EXPECT_EQ(label(l, "army_percent2"), "25%");
  EXPECT_EQ(label(l, "army_count2"), "50");
  // One child although three attackers are queued: the count tells that a list was put in, not how
  // long it is.
  EXPECT_EQ(v->m_layout->getMember("pop_tableView")->getChildrenCount(), 1u) << "the attacker list";
  // Tags 7 and 8 show and hide the lists.
  EXPECT_FALSE(shown(l, "tableViewNode"));
  press(l, "m_attacker_list_btn");
  frames(2);
  EXPECT_TRUE(shown(l, "tableViewNode"));
  // The same button toggles, so this second press hides the attacker list before the defender
  // button opens the other one.
  press(l, "m_attacker_list_btn");
  press(l, "m_defender_list_btn");
  frames(3);
  EXPECT_FALSE(shown(l, "tableViewNode"));
  EXPECT_TRUE(shown(l, "tableViewNode2"));
}

TEST_F(NationWarPops, CityBattleAnEmptyQueueClosesThePopRightAfterItOpens) {
  // Two attackers against nobody: one empty side is enough to close the pop.
  openStage(cityInfo(queue(2, 0, 2), json::array()));
  EXPECT_TRUE(instances(ws::kViewName).empty());
  EXPECT_FALSE(mapGot("opentimer")) << "no watch was opened";
}

TEST_F(NationWarPops, CityBattleAssaultAndRetreatByTheQueueRule) {
  // The rows tell the two rules apart. Fourth or last of five may do both, third of four against
  // two may only retreat, second of three may do neither, and a player who is not queued (own 0)
  // is refused both.
  struct Case {
    int attackers, own, defenders;
    bool assault, retreat;
  } cases[] = {{5, 4, 1, true, true}, {4, 3, 2, false, true}, {3, 2, 1, false, false}, {5, 5, 2, true, true},
               {3, 0, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.own) + " of " + std::to_string(c.attackers) + " against " + std::to_string(c.defenders));
    // Without this the pressGoCity sent by the first row would still be found in the second, which
    // expects none.
    journal.clear();
    // The player is only ever placed on the attacking side. The 17 has to come back inside the
    // message to the map.
    openStage(cityInfo(queue(c.attackers, c.own, 2), queue(c.defenders, 0, 1), 17));
    ASSERT_TRUE(stage());
    press(stage()->m_layout.get(), "m_assault_btn");
    frames(3);
    EXPECT_EQ(mapGot("pressGoCity 17"), c.assault) << "with the countdown";
    EXPECT_EQ(tipShown("突进队列未满足条件"), !c.assault);
    // An accepted assault closes the pop, after which stage() is null, so the retreat button is
    // pressed only where the assault was refused.
    if (!c.assault) {
      press(stage()->m_layout.get(), "m_retreat_btn");
      frames(3);
      EXPECT_EQ(mapGot("goBackCity"), c.retreat);
      EXPECT_EQ(tipShown("撤退队列未满足条件"), !c.retreat);
    }
    // Either accepted order closes the pop; two refusals leave it open.
    EXPECT_EQ(instances(ws::kViewName).empty(), c.assault || c.retreat);
    // A pop left open by two refusals would be the one stage() finds in the next row. The tips are
    // closed for the same reason: both refusal texts recur from row to row.
    if (!instances(ws::kViewName).empty()) instances(ws::kViewName).front()->closeView();
    for (auto& t : instances("pops/tip_pop")) t->closeView();
    frames(2);
  }
}

TEST_F(NationWarPops, CityBattleCountdownClashesAtOnceRestartsFromTheLastReplyAndPollsOnce) {
  // The countdown starts at 2, a value that differs from the 9 sent later, so each restart shows
  // which reply it took its value from.
  openStage(cityInfo(queue(2, 0, 2), queue(1, 0, 1), 2));
  ws::View* v = stage();
  ASSERT_TRUE(v && v->m_countdown);
  engine::NodePtr icon = v->m_layout->getMember("player_icon1");
  const engine::Vec2 home = icon->getPosition();
  EXPECT_TRUE(requests->pending.empty()) << "no poll between zeros";
  // At 60 frames a second this runs just past the 2 s, so the first zero has come and the
  // restarted countdown has barely moved.
  frames(121);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(lastMethod(), "city_info");
  EXPECT_EQ(requests->pending[0].params, (json{{"city", 7}}));
  EXPECT_NE(icon->getPosition().x, home.x) << "the portraits clash before the reply";
  // The restart does not wait for the answer. The reply is still pending here, so the only value
  // to start from is the old 2.
  EXPECT_NEAR(v->m_countdown->getTime(), 2, 0.05) << "restarted from the last value arrived";
  // The 9 goes into the model only; the countdown already running from 2 is not touched.
  requests->answer(ok(cityInfo(queue(3, 0, 2), json::array({entry("d9", "新守将", 3)}), 9)));
  // Half a second, enough for the clash to end and put the portrait back exactly where it was.
  frames(30);
  EXPECT_EQ(icon->getPosition().x, home.x) << "back in place";
  EXPECT_EQ(label(v->m_layout.get(), "playerinfo2"), "Lv.20  新守将") << "redrawn from the reply";
  EXPECT_EQ(stageModel()->m_countdown, 9) << "the next countdown";
  // This countdown runs from 2, the value when it restarted; the next from 9.
  frames(60);
  // With the 30 frames before, 90 frames or 1.5 s of the 2 s have passed, so no zero and no
  // request yet. The next 40 frames carry it past 2 s.
  EXPECT_TRUE(requests->pending.empty());
  frames(40);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_NEAR(v->m_countdown->getTime(), 9, 0.05);
  // A failed poll changes nothing, and the next zero asks again.
  requests->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_EQ(label(v->m_layout.get(), "playerinfo2"), "Lv.20  新守将");
  // A reply that empties a queue closes the pop.
  frames(9 * 60 + 5);
  ASSERT_EQ(requests->pending.size(), 1u);
  requests->answer(ok(cityInfo(queue(3, 0, 2), json::array(), 9)));
  frames(3);
  EXPECT_TRUE(instances(ws::kViewName).empty());
}

TEST_F(NationWarPops, CityBattleBorrowKeepsTheCountdownAndFightsOpenTheNationWarBattle) {
  // A countdown of 40 s cannot reach zero within this test, so no poll gets in among the requests
  // checked with lastMethod().
  openStage(cityInfo(queue(2, 0, 2), queue(1, 0, 1), 40));
  press(stage()->m_layout.get(), "m_borrow_btn");
  frames(2);
  EXPECT_EQ(lastMethod(), "assist");
  // The borrow's reply carries a remaining time of 3, which must be ignored, whereas a poll's
  // reply does replace the stored value. The fighters are redrawn in both cases.
  requests->answer(ok(cityInfo(queue(2, 0, 2), json::array({entry("d5", "援军", 1), entry("d6", "后备", 1)}), 3)));
  frames(3);
  EXPECT_TRUE(tipShown("借到一员猛将！"));
  EXPECT_EQ(label(stage()->m_layout.get(), "playerinfo2"), "Lv.20  援军");
  EXPECT_EQ(stageModel()->m_countdown, 40) << "the countdown stays";
  // A duel: the fight of kind 7 with the challenge URL; no timer messages.
  press(stage()->m_layout.get(), "m_duel_btn");
  frames(3);
  json fight = paramsOf("battle");
  EXPECT_EQ(fight["battle_type"], 7);
  EXPECT_EQ(fight["type"], "active");
  EXPECT_EQ(fight["param"], (json{{"city", 7}}));
  EXPECT_NE(fight["url"].get<std::string>().find("method=challenge"), std::string::npos);
  EXPECT_EQ(store().getBattleType(), "world_challenge");
  EXPECT_FALSE(mapGot("closetimer"));
  // Closed before the watch, because paramsOf("battle") reads the first instance and would
  // otherwise return the duel's parameters again.
  instances("battle").front()->closeView();
  // A watch stops the map's timer, and the close after it starts it again.
  press(stage()->m_layout.get(), "m_watch_btn");
  frames(3);
  EXPECT_TRUE(mapGot("closetimer"));
  EXPECT_NE(paramsOf("battle")["url"].get<std::string>().find("method=watch_log"), std::string::npos);
  EXPECT_EQ(store().getBattleType(), "world_war");
  // Opening the watch alone must not restart the map's timer; only closing the city pop does,
  // further down.
  EXPECT_FALSE(mapGot("opentimer"));
  // The stand-in battle is a pop-up here, over the city pop: it goes first, as the real fight
  // screen would.
  instances("battle").front()->closeView();
  press(stage()->m_layout.get(), "m_close_btn");
  frames(3);
  EXPECT_TRUE(mapGot("opentimer"));
  EXPECT_TRUE(instances(ws::kViewName).empty());
}

TEST_F(NationWarPops, CityPopRingTouchesAndTheWatchAnsweredAfterItClosed) {
  namespace wp = game::ui::worldwar_worldpop;
  auto openPop = [&](bool atWar) {
    // The city is 7 and starCity is 9, so a mix-up of the two would show in the parameters of the
    // battle pop opened later.
    open(wp::kViewName, game::makeParams({{"table", {{"id", 7}, {"x", 300}, {"y", 200}, {"m_Scale", 2},
                                                     {"popVisible", atWar}, {"starCity", 9}}}}));
    frames(3);
    return viewOf<wp::View>(wp::kViewName);
  };
  wp::View* v = openPop(false);
  ASSERT_TRUE(v);
  engine::NodePtr ring = v->m_layout->getMember("m_circleNode");
  EXPECT_FLOAT_EQ(ring->getScale(), 1);
  EXPECT_EQ(ring->getPosition(), (engine::Vec2{300, 200}));
  EXPECT_FALSE(shown(v->m_layout.get(), "m_node")) << "no watch for a city at peace";
  // Ten units off the ring's centre on both axes, so inside it: the map is told to keep the pop.
  // The tap at 900, 600 further down lies outside and closes it.
  tapAt({310, 210});
  frames(3);
  EXPECT_TRUE(mapGot("notRemove"));
  EXPECT_FALSE(instances(wp::kViewName).empty());
  press(v->m_layout.get(), "m_march_btn");
  frames(3);
  EXPECT_TRUE(mapGot("heroCanGo"));
  tapAt({900, 600});
  frames(3);
  EXPECT_TRUE(mapGot("AnimationsEnd {\"endflag\":true}"));
  EXPECT_TRUE(instances(wp::kViewName).empty());
  // The watch: closes first, then the reply opens the battle pop over the map.
  v = openPop(true);
  ASSERT_TRUE(v);
  EXPECT_TRUE(shown(v->m_layout.get(), "m_node"));
  press(v->m_layout.get(), "m_watch_btn");
  frames(3);
  EXPECT_TRUE(mapGot("closePop"));
  // The pop is gone while its request still waits, so whatever handles the reply has to work
  // without the view.
  EXPECT_TRUE(instances(wp::kViewName).empty());
  ASSERT_EQ(lastMethod(), "city_info");
  requests->answer(ok(cityInfo(queue(2, 0, 2), queue(1, 0, 1))));
  frames(3);
  // Both values had to outlive the closed pop: starCity came with its parameters, and the id is
  // that of the watched city.
  EXPECT_EQ(paramsOf(ws::kViewName)["starCity"], 9);
  EXPECT_EQ(paramsOf(ws::kViewName)["id"], 7);
  ASSERT_TRUE(stage());
  // Closed so that the last check of this test can only find a battle pop opened by the second
  // watch.
  instances(ws::kViewName).front()->closeView();
  // A battle that has just ended: the tip only.
  v = openPop(true);
  press(v->m_layout.get(), "m_watch_btn");
  frames(3);
  requests->answer(ok(cityInfo(queue(2, 0, 2), json::array())));
  frames(3);
  EXPECT_TRUE(tipShown("该城不在战斗中！"));
  EXPECT_TRUE(instances(ws::kViewName).empty());
}

TEST_F(NationWarPops, FeastShowsTheCountAgainstSix) {
  open("worldwar/worldfeast");
  frames(2);
  ASSERT_EQ(lastMethod(), "get_feats");
  // Only the 2 comes from the reply; the 6 in the label does not.
  requests->answer(ok({{"data", {{"feats", 2}}}}));
  frames(3);
  auto list = instances("worldwar/worldfeast");
  ASSERT_EQ(list.size(), 1u);
  auto* v = dynamic_cast<game::ui::worldwar_worldfeast::View*>(list.front()->m_view.get());
  ASSERT_TRUE(v);
  EXPECT_EQ(label(v->m_layout.get(), "m_residue"), "2/6");
}

TEST_F(NationWarPops, MiniMapFrameClampAndTheMapUnitsOfAPoint) {
  // The frame's centre keeps half a frame, 38 by 26, from each edge of the 400 by 300 layer. So x
  // stays within 38 to 362 and y within 26 to 274, and a touch at 399, 299 lands at 362, 274.
  const ww::MiniPoint layer{400, 300}, frame{76, 52};
  struct Case {
    ww::MiniPoint touch, placed;
  } cases[] = {{{200, 150}, {200, 150}}, {{500, 150}, {362, 150}}, {{10, 10}, {38, 26}}, {{399, 299}, {362, 274}}};
  for (const Case& c : cases) EXPECT_EQ(ww::clampMiniFrame(c.touch, layer, frame), c.placed) << c.touch.x << "," << c.touch.y;
  // The factor is 250/9 on both axes: 9 becomes 250 and 18 becomes 500.
  EXPECT_EQ(ww::miniToMapUnits({9, 18}), (ww::MiniPoint{250, 500}));
  // A city's dot sends the city's own position: state position (map units / 8) x 0.288 x 250/9.
  const ww::MiniPoint dot{2550.0 / 8 * ww::kMiniMapScale, 3000.0 / 8 * ww::kMiniMapScale};
  // Traced for x: 2550 / 8 is 318.75, times 0.288 is 91.8, times 250/9 is 2550 again. The two
  // scales multiply to 8 and cancel the division.
  EXPECT_NEAR(ww::miniToMapUnits(dot).x, 2550, 1e-9);
  EXPECT_NEAR(ww::miniToMapUnits(dot).y, 3000, 1e-9);
}

TEST_F(NationWarPops, MiniMapDotsNationDragAndClaim) {
  namespace sm = game::ui::worldwar_smallworldmap;
  // Two cities with an owner and one with country 0, which has none. The three nation counts all
  // differ, so the label x7 proves that the count of the player's own country 2 was picked.
  const json table = {{"mapInfoTable", {{"1", {{"country", 1}, {"x", 100}, {"y", 100}}},
                                        {"2", {{"country", 2}, {"x", 300}, {"y", 200}}},
                                        {"3", {{"country", 0}, {"x", 500}, {"y", 400}}}}},
                      {"x", 300}, {"y", 200}, {"country", 2},
                      {"nation_wei_count", 5}, {"nation_shu_count", 7}, {"nation_wu_count", 8}};
  open(sm::kViewName, game::makeParams({{"table", table}}));
  frames(2);
  ASSERT_EQ(lastMethod(), "get_citynum_data");
  // The 10 becomes the second number of the award label; the 7 before it is the nation's city
  // count from the parameters. This reply has no inner "data" level, unlike the claim's reply
  // below.
  requests->answer(ok({{"reward", {{4, 0, 5000}, {3, 31, 2}}}, {"have_citynum", 10}}));
  frames(3);
  auto* v = viewOf<sm::View>(sm::kViewName);
  ASSERT_TRUE(v && v->m_mapLayer && v->m_frame);
  host::LayoutNode* l = v->m_layout.get();
  ASSERT_EQ(v->m_dots->getChildrenCount(), 3u);
  int pulses = 0, grey = 0;
  for (auto& dot : v->m_dots->getChildren()) {
    // Dots carry no city id here, so the unowned one is recognised by the name of its picture.
    if (dot->getName() == "ssanguo_guozhan_dian6.png") {
      ++grey;
      EXPECT_FLOAT_EQ(dot->getScale(), 0.788f) << "0.288 + 0.5, and no throb";
      EXPECT_EQ(dot->getChildrenCount(), 0u) << "no pulse without an owner";
    } else if (dot->getChildrenCount() > 0) {
      ++pulses;
    }
  }
  EXPECT_EQ(grey, 1);
  EXPECT_EQ(pulses, 2);
  // The frame starts on the position passed in: 300 x 0.288 = 86.4.
  EXPECT_FLOAT_EQ(v->m_frame->getPosition().x, 300 * 0.288f);
  EXPECT_TRUE(shown(l, "m_shu_icon") && shown(l, "m_nation_shu"));
  EXPECT_FALSE(shown(l, "m_wei_icon") || shown(l, "m_wu_icon") || shown(l, "m_nation_wei"));
  EXPECT_EQ(label(l, "m_city_count"), "x7");
  EXPECT_EQ(label(l, "m_award_num"), "7/10");
  // A touch outside the layer: nothing. Past its right edge inside its height: clamped.
  engine::Node* parent = v->m_mapLayer->getParent();
  const engine::Size size = v->m_mapLayer->getContentSize();
  const engine::Size frameSize = v->m_frame->getContentSize();
  tapAt(parent->convertToWorldSpace({size.width + 50, size.height / 2}));
  frames(3);
  EXPECT_FALSE(mapGot("refreshPos"));
  // Points are worked out in the layer's parent and then converted to world space, so the test
  // holds wherever the layer is placed on screen.
  const engine::Vec2 start = parent->convertToWorldSpace({size.width / 2, size.height / 2});
  touches().touchBegan(1, start);
  // One unit inside the right edge: the touch counts, but the frame's centre has to stop half a
  // frame short of that edge.
  touches().touchMoved(1, parent->convertToWorldSpace({size.width - 1, size.height / 2}));
  touches().touchEnded(1, parent->convertToWorldSpace({size.width - 1, size.height / 2}));
  frames(4);
  auto sent = got("scene_a got refreshPos");
  ASSERT_EQ(sent.size(), 2u) << "the start and the move, nothing at the end";
  const double clampedX = size.width - frameSize.width / 2;
  EXPECT_NEAR(v->m_frame->getPosition().x, clampedX, 1e-3);
  // The recorded line is the message name followed by its JSON, so the array is parsed from its
  // first bracket.
  const json last = json::parse(sent[1].substr(sent[1].find('[')));
  EXPECT_NEAR(last[0].get<double>(), clampedX * 250 / 9, 1e-2);
  // The claim: silent, one at a time; the count label takes the new number.
  press(l, "m_get_btn");
  // Pressed again before any frame or answer, so the first claim is still in flight and this one
  // must add no second request.
  press(l, "m_get_btn");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(lastMethod(), "get_citynum_reward");
  requests->answer(ok({{"data", {{"reward", {{4, 0, 5000}}}, {"have_citynum", 12}}}}));
  frames(3);
  EXPECT_EQ(label(l, "m_award_num"), "7/12");
  EXPECT_TRUE(mapGot("refreshUI"));
  press(l, "m_close_btn");
  frames(3);
  EXPECT_TRUE(mapGot("small_map_close"));
  EXPECT_TRUE(instances(sm::kViewName).empty());
}

TEST_F(NationWarPops, NationPopOpensOnTasksClaimsAndSwitchesTabs) {
  namespace wt = game::ui::worldwar_nation_pop_world_task;
  open("worldwar/nation_pop");
  frames(3);
  ASSERT_EQ(lastMethod(), "get_country_task");
  // Task 1 is already claimed and task 2 is not, so a single reply covers both looks of a row.
  // Ranks 2 and 12 fall into reward rows of different types.
  const json tasks = {{"task1", {{"city", 7}, {"rank", 2}, {"task_id", 1}, {"got_reward", true}}},
                      {"task2", {{"city", 13}, {"rank", 12}, {"task_id", 2}, {"got_reward", false}}}};
  requests->answer(ok({{"data", tasks}}));
  frames(3);
  auto* page = viewOf<wt::View>("worldwar/nation_pop/world_task");
  ASSERT_TRUE(page);
  host::LayoutNode* l = page->m_layout.get();
  EXPECT_EQ(label(l, "m_task_text1"), "攻占濮阳");
  EXPECT_EQ(label(l, "m_ranknum2"), "12");
  // Collects only the text children of a node, so reward pictures are not counted among the
  // amounts.
  auto labels = [&](const char* member) {
    std::vector<std::string> out;
    for (auto& c : l->getMember(member)->getChildren())
      if (auto t = std::dynamic_pointer_cast<engine::LabelTTF>(c)) out.push_back(t->getString());
    return out;
  };
  EXPECT_EQ(labels("rewardNode1").size(), 2u) << "row 2, the last match at rank 2, holds two rewards";
  ASSERT_EQ(labels("rewardNode2").size(), 1u) << "type 2 at rank 12: row 3";
  EXPECT_NE(labels("rewardNode2")[0].find("x50"), std::string::npos);
  EXPECT_FALSE(shown(l, "m_get_node1"));
  EXPECT_TRUE(shown(l, "m_get_sp1"));
  EXPECT_TRUE(shown(l, "m_get_node2"));
  // Hidden while one of the two tasks is unclaimed; it shows once the claim below has settled the
  // second.
  EXPECT_FALSE(shown(l, "timeBoard"));
  // The button's tag is what becomes the task_id of the claim request.
  EXPECT_EQ(l->getControlButton("m_get_btn2")->getTag(), 2);
  press(l, "m_get_btn2");
  frames(3);
  ASSERT_EQ(lastMethod(), "get_task_reward");
  EXPECT_EQ(requests->pending.back().params, (json{{"task_id", 2}}));
  // The claim is answered with the full task list plus the reward, and the page redraws itself
  // from that list.
  json after = tasks;
  after["task2"]["got_reward"] = true;
  after["reward"] = {{5, 0, 50}};
  requests->answer(ok({{"data", after}}));
  frames(3);
  EXPECT_TRUE(shown(l, "m_get_sp2"));
  EXPECT_TRUE(shown(l, "timeBoard"));
  // Tab 11 then 12: the nation page, then the tasks page asking again.
  auto pop = instances("worldwar/nation_pop");
  ASSERT_EQ(pop.size(), 1u);
  auto* popView = dynamic_cast<game::ui::worldwar_nation_pop::View*>(pop.front()->m_view.get());
  ASSERT_TRUE(popView);
  EXPECT_FALSE(popView->m_layout->getControlButton("m_tab_btn_2")->isEnabled()) << "the tab on show";
  press(popView->m_layout.get(), "m_tab_btn_1");
  frames(3);
  // Switching tabs closes the old page, so page and l must not be used from here on.
  EXPECT_TRUE(instances("worldwar/nation_pop/world_task").empty());
  EXPECT_FALSE(instances("worldwar/nation_pop/world_nation").empty());
  EXPECT_TRUE(shown(popView->m_layout.get(), "m_bottom"));
  press(popView->m_layout.get(), "m_tab_btn_2");
  frames(3);
  EXPECT_TRUE(instances("worldwar/nation_pop/world_nation").empty());
  EXPECT_EQ(lastMethod(), "get_country_task");
  requests->answer(ok({{"data", tasks}}));
  frames(3);
  press(popView->m_layout.get(), "m_close_btn");
  frames(3);
  EXPECT_TRUE(instances("worldwar/nation_pop").empty());
  EXPECT_TRUE(instances("worldwar/nation_pop/world_task").empty());
}

TEST_F(NationWarPops, RankingsOpenOnDuelsAndATenthRewardTapShowsTheTenth) {
  namespace wr = game::ui::worldwar_worldrank;
  namespace fr = game::ui::worldwar_worldrank_fightrank;
  open(wr::kViewName);
  frames(4);
  ASSERT_EQ(lastMethod(), "get_single_rank");
  json rewards = json::array();
  // Reward i has item id 100 + i, so the id passed to the description tells which reward was
  // opened.
  for (int i = 1; i <= 10; ++i) rewards.push_back({3, 100 + i, i});
  // do_level 2 picks row 2 of dynasty_vs_rank, which supplies the name and the 15; with single_win
  // 9 the label reads 9/15.
  requests->answer(ok({{"data", {{"top", {{{"name", "甲"}, {"level", 30}, {"score", 900}, {"rank", 1}}}},
                                  {"reward", rewards}, {"do_level", 2}, {"single_win", 9}}}}));
  frames(3);
  auto* rank = viewOf<wr::View>(wr::kViewName);
  auto* duel = viewOf<fr::View>(wr::kDuels);
  ASSERT_TRUE(rank && duel);
  EXPECT_FALSE(rank->m_layout->getControlButton("m_tab_btn_3")->isEnabled());
  EXPECT_TRUE(rank->m_layout->getControlButton("m_tab_btn_1")->isEnabled());
  EXPECT_EQ(rank->m_layout->getMember("m_node3")->getZOrder(), -1);
  host::LayoutNode* l = duel->m_layout.get();
  EXPECT_EQ(label(l, "m_name"), "小有名气");
  EXPECT_EQ(label(l, "m_max_count"), "9/15");
  std::vector<int> tags;
  for (auto& c : l->getMember("reward_node")->getChildren())
    if (auto b = std::dynamic_pointer_cast<host::ControlButton>(c)) tags.push_back(b->getTag());
  ASSERT_EQ(tags.size(), 10u);
  EXPECT_EQ(tags.front(), 1001);
  EXPECT_EQ(tags.back(), 1010);
  // Sends the button's message directly instead of tapping. Tag 1010 less 1000 is reward 10, whose
  // item id is 110.
  instances(wr::kDuels).front()->updateMsg(1010);
  frames(3);
  EXPECT_EQ(paramsOf("unit_description")["item_id"], 110) << "the tenth reward, not the first";
  instances("unit_description").front()->closeView();
  // The claim is silent and tells the root.
  press(l, "m_get_btn");
  frames(3);
  EXPECT_EQ(lastMethod(), "get_single_reward");
  requests->answer(ok({{"data", {{"reward", {{3, 101, 1}}}}}}));
  frames(3);
  EXPECT_TRUE(mapGot("refreshUI"));
  // The official tab: the panel of post 3 and its salary.
  store().setUserStatusDataByJsonData({{"uid", "10001"}, {"show_name", "指挥官"}, {"level", 12}});
  press(rank->m_layout.get(), "m_tab_btn_2");
  frames(3);
  EXPECT_TRUE(instances(wr::kDuels).empty());
  ASSERT_EQ(lastMethod(), "get_arena_rank");
  json top = json::array();
  // Only the first entry holds post 1, so row 0 of the table is the one whose post and amounts are
  // checked below.
  for (int i = 1; i <= 20; ++i) top.push_back({{"official_level", i == 1 ? 1 : 3}, {"name", "官" + std::to_string(i)}, {"rank", i}});
  // In this reply "rank" is the official post and "arena_rank" the standing: 3 names the post and
  // its salary, while 42 goes to the m_rank label.
  requests->answer(ok({{"data", {{"top", top}, {"arena_rank", 42}, {"rank", 3}}}}));
  frames(3);
  auto* official = viewOf<game::ui::worldwar_worldrank_officialrank::View>(wr::kOfficial);
  ASSERT_TRUE(official);
  host::LayoutNode* o = official->m_layout.get();
  EXPECT_EQ(label(o, "m_name"), "指挥官");
  EXPECT_EQ(label(o, "m_level"), "Lv.12");
  EXPECT_EQ(label(o, "m_rank"), "42");
  EXPECT_EQ(label(o, "m_official"), "车骑将军");
  EXPECT_EQ(label(o, "m_money"), "4200");
  EXPECT_EQ(label(o, "m_arms"), "250");
  // Rows are keyed from 0 and held weakly. count() comes first because operator[] would insert an
  // empty entry for a missing row; the lock below then keeps the row alive while it is read.
  ASSERT_TRUE(official->m_rowNodes.count(0) && official->m_rowNodes[0].lock());
  auto row = official->m_rowNodes[0].lock();
  EXPECT_EQ(label(row.get(), "m_official_name"), "大将军");
  // Read before the row is pressed: the detail's text is already filled in, and the press below is
  // followed by a check that its node is shown.
  EXPECT_EQ(label(row.get(), "m_money"), "5100") << "the detail shows the third elements of post 1";
  EXPECT_EQ(row->getParent()->getZOrder(), 100);
  press(row.get(), "m_btn");
  frames(2);
  EXPECT_TRUE(shown(row.get(), "m_node1"));
  press(rank->m_layout.get(), "m_close_btn");
  frames(3);
  EXPECT_TRUE(instances(wr::kViewName).empty());
  // Closing the rankings must take the tab page with it, though the page is a screen of its own.
  EXPECT_TRUE(instances(wr::kOfficial).empty());
}

}  // namespace
}  // namespace game_test
