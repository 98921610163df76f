// The captain screens' hot paths on the sample realm's merged player, drawn by the offscreen
// software renderer:
// - the level-up: a 3 s hold on slot 1 (item 7) with the leader mode at level 1 under a high
//   player level, so the feed passes level after level and the bar chains a fill per level;
//   reported per hold and per feed tick (30 ticks of 0.1 s, with the frames drawn between);
// - the captain detail: one refresh (list, name plate, picture, attributes, fragments, buttons,
//   skills) followed by the drawn frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/ui/game_captain_new/captain_detail/captain_detail.h"
#include "game/ui/game_captain_new/captain_levelup/captain_levelup.h"
#include "host/anim/layout_node.h"
#include "realm/data.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

constexpr const char* kLeaderCard = "3001-261229080040-l00040";

struct Bench {
  Bench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    realm::RealmData data = realm::load_data(fs::path(RC_SOURCE_DIR) / "realm/data");
    fs::create_directories(eng.dir.file("writable/config"));
    for (const auto& [name, table] : data.configs) {
      std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
    }
    json player = data.players.at("10001").data;
    player["user_status"]["level"] = 60;
    player["cards_open"]["items"]["7"] = json::array({100000});
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    ctx.framework.registry.add("bench_scene", rc_bench::bareScreen());
    ctx.framework.openView("bench_scene");
    frame();
  }
  ~Bench() { engine::setLogSink({}); }
  void frame() { eng.director.step(1.0f / 60); }
  template <class V>
  std::shared_ptr<V> open(const char* name) {
    ctx.framework.openView(name);
    frame();
    auto root = ctx.framework.static_rootControl;
    auto it = root->m_chilrenList.find(name);
    if (it == root->m_chilrenList.end()) return nullptr;
    return std::dynamic_pointer_cast<V>(std::get<game::ControlPtr>(it->second)->m_view);
  }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

void BM_CaptainLevelUpHoldSlot1ThreeSeconds(benchmark::State& state) {
  Bench b;
  namespace lu = game::ui::game_captain_new_captain_levelup;
  auto root = b.ctx.framework.static_rootControl;
  long long levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    json info = *b.ctx.game_data->getLeaderInfoData();
    info["leader_lv"] = 1;
    b.ctx.game_data->setLeaderInfoByJsonData(info);
    json card = *b.ctx.game_data->getCardDataById(kLeaderCard).card;
    card["exp"] = 0;
    b.ctx.game_data->updateOneCardDataByJsonData(card);
    auto view = b.open<lu::View>(lu::kViewName);
    if (!view) {
      state.SkipWithError("the level-up did not open");
      return;
    }
    auto slot = view->m_layout->getMember("material_node_1");
    const engine::Vec2 at = slot->convertToWorldSpace({slot->getContentSize().width / 2, slot->getContentSize().height / 2});
    state.ResumeTiming();
    view->touchBegan(at);
    for (int f = 0; f < 180; ++f) b.frame();
    view->touchEnded();
    state.PauseTiming();
    levels += static_cast<long long>(view->previewLevel() - 1);
    root->closeView(lu::kViewName);
    b.frame();
    state.ResumeTiming();
  }
  state.counters["levels_per_hold"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
  state.counters["per_tick"] = benchmark::Counter(30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CaptainLevelUpHoldSlot1ThreeSeconds)->Unit(benchmark::kMillisecond);

void BM_CaptainDetailRefreshToFrame(benchmark::State& state) {
  Bench b;
  namespace cd = game::ui::game_captain_new_captain_detail;
  auto view = b.open<cd::View>(cd::kViewName);
  if (!view) {
    state.SkipWithError("the detail did not open");
    return;
  }
  for (auto _ : state) {
    view->refresh();
    b.frame();
  }
}
BENCHMARK(BM_CaptainDetailRefreshToFrame)->Unit(benchmark::kMillisecond);

// The reference: one drawn frame of the same root screen with nothing open over it.
void BM_EmptyFrame(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
