// The older member summary's refresh (figure, header, attributes, skills, chains, six slots and
// its button holders) up to the drawn frame, beside the live summary's refresh of the same
// position in the same run, on the sample player drawn by the offscreen software renderer.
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
#include "game/ui/game_formation/formation_summary/formation_summary.h"
#include "game/ui/game_formation/formation_summary_backup/formation_summary_backup.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"

namespace {

namespace fs = std::filesystem;
using game::json;

struct Model : game::dataBase {
  RC_CLASS_NAME(Model);
  void onCreate() override { getData(); }
};
struct Control : game::controlBase {
  RC_CLASS_NAME(Control);
};
struct Scene : game::sceneBase {
  RC_CLASS_NAME(Scene);
};

struct Bench {
  Bench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    fs::create_directories(eng.dir.file("writable/config"));
    for (const auto& entry : fs::directory_iterator(fs::path(RC_SOURCE_DIR) / "realm/data/config")) {
      fs::copy_file(entry.path(), eng.dir.file("writable/config/" + entry.path().filename().string()));
    }
    std::ifstream in(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.json");
    json player = json::parse(in);
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    ctx.framework.registry.add("bench_scene", game::makeScreen<Model, Control, Scene>());
    ctx.framework.openView("bench_scene");
    frame();
  }
  ~Bench() { engine::setLogSink({}); }
  void frame() { eng.director.step(1.0f / 60); }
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

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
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
