// Golden frame lists of single actions on small hand-checked line-ups, with scripted draws.
// Every fighter has hp 1000, atk 100, no defence and no sub-stats unless a case says otherwise,
// so a 100 % hit deals 100 and the crit and parry rolls fail unless a chance is given.
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battle_test {
namespace {

// Expected lists are compared as whole JSON values: an extra, missing or reordered frame fails,
// and so does an extra member in params. The order of members within an object does not matter.
json frame(const char* flag, json params) { return {{"flag", flag}, {"params", std::move(params)}}; }
json pop(const std::string& src, const std::string& skill) { return frame("skillpop", {{"src", src}, {"skillid", skill}}); }
json lck(const std::string& src) { return frame("lck", {{"src", src}}); }
json rls(const std::string& src) { return frame("rls", {{"src", src}}); }
// des, hurt and htp run in parallel, one entry per target. In the cases below htp is 0 for a plain
// hit, 1 for a dodge, 2 for a crit and 4 for a parry. The default name is what a skill with an
// empty sprite_lua shows.
json skl(const std::string& src, json des, const std::string& skill, json hurt, json htp,
         const std::string& name = "shenxianshizu.lua") {
  return frame("skl", {{"src", src}, {"des", des}, {"name", name}, {"skillid", skill}, {"hurt", hurt}, {"htp", htp}});
}
json mkb(const std::string& who, const std::string& name) { return frame("mkb", {{"src", who}, {"des", who}, {"name", name}}); }
json rmb(const std::string& who, const std::string& name) { return frame("rmb", {{"src", who}, {"des", who}, {"name", name}}); }

// The skills and rows every case uses.
Tables tables() {
  Tables t;
  // The last argument is a percentage of atk: with atk 100, e_starter deals 50 and e_kill 1000.
  t.effect("e_near", 1, 1, 100).effect("e_all", 1, 6, 100).effect("e_starter", 1, 16, 50)
      .effect("e_kill", 1, 16, 1000).effect("e_heal", 3, 2, 50);
  t.skill("11", activeSkill({"e_near"}, json::array(), "hit.lua"));
  t.skill("12", activeSkill({"e_all"}));
  t.skill("13", activeSkill({"e_heal"}));
  // The type decides when a skill fires: 10 after its owner dodges, 12 after its owner crits, 4 on
  // its owner's death. Type 2 is reached through the record's skill_back, not its skills list.
  t.skill("14", typedSkill(10, {"e_starter"}));
  t.skill("15", typedSkill(2, {"e_kill"}));
  t.skill("16", typedSkill(12, json::array(), {"b_atk"}));
  t.skill("17", typedSkill(4, {"e_starter"}));
  t.buff("b_atk", {{"buff_logic", 4}, {"buff_param", 10}, {"value_type", 1}, {"group_id", 7},
                   {"buff_rounds", 2}, {"buff_target", 5}, {"buff_rate", 100}, {"buff_lua", "atkup.lua"}});
  t.buff("b_hot", {{"buff_logic", 14}, {"buff_param", 10}, {"value_type", 1}, {"group_id", 1},
                   {"buff_rounds", 3}, {"buff_lua", "hot.lua"}, {"buff_each_lua", "hot_each.lua"}});
  t.buff("b_dizzy", {{"buff_logic", 12}, {"group_id", 2}, {"buff_rounds", 1}, {"buff_lua", "dizzy.lua"}});
  // value_type 0 adds the 40 points as they stand, while value_type 1 takes a percentage: b_hot's
  // 10 gives 100 of 1000 hp.
  t.buff("b_dodge", {{"buff_logic", 8}, {"buff_param", 40}, {"value_type", 0}, {"group_id", 3},
                     {"buff_rounds", 1}, {"buff_lua", "dodge.lua"}});
  t.buff("b_fire", {{"buff_logic", 15}, {"buff_param", -30}, {"group_id", 4}, {"buff_rounds", 1},
                    {"buff_lua", "fire.lua"}, {"buff_each_lua", "burn.lua"}});
  return t;
}

struct Scene {
  std::shared_ptr<BattleConfig> cfg = tables().build();
  TestHost host{cfg};
  std::vector<std::unique_ptr<Fighter>> owned;
  FighterList all;
  Fighter* add(const std::string& id, int side, int pos, json rec = record()) {
    owned.push_back(fighter(*cfg, id, side, pos, rec));
    all.push_back(owned.back().get());
    // The list is put back in battle order after each add. Its raw pointers stay valid while
    // `owned` grows, because the fighters themselves live on the heap.
    std::sort(all.begin(), all.end(), [](Fighter* a, Fighter* b) { return fighterBefore(*a, *b); });
    return owned.back().get();
  }
  ActionOutcome act(Fighter& actor, const std::string& skill, std::vector<int> draws) {
    host.random().script(std::move(draws));
    auto info = cfg->createSkillInfo(skill);
    auto out = startBattle(info ? &*info : nullptr, actor, all, host);
    // The script has to be used up exactly, which pins the number of rolls. In these cases a
    // landed hit takes three, a dodged one takes one, and a buff's rate takes one.
    EXPECT_EQ(host.random().scriptLeft(), 0u) << "draws left unused";
    return out;
  }
};

TEST(ActionFrames, DodgedTargetRunsItsAfterDodgeSkill) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1);
  s.add("d1", -1, 1, record({}, {"14"}));
  // The 100 makes the hit miss, which ends its rolls; the three zeros belong to d1's answering hit
  // of 50.
  auto out = s.act(*a, "11", {100, 0, 0, 0});
  json expected = {pop("a1", "11"), lck("a1"), skl("a1", {"d1"}, "11", {0}, {1}, "hit.lua"), rls("a1"),
                   pop("d1", "14"), lck("d1"), skl("d1", {"a1"}, "14", {50}, {0}), rls("d1")};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_FALSE(out.hit);
  EXPECT_EQ(a->real(Stat::hp), 950);
}

TEST(ActionFrames, CounterStrikeKillsTheActorAndLaterTargetsDoNotReact) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1, record({{"hp", 500}}));
  json parrying = record({{"parry", 70}});
  parrying["skill_back"] = "15";
  Fighter* d1 = s.add("d1", -1, 1, parrying);
  Fighter* d2 = s.add("d2", -1, 2, parrying);
  // A draw of 0 lets parry 70 succeed, so both targets take half of 100. d1's counter then deals
  // 1000 to an actor with 500 hp. d2 has parried too, but its counter is dropped because the actor
  // is dead. Three hits use nine rolls.
  auto out = s.act(*a, "12", {0, 0, 0, 0, 0, 0, 0, 0, 0});
  json expected = {pop("a1", "12"), lck("a1"), skl("a1", {"d1", "d2"}, "12", {50, 50}, {4, 4}), rls("a1"),
                   mkb("d1", "fanji.lua"), pop("d1", "15"), lck("d1"),
                   skl("d1", {"a1"}, "15", {1000}, {0}), rls("d1"), frame("dth", {{"src", "a1"}})};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_TRUE(out.hit);
  EXPECT_TRUE(a->isDead());
  EXPECT_EQ(d1->parryCount(), 1);
  EXPECT_EQ(d2->parryCount(), 1);
  EXPECT_EQ(d2->real(Stat::hp), 950);
}

TEST(ActionFrames, CritReactionCountedOnceForTwoCrits) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1, record({{"crit", 100}}, {"16"}));
  s.add("d1", -1, 1);
  s.add("d2", -1, 2);
  // Two crits use six rolls and b_atk's rate the seventh. The raise to 110 comes after the hits,
  // so both still deal 150 from atk 100. Skill 16 has no effects and therefore leaves no skl
  // frame.
  auto out = s.act(*a, "12", {0, 0, 0, 0, 0, 0, 0});
  json expected = {pop("a1", "12"), lck("a1"), skl("a1", {"d1", "d2"}, "12", {150, 150}, {2, 2}), rls("a1"),
                   pop("a1", "16"), lck("a1"), mkb("a1", "atkup.lua"), rls("a1")};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_EQ(a->critCount(), 1);
  EXPECT_EQ(a->real(Stat::atk), 110);
}

TEST(ActionFrames, KilledTargetRunsItsDeathSkillAndNamesItsBenchFighter) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1);
  Fighter* d1 = s.add("d1", -1, 1, record({{"hp", 50}, {"dodge", 0}}, {"17", "14"}));
  s.host.bench["-1:1"] = "d7";
  auto out = s.act(*a, "11", {0, 0, 0, 0, 0, 0});
  // hurt shows the full 100 although d1 had 50 hp. The death skill's frames come before dth, and
  // the substitute follows it. Skill 14 is listed as well but stays out, since nothing was dodged.
  json expected = {pop("a1", "11"), lck("a1"), skl("a1", {"d1"}, "11", {100}, {0}, "hit.lua"), rls("a1"),
                   pop("d1", "17"), lck("d1"), skl("d1", {"a1"}, "17", {50}, {0}), rls("d1"),
                   frame("dth", {{"src", "d1"}}), frame("sbt", {{"camp", -1}, {"src", "d7"}, {"pos", 1}})};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_TRUE(d1->deathLabel());
}

TEST(ActionFrames, DizzyActorShowsItsPerTurnBuffAndTwoExpiries) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1, record({{"hp", 1000}}));
  Fighter* caster = s.add("d1", -1, 1);
  a->setReal(Stat::hp, 500);
  for (const char* id : {"b_hot", "b_dizzy", "b_dodge"}) a->attachBUFF(makeBuff(*s.cfg->buff(id), *caster));
  EXPECT_EQ(a->sub(Sub::dodge), 40);
  a->roundUpdate();  // the turn's count-down, made by the fight before the action
  EXPECT_EQ(a->real(Stat::hp), 600);
  // A dizzy actor casts nothing, hence no draws. roundUpdate has already healed it; this call
  // records that tick and takes off the two buffs whose single round is over. b_hot lasts three
  // rounds and stays.
  auto out = s.act(*a, "11", {});
  json perTurn = frame("mkb", {{"src", "a1"}, {"des", "a1"}, {"name", "hot_each.lua"}, {"hurt", 100}});
  json expected = {perTurn, rmb("a1", "dizzy.lua"), rmb("a1", "dodge.lua")};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_FALSE(a->isInDizzyStatus());
  EXPECT_EQ(a->sub(Sub::dodge), 0);
  EXPECT_EQ(a->buffs().size(), 1u);
}

TEST(ActionFrames, ActorKilledByItsBurnBeforeItsTurnCastsNothing) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1, record({{"hp", 1000}}));
  Fighter* caster = s.add("d1", -1, 1);
  a->setReal(Stat::hp, 20);
  a->attachBUFF(makeBuff(*s.cfg->buff("b_fire"), *caster));
  s.host.bench["1:1"] = "a7";
  a->roundUpdate();
  EXPECT_EQ(a->real(Stat::hp), 0);
  // The burn of 30 stopped at 0 hp, but its frame carries the full -30. Death and substitution are
  // recorded before the expired buff is removed.
  auto out = s.act(*a, "11", {});
  json expected = {frame("mkb", {{"src", "a1"}, {"des", "a1"}, {"name", "burn.lua"}, {"hurt", -30}}),
                   frame("dth", {{"src", "a1"}}), frame("sbt", {{"camp", 1}, {"src", "a7"}, {"pos", 1}}),
                   rmb("a1", "fire.lua")};
  EXPECT_EQ(out.recorder.data(), expected);
}

TEST(ActionFrames, HealOnlySkillRecordsNoSklAndHitsNothing) {
  Scene s;
  Fighter* a = s.add("a1", 1, 1);
  Fighter* a2 = s.add("a2", 1, 2);
  s.add("d1", -1, 1);
  a->setReal(Stat::hp, 500);
  a2->setReal(Stat::hp, 980);
  // Both allies are healed by 50: a1 from 500 to 550, a2 from 980 to 1000, where its full hp caps
  // it. Healing rolls nothing.
  auto out = s.act(*a, "13", {});
  json expected = {pop("a1", "13"), lck("a1"), rls("a1")};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_FALSE(out.hit);
  EXPECT_EQ(a->real(Stat::hp), 550);
  EXPECT_EQ(a2->real(Stat::hp), 1000);
}

TEST(ActionFrames, SkippedActionRecordsNothingButIsComputed) {
  Scene s;
  s.host.skip = true;
  Fighter* a = s.add("a1", 1, 1, record({{"hp", 500}}));
  json parrying = record({{"parry", 70}});
  parrying["skill_back"] = "15";
  s.add("d1", -1, 1, parrying);
  // Skipping drops the frames but not the rolls: three for the hit and three for the counter that
  // kills a1.
  auto out = s.act(*a, "11", {0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(out.recorder.data().empty());
  EXPECT_TRUE(a->isDead());
  EXPECT_TRUE(a->deathLabel());
  EXPECT_TRUE(out.hit);
}

TEST(ActionFrames, SpentShieldsAreRemovedAtTheEndOfTheAction) {
  Tables t = tables();
  t.buff("b_shield", {{"buff_logic", 16}, {"buff_param", 5}, {"group_id", 9}, {"buff_rounds", 5},
                      {"buff_lua", "shield.lua"}});
  Scene s;
  // Config and host are replaced together, before the first add: the host keeps its own pointer to
  // the config, and the fighters are built from cfg.
  s.cfg = t.build();
  s.host = TestHost(s.cfg);
  Fighter* a = s.add("a1", 1, 1);
  Fighter* d1 = s.add("d1", -1, 1);
  d1->attachBUFF(makeBuff(*s.cfg->buff("b_shield"), *d1));  // 50
  // The two 100s rule out a crit and a parry. The shield is 5 % of 1000 hp and takes 50 of the
  // hit, so hp falls to 950 while skl still shows 100. Once used up it goes, although it has
  // rounds left.
  auto out = s.act(*a, "11", {0, 100, 100});
  json expected = {pop("a1", "11"), lck("a1"), skl("a1", {"d1"}, "11", {100}, {0}, "hit.lua"), rls("a1"),
                   rmb("d1", "shield.lua")};
  EXPECT_EQ(out.recorder.data(), expected);
  EXPECT_EQ(d1->real(Stat::hp), 950);
  EXPECT_FALSE(d1->status(Status::shield));
}

}  // namespace
}  // namespace battle_test
