// The fight core: turns, charges, bounds, skip, wave change, retry, end requests, and the
// headless run.
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/fight_core.h"

namespace battle_test {
namespace {

// The tests run whole fights without a screen, on json teams and the few skills and effects set up
// here. Some go step by step: enterWave, then setUpWave, then advanceTick until a bar is full,
// then actNext, with playFrames and removeDead applying the outcome. Others hand the core to
// runBattle, with one flag for auto play and one for skipping, and check the json log it returns.
// Core and model share state, so a test can script the model's random draws or change a fighter
// between steps. A script must list the draws in the order the core takes them.
std::shared_ptr<BattleConfig> coreConfig() {
  Tables t;
  t.effect("e_near", 1, 1, 100).effect("e_self_heal", 3, 5, 1).effect("e_rand", 1, 12, 60);
  t.skill("11", activeSkill({"e_near"}, json::array(), "hit.lua"));
  t.skill("12", activeSkill({"e_self_heal"}));
  t.skill("13", activeSkill({"e_rand"}));
  // A spell_speed of 0.5 makes the skill charge before it lands, at half the fighter's speed:
  // speed 10 charges by 5 a tick.
  json charge = activeSkill({"e_near"});
  charge["spell_speed"] = 0.5;
  charge["rate"] = 50;
  t.skill("21", charge);
  // A side starts with 30 power, so a need of 30 lets this skill be cast from the start.
  t.skill("31", {{"skill_type", 1}, {"cd", 1}, {"need_anger", 30}, {"effects", {"e_near"}}});
  t.buff("b_def", {{"buff_logic", 1}, {"buff_param", 10}, {"value_type", 0}, {"group_id", 1}, {"buff_rounds", 9}});
  return t.build();
}

// Attributes not given come from record, which is why tests can count on hits of 100. With no
// skills the fighter still takes turns but does nothing in them.
json member(int pos, json attrs, json skills = json::array()) {
  return {{"pos", pos}, {"attrs", record(std::move(attrs))["attrs"]}, {"skills", std::move(skills)}};
}

// The core works on the model it is given, so model is declared first: it is built before the core
// and destroyed after it.
struct Fight {
  std::unique_ptr<BattleModel> model;
  std::unique_ptr<FightCore> core;
  Fight(json params, json attackerCards, json defender, json extra = json::object()) {
    BattleSetup s;
    s.params = std::move(params);
    s.reply = {{"attacker", {{"cards", attackerCards}}}, {"defender", std::move(defender)}};
    // Extra keys go in last, at the top level of the reply, and replace a key of the same name.
    for (auto& [k, v] : extra.items()) s.reply[k] = v;
    json team = json::array();
    for (const auto& [id, r] : attackerCards.items()) team.push_back(id);
    while (team.size() < 9) team.push_back("0");
    // The team has nine places, and "0" marks an empty one.
    s.player.team = team;
    model = std::make_unique<BattleModel>(coreConfig(), std::move(s));
    model->enter(42);
    core = std::make_unique<FightCore>(*model);
  }
};

TEST(FightBounds, StuckWavesEndAsByTheActionLimit) {
  struct Case {
    const char* name;
    json attacker, defender;
    bool skip;
    bool stalled;
    int minTurns;
  } cases[] = {
      {"no ready skill at all: turns still count", {{"a", member(0, {{"speed", 10}})}},
       {{"d", member(0, {{"speed", 10}})}}, false, false, 59},
      {"no ready skill at all, skipped", {{"a", member(0, {{"speed", 10}})}},
       {{"d", member(0, {{"speed", 10}})}}, true, false, 59},
      {"a fighter that never fills: the action bound", {{"a", member(0, {{"speed", 10}})}},
       {{"d", member(0, {{"speed", 0}})}}, false, false, FightCore::kWaveActionBound},
      {"a fighter that never fills, skipped", {{"a", member(0, {{"speed", 10}})}},
       {{"d", member(0, {{"speed", -2}})}}, true, false, FightCore::kWaveActionBound},
      {"the action bound, skipped", {{"a", member(0, {{"speed", 100}}, {12})}},
       {{"d", member(0, {{"speed", 0.0001}})}}, true, false, FightCore::kWaveActionBound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fight f({{"battle_type", 5}}, c.attacker, c.defender);
    json out = runBattle(*f.core, {true, c.skip});
    EXPECT_FALSE(out["win"].get<bool>());
    // Not stalled, although nobody can win: at least one fighter still fills its bar, so turns go
    // on until a limit ends the wave as a loss.
    EXPECT_EQ(f.core->stalled(), c.stalled);
    // Where the minimum is kWaveActionBound, this check and the next pin the count to exactly that
    // number.
    EXPECT_GE(f.core->turns(), c.minTurns);
    EXPECT_LE(f.core->turns(), FightCore::kWaveActionBound);
    EXPECT_EQ(out["end"]["params"]["is_win"], 0);
  }
}

// The verdict of a wave set up with a side empty: over at once, no turn taken, and the ordinary
// verdict (won when no defender stands): attackers against nobody win it and the fight goes on
// to the next wave; nobody against defenders loses it. Only a wave with nobody at all cannot be
// fought, and is lost (no win over nobody, as a start reply of {} against no team would give).
TEST(FightBounds, AWaveWithAnEmptySideHasTheOrdinaryVerdict) {
  const json attacker = {{"a", member(0, {{"speed", 10}}, {11})}};
  // With 10 hp against a hit of 100, and half the attacker's speed, this defender falls in the
  // first turn. That is the single turn expected of the fought wave.
  const json defender = {{"d", member(0, {{"hp", 10}, {"speed", 5}}, {11})}};
  struct Case {
    const char* name;
    json attacker, defender;
    bool unfought;
    bool win;
    std::vector<int> turnsByWave;  // the waves played and the turns of each
  } cases[] = {
      {"attackers against nobody", attacker, json::object(), false, true, {0}},
      {"nobody against defenders", json::object(), defender, false, false, {0}},
      {"nobody against nobody", json::object(), json::object(), true, false, {0}},
      {"an empty first wave, then a fought one", attacker,
       json::array({{{"team", json::object()}}, {{"team", defender}}}), false, true, {0, 1}},
      {"two empty waves", attacker, json::array({{{"team", json::object()}}, {{"team", json::object()}}}), false,
       true, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool skip : {false, true}) {
      SCOPED_TRACE(skip ? "skipped" : "played");
      // An array of defenders is a chapter fight with one fight id per wave. A plain object is a
      // single wave.
      const bool waves = c.defender.is_array();
      Fight f(waves ? json{{"chapter", 1}} : json{{"battle_type", 5}}, c.attacker, c.defender,
              waves ? json{{"fight_ids", {1, 2}}} : json::object());
      std::vector<int> rolls;  // skill roll, hit, crit, parry: every blow lands plainly
      for (int i = 0; i < 10; ++i) rolls.insert(rolls.end(), {0, 0, 100, 100});
      f.model->random().script(rolls);
      json out = runBattle(*f.core, {true, skip});
      // Only the case with both sides empty counts as unfought. Nobody against defenders is an
      // ordinary loss.
      EXPECT_EQ(f.core->unfought(), c.unfought);
      ASSERT_EQ(out["waves"].size(), c.turnsByWave.size());
      for (size_t w = 0; w < c.turnsByWave.size(); ++w) {
        EXPECT_EQ(out["waves"][w]["turns"], c.turnsByWave[w]) << "wave " << w + 1;
        EXPECT_EQ(out["waves"][w]["win"], c.win) << "wave " << w + 1;
      }
      EXPECT_EQ(out["win"].get<bool>(), c.win);
      EXPECT_EQ(out["end"]["params"]["is_win"], c.win ? 1 : 0);
    }
  }
}

TEST(FightBounds, NoFighterCanBecomeReadyEndsTheWaveLost) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    Fight f({{"battle_type", 5}}, {{"a", member(0, {{"speed", 10}}, {11})}}, {{"d", member(0, {{"speed", 5}}, {11})}});
    f.core->enterWave();
    f.core->setUpWave();
    // The full bar was already fixed from speeds 10 and 5, so it stays above zero while no bar can
    // move any more. Setting the speeds before setUpWave would test something else.
    for (Fighter* x : f.core->fighters()) x->setReal(Stat::speed, 0);  // slowed to a halt after the set-up
    if (skip) {
      f.model->skip_battle = true;
      f.core->skipWave();
    } else {
      EXPECT_FALSE(f.core->advanceTick(true));
    }
    EXPECT_TRUE(f.core->stalled());
    // The wave is over with both fighters standing and no turn taken, and the verdict is a loss.
    EXPECT_TRUE(f.core->waveOver());
    EXPECT_FALSE(f.core->verdict());
    EXPECT_EQ(f.core->turns(), 0);
    // With every speed at 0, a time to fill worked out by division could turn the bars into NaN,
    // so they are checked to be still numbers.
    for (Fighter* x : f.core->fighters()) EXPECT_FALSE(std::isnan(x->real(Stat::speed_slot)));
  }
}

TEST(FightTurns, NoSkillTurnHandsOverCountsAndAdvancesCounters) {
  Fight f({{"battle_type", 5}}, {{"a", member(0, {{"speed", 10}})}}, {{"d", member(0, {{"speed", 7}})}});
  f.core->enterWave();
  f.core->setUpWave();
  Fighter* a = f.core->fighter("a");
  Fighter* d = f.core->fighter("d");
  // Speed 10 fills a bar of 300 in 30 ticks, so only the last of them reports a ready fighter.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(f.core->advanceTick(false), i == 29);
  // The 5 above the full bar is half a tick at speed 10. The other fighter hands back half a tick
  // at its own speed, 7 x 0.5 = 3.5, rounded down to 3.
  a->setReal(Stat::speed_slot, 305);  // overshoot 0.5
  auto turn = f.core->actNext();
  EXPECT_TRUE(turn.acted);
  EXPECT_EQ(turn.actor, "a");
  EXPECT_EQ(a->real(Stat::speed_slot), 0);
  EXPECT_EQ(d->real(Stat::speed_slot), 207);  // 210 - floor(3.5)
  EXPECT_EQ(a->round(), 1);
  // A fighter without skills makes no skill roll, so such a turn leaves the random sequence where
  // it was.
  EXPECT_EQ(f.model->random().draws(), 0u);
}

TEST(FightTurns, ChargedSkillWaitsForItsChargeAndActsWithoutANewRoll) {
  Fight f({{"battle_type", 5}}, {{"a", member(0, {{"speed", 10}}, {21})}},
          {{"d", member(0, {{"speed", 1}, {"hp", 5000}})}});
  f.core->enterWave();
  f.core->setUpWave();
  // The full bar is 30 ticks of the fastest fighter: 30 x 10. The defender at speed 1 gains only
  // 90 in the 90 ticks of this test, so it never gets a turn in between.
  EXPECT_EQ(*f.core->roundVal(), 300);
  Fighter* a = f.core->fighter("a");
  f.model->random().script({0});  // the skill roll
  for (int i = 0; i < 30; ++i) f.core->advanceTick(false);
  auto first = f.core->actNext();
  EXPECT_TRUE(first.charged);
  EXPECT_FALSE(first.acted);
  EXPECT_TRUE(first.frames.empty());
  // The bar still reads full after the charge begins, but the charge itself counts up from 0 in
  // the ticks that follow. The turn isn't over either, so round stays 0.
  EXPECT_EQ(a->real(Stat::speed_slot), 300);
  EXPECT_EQ(a->chargeSpeed(), 5);
  EXPECT_EQ(a->round(), 0);
  // Counts only the ticks that return false. The 60th returns true and ends the loop uncounted.
  int ticks = 0;
  while (!f.core->advanceTick(false)) ++ticks;
  EXPECT_EQ(ticks, 59);  // 60 ticks of 5 to 300
  f.model->random().script({0, 100, 100});  // hit, crit, parry: no skill roll
  auto second = f.core->actNext();
  EXPECT_TRUE(second.acted);
  EXPECT_EQ(flags(second.frames), (std::vector<std::string>{"skillpop", "lck", "skl", "rls"}));
  // Index 2 is the "skl" frame in the order checked above, and 100 is the plain hit with neither
  // crit nor parry.
  EXPECT_EQ(second.frames[2]["params"]["hurt"], json::array({100}));
  EXPECT_FALSE(a->inCharge());
  EXPECT_EQ(a->real(Stat::speed_slot), 0);
  EXPECT_EQ(f.core->combinerState().power(0), 36);  // a hit: +6 and +3
  EXPECT_EQ(f.core->combinerState().power(1), 33);
  // One record for the blow; the turn that only began the charge left none.
  EXPECT_EQ(f.model->recordData().size(), 1u);
}

TEST(FightWaves, WaveChangeStripsBuffsHealsAndKeepsTheFullBar) {
  json waves = {{{"team", {{"e1", member(0, {{"hp", 10}, {"speed", 5}})}}}},
                {{"team", {{"f1", member(1, {{"hp", 10}, {"speed", 50}})}}}}};
  Fight f({{"chapter", 3}}, {{"a", member(0, {{"speed", 20}, {"hp_recovery", 50}}, {11})}}, waves,
          {{"fight_ids", {1, 2}}});
  f.core->enterWave();
  f.core->setUpWave();
  Fighter* a = f.core->fighter("a");
  f.model->random().script({0, 0, 100, 100});  // skill roll, hit, crit, parry
  while (!f.core->advanceTick(false)) {
  }
  auto turn = f.core->actNext();
  // The blow's frames are played and the dead removed before the wave is asked whether it is over.
  f.core->playFrames(turn.frames);
  f.core->removeDead();
  ASSERT_TRUE(f.core->waveOver());
  EXPECT_TRUE(f.core->verdict());
  ASSERT_TRUE(f.model->hasMoreBattle());
  a->setReal(Stat::hp, 500);
  // The buff lasts 9 rounds, so it can't have expired by itself: the wave change is what takes it
  // off and gives back the 10 pdef.
  a->attachBUFF(makeBuff(*f.model->config().buff("b_def"), *a));
  EXPECT_EQ(a->real(Stat::pdef), 10);
  f.core->changeWave();
  // hp_recovery is a flat amount here: 500 + 50.
  EXPECT_EQ(a->real(Stat::hp), 550);
  EXPECT_TRUE(a->buffs().empty());
  EXPECT_EQ(a->real(Stat::pdef), 0);
  ASSERT_NE(f.core->fighter("f1"), nullptr);
  f.core->setUpWave();
  // 30 x 20 from the first wave. Working it out again with f1's speed of 50 would give 1500.
  EXPECT_EQ(*f.core->roundVal(), 600);  // fixed by the first wave
  EXPECT_EQ(a->real(Stat::speed_slot), 0);
  EXPECT_EQ(a->round(), 1);  // the turn count carries over
}

TEST(FightSkip, RestOfTheWaveAtOnceNoFramesNoBenchEntry) {
  json defender = {{"cards", {{"d1", member(0, {{"hp", 150}, {"speed", 5}})},
                              {"d6", member(6, {{"hp", 150}, {"speed", 5}})}}}};
  Fight f({{"battle_type", 5}, {"stage_id", 8}}, {{"a", member(0, {{"speed", 10}}, {11})}}, defender);
  json out = runBattle(*f.core, {true, true});
  ASSERT_EQ(out["waves"].size(), 1u);
  EXPECT_TRUE(out["waves"][0]["actions"].empty());
  EXPECT_TRUE(out["win"].get<bool>());  // d1 fell, d6 never entered
  EXPECT_EQ(f.model->getCampInfo(-1).bench.size(), 1u);
  EXPECT_EQ(out["end"], json({{"key", "expedition_complete"},
                              {"params", {{"stage_info", 0}, {"is_win", 1}, {"stage", 8}}}}));
  // Without the skip the bench fighter enters at the played "sbt" and fights on.
  Fight g({{"battle_type", 5}, {"stage_id", 8}}, {{"a", member(0, {{"speed", 10}}, {11})}}, defender);
  json played = runBattle(*g.core, {true, false});
  EXPECT_TRUE(played["win"].get<bool>());
  EXPECT_TRUE(g.model->getCampInfo(-1).bench.empty());
  // Each "dth" frame adds 1, so two deaths prove that d6 came in and was beaten as well.
  int deaths = 0;
  for (const auto& a : played["waves"][0]["actions"])
    for (const auto& fr : a["frames"]) deaths += fr["flag"] == "dth";
  EXPECT_EQ(deaths, 2);
}

TEST(FightRetry, SameEnemiesFullBarKeptCombinersRebuilt) {
  // d1 has 99999 hp against hits of about 100, while the attacker has 300, so the first run is
  // lost. Only the defender brings a combiner.
  json defender = {{"cards", {{"d1", member(0, {{"hp", 99999}, {"speed", 30}}, {11})}}},
                   {"combiner", {{"combiner_in_use", {7}}, {"combiner", {{"7", {{"attrs", {{"speed", 40}}}, {"skill", {31}}}}}}}}};
  Fight f({{"battle_type", 5}, {"stage_id", 8}}, {{"a", member(0, {{"speed", 10}, {"hp", 300}}, {11})}}, defender);
  json out = runBattle(*f.core, {true, false});
  EXPECT_FALSE(out["win"].get<bool>());
  ASSERT_EQ(f.core->combiners().size(), 1u);
  EXPECT_EQ(f.core->combiners()[0]->id(), "right_torvane7");
  bool combinerActed = false;
  for (const auto& a : out["waves"][0]["actions"]) combinerActed |= a["actor"] == "right_torvane7";
  EXPECT_TRUE(combinerActed);  // auto: the defender's combiner casts too
  double full = *f.core->roundVal();
  // Starts the wave again from the beginning: both fighters are back at their starting hp, the
  // side's power is 30 again and the action records are empty, while the full bar keeps its value.
  f.core->retry();
  EXPECT_EQ(*f.core->roundVal(), full);
  ASSERT_NE(f.core->fighter("d1"), nullptr);
  EXPECT_EQ(f.core->fighter("d1")->real(Stat::hp), 99999);
  EXPECT_EQ(f.core->fighter("a")->real(Stat::hp), 300);
  EXPECT_EQ(f.core->combinerState().power(1), 30);
  EXPECT_TRUE(f.model->recordData().empty());
}

TEST(FightEnd, EndRequestsPerKindAndTheWorldBossHurt) {
  json cards = {{"a", member(0, {})}};
  // Hp of 1000 and 8000 add up to 9000, the hurt expected when the world boss fight is won.
  json defender = {{"x", member(0, {{"hp", 1000}})}, {"boss", {{"pos", 1}, {"is_boss", 1}, {"attrs", {{"hp", 8000}}}}}};
  struct Case {
    json params;
    bool win;
    std::optional<std::string> key;
    json sent;
  } cases[] = {
      {{{"chapter", 3}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}}, true, "battle_end",
       {{"chapter", 3}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}, {"is_win", 1}}},
      {{{"battle_type", 2}, {"chapter", "4"}, {"active_id", 6}, {"tag", 2}}, false, "activity_battle_end",
       {{"is_win", 0}, {"chapter", "4"}, {"active_id", 6}}},
      {{{"battle_type", 3}, {"rank", 12}}, true, "arena_battle", {{"is_win", 1}, {"rank", 12}}},
      {{{"battle_type", 4}, {"boss_id", 3}}, false, "activity_world_boss_fight",
       {{"is_win", 0}, {"boss_id", 3}, {"hurt", 300}}},
      {{{"battle_type", 4}, {"boss_id", 3}}, true, "activity_world_boss_fight",
       {{"is_win", 1}, {"boss_id", 3}, {"hurt", 9000}}},
      {{{"battle_type", 5}, {"stage_id", 4}}, false, "expedition_complete", {{"stage_info", 0}, {"is_win", 0}, {"stage", 4}}},
      {{{"battle_type", 6}, {"item_id", 2}, {"target_uid", "u9"}, {"pre", 1}, {"curIndex", 1}}, true, "commander_rob",
       {{"pre", 0}, {"is_win", 1}, {"item_id", 2}, {"target_uid", "u9"}}},
      {{{"battle_type", 1}}, true, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    json params = c.params;
    if (params.value("battle_type", 0) == 3) {
      // For battle_type 3 both teams also go into the params. The request must not carry them:
      // only is_win and rank are sent.
      params["attacker"] = {{"cards", cards}};
      params["defender"] = defender;
    }
    Fight f(params, cards, defender);
    f.core->enterWave();
    if (Fighter* x = f.core->fighter("x")) x->balanceHP(100);
    // The boss loses 300 and x loses 100, so the 300 expected in the lost boss fight shows that
    // only the boss's loss is reported.
    if (Fighter* boss = f.core->fighter("boss")) boss->balanceHP(300);
    auto r = f.core->endRequest(c.win);
    ASSERT_EQ(r.has_value(), c.key.has_value());
    // The result is written to the model's params even for battle_type 1, which has no request to
    // send.
    EXPECT_EQ(f.model->params()["is_win"], c.win ? 1 : 0);
    if (!r) continue;
    EXPECT_EQ(r->key, *c.key);
    // The comparison is exact, so a param that isn't meant to be sent, such as tag or curIndex,
    // would fail it. Some change on the way: stage_id goes out as stage, and a pre of 1 as 0.
    EXPECT_EQ(r->params, c.sent);
  }
}

TEST(FightRun, OneSeedGivesByteEqualRuns) {
  json cards = {{"a1", member(0, {{"speed", 12}, {"crit", 30}, {"parry", 20}}, {13, 11})},
                {"a2", member(4, {{"speed", 9}, {"dodge", 20}}, {13})}};
  json waves = json::array();
  for (int w = 0; w < 3; ++w) {
    json team = json::object();
    for (int i = 0; i < 3; ++i)
      team["w" + std::to_string(w) + "_" + std::to_string(i)] = member(i, {{"hp", 300}, {"speed", 8 + i}, {"parry", 30}}, {13});
    waves.push_back({{"team", team}});
  }
  // Each call builds a new model and core, so nothing carries over from one run to the next. The
  // crit, parry and dodge values make the outcome depend on the rolls.
  auto runOnce = [&](bool skip) {
    Fight f({{"chapter", 1}}, cards, waves, {{"fight_ids", {1, 2, 3}}});
    return runBattle(*f.core, {true, skip}).dump();
  };
  std::string first = runOnce(false);
  EXPECT_EQ(first, runOnce(false));
  // Skipped runs are compared only with each other, since a skipped wave logs no actions and can't
  // match the played log.
  EXPECT_EQ(runOnce(true), runOnce(true));
  // Guards against two equal but empty logs: at least one skill must have been cast.
  EXPECT_NE(first.find("\"skl\""), std::string::npos);
}

}  // namespace
}  // namespace battle_test
