// The formation screens' hot paths on the sample player, drawn by the offscreen software
// renderer: the line-up tab's full refresh (positions, combat value, leader panel,
// battle-master list) up to the drawn frame, and opening the position card picker over 300
// owned cards up to its first drawn frame.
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
#include "game/ui/game_formation/formation_alignment_new/formation_alignment_new.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

struct Bench : rc_bench::OffscreenGame {
  explicit Bench(int extraCards = 0) {
    json player = rc_bench::samplePlayer();
    json& cards = player["cards_open"]["cards"];
    const json model = cards.begin().value();
    for (int i = 0; i < extraCards; ++i) {
      json c = model;
      c["id"] = "bench-" + std::to_string(i);
      c["pos"] = "-1";
      c["c_id"] = 1010 + 10 * (i % 15);
      c["character_id"] = 1 + i % 15;
      cards[c["id"].get<std::string>()] = c;
    }
    loadPlayer(player);
    openBareScreen();
  }

};

void BM_LineUpFullRefreshToFrame(benchmark::State& state) {
  Bench b;
  b.ctx.framework.openView("game_formation.formation_alignment_new");
  b.frame();
  auto root = b.ctx.framework.static_rootControl;
  auto it = root->m_chilrenList.find("game_formation.formation_alignment_new");
  if (it == root->m_chilrenList.end()) {
    state.SkipWithError("the line-up tab did not open");
    return;
  }
  auto control = std::get<game::ControlPtr>(it->second);
  auto view = std::dynamic_pointer_cast<game::ui::game_formation_formation_alignment_new::View>(control->m_view);
  for (auto _ : state) {
    view->refreshUi();
    b.frame();
  }
}
BENCHMARK(BM_LineUpFullRefreshToFrame)->Unit(benchmark::kMicrosecond);

void BM_CardPickerOpen300Cards(benchmark::State& state) {
  Bench b(270);
  if (b.ctx.game_data->getCardsCount() != 300) {
    state.SkipWithError("the store does not hold 300 cards");
    return;
  }
  auto root = b.ctx.framework.static_rootControl;
  for (auto _ : state) {
    b.ctx.framework.openView("game_formation.formation_alignment_pop",
                             game::makeParams({{"posIndex", 8}, {"openType", "formation_alignment_new"}}));
    b.frame();  // its control enters and builds the grid; the frame is drawn
    root->closeView("game_formation.formation_alignment_pop");
  }
}
BENCHMARK(BM_CardPickerOpen300Cards)->Unit(benchmark::kMicrosecond);

// The reference: one drawn frame of the same root screen with nothing open over it.
void BM_EmptyFrame(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
