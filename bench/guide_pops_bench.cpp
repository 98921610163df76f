// The tutorial pops' hot paths: a "show" step over an open pointer, from the call to the frame
// on which only the new pointer remains; and a 20-line story dialogue advanced to its end, per
// line (the reopening of the dialogue between rounds is not timed). The reference is the plain
// open and first tick of a pop-up without a layout.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/context.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/ui/guide/drama_dialog_pop/drama_dialog_pop.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

using game::json;

struct Pop : game::popBase {
  RC_CLASS_NAME(Pop);
};

constexpr float kDt = 1.0f / 60;

// Writes the two tables, registers and opens the root scene, then adds the target node. The target
// comes last because it is attached to the root control's window, which exists only once the scene
// is open.
struct Bench {
  Bench() {
    engine::setLogSink([](std::string_view) {});
    json lines = json::array();
    for (int i = 0; i < 20; ++i) lines.push_back({"第" + std::to_string(i) + "句台词", "雷娜", "1001", i % 2});
    // Type 1, step 5 is the entry that the gameGuide calls below ask for.
    writeConfig("guide", {{"1", {{"5", {{"id", 5}}}}}});
    writeConfig("drama", {{"d20", {{"mission_board", 0}, {"drama_detail", lines}}}});
    ctx.framework.registry.add("bench_scene", rc_bench::bareScreen());
    ctx.framework.registry.add("pops/bench_pop", game::makeScreen<rc_bench::BareModel, rc_bench::BareControl, Pop>());
    ctx.framework.openView("bench_scene");
    eng.director.step(kDt);
    target = std::make_shared<engine::Node>();
    target->setContentSize({120, 60});
    target->setPosition(400, 300);
    ctx.framework.static_rootControl->getRootWin()->addChild(target);
  }
  ~Bench() { engine::setLogSink({}); }

  void writeConfig(const std::string& name, const json& table) {
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before deleteConfigData runs.
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
    ctx.config.deleteConfigData(name);
  }
  // The number of pops open under the name.
  size_t open(const char* name) {
    auto& list = ctx.framework.static_rootControl->m_chilrenList;
    auto it = list.find(name);
    if (it == list.end()) return 0;
    // A name maps either to one control or to a table of aliases when several pops share it, so
    // the count is 1 or the table's size.
    if (std::holds_alternative<game::ControlPtr>(it->second)) return 1;
    return std::get<game::AliasTable>(it->second).size();
  }

  game_test::TestEngine eng;
  game::AppContext ctx{eng.services()};
  engine::NodePtr target;
};

void BM_ReferencePopOpen(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  for (auto _ : state) {
    b.ctx.framework.openView("pops.bench_pop");
    b.eng.director.step(kDt);
    root->closeView("pops.bench_pop");
  }
}
BENCHMARK(BM_ReferencePopOpen);

void BM_ShowOverOpenPointer(benchmark::State& state) {
  Bench b;
  game::GameGuideController& guide = b.ctx.game_guide_controller;
  // Opens the first pointer before timing, so the first iteration also has one to replace.
  guide.gameGuide("show", 1, 5, game::guideParams(b.target));
  b.eng.director.step(kDt);
  int64_t frames = 0;
  for (auto _ : state) {
    guide.gameGuide("show", 1, 5, game::guideParams(b.target));
    // The body runs before the test, so each call is followed by at least one frame. While the old
    // and new pointers are both open the count is 2 and the loop goes on.
    do {
      b.eng.director.step(kDt);
      ++frames;
    } while (b.open(game::kGuidePointerPop) != 1);
  }
  // Shown as an average: 300 frames over 100 iterations read as 3.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  if (b.open(game::kGuidePointerPop) != 1) state.SkipWithError("pointers left open");
}
BENCHMARK(BM_ShowOverOpenPointer);

void BM_DialoguePerLine(benchmark::State& state) {
  Bench b;
  std::shared_ptr<game::ui::guide_drama_dialog_pop::View> view;
  // Opens the dialogue, runs its first tick and looks up its view again, since each opening has
  // its own. The view is null if the pop is not in the list.
  auto reopen = [&] {
    auto params = game::makeParams({{"dramaId", "d20"}});
    b.ctx.framework.openView(game::kGuideDramaPop, params);
    b.eng.director.step(kDt);
    auto& list = b.ctx.framework.static_rootControl->m_chilrenList;
    auto it = list.find(game::kGuideDramaPop);
    view = it == list.end() ? nullptr
                            : std::dynamic_pointer_cast<game::ui::guide_drama_dialog_pop::View>(
                                  std::get<game::ControlPtr>(it->second)->m_view);
  };
  reopen();
  for (auto _ : state) {
    if (!view || view->m_over) {
      state.PauseTiming();
      // Gives the finished dialogue up to three frames to close and stops as soon as none is open.
      for (int i = 0; i < 3 && b.open(game::kGuideDramaPop); ++i) b.eng.director.step(kDt);
      reopen();
      state.ResumeTiming();
      if (!view) {
        state.SkipWithError("the dialogue did not open");
        // SkipWithError does not leave the loop by itself; without the break, advance would be
        // called on a null view.
        break;
      }
    }
    // No frame is stepped here, so an iteration times the call alone.
    view->advance();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DialoguePerLine);

}  // namespace
