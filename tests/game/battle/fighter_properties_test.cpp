// Fighter properties: records, action bar and hand-over numbers, charge, skill counters.
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battle_test {
namespace {

TEST(FighterRecord, StatsComeFromAttrsOrTheRecordWith50And0ForMissing) {
  auto cfg = Tables{}.build();
  Fighter withAttrs("a", 1, 1);
  withAttrs.initProperty({{"attrs", {{"hp", 900}, {"atk", 120}, {"dodge", 7}}}}, false, *cfg);
  EXPECT_EQ(withAttrs.base(Stat::hp), 900);
  EXPECT_EQ(withAttrs.real(Stat::atk), 120);
  EXPECT_EQ(withAttrs.base(Stat::pdef), 50);  // missing main stat
  EXPECT_EQ(withAttrs.sub(Sub::dodge), 7);
  EXPECT_EQ(withAttrs.sub(Sub::crit), 0);     // missing sub-stat

  Fighter flat("b", 1, 2);
  flat.initProperty({{"hp", 400}, {"speed", 12}, {"crit", 30}}, false, *cfg);
  EXPECT_EQ(flat.base(Stat::hp), 400);
  EXPECT_EQ(flat.real(Stat::speed), 12);
  EXPECT_EQ(flat.base(Stat::atk), 50);
  EXPECT_EQ(flat.sub(Sub::crit), 0);  // no attrs: sub-stats stay 0

  // Before the wave start the bar reads 50 of 50; after it, 0 of the full bar.
  EXPECT_EQ(flat.real(Stat::speed_slot), 50);
  EXPECT_EQ(flat.max(Stat::speed_slot), 50);
  flat.initialiseStatus(300);
  EXPECT_EQ(flat.real(Stat::speed_slot), 0);
  EXPECT_EQ(flat.max(Stat::speed_slot), 300);
}

TEST(FighterBar, SpeedTenFillsABarOf300InExactly30Ticks) {
  auto cfg = Tables{}.build();
  auto f = fighter(*cfg, "a", 1, 1, record({{"speed", 10}}));
  f->initialiseStatus(300);
  for (int i = 0; i < 29; ++i) f->onUpdateSpeed();
  EXPECT_FALSE(f->isReady());
  EXPECT_DOUBLE_EQ(*f->getRemainTime(), 1);
  f->onUpdateSpeed();
  EXPECT_TRUE(f->isReady());
  f->onUpdateSpeed();  // no cap
  EXPECT_EQ(f->real(Stat::speed_slot), 310);
  EXPECT_DOUBLE_EQ(*f->getRemainTime(), -1);
}

TEST(FighterBar, HandOverWindsOthersBackByTheFlooredOvershoot) {
  auto cfg = Tables{}.build();
  auto actor = fighter(*cfg, "a", 1, 1, record({{"speed", 10}}));
  auto other = fighter(*cfg, "b", -1, 1, record({{"speed", 7}}));
  actor->initialiseStatus(300);
  other->initialiseStatus(300);
  actor->moveToTop(30.5);  // 305
  other->moveToTop(200.0 / 7);
  EXPECT_NEAR(other->real(Stat::speed_slot), 200, 1e-9);
  other->setReal(Stat::speed_slot, 200);
  double t = actor->zeroSpeedVal();
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_EQ(actor->real(Stat::speed_slot), 0);
  other->addjustSpeedSlot(t);
  EXPECT_EQ(other->real(Stat::speed_slot), 197);  // floor(3.5) = 3
  other->addjustSpeedSlot(0);
  EXPECT_EQ(other->real(Stat::speed_slot), 197);
  // moveToTop takes no floor.
  other->moveToTop(0.5);
  EXPECT_DOUBLE_EQ(other->real(Stat::speed_slot), 200.5);
  // A negative overshoot moves the others forward by the floor of a negative amount.
  other->addjustSpeedSlot(-0.5);
  EXPECT_DOUBLE_EQ(other->real(Stat::speed_slot), 204.5);
}

TEST(FighterBar, SpeedZeroNeverFillsAndGivesNoNaN) {
  auto cfg = Tables{}.build();
  for (double speed : {0.0, -5.0}) {
    SCOPED_TRACE(speed);
    auto f = fighter(*cfg, "a", 1, 1, record({{"speed", speed}}));
    f->initialiseStatus(300);
    for (int i = 0; i < 100; ++i) f->onUpdateSpeed();
    EXPECT_FALSE(f->isReady());
    EXPECT_FALSE(f->getRemainTime().has_value());
    double t = f->zeroSpeedVal();
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(std::isnan(f->real(Stat::speed_slot)));
    f->setReal(Stat::speed_slot, 300);  // filled by an instant buff: ready, no waiting
    EXPECT_EQ(*f->getRemainTime(), 0);
  }
}

TEST(FighterCharge, ChargeSpeedIsFlooredAndTheRealBarStays) {
  auto cfg = Tables{}.skill("7", {{"skill_type", 1}, {"spell_speed", 0.5}, {"rate", 100}}).build();
  auto f = fighter(*cfg, "a", 1, 1, record({{"speed", 15}}, {7}));
  f->initialiseStatus(300);
  f->setReal(Stat::speed_slot, 300);
  f->chargeSkill(&f->skills()[0]);
  EXPECT_EQ(f->chargeSpeed(), 7);
  EXPECT_FALSE(f->isReady());
  EXPECT_EQ(f->getSpeedSlot(), 0);
  for (int i = 0; i < 42; ++i) f->onUpdateSpeed();
  EXPECT_FALSE(f->isReady());
  f->onUpdateSpeed();  // 43 x 7 = 301
  EXPECT_TRUE(f->isReady());
  EXPECT_EQ(f->real(Stat::speed_slot), 300);  // the real bar did not move while charging
  // An instant bar cut of -100 % empties the real bar and leaves the charge.
  f->attachInstantBUFF(makeInstantBuff("speed_slot", 1, -100));
  EXPECT_EQ(f->real(Stat::speed_slot), 0);
  EXPECT_EQ(f->chargeSlot(), 301);
  ASSERT_NE(f->getChargedSkill(), nullptr);
  EXPECT_EQ(f->getChargedSkill()->id, "7");
  f->resetCharge();
  EXPECT_EQ(f->getChargedSkill(), nullptr);
  // The real bar was pushed below full: the overshoot is negative.
  EXPECT_DOUBLE_EQ(f->zeroSpeedVal(), -20);
}

TEST(FighterSkills, CountersPreCdPrewarRemovalAndReadyOrder) {
  auto cfg = Tables{}
                 .skill("1", {{"skill_type", 1}, {"cd", 2}, {"pre_cd", 2}, {"rate", 100}})
                 .skill("2", {{"skill_type", 8}, {"cd", 1}, {"pre_cd", 0}, {"rate", 100}})
                 .skill("6", {{"skill_type", 6}, {"rate", 100}})
                 .build();
  auto f = fighter(*cfg, "a", 1, 1, record({}, {6, 1, 0, -3, 99, 2, 6}));
  ASSERT_EQ(f->skills().size(), 4u);  // 0, -3 and the id without a row are left out
  auto ready = readySkills(f->skills());
  ASSERT_EQ(ready.size(), 1u);  // skill 1 waits for its pre_cd
  EXPECT_EQ(ready[0]->id, "2");
  f->updateSkillInfo(&f->skills()[3]);  // used skill 2
  EXPECT_EQ(f->skills()[1].counter, 1);
  EXPECT_EQ(f->skills()[3].counter, 0);
  f->updateSkillInfo(nullptr);
  ready = readySkills(f->skills());
  ASSERT_EQ(ready.size(), 2u);  // from the last to the first
  EXPECT_EQ(ready[0]->id, "2");
  EXPECT_EQ(ready[1]->id, "1");
  EXPECT_TRUE(readySkills(f->skills(), 0).empty());  // a pre-war skill is never ready
  EXPECT_EQ(preWarSkill(f->skills())->id, "6");
  SkillInfo pre = *preWarSkill(f->skills());
  f->removePrewarSkill(&pre);
  ASSERT_EQ(f->skills().size(), 3u);
  EXPECT_EQ(f->skills().back().id, "6");  // only the first entry went
}

TEST(FighterSkills, TrickListGivesNoSuperSkill) {
  Tables t;
  t.skill("50", {{"skill_type", 1}});
  t.t["character_detail"] = {{"1", {{"skill_trick", 50}}}, {"2", {{"skill_trick", json::array({50, 1})}}}};
  auto cfg = t.build();
  auto one = fighter(*cfg, "a", 1, 1, json{{"c_id", 1}});
  auto two = fighter(*cfg, "b", 1, 2, json{{"c_id", "2"}});
  ASSERT_NE(one->superSkill(), nullptr);
  EXPECT_EQ(one->superSkill()->id, "50");
  EXPECT_EQ(two->superSkill(), nullptr);
}

}  // namespace
}  // namespace battle_test
