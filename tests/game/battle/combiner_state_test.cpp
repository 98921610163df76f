// Combiner skill state: slots, cooldowns, power, queues.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/combiner_state.h"

namespace battle_test {
namespace {

struct Combiners {
  std::shared_ptr<BattleConfig> cfg;
  std::vector<std::unique_ptr<Fighter>> owned;
  CombinerState state;
  Combiners() {
    Tables t;
    t.skill("301", {{"skill_type", 1}, {"cd", 2}, {"need_anger", 30}});
    t.skill("302", {{"skill_type", 1}, {"cd", 1}, {"need_anger", 40}});
    t.skill("303", {{"skill_type", 1}, {"cd", 0}, {"need_anger", 10}});
    cfg = t.build();
  }
  Fighter* add(const std::string& id, int side, json skills, double speed = 50) {
    owned.push_back(std::make_unique<Fighter>(id, side, 0));
    owned.back()->initProperty({{"attrs", {{"speed", speed}}}, {"skill", skills}}, true, *cfg);
    return owned.back().get();
  }
  void build(double fullBar) {
    std::vector<Fighter*> list;
    for (auto& c : owned) list.push_back(c.get());
    state.initWithTorvanes(list);
    state.setRoundMax(fullBar);
  }
};

TEST(CombinerState, SlotsPowerAndCooldownOf120Ticks) {
  Combiners c;
  Fighter* left = c.add("left_torvane1", 1, json::array({"301", "302", "303"}));
  c.add("right_torvane2", -1, "303");
  c.build(3000);
  ASSERT_EQ(c.state.slots(0).size(), 2u);  // a third skill gets no slot
  ASSERT_EQ(c.state.slots(1).size(), 2u);
  EXPECT_TRUE(c.state.slots(1)[0]);
  EXPECT_FALSE(c.state.slots(1)[1]);  // one skill: [slot, nothing]
  EXPECT_EQ(c.state.power(0), 30);
  EXPECT_TRUE(c.state.slots(0)[0]->isReady(30));   // out of cooldown at the start, need 30
  EXPECT_FALSE(c.state.slots(0)[1]->isReady(30));  // need 40
  // Power is capped at 200.
  c.state.updatePowerPoint(1, 168);
  EXPECT_EQ(c.state.updatePowerPoint(1, 6), 200);
  c.state.updatePowerPoint(-1, 3);
  EXPECT_EQ(c.state.power(1), 33);

  // Cast of 301 (cd 2 x 3000 at speed 50): 120 ticks of cooldown.
  c.state.torvaneCasted(*left, c.state.slots(0)[0]->getSkillInfo());
  EXPECT_EQ(c.state.power(0), 170);
  for (int i = 0; i < 119; ++i) c.state.updateSpeedSlot();
  EXPECT_TRUE(c.state.slots(0)[0]->isInCD());
  c.state.updateSpeedSlot();
  EXPECT_FALSE(c.state.slots(0)[0]->isInCD());
  // A later wave's setRoundMax keeps running cooldowns.
  c.state.torvaneCasted(*left, c.state.slots(0)[0]->getSkillInfo());
  c.state.setRoundMax(9000);
  EXPECT_EQ(c.state.slots(0)[0]->getCDInfo().second, 6000);
  EXPECT_EQ(c.state.slots(0)[0]->getCDInfo().first, 0);
}

TEST(CombinerState, QueuesAutoAndByButtonSideOneFirst) {
  Combiners c;
  Fighter* l1 = c.add("left_torvane1", 1, json::array({"302", "303"}));
  Fighter* l2 = c.add("left_torvane2", 1, json::array({"303"}));
  c.add("right_torvane3", -1, json::array({"301"}));
  c.build(300);
  EXPECT_FALSE(c.state.isReady());
  // The player's button: queued only when nothing is.
  EXPECT_TRUE(c.state.prepareToCastByIndex(3));
  EXPECT_FALSE(c.state.prepareToCastByIndex(2));
  EXPECT_EQ(*c.state.queued(0), "303");
  // Auto: the first ready slot of each side, side 1's replacing its queue (302 needs 40).
  c.state.checkTorvane();
  EXPECT_EQ(*c.state.queued(0), "303");
  EXPECT_EQ(*c.state.queued(1), "301");
  auto next = c.state.getReadyInfo();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->first, l1);  // the first slot holding 303
  // Casting it empties every slot of the side with that skill (cd 0: never in cooldown).
  c.state.torvaneCasted(*next->first, next->second);
  EXPECT_FALSE(c.state.queued(0));
  EXPECT_EQ(c.state.power(0), 20);
  next = c.state.getReadyInfo();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->first->side(), -1);
  EXPECT_EQ(next->second.id, "301");
  (void)l2;
  // A reset drops everything.
  c.state.initControl();
  EXPECT_FALSE(c.state.isReady());
  EXPECT_TRUE(c.state.slots(0).empty());
  EXPECT_EQ(c.state.power(1), 30);
}

}  // namespace
}  // namespace battle_test
