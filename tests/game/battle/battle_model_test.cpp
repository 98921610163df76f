// The battle model: start requests, line-ups per kind and defender form, the comparator, the end
// test, substitutions, dialogues, switches and the scripted battle's record.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/battle_model.h"
#include "game/battle/fight_core.h"

namespace battle_test {
namespace {

// Fight 1001 has no assistant and 1002 has assistant 5; the cases choose between them through
// fight_ids.
std::shared_ptr<BattleConfig> modelConfig() {
  Tables t;
  t.t["chapter_battle_detail"] = {
      {"1001", {{"assistant_id", 0}, {"background", "bg_1001.jpg"}, {"fight_boss", 0}}},
      {"1002", {{"assistant_id", 5}, {"background", "bg_1002.jpg"}, {"fight_boss", 1}}}};
  // Two alternates share id 3001, so their fighters need distinct ids. Of the third and fourth
  // numbers the larger comes second in one row (80, 120) and first in the other (90, 70), which
  // tests taking the maximum both ways. The third alternate has no parameter row.
  t.t["assistant"] = {{"5",
                       {{"alternate1", 3001},
                        {"alternate1_parameter", {{10, 500, 80, 120, 20, 30, 9}}},
                        {"alternate2", 3001},
                        {"alternate2_parameter", {{10, 600, 90, 70, 20, 30, 11}}},
                        {"alternate3", 3002},
                        {"alternate3_parameter", json::array()}}}};
  t.t["character_detail"] = {{"3001", {{"animation", "robot_a"}}}};
  // The fight id is a number in row 7 and text in row 8; both have to match fight 1001.
  t.t["drama"] = {{"7", {{"fightID", 1001}, {"start_sort", 1}}},
                  {"8", {{"fightID", "1001"}, {"start_sort", 2}}},
                  {"9", {{"fightID", 1002}, {"start_sort", 1}}}};
  // stage_step counts from 0: step "1" picks stage 32, whose name the display test expects.
  t.t["chapter"] = {{"3", {{"stage_team", {31, 32}}}}};
  t.t["chapter_stage"] = {{"32", {{"stage_name", "第二关"}}}};
  // The player's role picks the group. A pos of 7 belongs to the defenders and comes out as pos 1
  // on their side.
  t.t["intro_character"] = {{"1", {{"group", 1}, {"pos", 0}, {"hp", 900}}},
                            {"2", {{"group", 1}, {"pos", 7}, {"hp", 900}}},
                            {"3", {{"group", 2}, {"pos", 1}, {"hp", 900}}}};
  t.t["combiner"] = {{"201", {{"animation", "kelgranz"}, {"skill", {20101}}}},
                     {"202", {{"animation", "velkor"}, {"skill", {20201, 20202}}}}};
  return t.build();
}

// pos counts from 0 in a record and from 1 in a Fighter, so pos 3 here becomes 4 there. Positions
// 6 to 8 are the bench.
json rec(int pos, double hp) { return {{"pos", pos}, {"attrs", {{"hp", hp}, {"speed", 10}}}}; }

// Nine slots, where "0" and "-1" name nobody. c1 stands in slot 1 while its record in sideCards
// says pos 3, so placing by slot instead of by record would show in the tests.
PlayerView player(json team = {"c2", "c1", "0", "-1", "0", "0", "c9", "0", "0"}) {
  PlayerView p;
  p.team = std::move(team);
  p.user_status = {{"role", 1}, {"level", 10}};
  return p;
}

json sideCards() { return {{"c1", rec(3, 100)}, {"c2", rec(0, 200)}, {"c9", rec(7, 50)}}; }

// The core is constructed on *model, so the model is declared first and destroyed last. Holding it
// by pointer keeps its address the same when a Built is moved.
struct Built {
  std::unique_ptr<BattleModel> model;
  std::unique_ptr<FightCore> core;
};
Built build(json params, json reply, PlayerView p = player()) {
  BattleSetup s;
  s.params = std::move(params);
  s.reply = std::move(reply);
  s.player = std::move(p);
  Built b;
  b.model = std::make_unique<BattleModel>(modelConfig(), std::move(s));
  // enter prepares the line-up data of the first wave, which the core then puts on the field, so
  // these calls must keep their order.
  b.model->enter(7);
  b.core = std::make_unique<FightCore>(*b.model);
  b.core->enterWave();
  return b;
}

// JSON objects iterate in key order, so the expected lists are written sorted. Null or an empty
// object gives an empty list.
std::vector<std::string> keys(const json& o) {
  std::vector<std::string> out;
  for (const auto& [k, v] : o.items()) out.push_back(k);
  return out;
}

TEST(BattleModelLineUp, PerKindAndDefenderForm) {
  // total2 and count2 take in bench fighters even where the bench itself is dropped: the campaign
  // row has 300 + 400 = 700 and a count of 2, with e1 alone fielded. The dead figures come to the
  // count less the fielded fighters, here 2 - 1 = 1, so benched ones are included.
  struct Case {
    const char* name;
    json params, reply;
    std::vector<std::string> fielded;
    double total2;
    int count2;
    std::vector<std::string> bench2;
    int deadLeft, deadRight;
  } cases[] = {
      {"campaign waves: bench records left out but counted",
       {{"chapter", 3}},
       {{"attacker", {{"cards", sideCards()}}},
        {"defender", {{{"team", {{"e1", rec(0, 300)}, {"e7", rec(6, 400)}}}}, {{"team", {{"f1", rec(0, 1)}}}}}},
        {"fight_ids", {1001, 1001}}},
       {"c1", "c2", "e1"}, 700, 2, {}, 1, 1},
      {"tower object form with cards: the bench is kept",
       {{"battle_type", 5}, {"stage_id", 9}},
       {{"attacker", {{"cards", sideCards()}}},
        {"defender", {{"cards", {{"e1", rec(0, 300)}, {"e6", rec(6, 400)}}}}}},
       {"c1", "c2", "e1"}, 700, 2, {"e6"}, 1, 1},
      {"arena from the screen parameters, plain dictionary",
       {{"battle_type", 3}, {"attacker", {{"cards", sideCards()}}},
        {"defender", {{"e2", rec(1, 10)}, {"e8", rec(8, 20)}}}},
       nullptr,
       {"c1", "c2", "e2"}, 30, 2, {"e8"}, 1, 1},
      {"world boss: pos 6-8 left out",
       {{"battle_type", 4}, {"boss_id", 1}},
       {{"attacker", {{"cards", sideCards()}}}, {"defender", {{"b", rec(1, 5000)}, {"x", rec(6, 1)}}}},
       {"b", "c1", "c2"}, 5001, 2, {}, 1, 1},
      {"no attacker part: the player's own cards",
       {{"battle_type", 2}, {"chapter", "4"}, {"active_id", 2}},
       {{"defender", {{"e1", rec(0, 300)}}}},
       {"c1", "e1"}, 300, 1, {}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerView p = player();
    // These cards matter in the last case, where the reply has no attacker part. c2 is in the team
    // without a card and c5 has a card without a slot, so neither takes part. c1 is fielded and c9
    // benched, which gives deadLeft 1.
    p.cards = {{"c1", rec(3, 100)}, {"c9", rec(7, 50)}, {"c5", rec(0, 1)}};
    auto b = build(c.params, c.reply, p);
    std::vector<std::string> ids;
    for (Fighter* f : b.core->fighters()) ids.push_back(f->id());
    // Fighters are held in battle order, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.fielded);
    const Camp& camp2 = b.model->getCampInfo(-1);
    EXPECT_EQ(camp2.total, c.total2);
    EXPECT_EQ(camp2.count, c.count2);
    EXPECT_EQ(keys(camp2.bench), c.bench2);
    Fighter* left = nullptr;
    Fighter* right = nullptr;
    // The last fighter met on each side stands for its camp in the death counts. The ASSERT below
    // ends the test before a null one is dereferenced.
    for (Fighter* f : b.core->fighters()) (f->side() == 1 ? left : right) = f;
    ASSERT_TRUE(left && right);
    EXPECT_EQ(b.model->getDeathManCount(*left, b.core->fighters()), c.deadLeft);
    EXPECT_EQ(b.model->getDeathManCount(*right, b.core->fighters()), c.deadRight);
  }
}

TEST(BattleModelLineUp, TeamSlotsPlaceByTheRecordsOwnPosAndFillCampOne) {
  auto b = build({{"chapter", 3}}, {{"attacker", {{"cards", sideCards()}}}, {"defender", {{"e1", rec(0, 1)}}}});
  const Camp& camp1 = b.model->getCampInfo(1);
  // 100 + 200 + 50: c9 counts towards the camp's hp and size although it waits on the bench.
  EXPECT_EQ(camp1.total, 350);
  EXPECT_EQ(camp1.count, 3);
  EXPECT_EQ(keys(camp1.bench), std::vector<std::string>{"c9"});
  EXPECT_EQ(b.core->fighter("c1")->pos(), 4);  // slot 2, record pos 3
  EXPECT_EQ(b.core->fighter("c2")->pos(), 1);
  EXPECT_EQ(b.core->fighter("e1")->side(), -1);
  EXPECT_FALSE(b.model->hasMoreBattle());
  EXPECT_EQ(*b.model->getBattleStep(), std::make_pair(1, 0));
}

TEST(BattleModelLineUp, AssistantStageMakesDistinctIdsWithoutDraws) {
  // Fight 1002 replaces the player's cards with assistants, so c1 is not fielded although the
  // reply lists it.
  auto b = build({{"chapter", 3}},
                 {{"attacker", {{"cards", sideCards()}}}, {"defender", {{{"team", {{"e1", rec(0, 1)}}}}}},
                  {"fight_ids", {1002}}});
  EXPECT_EQ(b.model->random().draws(), 0u);
  // The suffix keeps the two fighters of character 3001 apart, and making it takes nothing from
  // the generator.
  Fighter* one = b.core->fighter("3001-1");
  Fighter* two = b.core->fighter("3001-2");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(b.core->fighter("c1"), nullptr);
  EXPECT_EQ(one->real(Stat::atk), 120);  // the larger of patk and matk
  EXPECT_EQ(two->real(Stat::atk), 90);
  EXPECT_EQ(two->base(Stat::hp), 600);
  EXPECT_EQ(two->pos(), 2);
  EXPECT_TRUE(one->skills().empty());
  EXPECT_EQ(one->record()["animation"], "robot_a");
  EXPECT_EQ(b.model->getCampInfo(1).count, 6);  // defaults kept
  EXPECT_EQ(b.model->getViewBg(), "bg_1002.jpg");
  EXPECT_EQ(*b.model->getDramaId(1), "9");
}

TEST(BattleModelRules, ComparatorTieBreaks) {
  auto cfg = Tables{}.build();
  struct Spec {
    double slot;
    int side;
    double speed;
    int pos;
  };
  // The criteria apply in the order bar, side, speed, position. In the first three rows the loser
  // is better in the later criteria, such as speed 50 or position 1, so a wrong order of checks
  // would change the answer.
  struct Case {
    const char* name;
    Spec a, b;
    bool aActs;
  } cases[] = {
      {"fuller bar acts", {310, -1, 5, 6}, {305, 1, 50, 1}, true},
      {"equal bars: the attacker", {300, 1, 5, 6}, {300, -1, 50, 1}, true},
      {"equal bars one side: the faster", {300, 1, 12, 6}, {300, 1, 11, 1}, true},
      {"equal speed too: the lower position", {300, 1, 11, 6}, {300, 1, 11, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto make = [&](const Spec& s, const char* id) {
      auto f = fighter(*cfg, id, s.side, s.pos, record({{"speed", s.speed}}));
      f->initialiseStatus(300);
      // The case's bar value is written last, so nothing that initialiseStatus sets can replace
      // it.
      f->setReal(Stat::speed_slot, s.slot);
      return f;
    };
    auto a = make(c.a, "a");
    auto b = make(c.b, "b");
    BattleSetup setup;
    // enter is not called: the choice rests on the fighters passed in, not on a line-up.
    BattleModel m(cfg, setup);
    // Both input orders are tried, so a choice that merely keeps the first or the last of the list
    // fails in one of them.
    for (int order = 0; order < 2; ++order) {
      FighterList ready = order ? FighterList{a.get(), b.get()} : FighterList{b.get(), a.get()};
      EXPECT_EQ(m.selectCastMember(ready), c.aActs ? a.get() : b.get());
    }
  }
}

TEST(BattleModelRules, EndTestVerdictAndThirtyActionLimit) {
  auto cfg = Tables{}.build();
  BattleSetup setup;
  BattleModel m(cfg, setup);
  auto fast = fighter(*cfg, "a", 1, 1, record({{"speed", 20}}));
  auto slow = fighter(*cfg, "b", 1, 2, record({{"speed", 5}}));
  auto slowToo = fighter(*cfg, "c", -1, 3, record({{"speed", 5}}));
  FighterList none;
  // An empty field ends the fight, and so does a field with one side left on it.
  EXPECT_TRUE(m.checkCombatOver(none));
  EXPECT_TRUE(m.checkCombatOver({fast.get(), slow.get()}));
  EXPECT_TRUE(m.getBattleResult({fast.get(), slow.get()}));
  FighterList both = listOf({fast.get(), slow.get(), slowToo.get()});
  // fast has not acted and slowToo is well past 30, yet the limit looks at slow: the fight goes on
  // at 29 and ends at 30.
  for (int i = 0; i < 29; ++i) slow->roundUpdate();
  for (int i = 0; i < 40; ++i) slowToo->roundUpdate();
  EXPECT_FALSE(m.checkCombatOver(both));  // the first of the equally slow decides
  slow->roundUpdate();
  EXPECT_TRUE(m.checkCombatOver(both));
  EXPECT_FALSE(m.getBattleResult(both));  // defenders stand: lost
}

TEST(BattleModelRules, LaneToBenchPosAndSubstitution) {
  // A kind 5 fight keeps the defenders' bench, which a campaign fight leaves empty.
  auto b = build({{"battle_type", 5}},
                 {{"attacker", {{"cards", sideCards()}}},
                  {"defender", {{"e1", rec(0, 1)}, {"b6", rec(6, 1)}, {"b7", rec(7, 1)}}}});
  auto cfg = Tables{}.build();
  // Lanes repeat every three positions: 1 and 4 look to bench pos 6, 2 and 5 to pos 7, 3 and 6 to
  // pos 8. This bench has no record at 8, so the last pair finds nobody.
  struct Case {
    int pos;
    std::optional<std::string> bench;
  } cases[] = {{1, "b6"}, {2, "b7"}, {3, std::nullopt}, {4, "b6"}, {5, "b7"}, {6, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    Fighter dead("x", -1, c.pos);
    EXPECT_EQ(b.model->getSubstitutionId(dead), c.bench);
  }
  Fighter attackerDead("y", 1, 1);
  EXPECT_FALSE(b.model->getSubstitutionId(attackerDead));  // camp 1's bench has no pos-6 record
  // A played "sbt" brings the record in at the dead fighter's place.
  b.core->playFrames(json::array({{{"flag", "dth"}, {"params", {{"src", "e1"}}}},
                                  {{"flag", "sbt"}, {"params", {{"camp", -1}, {"src", "b7"}, {"pos", 5}}}},
                                  {{"flag", "sbt"}, {"params", {{"camp", -1}, {"src", "b7"}, {"pos", 2}}}}}));
  EXPECT_EQ(b.core->fighter("e1"), nullptr);
  ASSERT_NE(b.core->fighter("b7"), nullptr);
  // The second sbt names b7 again after it has left the bench, so it changes nothing: b7 stays at
  // 5 and does not move to 2.
  EXPECT_EQ(b.core->fighter("b7")->pos(), 5);
  EXPECT_EQ(keys(b.model->getCampInfo(-1).bench), std::vector<std::string>{"b6"});
}

TEST(BattleModelRules, StartRequestsPerKind) {
  // No key means that the kind sends no request, and `sent` is not read then. An empty key goes
  // with a request that has its own URL. Members can be dropped or renamed on the way: kind 2
  // loses tag, and kind 5 sends stage_id as stage.
  struct Case {
    json params;
    std::optional<std::string> key;
    json sent;
  } cases[] = {
      {{{"chapter", 3}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"page", "0"}},
       "battle_start",
       {{"chapter", 3}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"page", "0"}}},
      {{{"url", "x"}, {"type", "active"}, {"param", {{"city", 4}}}}, "battle_start", {{"url", "x"}, {"type", "active"}}},
      {{{"battle_type", 1}}, std::nullopt, nullptr},
      {{{"battle_type", 2}, {"active_id", 8}, {"chapter", "4"}, {"tag", 1}}, "activity_battle", {{"active_id", 8}, {"chapter", "4"}}},
      {{{"battle_type", 3}, {"rank", 5}}, std::nullopt, nullptr},
      {{{"battle_type", 4}, {"boss_id", 2}}, "activity_world_boss_perfight", {{"boss_id", 2}}},
      {{{"battle_type", 5}, {"stage_id", 12}}, "expedition_battle", {{"stage", 12}}},
      {{{"battle_type", 6}, {"item_id", 3}, {"target_uid", "u"}, {"pre", 1}, {"is_win", 0}, {"curIndex", 2}},
       "commander_rob",
       {{"battle_type", 6}, {"item_id", 3}, {"target_uid", "u"}, {"pre", 1}, {"is_win", 0}, {"curIndex", 2}}},
      // The nation-war fight: its own URL, the members of `param` as the query.
      {{{"battle_type", 7}, {"url", "http://w/?method=watch_log"}, {"type", "active"}, {"param", {{"city", 7}}}},
       "", {{"city", 7}}},
      {{{"battle_type", 7}, {"type", "active"}, {"param", {{"city", 7}}}}, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    auto r = startRequest(c.params);
    // A mismatch ends the test here, so after the continue below both optionals hold a value.
    ASSERT_EQ(r.has_value(), c.key.has_value());
    if (!r) continue;
    EXPECT_EQ(r->key, *c.key);
    EXPECT_EQ(r->params, c.sent);
    EXPECT_EQ(r->url, c.key->empty() ? std::string("http://w/?method=watch_log") : std::string());
  }
}

// Codes, kinds and places read from outside data: a number with no int value reads as the
// fallback (a cast would be undefined), numeric text and fractions as the whole number.
TEST(BattleModelRules, WholeNumbersFromOutsideData) {
  // The fallback is -7, which none of the inputs spells out. 2147483647 is the largest int and is
  // kept, while 2147483648.0 is one more and falls back. Fractions are cut toward zero, so -2.9
  // gives -2.
  struct Case {
    json value;
    int expected;
  } cases[] = {
      {3, 3},          {"4", 4},         {2.9, 2},        {-2.9, -2},       {4e22, -7},
      {-4e22, -7},     {2147483648.0, -7}, {2147483647, 2147483647}, {"1e300", -7}, {"x", -7},
      {nullptr, -7},   {json::array(), -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(intNum({{"k", c.value}}, "k", -7), c.expected);
  }
  // A buff row whose codes are out of range keeps the rest of its row; a battle kind out of
  // range is the campaign's.
  Tables t;
  t.buff("b", {{"buff_logic", 4e22}, {"buff_target", -1e300}, {"buff_param", 15}, {"max_level", 3}});
  auto cfg = t.build();
  ASSERT_TRUE(cfg->buff("b"));
  // Both code fields fall back to 0, and the param next to them still reads 15.
  EXPECT_EQ(cfg->buff("b")->logic, 0);
  EXPECT_EQ(cfg->buff("b")->target, 0);
  EXPECT_EQ(cfg->buff("b")->param, 15);
  EXPECT_EQ(startRequest({{"battle_type", 1e40}})->key, "battle_start");
}

TEST(BattleModelRules, SwitchTablePerKind) {
  // One row per kind. The bench column agrees with the line-up cases above, where the arena (3)
  // and the tower (5) keep their bench and the campaign, event and boss fights do not.
  struct Row {
    int kind;
    bool velkor, pvp, countdown, skillBar;
    int funcLayer;
    bool replay, dialogues, bench;
  } rows[] = {
      {0, false, false, true, true, 4, false, true, false},
      {1, true, false, false, false, 1, true, false, false},
      {2, false, false, false, true, 1, false, true, false},
      {3, false, true, false, false, 1, false, false, true},
      {4, false, false, false, true, 1, false, false, false},
      {5, false, false, false, true, 1, false, false, true},
      {6, false, true, false, false, 1, false, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    BattleSetup s;
    s.params = {{"battle_type", r.kind}};
    // This player is level 10. A lower level could change the funcLayer of kind 0, as the table
    // further down shows.
    s.player = player();
    BattleModel m(modelConfig(), s);
    EXPECT_EQ(m.isInVelkorMode(), r.velkor);
    EXPECT_EQ(m.isInPvpMode(), r.pvp);
    EXPECT_EQ(m.needShowCountDown(), r.countdown);
    EXPECT_EQ(m.canShowSkillBtnLayer(), r.skillBar);
    EXPECT_EQ(m.canShowFuncLayer(), r.funcLayer);
    EXPECT_EQ(m.canPlayBattleData(), r.replay);
    EXPECT_EQ(m.hasDialogues(), r.dialogues);
    EXPECT_EQ(m.hasDefenderBench(), r.bench);
  }
  // Kind 0 for a new player: no function buttons; guided fights by tutorial step.
  struct Guide {
    int level, step, funcLayer;
    bool guided;
  } guides[] = {{3, 845, 0, false}, {3, 846, 4, false}, {4, 100, 4, false}, {1, 106, 0, true},
                {1, 401, 0, true},  {1, 499, 0, true},  {1, 500, 0, false}, {1, -1, 0, false}};
  // With no battle_type these are all kind 0. At level 3 the buttons are missing at step 845 and
  // there at 846; at level 4 step 100 is enough. Level 1 is guided at 106, 401 and 499, but not at
  // 500 or at -1.
  for (const auto& g : guides) {
    SCOPED_TRACE(testing::Message() << g.level << "/" << g.step);
    BattleSetup s;
    s.player.user_status = {{"level", g.level}};
    s.player.guideStep = g.step;
    BattleModel m(modelConfig(), s);
    EXPECT_EQ(m.canShowFuncLayer(), g.funcLayer);
    EXPECT_EQ(m.needGuideBattle(), g.guided);
  }
}

TEST(BattleModelRules, DialoguesDisplayDataAndWaves) {
  json reply = {{"attacker", {{"cards", sideCards()}}},
                {"defender", {{{"team", {{"e1", rec(0, 1)}}}}, {{"team", {{"f1", rec(1, 9)}, {"f7", rec(7, 3)}}}}}},
                {"fight_ids", {1001, 2002}}};
  auto b = build({{"chapter", 3}, {"stage_step", "1"}}, reply);
  // The argument is matched against start_sort, so for fight 1001 a 1 finds row 7 and a 2 finds
  // row 8.
  EXPECT_EQ(*b.model->getDramaId(1), "7");
  EXPECT_EQ(*b.model->getDramaId(2), "8");
  EXPECT_EQ(b.model->getViewBg(), "bg_1001.jpg");
  EXPECT_EQ((*b.model->getStageInfo())["stage_name"], "第二关");
  EXPECT_TRUE(b.model->hasMoreBattle());
  // Set by hand to show that moving to the next wave clears it.
  b.model->skip_battle = true;
  b.model->initNextBattle();
  EXPECT_FALSE(b.model->skip_battle);
  // f7 sits on the bench and stays out of the wave's data, but still counts in the camp: two
  // fighters with 9 + 3 = 12 hp.
  EXPECT_EQ(keys(b.model->getInitData()), std::vector<std::string>{"f1"});
  EXPECT_EQ(b.model->getCampInfo(-1).count, 2);
  EXPECT_EQ(b.model->getCampInfo(-1).total, 12);
  EXPECT_FALSE(b.model->getDramaId(1));  // no row for fight 2002
  // Fight 2002 has no detail row either, so the default background is used.
  EXPECT_EQ(b.model->getViewBg(), "back_velkordazhan.jpg");
  EXPECT_FALSE(b.model->hasMoreBattle());
  EXPECT_EQ(*b.model->getBattleStep(), std::make_pair(2, 2));

  // A world boss fight has its own background and neither wave steps nor dialogues.
  auto boss = build({{"battle_type", 4}}, {{"defender", {{"b", rec(0, 1)}}}});
  EXPECT_EQ(boss.model->getViewBg(), "vorrakai_bg.jpg");
  EXPECT_FALSE(boss.model->getBattleStep());
  EXPECT_FALSE(boss.model->getDramaId(1));
}

TEST(BattleModelScripted, FactionLineUpAndRecordRead) {
  std::vector<std::string> asked;
  auto make = [&](int role, std::optional<std::string> body) {
    BattleSetup s;
    s.params = {{"battle_type", 1}, {"stage_name", "短兵相接"}};
    s.player.user_status = {{"role", role}};
    // body is copied into the callback because the model calls it again in restartBattle, after
    // make has returned. `asked` is declared before the models and outlives them, so a reference
    // is enough.
    s.readText = [&asked, body](const std::string& name) {
      asked.push_back(name);
      return body;
    };
    auto m = std::make_unique<BattleModel>(modelConfig(), s);
    m->enter(1);
    return m;
  };
  // Two groups of one frame each. getPlayBattleData hands out one group per call, and nothing once
  // both are used.
  json record = json::array({json::array({{{"flag", "lck"}, {"params", {{"src", "1"}}}}}),
                             json::array({{{"flag", "winer"}, {"params", nullptr}}})});
  auto m = make(1, record.dump());
  // The faction's own record first, since the records name the faction's fighters.
  EXPECT_EQ(asked, (std::vector<std::string>{"ui/battle/velkor_battle_1.txt"}));
  EXPECT_EQ(keys(m->getInitData()), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(m->getInitData()["2"]["pos"], 1);
  EXPECT_EQ(m->getInitData()["2"]["defender"], true);
  EXPECT_EQ(m->getInitData()["1"]["skills"], json::array());
  EXPECT_EQ(*m->getBattleStep(), std::make_pair(1, 1));
  EXPECT_EQ((*m->getPlayBattleData())[0]["flag"], "lck");
  EXPECT_EQ((*m->getPlayBattleData())[0]["flag"], "winer");
  EXPECT_FALSE(m->getPlayBattleData());
  m->restartBattle();
  EXPECT_EQ(asked.back(), "ui/battle/velkor_battle_1.txt");
  // Fighter 2 was already turned from pos 7 into a defender at pos 1. Converting that 1 again
  // would make it an attacker, so a restart has to give the same sides.
  EXPECT_EQ(m->getInitData()["2"]["defender"], true);  // the same sides again
  EXPECT_EQ(m->recordData().size(), 2u);
  EXPECT_EQ(m->getVelkorCombainerData(1)["skill"], json::array({"20203"}));
  {
    // Without the faction's record the first entry reads the shared one.
    std::vector<std::string> names;
    BattleSetup s;
    s.params = {{"battle_type", 1}};
    s.player.user_status = {{"role", 2}};
    s.readText = [&names, &record](const std::string& name) -> std::optional<std::string> {
      names.push_back(name);
      // The callback answers for the shared name alone, so `names` shows both attempts in their
      // order.
      if (name == "ui/battle/velkor_battle.txt") return record.dump();
      return std::nullopt;
    };
    BattleModel shared(modelConfig(), s);
    shared.enter(1);
    EXPECT_EQ(names, (std::vector<std::string>{"ui/battle/velkor_battle_2.txt", "ui/battle/velkor_battle.txt"}));
    EXPECT_EQ(shared.recordData().size(), 2u);
  }
  // With an id the skills come from that combiner row, and the id itself is added as c_id. The
  // 20203 returned above for side 1 stands in neither row of the table.
  EXPECT_EQ(m->getVelkorCombainerData(-1, "201")["skill"], json::array({20101}));
  EXPECT_EQ(m->getVelkorCombainerData(-1, "201")["c_id"], "201");

  // No text, cut-off JSON, a frame without a flag, and an object where a list belongs: each leaves
  // the record empty. The line-up comes from the config, so role 2 still gets fighter 3.
  for (std::optional<std::string> bad : {std::optional<std::string>{}, std::optional<std::string>{"[1,2"},
                                          std::optional<std::string>{"[[{\"params\":1}]]"},
                                          std::optional<std::string>{"{\"a\":1}"}}) {
    auto broken = make(2, bad);
    EXPECT_TRUE(broken->recordData().empty());
    EXPECT_EQ(keys(broken->getInitData()), std::vector<std::string>{"3"});
  }
}

}  // namespace
}  // namespace battle_test
