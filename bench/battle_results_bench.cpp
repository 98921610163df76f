// The battle's result screens, drawn by the offscreen software renderer: from a stage battle's
// end reply with ten reward rows to the first drawn frame of the win screen (the routing pop's
// cache merge and route, the win screen's layout, the merged reward list, its ten flipping
// cards, the experience bar and the victory animation), with the reward merge alone as a
// reference, and one frame of the open screen.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "tests/game/game_fixture.h"
#include "rc_paths.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

struct Bench {
  Bench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    rc_bench::installSampleConfig(eng);
    json player = rc_bench::samplePlayer();
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    ctx.game_guide_controller.setGuideFlag(false);
    ctx.network = std::make_shared<game_test::FakeRequests>();
    ctx.game_data->cacaheNetData("mapinfo", std::make_shared<json>(json{{"map_info", {{"1", json::object()}}}}));
    ctx.framework.openView("first_scene");
    frame();
  }
  ~Bench() {
    ctx.network.reset();
    engine::setLogSink({});
  }
  void frame() { eng.director.step(1.0f / 60); }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

// A won stage's reply data with ten reward rows: two cards, one piece of equipment, four items,
// money and experience of `reward`, one item of `enemy_reward`; one level row (no level-up pop).
json endReply(const Bench& b) {
  json cards = json::array(), equip = json::array();
  for (auto it = b.ctx.game_data->getTableCardsData()->begin(); it != b.ctx.game_data->getTableCardsData()->end() && cards.size() < 2; ++it)
    cards.push_back(it.key());
  for (auto it = b.ctx.game_data->getEquipData()->begin(); it != b.ctx.game_data->getEquipData()->end() && equip.empty(); ++it)
    equip.push_back(it.key());
  return {{"is_win", 1},
          {"map_info", {{"1", {{"star_count", 3}}}}},
          {"next_stage_id", 2}, {"max_stage_id", 2}, {"next_chapter", 1}, {"max_chapter", 1},
          {"world_reward", json::array()}, {"cur_star_count", 3}, {"chapter_reward", json::array()},
          {"battle_rewards", {{"reward_exp_player", json::parse("[100, 340, [[12, 14400]]]")}}},
          {"enemy_reward", {{"item", {"103"}}}},
          {"reward", {{"cards", cards}, {"equip", equip}, {"item", {"101", "101", "102", "201", "87"}}, {"money", 300}, {"exp", 100}}}};
}

void BM_EndReplyToFirstWinFrame(benchmark::State& state) {
  Bench b;
  const json data = endReply(b);
  size_t cards = 0;
  for (auto _ : state) {
    b.ctx.framework.openView("battle_over", game::makeParams({{"data", data}, {"battle_type", 0}}));
    b.frame();  // the first frame of the win screen, drawn
    state.PauseTiming();
    cards = b.ctx.framework.static_rootControl->hasChild("battle_over.battle_win") ? 1 : 0;
    b.ctx.framework.static_rootControl->closeView("battle_over.battle_win");
    b.ctx.framework.static_rootControl->closeView("battle_over");
    b.frame();
    state.ResumeTiming();
  }
  if (!cards) state.SkipWithError("the win screen did not open");
}
BENCHMARK(BM_EndReplyToFirstWinFrame)->Unit(benchmark::kMicrosecond);

// Reference: one drawn frame with the win screen already open (the drawing part of the above).
void BM_WinScreenFrame(benchmark::State& state) {
  Bench b;
  b.ctx.framework.openView("battle_over", game::makeParams({{"data", endReply(b)}, {"battle_type", 0}}));
  b.frame();
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_WinScreenFrame)->Unit(benchmark::kMicrosecond);

// Reference: the merge of the two bundles into the ten rows alone.
void BM_MergeRewardData(benchmark::State& state) {
  Bench b;
  const json data = endReply(b);
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::battle::results::mergeRewardData(*b.ctx.game_data, data["enemy_reward"], data["reward"]));
  }
}
BENCHMARK(BM_MergeRewardData)->Unit(benchmark::kMicrosecond);

}  // namespace
