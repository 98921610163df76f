// Target codes over small fields: lanes, rows, columns, extremes, random picks, the starter.
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace battle_test {
namespace {

struct Field {
  std::shared_ptr<BattleConfig> cfg = Tables{}.build();
  std::vector<std::unique_ptr<Fighter>> owned;
  FighterList all;
  Fighter* add(const std::string& id, int side, int pos, double hp = 1000, double atk = 100, double speed = 10) {
    owned.push_back(fighter(*cfg, id, side, pos, record({{"hp", hp}, {"atk", atk}, {"speed", speed}})));
    all.push_back(owned.back().get());
    std::sort(all.begin(), all.end(), [](Fighter* a, Fighter* b) { return fighterBefore(*a, *b); });
    return owned.back().get();
  }
};

std::vector<std::string> ids(const FighterList& l) {
  std::vector<std::string> out;
  for (auto* f : l) out.push_back(f->id());
  return out;
}

TEST(TargetCodes, LanesRowsColumnsAndSides) {
  struct Case {
    const char* name;
    int casterPos;
    std::vector<int> allies;   // positions of the caster's allies (besides the caster)
    std::vector<int> enemies;  // positions of the enemies
    int code;
    std::vector<std::string> expected;
  } cases[] = {
      {"nearest from lane 1 back row reaches lane 3", 4, {}, {3, 6}, 1, {"e3"}},
      {"column from lane 1 reaches lane 3, front first", 4, {}, {3, 6}, 7, {"e3", "e6"}},
      {"lane 2 tries lane 1 before lane 3", 2, {}, {1, 3}, 1, {"e1"}},
      {"own lane's back row before other lanes", 2, {}, {1, 3, 5}, 1, {"e5"}},
      {"lane 3 tries lane 2 before lane 1", 3, {}, {1, 5}, 1, {"e5"}},
      {"back row else front row: no back row", 1, {}, {3, 1, 2}, 3, {"e1", "e2", "e3"}},
      {"back row in lane order", 1, {}, {1, 6, 4}, 3, {"e4", "e6"}},
      {"front row else back row", 1, {}, {4, 5}, 4, {"e4", "e5"}},
      {"all enemies", 1, {2}, {1, 5}, 6, {"e1", "e5"}},
      {"all allies with the caster", 5, {1, 3}, {1}, 2, {"a1", "a3", "a5"}},
      {"the caster", 5, {1}, {1}, 5, {"a5"}},
      {"own row for a back-row caster", 5, {1, 4}, {1}, 25, {"a4", "a5"}},
      {"own row for a front-row caster", 2, {1, 4}, {1}, 25, {"a1", "a2"}},
      {"allies back row", 2, {1, 6}, {1}, 19, {"a6"}},
      {"allies front row", 4, {2, 6}, {1}, 20, {"a2"}},
      {"allies column", 2, {5}, {1}, 21, {"a2", "a5"}},
      {"nobody for 15", 1, {}, {1}, 15, {}},
      {"nobody for an unknown code", 1, {}, {1}, 99, {}},
      {"empty side", 1, {}, {}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Field f;
    Fighter* caster = f.add("a" + std::to_string(c.casterPos), 1, c.casterPos);
    for (int p : c.allies) f.add("a" + std::to_string(p), 1, p);
    for (int p : c.enemies) f.add("e" + std::to_string(p), -1, p);
    BattleRandom rng;
    rng.script({});
    EXPECT_EQ(ids(selectTargets(c.code, *caster, f.all, caster, rng)), c.expected);
  }
}

TEST(TargetCodes, ExtremesTakeTheFirstOfEqualsAndRandomPicksDraw) {
  Field f;
  Fighter* caster = f.add("a1", 1, 1, 1000, 100);
  f.add("a2", 1, 2, 1000, 40);
  f.add("e1", -1, 1, 500, 90, 8);
  f.add("e2", -1, 2, 300, 70, 12);
  f.add("e3", -1, 3, 500, 70, 8);
  BattleRandom rng;
  rng.script({});
  EXPECT_EQ(ids(selectTargets(17, *caster, f.all, caster, rng)), std::vector<std::string>{"e2"});
  EXPECT_EQ(ids(selectTargets(8, *caster, f.all, caster, rng)), std::vector<std::string>{"e1"});
  EXPECT_EQ(ids(selectTargets(9, *caster, f.all, caster, rng)), std::vector<std::string>{"e1"});
  EXPECT_EQ(ids(selectTargets(11, *caster, f.all, caster, rng)), std::vector<std::string>{"e2"});
  EXPECT_EQ(ids(selectTargets(22, *caster, f.all, caster, rng)), std::vector<std::string>{"a2"});
  EXPECT_EQ(ids(selectTargets(23, *caster, f.all, caster, rng)), std::vector<std::string>{"a1"});
  // A buff lowers real hp: the choice follows the real value.
  f.all[0]->setReal(Stat::hp, 10);  // a1 in fighter order
  EXPECT_EQ(ids(selectTargets(23, *caster, f.all, caster, rng)), std::vector<std::string>{"a2"});

  rng.script({3, 1, 2});
  EXPECT_EQ(ids(selectTargets(12, *caster, f.all, caster, rng)), std::vector<std::string>{"e3"});
  EXPECT_EQ(ids(selectTargets(12, *caster, f.all, caster, rng)), std::vector<std::string>{"e1"});
  EXPECT_EQ(ids(selectTargets(18, *caster, f.all, caster, rng)), std::vector<std::string>{"a2"});
  EXPECT_EQ(rng.scriptLeft(), 0u);
}

TEST(TargetCodes, StarterAndCombinerCaster) {
  Field f;
  Fighter* actor = f.add("a2", 1, 2);
  Fighter* striker = f.add("e5", -1, 5);
  f.add("e1", -1, 1);
  BattleRandom rng;
  rng.script({});
  // Code 16 in the actor's own skill gives the actor; in a reply it still gives the actor.
  EXPECT_EQ(ids(selectTargets(16, *actor, f.all, actor, rng)), std::vector<std::string>{"a2"});
  EXPECT_EQ(ids(selectTargets(16, *striker, f.all, actor, rng)), std::vector<std::string>{"a2"});
  // A combiner has no place: it searches from lane 1 in the front row.
  Fighter combiner("left_torvane1", 1, 0);
  combiner.initProperty(json::object(), true, *f.cfg);
  EXPECT_EQ(ids(selectTargets(1, combiner, f.all, &combiner, rng)), std::vector<std::string>{"e1"});
  EXPECT_EQ(ids(selectTargets(5, combiner, f.all, &combiner, rng)), std::vector<std::string>{"left_torvane1"});
  EXPECT_EQ(ids(selectTargets(25, combiner, f.all, &combiner, rng)), std::vector<std::string>{"a2"});
}

}  // namespace
}  // namespace battle_test
