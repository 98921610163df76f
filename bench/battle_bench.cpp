// The battle computation's hot paths over the sample realm's battle tables: a whole stage fight
// of 6 against 6 over three waves computed in skip mode (line-up included), and one action with
// its frames recorded.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/battle/fight_core.h"
#include "rc_paths.h"

namespace {

using namespace game::battle;

// Runs the battle computation without any screen, on tables loaded from the source tree. The
// tables are read once, at the first call, and the same config object serves both benchmarks. A
// generated setup supplies six cards and three waves of six enemies. One benchmark builds a model
// and fights the whole stage in every pass, while the other prepares a single wave and repeats one
// action on it, restoring the fighters in between.
std::shared_ptr<BattleConfig> config() {
  static auto cfg = BattleConfig::fromFolder(RC_SOURCE_DIR "/realm/data/config");
  return cfg;
}

json member(int pos, double hp, double atk, double speed, json skills) {
  return {{"pos", pos},
          {"attrs", {{"hp", hp}, {"atk", atk}, {"pdef", 120}, {"mdef", 110}, {"speed", speed},
                     {"accuracy", 8}, {"dodge", 6}, {"crit", 15}, {"anti_crit", 5}, {"parry", 10},
                     {"crit_extra", 30}, {"anti_hurt", 10}, {"parp", 10}, {"marp", 8}, {"hp_recovery", 100}}},
          {"skills", std::move(skills)}};
}

BattleSetup stageSetup() {
  BattleSetup s;
  s.params = {{"chapter", 1}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}};
  json cards = json::object();
  json team = json::array();
  for (int i = 0; i < 6; ++i) {
    // Each card gets two skills from its own block of ten: card0 has 2011 and 2012, card5 has 2061
    // and 2062.
    int base = 2000 + (i + 1) * 10;
    std::string id = "card" + std::to_string(i);
    cards[id] = member(i, 6000, 520, 100 + i, {base + 1, base + 2});
    team.push_back(id);
  }
  // Brings the line-up to nine entries; no card uses the id "0", since the ids are card0 to card5.
  for (int i = 0; i < 3; ++i) team.push_back("0");
  json waves = json::array();
  // Later waves are stronger: hp goes 2500, 2900, 3300 and atk 300, 330, 360. The wave number in
  // the id keeps enemies of different waves apart.
  for (int w = 0; w < 3; ++w) {
    json t = json::object();
    for (int i = 0; i < 6; ++i)
      t["w" + std::to_string(w) + "_" + std::to_string(i)] = member(i, 2500 + 400 * w, 300 + 30 * w, 90 + i, {5001 + i % 5});
    waves.push_back({{"team", t}});
  }
  s.reply = {{"attacker", {{"cards", cards}}}, {"defender", waves}, {"fight_ids", {101, 102, 103}}};
  s.player.team = team;
  s.player.user_status = {{"level", 20}};
  return s;
}

void BM_StageFightSkipped(benchmark::State& state) {
  engine::setLogSink([](std::string_view) {});
  auto cfg = config();
  const BattleSetup setup = stageSetup();
  std::uint32_t seed = 1;
  int waves = 0;
  for (auto _ : state) {
    BattleModel model(cfg, setup);
    // The seed changes with every pass but starts at 1 in each run, so the sequence of seeds is
    // repeatable.
    model.enter(seed++);
    FightCore core(model);
    json out = runBattle(core, RunOptions{true, true});
    waves += static_cast<int>(out["waves"].size());
    benchmark::DoNotOptimize(out);
  }
  state.counters["waves_per_fight"] = benchmark::Counter(waves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFightSkipped)->Unit(benchmark::kMicrosecond);

void BM_OneActionWithFrames(benchmark::State& state) {
  engine::setLogSink([](std::string_view) {});
  auto cfg = config();
  BattleModel model(cfg, stageSetup());
  model.enter(9);
  FightCore core(model);
  core.enterWave();
  core.setUpWave();
  Fighter* actor = core.fighters().front();
  const SkillInfo skill = *cfg->createSkillInfo("2012");  // all enemies, with a burn on each
  std::size_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Clears buffs and refills hp with the clock stopped. Otherwise damage and burns would pile
    // up, and later passes would measure a different fight.
    for (Fighter* f : core.fighters()) {
      f->removeAllBuffs();
      f->setReal(Stat::hp, f->base(Stat::hp));
    }
    state.ResumeTiming();
    ActionOutcome out = startBattle(&skill, *actor, core.fighters(), model);
    frames += out.recorder.data().size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneActionWithFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
