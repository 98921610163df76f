// The world boss: the reply's defaults, the result lines and share, the revive price, the
// refresh interval from a seeded generator, and the screen over the real framework (one
// refresh pending at a time, a redraw after each, one result pop across redraws, the revive,
// the fight, late replies dropped).
#include <gtest/gtest.h>

#include <set>

#include "game/activity/world_boss.h"
#include "game/ui/game_activity/game_activity_world_boss/game_activity_world_boss.h"
#include "game/ui/game_activity/game_activity_world_boss/world_boss_alive/world_boss_alive.h"
#include "game/ui/game_activity/game_activity_world_boss/world_boss_result/world_boss_result.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/table_view.h"
#include "tests/game/activity/activity_fixture.h"

namespace game_test {
namespace {

namespace rules = game::activity;
namespace boss_ui = game::ui::game_activity_game_activity_world_boss;
using AliveView = game::ui::game_activity_game_activity_world_boss_world_boss_alive::View;
using ResultView = game::ui::game_activity_game_activity_world_boss_world_boss_result::View;
constexpr const char* kScreen = "game_activity.game_activity_world_boss";
const std::string kResult(boss_ui::kResultPop);
const std::string kAlive(boss_ui::kRevivePop);

// Builds one boss entry with max_hp 300 and rank 3. An empty killer list means the boss is alive;
// both lists default to empty arrays, so a call names only what it tests.
json boss(double hp, double hurt, json killer = json::array(), json ranks = json::array()) {
  return {{"hp", hp}, {"max_hp", 300}, {"expire", 600}, {"self_hurt", hurt}, {"self_rank", 3},
          {"killer", std::move(killer)}, {"user_rank", std::move(ranks)}};
}

json reply(const json& entry, double cd = 0) { return {{"cd_expire", cd}, {"boss_info", {{"7", entry}}}}; }

TEST(WorldBossRules, DefaultsAndTheFirstBoss) {
  EXPECT_EQ(rules::firstBossId(json::object()), "");
  const rules::WorldBossState none = rules::bossState(json::object(), "");
  EXPECT_EQ(none.hp, 0);
  EXPECT_EQ(none.max_hp, 1);
  EXPECT_EQ(none.expire, 0);
  EXPECT_FALSE(none.killed);
  EXPECT_TRUE(none.ranking.empty());
  EXPECT_EQ(rules::reviveSeconds(json::object()), 1) << "a missing countdown counts as one second";
  // The first key in key order, as text: "10" before "9".
  const json two = {{"boss_info", {{"9", boss(1, 0)}, {"10", boss(2, 0)}}}};
  EXPECT_EQ(rules::firstBossId(two), "10");
  EXPECT_EQ(rules::bossState(two, "10").hp, 2);
  EXPECT_EQ(rules::bossState(two, "11").max_hp, 1) << "a boss the reply lacks: the defaults";
  const rules::WorldBossState ranked = rules::stateOf(boss(5, 0, {"x"}, {{{"name", "Kael"}, {"hurt", 420}}}));
  // Killed comes from the killer list, not from the health: this entry has hp 5 and one killer.
  EXPECT_TRUE(ranked.killed);
  ASSERT_EQ(ranked.ranking.size(), 1u);
  EXPECT_EQ(ranked.ranking[0].name, "Kael");
  EXPECT_EQ(ranked.ranking[0].hurt, "420");
}

TEST(WorldBossRules, ResultLinesAndShare) {
  struct Case {
    const char* what;
    json entry;
    std::vector<std::string> lines;
  };
  // The percentage is self_hurt over max_hp, cut down to a whole number and held at 100: 35 / 300
  // is 11.67% and shows 11, 900 / 300 would be 300% and shows 100. A rank of 0 or a missing rank
  // becomes 10000. The last row has a max_hp of 0 and still prints 0%.
  const Case cases[] = {
      {"35 of 300", {{"self_hurt", 35}, {"max_hp", 300}, {"self_rank", 4}, {"killer", {"a"}}}, {"击杀BOSS", "35(11%)", "第4名"}},
      {"above full health", {{"self_hurt", 900}, {"max_hp", 300}, {"self_rank", 1}}, {"未击杀", "900(100%)", "第1名"}},
      {"max_hp missing counts 1", {{"self_hurt", 1}}, {"未击杀", "1(100%)", "第10000名"}},
      {"rank 0", {{"self_hurt", 0}, {"max_hp", 300}, {"self_rank", 0}}, {"未击杀", "0(0%)", "第10000名"}},
      {"max_hp 0", {{"self_hurt", 0}, {"max_hp", 0}}, {"未击杀", "0(0%)", "第10000名"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::resultLines(rules::stateOf(c.entry)), c.lines) << c.what;
  EXPECT_EQ(rules::resultTitle(), "世界BOSS  Vorrakai  败退");
}

TEST(WorldBossRules, RevivePrice) {
  // The price is the first number of row 7's coin list. A missing row or an empty list falls back
  // to 50, and a number written as text, "40", is read as 40.
  EXPECT_EQ(rules::revivePrice(json::object()), 50) << "no row 7";
  EXPECT_EQ(rules::revivePrice({{"7", {{"coin", json::array()}}}}), 50);
  EXPECT_EQ(rules::revivePrice({{"7", {{"coin", {30, 60}}}}}), 30);
  EXPECT_EQ(rules::revivePrice({{"7", {{"coin", {"40"}}}}}), 40);
}

TEST(WorldBossRules, RefreshIntervalsFromAFixedSeed) {
  // Two generators with one seed stay in step because each turn draws once from both. 300 turns
  // are plenty for all five values from 9 to 13 to turn up, and the seed makes the outcome the
  // same at every run.
  std::mt19937 a(1234), b(1234);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    const int v = rules::refreshInterval(a);
    EXPECT_GE(v, 9);
    EXPECT_LE(v, 13);
    EXPECT_EQ(v, rules::refreshInterval(b)) << "the same seed draws the same intervals";
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{9, 10, 11, 12, 13}));
}

class WorldBossScreen : public ActivityFixture {
 protected:
  WorldBossScreen() {
    addScreen("game_formation", {});
    addFrame("world_boss_xuetiao_1.png", 480, 28);
    addFrame("world_boss_xuetiao.png", 480, 28);
  }
  void openWith(const json& data) {
    open(kScreen);
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    ASSERT_EQ(method(requests->pending[0]), "activity.world_boss");
    requests->answer(json{{"status", "0"}, {"data", data}}.dump());
    // Seeded before the frames that follow the reply, so later draws repeat from run to run. The
    // tests still read m_lastInterval instead of counting on a number.
    if (control()) control()->m_rng.seed(99);
    frames(3);
  }
  boss_ui::Control* control() { return dynamic_cast<boss_ui::Control*>(root() ? root().get() : nullptr); }
  boss_ui::View* view() { return dynamic_cast<boss_ui::View*>(root() ? root()->m_view.get() : nullptr); }
  // Runs the frames of the armed interval.
  void waitRefresh() {
    // A timer of 0 means none is armed, and waiting would then prove nothing. The extra 0.1
    // seconds carries the run just past the due time.
    ASSERT_TRUE(control() && control()->m_timer != 0);
    run(static_cast<float>(control()->m_lastInterval) + 0.1f);
  }
};

TEST_F(WorldBossScreen, ShowsTheBossAndRefreshesSilentlyOneAtATime) {
  openWith(reply(boss(120, 35, json::array(), {{{"name", "Kael"}, {"hurt", 900}}, {{"name", "Mirren"}, {"hurt", 35}}})));
  ASSERT_TRUE(view() && view()->m_bar);
  EXPECT_EQ(view()->m_bar->getMaxValue(), 300);
  EXPECT_EQ(view()->m_bar->getCurValue(), 120);
  EXPECT_EQ(label(view()->m_layout.get(), "label_myscore"), "35");
  EXPECT_FALSE(shown(view()->m_layout.get(), "node_alive"));
  EXPECT_EQ(view()->m_ranking->numberOfCells(), 2);
  auto first = view()->m_ranking->cellAtIndex(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(labelTexts(*first), (std::vector<std::string>{"1.", "Kael", "900"}));
  EXPECT_EQ(store().getCacheNetData(std::string(rules::kWorldBossCacheKey)), root()->m_model->m_data);

  const double interval = control()->m_lastInterval;
  EXPECT_GE(interval, 9);
  EXPECT_LE(interval, 13);
  // Half a second short of the interval, then 0.6 more, which ends 0.1 past it: the request has to
  // fall between the two checks.
  run(static_cast<float>(interval) - 0.5f);
  EXPECT_TRUE(requests->pending.empty()) << "not before its interval";
  run(0.6f);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "activity.world_boss");
  // While the refresh waits nothing more is armed or sent.
  control()->updateMsg("start_auto_refresh");
  // 20 seconds exceed the longest interval, 13, so a second timer would have fired in this time.
  // The next one is armed only once the pending request is answered or fails.
  run(20);
  EXPECT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(control()->m_timer, 0);

  // The reply redraws the screen and arms the next refresh.
  auto before = root()->m_model->m_data;
  // The countdown goes from 0 to 60, which brings up the revive node, and the empty user_rank
  // clears the list instead of leaving the two old rows.
  requests->answer(json{{"status", "0"}, {"data", reply(boss(80, 75), 60)}}.dump());
  frames(4);
  EXPECT_EQ(view()->m_bar->getCurValue(), 80);
  EXPECT_EQ(label(view()->m_layout.get(), "label_myscore"), "75");
  EXPECT_TRUE(shown(view()->m_layout.get(), "node_alive"));
  EXPECT_EQ(view()->m_ranking->numberOfCells(), 0);
  auto* model = static_cast<boss_ui::Model*>(root()->m_model.get());
  EXPECT_EQ(model->m_previous, before) << "the previous reply is kept";
  EXPECT_NE(control()->m_timer, 0);

  // A failed refresh shows nothing and arms the timer again.
  waitRefresh();
  ASSERT_EQ(requests->pending.size(), 1u);
  requests->fail(game::kNetTransportFailure);
  frames(3);
  // Refreshing depends on the failure arming the timer too; otherwise one lost reply would end it.
  EXPECT_NE(control()->m_timer, 0);
  EXPECT_TRUE(instances("global_pop").empty());
}

TEST_F(WorldBossScreen, OneResultPopAcrossRedrawsWhileTheBossIsDead) {
  // hp is 0 and the killer list has a name, so the result pop opens without a press. 35 of 300
  // gives 11%, and rank 3 is the one boss() fills in.
  openWith(reply(boss(0, 35, {"Kael"})));
  EXPECT_EQ(instances(kResult).size(), 1u) << "dead at entry: the result opens";
  auto layout = layoutOf<ResultView>(kResult);
  ASSERT_TRUE(layout);
  EXPECT_EQ(label(layout, "label_info2"), "35(11%)");
  EXPECT_EQ(label(layout, "label_info3"), "第3名");
  for (int i = 0; i < 3; ++i) {
    control()->updateMsg("update");
    frames(3);
  }
  // The pop has to stay single on both paths that redraw: the update message above and a refresh
  // reply, which still comes while the pop is open.
  waitRefresh();
  requests->answer(json{{"status", "0"}, {"data", reply(boss(0, 35, {"Kael"}))}}.dump());
  frames(4);
  EXPECT_EQ(instances(kResult).size(), 1u) << "redraws and refreshes open no second pop";
  press(layout, "btn_ok");
  frames(2);
  EXPECT_TRUE(instances(kResult).empty());
  control()->updateMsg("update");
  frames(4);
  EXPECT_EQ(instances(kResult).size(), 1u) << "closed, the next redraw shows it again";
}

TEST_F(WorldBossScreen, FightFormationAndTheMissingBoss) {
  openWith(reply(boss(120, 0)));
  press(view()->m_layout.get(), "btn_fight");
  frames(3);
  ASSERT_EQ(root()->m_model->getName(), "battle");
  EXPECT_EQ(root()->m_model->m_params->data, (json{{"battle_type", 4}, {"boss_id", "7"}}));

  root()->goBack(false);
  frames(3);
  ASSERT_TRUE(view());
  EXPECT_TRUE(requests->pending.empty()) << "rebuilt from its kept reply";
  press(view()->m_layout.get(), "btn_formation");
  frames(3);
  EXPECT_EQ(root()->m_model->getName(), "game_formation");

  root()->goBack(false);
  frames(2);
  open("scene_a");
  frames(2);
  // An empty boss_info leaves no boss id. The bar then takes the default 1 as its maximum, the
  // time left is 0, and the fight button answers with a tip instead of starting a battle.
  openWith({{"cd_expire", 0}, {"boss_info", json::object()}});
  EXPECT_EQ(view()->m_bar->getMaxValue(), 1);
  EXPECT_EQ(view()->m_activeTime->getTime(), 0);
  press(view()->m_layout.get(), "btn_fight");
  frames(3);
  EXPECT_TRUE(tipShown("活动尚未开启!"));
  EXPECT_EQ(root()->m_model->getName(), kScreen);
}

TEST_F(WorldBossScreen, ReviveForTheDefaultPrice) {
  openWith(reply(boss(120, 10), 45));
  EXPECT_TRUE(shown(view()->m_layout.get(), "node_alive"));
  EXPECT_EQ(view()->m_aliveTime->getTime(), 45);
  press(view()->m_layout.get(), "btn_revive");
  frames(3);
  auto layout = layoutOf<AliveView>(kAlive);
  ASSERT_TRUE(layout);
  EXPECT_EQ(label(layout, "label_cost_info"), "是否花费 50 钻石立即复活") << "no pay row 7";
  // The first press sends the request and the second is swallowed while it waits, so one revive is
  // not asked for twice.
  press(layout, "btn_confirm");
  press(layout, "btn_confirm");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u) << "one revive in flight";
  EXPECT_EQ(method(requests->pending[0]), "activity.world_boss_relive");
  // The reply carries nothing but the countdown, now 0, and that alone has to reach the screen
  // beneath: the node goes and its clock stands at 0.
  requests->answer(json{{"status", "0"}, {"data", {{"cd_expire", 0}}}}.dump());
  frames(5);
  EXPECT_TRUE(instances(kAlive).empty());
  EXPECT_FALSE(shown(view()->m_layout.get(), "node_alive"));
  EXPECT_EQ(view()->m_aliveTime->getTime(), 0);
}

TEST_F(WorldBossScreen, AReplyAfterTheScreenClosedIsDropped) {
  openWith(reply(boss(120, 10)));
  waitRefresh();
  ASSERT_EQ(requests->pending.size(), 1u);
  // The cached reply as it stood before closing. The late answer has hp 1 and must not take its
  // place, since its screen is gone.
  auto kept = store().getCacheNetData(std::string(rules::kWorldBossCacheKey));
  press(view()->m_layout.get(), "btn_close");
  frames(3);
  ASSERT_EQ(root()->m_model->getName(), "scene_a");
  requests->answer(json{{"status", "0"}, {"data", reply(boss(1, 1))}}.dump());
  frames(3);
  EXPECT_EQ(store().getCacheNetData(std::string(rules::kWorldBossCacheKey)), kept);
  // 30 seconds are more than two of the longest intervals, so a timer left running would have sent
  // a request by now.
  run(30);
  EXPECT_TRUE(requests->pending.empty()) << "no timer outlives the screen";
}

}  // namespace
}  // namespace game_test
