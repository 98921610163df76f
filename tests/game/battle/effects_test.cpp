// Effects and damage: the rolls and their draws, the damage rules' rounding, the logics.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/effects.h"

namespace battle_test {
namespace {

struct Duel {
  std::shared_ptr<BattleConfig> cfg;
  std::unique_ptr<Fighter> caster, target;
  FighterList all;
  BattleRandom rng;
  Duel(json casterAttrs, json targetAttrs, Tables t = {}) : cfg(t.build()) {
    caster = fighter(*cfg, "a1", 1, 1, record(std::move(casterAttrs)));
    target = fighter(*cfg, "e1", -1, 1, record(std::move(targetAttrs)));
    all = listOf({caster.get(), target.get()});
    rng.script({});
  }
  EffectResult run(const EffectRow& row, std::vector<int> draws, int dead = 0) {
    rng.script(std::move(draws));
    FighterList targets{target.get()};
    auto r = computeEffect(*caster, row, &targets, all, dead, rng);
    EXPECT_EQ(rng.scriptLeft(), 0u);
    return r ? *r : EffectResult{};
  }
};

EffectRow row(int logic, double p1, double p2 = 0, double p3 = 0, int defType = 1) {
  EffectRow r;
  r.logic = logic;
  r.param1 = p1;
  r.param2 = p2;
  r.param3 = p3;
  r.def_type = defType;
  return r;
}

TEST(EffectRolls, HitCritAndParryThresholds) {
  struct Case {
    const char* name;
    json caster, target;
    std::vector<int> draws;
    int status;
    double damage;
  } cases[] = {
      {"equal accuracy and dodge hit at 99", {{"accuracy", 20}}, {{"dodge", 20}}, {99, 100, 100}, 0, 100},
      {"equal accuracy and dodge miss at 100", {{"accuracy", 20}}, {{"dodge", 20}}, {100}, kMissed, 0},
      {"dodge 100 above accuracy always misses", {}, {{"dodge", 100}}, {0}, kMissed, 0},
      {"mustdodge misses without a draw", {}, {{"mustdodge_flag", 1}}, {}, kMissed, 0},
      {"crit chance capped at 70: 69 crits", {{"crit", 200}}, {}, {0, 69, 100}, kCrit, 150},
      {"crit chance capped at 70: 70 does not", {{"crit", 200}}, {}, {0, 70, 100}, 0, 100},
      {"anti_crit lowers the chance", {{"crit", 30}}, {{"anti_crit", 20}}, {0, 10, 100}, 0, 100},
      {"parry capped at 70", {}, {{"parry", 90}}, {0, 100, 69}, kParried, 50},
      {"crit then parry: status 6", {{"crit", 100}}, {{"parry", 100}}, {0, 0, 0}, kCrit | kParried, 75},
      {"crit_extra 150 or more triples", {{"crit", 100}, {"crit_extra", 400}}, {}, {0, 0, 100}, kCrit, 300},
      {"anti_hurt 30 or more lets 20 % through", {}, {{"parry", 100}, {"anti_hurt", 60}}, {0, 100, 0}, kParried, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d(c.caster, c.target);
    if (c.target.contains("mustdodge_flag")) d.target->setStatus(Status::mustdodge, true);
    auto r = d.run(row(1, 100), c.draws);
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(r.hits[0].status, c.status);
    EXPECT_EQ(r.hits[0].damage, c.damage);
  }
}

TEST(EffectDamage, DefenceRoundingMinimumOneAndIgnoredDefenceUnrounded) {
  EXPECT_EQ(damageAfterDefence(100, 0, 30, false), 70);
  EXPECT_EQ(damageAfterDefence(100, 70, 100, false), 70);   // 30 % of the defence left
  EXPECT_EQ(damageAfterDefence(100, 200, 100, false), 70);  // pierce capped at 70
  EXPECT_EQ(damageAfterDefence(100, -50, 100, false), 1);   // a negative pierce raises defence
  EXPECT_EQ(damageAfterDefence(10, 0, 1000, false), 1);
  EXPECT_EQ(damageAfterDefence(99.5, 0, 0.5, false), 99);   // ceil(99.5 - ceil(0.5))
  EXPECT_EQ(critDamage(1, 0), 2);  // 1 becomes 2 on a crit
  EXPECT_EQ(parriedDamage(2, 0), 1);

  // Logic 2 with the ignore-defence flag: 333 x 150 % = 499.5, not rounded.
  Duel d({{"atk", 333}}, {{"pdef", 400}});
  auto r = d.run(row(2, 150, 0, 1), {0, 100, 100});
  EXPECT_DOUBLE_EQ(r.hits[0].damage, 499.5);
  // Without the flag the defence counts; a fully absorbed hit deals 1, 2 on a forced crit.
  Duel absorbed({{"atk", 10}}, {{"pdef", 1000}});
  EXPECT_EQ(absorbed.run(row(2, 100), {0, 100, 100}).hits[0].damage, 1);
  auto forced = absorbed.run(row(2, 100, 1), {0, 100});  // forced crit draws nothing
  EXPECT_EQ(forced.hits[0].damage, 2);
  EXPECT_EQ(forced.hits[0].status, kCrit);
  // def_type other than 1 is magic: mdef against marp.
  Duel magic({{"marp", 70}, {"parp", 0}}, {{"mdef", 100}, {"pdef", 0}});
  EXPECT_EQ(magic.run(row(1, 100, 0, 0, 2), {0, 100, 100}).hits[0].damage, 70);
}

TEST(EffectLogics, HealsBarsSharesAndDeadCount) {
  {  // Logic 6: no rolls, no miss against mustdodge, always the caster's parp.
    Duel d({{"parp", 70}, {"marp", 0}}, {{"mdef", 100}});
    d.target->setStatus(Status::mustdodge, true);
    d.target->setStatus(Status::mustparry, true);
    auto r = d.run(row(6, 100, 0, 0, 2), {});
    EXPECT_EQ(r.hits[0].status, 0);
    EXPECT_EQ(r.hits[0].damage, 70);
  }
  {  // Logic 3: heal of ceil(atk x p1 %) up to the maximum, no rolls, no damage map.
    Duel d({{"atk", 333}}, {});
    d.target->setReal(Stat::hp, 900);
    auto r = d.run(row(3, 15), {});
    EXPECT_FALSE(r.hasDamage);
    EXPECT_EQ(d.target->real(Stat::hp), 950);  // +50, capped at 1000
    EXPECT_EQ(r.instant.size(), 1u);
  }
  {  // Logic 8: percent of the receiver's base hp; logic 9: bar shift within 0 and full.
    Duel d({}, {});
    d.target->initialiseStatus(300);
    d.target->setReal(Stat::hp, 100);
    d.run(row(8, 10), {});
    EXPECT_EQ(d.target->real(Stat::hp), 200);
    d.run(row(9, 0, 50), {});
    EXPECT_EQ(d.target->real(Stat::speed_slot), 150);
    d.run(row(9, 0, -80), {});
    EXPECT_EQ(d.target->real(Stat::speed_slot), 0);
  }
  {  // Logic 4: forced crit, bars of the hit targets move by p2 %.
    Duel d({}, {});
    d.target->initialiseStatus(300);
    auto r = d.run(row(4, 100, 1), {0, 100});
    EXPECT_EQ(r.hits[0].status, kCrit);
    EXPECT_EQ(d.target->real(Stat::speed_slot), 3);
  }
  {  // Logic 10: the dead count adds p2 % each.
    Duel d({}, {});
    EXPECT_EQ(d.run(row(10, 100, 25), {0, 100, 100}, 0).hits[0].damage, 100);
    EXPECT_EQ(d.run(row(10, 100, 25), {0, 100, 100}, 2).hits[0].damage, 150);
  }
  {  // Logic 11: the damage dealt is shared over the caster's side, rounded up; dodged: 0.
    Duel d({}, {});
    auto ally = fighter(*d.cfg, "a2", 1, 2);
    d.all = listOf({d.caster.get(), ally.get(), d.target.get()});
    d.caster->setReal(Stat::hp, 500);
    ally->setReal(Stat::hp, 500);
    d.run(row(11, 101), {0, 100, 100});  // 101 damage, 51 each
    EXPECT_EQ(d.caster->real(Stat::hp), 551);
    EXPECT_EQ(ally->real(Stat::hp), 551);
    d.run(row(11, 101), {100});
    EXPECT_EQ(ally->real(Stat::hp), 551);
  }
  {  // Logic 7: every ally's bar moves.
    Duel d({}, {});
    d.caster->initialiseStatus(300);
    d.run(row(7, 100, 10), {0, 100, 100});
    EXPECT_EQ(d.caster->real(Stat::speed_slot), 30);
  }
  {  // No targets: nothing; an unknown logic: nothing.
    Duel d({}, {});
    EXPECT_FALSE(computeEffect(*d.caster, row(1, 100), nullptr, d.all, 0, d.rng));
    FighterList none;
    EXPECT_FALSE(computeEffect(*d.caster, row(42, 100), &none, d.all, 0, d.rng));
  }
}

}  // namespace
}  // namespace battle_test
