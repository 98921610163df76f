// The soldier screens' hot paths on the sample player, drawn by the offscreen software renderer:
// - the workshop with 30 recipes, from the `commander_index` reply to its first drawn frame
//   (tabs, list, fuel and shield, module slots, attribute list);
// - the refine pop: a held feed of 200 units of item 29 (a soldier far below its cap and a
//   player level far above it), from the touch to the bar's last fill; reported with the frames
//   it took and the time per feed tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/soldier/soldier.h"
#include "game/ui/soldier/soldier_refine/soldier_refine.h"
#include "host/anim/layout_node.h"
#include "host/base/util_json.h"
#include "rc_paths.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

// Answers every request at once with the reply given for its method.
struct Answers : game::RequestLayer {
  void sendHttpRequest(Callback callback, const std::string& url, const std::string&, const json&, const std::string& tag, int,
                       bool) override {
    for (const auto& [method, reply] : replies) {
      if (url.find("method=" + method) != std::string::npos) {
        host::util_json node(reply);
        callback(tag, node, game::kNetOk, "0", "");
        return;
      }
    }
  }
  std::map<std::string, std::string> replies;
};

struct Bench : rc_bench::OffscreenGame {
  Bench() : OffscreenGame(/*areaRows=*/true) {
    // 30 recipes: the sample's and copies of Dravvik 2530 under keys of their own.
    json recipes = json::parse(std::ifstream(fs::path(RC_SOURCE_DIR) / "realm/data/config/QZ_recipe.config"));
    for (int i = 0; recipes.size() < 30; ++i) {
      json row = recipes["2530"];
      row["sort"] = 1 + i % 3;
      recipes[std::to_string(5000 + 10 * i)] = row;
    }
    std::ofstream(eng.dir.file("writable/config/QZ_recipe.config")) << recipes.dump();
    json player = rc_bench::samplePlayer({"soldier.json"});
    player["user_status"]["level"] = 60;
    player["cards_open"]["items"]["29"] = json::array({100000});
    loadPlayer(player);
    ctx.game_url = std::make_shared<game::GameUrl>(eng.settings);
    ctx.game_url->LOGIC_URL = "http://bench.test";
    answers = std::make_shared<Answers>();
    answers->replies["commander.index"] =
        R"({"status": "0", "msg": "", "data": {"cmdr_energy_max": 30, "cmdr_energy_update_left": 125, "protect_expire": 0}})";
    ctx.network = answers;
    openBareScreen();
  }
  ~Bench() { ctx.network.reset(); }

  std::shared_ptr<Answers> answers;
};

void BM_WorkshopReplyToFirstFrame30Recipes(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.ctx.framework.openView("soldier");
    b.frame();
    state.PauseTiming();
    if (b.ctx.framework.static_rootControl->m_model->getName() != "soldier") {
      state.SkipWithError("the workshop did not open");
      return;
    }
    b.ctx.framework.openView("bench_scene");
    b.frame();
    state.ResumeTiming();
  }
  game::TablePtr recipes = b.ctx.config.getConfigTable("QZ_recipe");
  state.counters["recipes"] = recipes ? static_cast<double>(recipes->size()) : 0;
}
BENCHMARK(BM_WorkshopReplyToFirstFrame30Recipes)->Unit(benchmark::kMillisecond);

void BM_RefineHeldFeed200Units(benchmark::State& state) {
  Bench b;
  namespace rf = game::ui::soldier_soldier_refine;
  auto root = b.ctx.framework.static_rootControl;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    json& soldier = *b.ctx.game_data->getEquipDataById("e0006").equip;
    soldier["level"] = 1;
    soldier["exp"] = 0;
    b.ctx.framework.openView(rf::kViewName, game::makeParams({{"equip_id", "e0006"}, {"openType", "bench_scene"}}));
    b.frame();
    auto it = root->m_chilrenList.find(rf::kViewName);
    if (it == root->m_chilrenList.end()) {
      state.SkipWithError("the refine pop did not open");
      return;
    }
    auto control = std::get<game::ControlPtr>(it->second);
    auto view = std::static_pointer_cast<rf::View>(control->m_view);
    auto& model = static_cast<rf::Model&>(*control->m_model);
    // A soldier far from its caps, so that 200 units pass no cap: the bench's own top level.
    model.m_temp_max_level = 1e9;
    auto slot = view->m_material_node_tab[0];
    const engine::Vec2 at = slot->convertToWorldSpace({slot->getContentSize().width / 2, slot->getContentSize().height / 2});
    state.ResumeTiming();
    view->touchBegan(at);
    long long f = 0;
    while (model.usedCounts()[0] < 200 && f < 20000) {
      b.frame();
      ++f;
    }
    view->touchEnded();
    while ((view->feeding() || view->m_exp_up_ing) && f < 20000) {
      b.frame();
      ++f;
    }
    state.PauseTiming();
    frames += f;
    root->closeView(rf::kViewName);
    b.frame();
    state.ResumeTiming();
  }
  state.counters["frames_per_feed"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  // Feed ticks come every 0.05 s of game time, three frames at 60 per second.
  state.counters["ticks_per_feed"] = benchmark::Counter(static_cast<double>(frames) / 3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefineHeldFeed200Units)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
