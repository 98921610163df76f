// The older hero scene's level-up tab beside the live level-up pop, in one run, on the sample
// player drawn by the offscreen software renderer: a 3 s hold on item 1 (item 7) of a level-1 card
// under a high player level, so the feed passes level after level and the bar chains a fill per
// level. Each is reported per hold and per feed tick (30 ticks of 0.1 s, each with the frames
// drawn between them). The hold goes through the touch dispatcher, as a finger's would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/ui/hero/hero_info_scene/hero_info_scene.h"
#include "game/ui/hero_new/card_level_up/card_level_up.h"
#include "host/anim/layout_node.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"

namespace {

namespace fs = std::filesystem;
namespace hs = game::ui::hero_hero_info_scene;
namespace lu = game::ui::hero_new_card_level_up;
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

constexpr const char* A = "1011-261201080000-a00000";
constexpr int kHoldFrames = 180;  // 3 s at 60 frames a second
constexpr int kTicksPerHold = 30;  // one feed tick every 0.1 s

engine::Vec2 centre(const engine::NodePtr& n) {
  return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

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
    player["user_status"]["level"] = 60;
    player["cards_open"]["items"]["7"] = json::array({100000});
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    ctx.framework.registry.add("bench_scene", game::makeScreen<Model, Control, Scene>());
    ctx.framework.openView("bench_scene");
    frame();
  }
  ~Bench() { engine::setLogSink({}); }
  void frame() { eng.director.step(1.0f / 60); }
  void resetCard() {
    (*ctx.game_data->getCardDataById(A).card)["level"] = 1;
    (*ctx.game_data->getCardDataById(A).card)["exp"] = 0;
  }
  // A finger on `at` for the hold's frames, then lifted.
  void hold(engine::Vec2 at) {
    auto& touches = eng.director.getTouchDispatcher();
    touches.touchBegan(1, at);
    for (int f = 0; f < kHoldFrames; ++f) frame();
    touches.touchEnded(1, at);
  }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

void perTick(benchmark::State& state, long long levels) {
  state.counters["levels_per_hold"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
  state.counters["per_tick"] =
      benchmark::Counter(kTicksPerHold, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OldSceneLevelUpTabHoldThreeSeconds(benchmark::State& state) {
  Bench b;
  long long levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.resetCard();
    b.ctx.framework.openView(hs::kViewName, game::makeParams({{"cardId", A}, {"openType", "card_shengji"}}));
    b.frame();
    b.frame();
    auto root = b.ctx.framework.static_rootControl;
    auto* view = root ? dynamic_cast<hs::heroInfoSceneView*>(root->m_view.get()) : nullptr;
    auto tab = view ? view->tab(hs::kTabLevelUp)->getContentNode() : nullptr;
    auto slot = tab ? tab->getMember("m_material_node_1") : nullptr;
    if (!view || view->currentTab() != hs::kTabLevelUp || !slot) {
      state.SkipWithError("the older hero scene did not open on its level-up tab");
      return;
    }
    const engine::Vec2 at = centre(slot);
    const double before = engine::loose::toNumber((*b.ctx.game_data->getCardDataById(A).card)["level"]).value_or(0);
    state.ResumeTiming();
    b.hold(at);
    state.PauseTiming();
    // The preview's level, as the tab prints it ("Lv.<n>").
    auto shown = tab->getLabelTTF("lv_label_l");
    const std::string text = shown ? shown->getString() : "";
    const double reached = text.size() > 3 ? engine::loose::toNumber(std::string_view(text).substr(3)).value_or(before) : before;
    levels += static_cast<long long>(reached - before);
    root->goBack();
    b.frame();
    b.frame();
    state.ResumeTiming();
  }
  perTick(state, levels);
}
BENCHMARK(BM_OldSceneLevelUpTabHoldThreeSeconds)->Unit(benchmark::kMillisecond);

void BM_LiveLevelUpPopHoldThreeSeconds(benchmark::State& state) {
  Bench b;
  auto root = b.ctx.framework.static_rootControl;
  long long levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.resetCard();
    b.ctx.framework.openView(lu::kViewName, game::makeParams({{"card_id", A}, {"openType", "bench_scene"}}));
    b.frame();
    auto it = root->m_chilrenList.find(lu::kViewName);
    if (it == root->m_chilrenList.end()) {
      state.SkipWithError("the level-up pop did not open");
      return;
    }
    auto view = std::dynamic_pointer_cast<lu::View>(std::get<game::ControlPtr>(it->second)->m_view);
    const engine::Vec2 at = centre(view->m_layout->getMember("m_material_node_1"));
    state.ResumeTiming();
    b.hold(at);
    state.PauseTiming();
    levels += static_cast<long long>(view->previewLevel() - 1);
    root->closeView(lu::kViewName);
    b.frame();
    state.ResumeTiming();
  }
  perTick(state, levels);
}
BENCHMARK(BM_LiveLevelUpPopHoldThreeSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
