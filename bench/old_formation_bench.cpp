// The older member summary's refresh (figure, header, attributes, skills, chains, six slots and
// its button holders) up to the drawn frame, beside the live summary's refresh of the same
// position in the same run, on the sample player drawn by the offscreen software renderer.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "bench/sample_game.h"
#include "game/ui/game_formation/formation_summary/formation_summary.h"
#include "game/ui/game_formation/formation_summary_backup/formation_summary_backup.h"

namespace {

using game::json;

struct Bench : rc_bench::OffscreenGame {
  Bench() {
    json player = rc_bench::samplePlayer();
    loadPlayer(player);
    openBareScreen();
  }
  // Opens a summary of position 1 and gives its view.
  template <class View>
  std::shared_ptr<View> open(const char* name) {
    ctx.framework.openView(name, game::makeParams({{"posIndex", 1}, {"openType", "main_scene"}}));
    frame();
    auto root = ctx.framework.static_rootControl;
    auto it = root->m_chilrenList.find(name);
    if (it == root->m_chilrenList.end()) return nullptr;
    return std::dynamic_pointer_cast<View>(std::get<game::ControlPtr>(it->second)->m_view);
  }

};

void BM_OldSummaryRefreshToFrame(benchmark::State& state) {
  Bench b;
  namespace sb = game::ui::game_formation_formation_summary_backup;
  auto view = b.open<sb::View>(sb::kViewName);
  if (!view) {
    state.SkipWithError("the older summary did not open");
    return;
  }
  const std::string card = (*b.ctx.game_data->getTeamData())[0];
  for (auto _ : state) {
    view->refreshUI(card);
    b.frame();
  }
}
BENCHMARK(BM_OldSummaryRefreshToFrame)->Unit(benchmark::kMicrosecond);

void BM_LiveSummaryRefreshToFrame(benchmark::State& state) {
  Bench b;
  namespace ls = game::ui::game_formation_formation_summary;
  auto view = b.open<ls::View>(ls::kViewName);
  if (!view) {
    state.SkipWithError("the live summary did not open");
    return;
  }
  for (auto _ : state) {
    view->refreshUI();
    b.frame();
  }
}
BENCHMARK(BM_LiveSummaryRefreshToFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
