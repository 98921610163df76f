// One frame of the battle screen on the null renderer: a tower fight of 6 against 6 fighters
// with their combiners, played with its skill and buff scripts and effects, the status strips
// and floating numbers; the frame is the director's step (the screen's tick, the loop, the
// script plays, the animations, then the visit of the whole scene). The fighters are hard to
// kill, so the fight stays in its turns while the bench runs; a fight that ends is retried.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/null_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/battle/battle.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

// Answers every start request with the bench's teams.
class TeamsReply : public game::RequestLayer {
 public:
  json data;
  void sendHttpRequest(Callback callback, const std::string&, const std::string&, const json&,
                       const std::string& tag, int, bool) override {
    host::util_json node(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
    callback(tag, node, game::kNetOk, "0", "");
  }
};

json fighter(int pos, const char* animation, json skills) {
  return {{"pos", pos}, {"c_id", 0}, {"animation", animation}, {"is_enemy", 1}, {"skills", std::move(skills)},
          {"attrs", {{"hp", 5e8}, {"atk", 500}, {"pdef", 10}, {"mdef", 10}, {"speed", 100 + pos},
                     {"accuracy", 50}, {"crit", 20}, {"parry", 10}, {"dodge", 5}}}};
}

size_t countNodes(const engine::Node& n) {
  size_t c = 1;
  for (const auto& child : n.getChildren()) c += countNodes(*child);
  return c;
}

struct Bench {
  Bench() {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    rc_bench::installSampleConfig(eng);
    reply = std::make_shared<TeamsReply>();
    const char* looks[] = {"hadrune", "jorvinne", "kruskad", "soldier_wulidps", "soldier_fashidps", "soldier_wulit"};
    json cards = json::object(), team = json::array(), defenders = json::object();
    for (int i = 0; i < 6; ++i) {
      json a = fighter(i, looks[i % 3], {2021, 2031, 2012});
      a.erase("is_enemy");
      cards["c" + std::to_string(i)] = a;
      team.push_back("c" + std::to_string(i));
      defenders["d" + std::to_string(i)] = fighter(i, looks[3 + i % 3], {5001 + i % 3});
    }
    while (team.size() < 9) team.push_back("0");
    reply->data = {{"attacker", {{"cards", cards}}}, {"defender", defenders}};
    ctx.network = reply;
    ctx.game_data->setUserStatusDataByJsonData({{"level", 30}});
    ctx.game_data->setTeamData(std::make_shared<json>(team));
    ctx.battle_globals.global_auto = true;
    ctx.framework.openView("battle", game::makeParams({{"battle_type", 5}, {"stage_id", 1}}));
  }
  ~Bench() {
    ctx.network.reset();
    engine::setLogSink({});
  }
  game::ui::battle::Control* battle() {
    return dynamic_cast<game::ui::battle::Control*>(ctx.framework.static_rootControl.get());
  }
  void frame() { eng.director.step(1.0f / 60); }

  game_test::TestEngine eng;
  engine::NullRenderer renderer;
  game::AppContext ctx{eng.services()};
  std::shared_ptr<TeamsReply> reply;
};

void BM_BattleFrame(benchmark::State& state) {
  Bench b;
  auto* c = b.battle();
  if (!c || !c->loop()) {
    state.SkipWithError("the battle did not open");
    return;
  }
  // Into the fight: past the entrance and until scripts run.
  for (int i = 0; i < 2000 && c->loop()->lockNum() == 0; ++i) b.frame();
  size_t nodes = 0, frames = 0;
  for (auto _ : state) {
    b.frame();
    ++frames;
    if (c->loop()->status() == 0 && c->loop()->lastVerdict()) {
      state.PauseTiming();
      c->loop()->combatAgain();
      state.ResumeTiming();
    }
    if ((frames & 63) == 0) {
      state.PauseTiming();
      if (auto root = b.eng.director.getRunningScene()) nodes = std::max(nodes, countNodes(*root));
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["fighters"] = static_cast<double>(c->loop()->sprites().size());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
