// The account screens' hot paths: the portrait gallery's refresh after a tap on a cell (upper
// part and list reload) over 60 portraits, with the portrait order alone as a reference; and
// the player info pop from its opening to its first frame with all four countdowns running.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "game/account/portrait_gallery.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/ui/game_role_select/game_role_select.h"
#include "tests/game/game_fixture.h"
#include "rc_paths.h"

namespace {

using game::json;

constexpr int kPortraits = 60;

struct World {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::shared_ptr<game_test::FakeRequests> fake = std::make_shared<game_test::FakeRequests>();
  json table = json::object(), status = json::object();

  World() {
    engine::setLogSink([](std::string_view) {});
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    for (int i = 1; i <= kPortraits; ++i) {
      const std::string id = std::to_string(i);
      table[id] = {{"name", "头像" + id}, {"icon", std::to_string(1 + i % 10)}, {"anim", "portrait_" + std::to_string(1 + i % 10)},
                   {"story", "故事"}, {"get_target_story", "条件"}, {"add_effection", {{1 + i % 4, 10 + i}}},
                   {"select_effection1", {{16, 2}}}, {"select_effection1_career", 1 + i % 8},
                   {"select_effection2", {{17, 3}}}, {"select_effection2_career", i % 3}};
      status[id] = i % 3;
    }
    std::ofstream(eng.dir.file("writable/config/role_head_icon.config")) << table.dump();
    ctx = std::make_unique<game::AppContext>(eng.services());
    ctx->network = fake;
    ctx->game_url->LOGIC_URL = "http://bench";
    ctx->game_data->setUserStatusDataByJsonData(
        {{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", 12}, {"vip", 1}, {"combat", 15800}, {"money", 123456},
         {"coin", 520}, {"head_icon", 1}, {"honor_point", 3},
         {"action_point", 80}, {"action_point_max", 100}, {"action_point_rate", 360}, {"action_point_update_left", 200},
         {"cmdr_energy", 20}, {"cmdr_energy_max", 30}, {"cmdr_energy_update_rate", 600}, {"cmdr_energy_update_left", 300}});
    ctx->framework.openView("first_scene");
    frame();
  }
  ~World() {
    ctx.reset();
    engine::setLogSink({});
  }
  void frame() { eng.director.step(1.0f / 60.0f); }
  game::ControlPtr root() { return ctx->framework.static_rootControl; }
};

void BM_GalleryRefreshAfterTap(benchmark::State& state) {
  World w;
  w.ctx->framework.openView("game_role_select");
  w.fake->answer(json{{"status", "0"}, {"data", {{"head_status", w.status}}}}.dump());
  w.frame();
  auto& view = static_cast<game::ui::game_role_select::View&>(*w.root()->m_view);
  auto& model = static_cast<game::ui::game_role_select::Model&>(*w.root()->m_model);
  int i = 0;
  for (auto _ : state) {
    // What a tap on a cell does: the tapped portrait becomes the selected one, then the upper
    // part and the list are refreshed.
    model.m_selected = model.m_sorted[static_cast<size_t>(i++ % kPortraits)];
    view.refresh();
    benchmark::ClobberMemory();
  }
  state.counters["refreshes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GalleryRefreshAfterTap)->Unit(benchmark::kMicrosecond);

// Reference: the portrait order alone (part of every list reload).
void BM_GalleryOrderOnly(benchmark::State& state) {
  World w;
  for (auto _ : state) benchmark::DoNotOptimize(game::portraits::sorted(w.table, w.status));
}
BENCHMARK(BM_GalleryOrderOnly)->Unit(benchmark::kMicrosecond);

void BM_PlayerInfoOpenToFirstFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    w.root()->openView("game_setting/player_info");
    w.frame();  // the control enters and the first frame is drawn, four countdowns running
    state.PauseTiming();
    w.root()->closeView("game_setting/player_info");
    w.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayerInfoOpenToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
