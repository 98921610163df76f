// Buffs: values, fire and shield at the cast, stacking by caster and max_level, statuses as
// flags, turns and expiry.
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battle_test {
namespace {

// Each test builds a small table of buff rows, turns a row and a caster into a Buff with makeBuff,
// attaches it to a holder and reads back stats, status flags and the held buffs. Held buffs sit in
// a map keyed by the group id as a string, so one group holds one buff at a time. A call to
// roundUpdate stands for the holder's turn: burns take hp and the remaining rounds go down. Rows
// made here default to a percent value, group 1, two rounds and no stacking.
json buffRow(int logic, double param, double valueType = 1, int group = 1, double rounds = 2,
             double maxLevel = 1) {
  return {{"buff_logic", logic}, {"buff_param", param}, {"value_type", valueType},
          {"group_id", group},   {"buff_rounds", rounds}, {"max_level", maxLevel},
          {"buff_target", 5},    {"buff_rate", 100},      {"buff_lua", "b.lua"}};
}

TEST(BuffValue, PercentsRoundAwayFromZeroFixedAmountsStand) {
  struct Case {
    double base, val, valType, expected;
  } cases[] = {
      {333, 15, 1, 50}, {333, -15, 1, -50}, {200, 15, 1, 30}, {200, -15, 1, -30},
      {999, 40, 0, 40}, {10, 0.1, 1, 1},     {10, -0.1, 1, -1},
  };
  // 333 x 15 % = 49.95 becomes 50 and -49.95 becomes -50, so even 10 x 0.1 % = 0.01 still changes
  // the stat by 1. Type 0 ignores the base: 999 with 40 gives 40.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " x " << c.val << " type " << c.valType);
    Buff b = makeInstantBuff("hp", c.valType, c.val);
    EXPECT_EQ(b.value(c.base), c.expected);
  }
}

TEST(BuffValue, FireAndShieldFixTheirValueAtTheCastRoundedUp) {
  auto cfg = Tables{}.buff("15", buffRow(15, -30)).buff("16", buffRow(16, 25, 1, 2)).build();
  auto caster = fighter(*cfg, "c", 1, 1, record({{"atk", 333}, {"hp", 1000}}));
  Buff fire = makeBuff(*cfg->buff("15"), *caster);
  EXPECT_EQ(fire.val, -99);  // ceil(-99.9)
  // The percent was resolved against the caster's atk, so the buff now carries a fixed amount that
  // the holder's own stats can't change.
  EXPECT_EQ(fire.val_type, 0);
  EXPECT_EQ(fire.effect, 1);
  Buff shield = makeBuff(*cfg->buff("16"), *caster);
  EXPECT_EQ(shield.val, 250);

  // The holder burns 99 a turn, never below 0.
  auto holder = fighter(*cfg, "h", -1, 1, record({{"hp", 150}}));
  holder->attachBUFF(fire);
  EXPECT_EQ(holder->real(Stat::hp), 150);  // effect 1: nothing at the attach
  holder->roundUpdate();
  EXPECT_EQ(holder->real(Stat::hp), 51);
  // 51 - 99 would be -48. The burn stops at 0, unlike balanceHP, which lets hp go negative.
  holder->roundUpdate();
  EXPECT_EQ(holder->real(Stat::hp), 0);
  // Removing it gives nothing back.
  holder->detachBuff(holder->buffs().begin()->second);
  EXPECT_EQ(holder->real(Stat::hp), 0);
}

TEST(BuffShield, AbsorbsFirstThenOverflowsAndIsSpent) {
  // The shield's value type is 0, yet its 10 still counts as a percent: 10 % of the caster's 1000
  // hp gives 100. Separate groups let shield and burn be held together.
  auto cfg = Tables{}.buff("16", buffRow(16, 10, 0, 2)).buff("15", buffRow(15, -10, 0, 3)).build();
  auto caster = fighter(*cfg, "c", 1, 1, record({{"hp", 1000}, {"atk", 100}}));  // shield 100
  auto h = fighter(*cfg, "h", 1, 2, record({{"hp", 1000}}));
  h->attachBUFF(makeBuff(*cfg->buff("16"), *caster));
  EXPECT_TRUE(h->status(Status::shield));
  EXPECT_EQ(h->shield(), 100);
  h->balanceHP(30);
  EXPECT_EQ(h->shield(), 70);
  EXPECT_EQ(h->real(Stat::hp), 1000);
  EXPECT_FALSE(h->checkShieldStatus());
  h->balanceHP(90);  // 20 through
  EXPECT_EQ(h->shield(), -20);
  EXPECT_EQ(h->real(Stat::hp), 980);
  h->balanceHP(10);  // the spent shield takes nothing more
  EXPECT_EQ(h->real(Stat::hp), 970);
  // The spent buff is handed back here, and the shield is only reset to 0 once the test passes it
  // to detachBuff.
  auto spent = h->checkShieldStatus();
  ASSERT_TRUE(spent);
  // A burn passes the shield by.
  h->attachBUFF(makeBuff(*cfg->buff("15"), *caster));
  h->roundUpdate();
  EXPECT_EQ(h->real(Stat::hp), 960);
  h->detachBuff(*spent);
  EXPECT_FALSE(h->status(Status::shield));
  EXPECT_EQ(h->shield(), 0);
  // A heal stops at maximum hp; damage has no lower bound.
  h->balanceHP(-500);
  EXPECT_EQ(h->real(Stat::hp), 1000);
  h->balanceHP(1500);
  EXPECT_EQ(h->real(Stat::hp), -500);
  EXPECT_TRUE(h->isDead());
}

TEST(BuffStacking, SameCasterStacksToMaxLevelThenRenewsOtherCasterReplaces) {
  auto cfg = Tables{}.buff("4", buffRow(4, 10, 1, 7, 2, 3)).build();
  auto c1 = fighter(*cfg, "c1", 1, 1);
  auto c2 = fighter(*cfg, "c2", 1, 2);
  auto h = fighter(*cfg, "h", -1, 1, record({{"atk", 100}}));
  const BuffRow& row = *cfg->buff("4");
  for (int i = 1; i <= 3; ++i) {
    // An empty result means no buff was displaced. The stack stays one entry whose val is the sum,
    // and each 10 % is taken from the base atk of 100: the second cast adds 10, not 11 from the
    // raised 110.
    EXPECT_FALSE(h->attachBUFF(makeBuff(row, *c1)));
    EXPECT_EQ(h->real(Stat::atk), 100 + 10 * i);
    EXPECT_EQ(h->buffs().at("7").overlap, i);
    EXPECT_EQ(h->buffs().at("7").val, 10 * i);
  }
  h->roundUpdate();
  EXPECT_EQ(h->buffs().at("7").remain, 1);
  EXPECT_FALSE(h->attachBUFF(makeBuff(row, *c1)));  // at the cap: only the turns renew
  EXPECT_EQ(h->real(Stat::atk), 130);
  EXPECT_EQ(h->buffs().at("7").overlap, 3);
  EXPECT_EQ(h->buffs().at("7").remain, 2);

  auto replaced = h->attachBUFF(makeBuff(row, *c2));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->from, "c1");
  EXPECT_EQ(h->real(Stat::atk), 110);  // the summed 30 undone, the new 10 applied
  h->detachBuff(h->buffs().at("7"));
  EXPECT_EQ(h->real(Stat::atk), 100);

  // max_level 1: a second cast by the same caster only renews.
  auto cfg1 = Tables{}.buff("4", buffRow(4, 10, 1, 7, 2, 1)).build();
  auto h1 = fighter(*cfg1, "h1", -1, 1, record({{"atk", 100}}));
  h1->attachBUFF(makeBuff(*cfg1->buff("4"), *c1));
  h1->roundUpdate();
  h1->attachBUFF(makeBuff(*cfg1->buff("4"), *c1));
  // A stacked second cast would have given 120.
  EXPECT_EQ(h1->real(Stat::atk), 110);
  EXPECT_EQ(h1->buffs().at("7").remain, 2);
}

TEST(BuffStatus, StatusesAreFlagsSubStatsFixedAmountsAndGrouplessNotHeld) {
  Tables t;
  t.buff("a", buffRow(12, 0, 0, 1)).buff("b", buffRow(12, 0, 0, 2)).buff("d", buffRow(8, 40, 0, 3));
  json noGroup = buffRow(4, 50);
  noGroup.erase("group_id");
  t.buff("n", noGroup);
  auto cfg = t.build();
  auto c = fighter(*cfg, "c", 1, 1);
  auto h = fighter(*cfg, "h", -1, 1);
  h->attachBUFF(makeBuff(*cfg->buff("a"), *c));
  h->attachBUFF(makeBuff(*cfg->buff("b"), *c));
  h->attachBUFF(makeBuff(*cfg->buff("d"), *c));
  EXPECT_TRUE(h->isInDizzyStatus());
  EXPECT_EQ(h->sub(Sub::dodge), 40);
  h->detachBuff(h->buffs().at("1"));
  EXPECT_FALSE(h->isInDizzyStatus());  // cleared, though group 2 also set it
  h->detachBuff(h->buffs().at("3"));
  EXPECT_EQ(h->sub(Sub::dodge), 0);
  // With no group id there is no key to hold it under, so its 50 % never reaches atk, which would
  // have become 150.
  EXPECT_FALSE(h->attachBUFF(makeBuff(*cfg->buff("n"), *c)));
  EXPECT_EQ(h->real(Stat::atk), 100);
  EXPECT_EQ(h->buffs().size(), 1u);
}

TEST(BuffTurns, TwoRoundBuffCountsDownAtTheHoldersTurnsAndExpires) {
  auto cfg = Tables{}.buff("12", buffRow(12, 0, 0, 1, 2)).buff("11", buffRow(11, 0, 0, 10, 1)).build();
  auto c = fighter(*cfg, "c", 1, 1);
  auto h = fighter(*cfg, "h", -1, 1);
  h->attachBUFF(makeBuff(*cfg->buff("12"), *c));
  h->attachBUFF(makeBuff(*cfg->buff("11"), *c));
  h->roundUpdate();
  // Expired buffs are listed, not removed, so buff 11 shows up again after the second turn, beside
  // buff 12.
  ASSERT_EQ(h->getInvalidBuffs().size(), 1u);
  EXPECT_EQ(h->getInvalidBuffs()[0].id, "11");
  h->roundUpdate();
  auto invalid = h->getInvalidBuffs();
  ASSERT_EQ(invalid.size(), 2u);
  EXPECT_EQ(invalid[0].id, "12");  // group 1 before group 10: group ids as numbers
  EXPECT_EQ(invalid[1].id, "11");
  EXPECT_EQ(h->round(), 2);
}

}  // namespace
}  // namespace battle_test
