// The arena and the leaderboards, drawn by the offscreen software renderer: from the
// `arena_index` reply (five opponents with their teams) to the first drawn frame of the arena,
// and the leaderboards' right list rebuilt with 80 rows (the board chosen again from the rows
// held) to the drawn frame; one frame of each open screen as a reference.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/main_rank_scene/main_rank_scene.h"
#include "host/ui/table_view.h"
#include "tests/game/game_fixture.h"
#include "rc_paths.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

// Times the arena and the leaderboard over a sample player, with canned replies in place of a
// server and real software drawing. The fixture points the director at an offscreen renderer,
// installs the sample config, loads the player, turns the guide off and opens the first scene. A
// benchmark then opens its screen, passes data through reply and draws with frame. The request
// queue is shared state: leftovers from an earlier screen have to be dropped before a reply is
// sent, so that it meets the request it was written for.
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
    ctx.network = fake;
    ctx.framework.openView("first_scene");
    frame();
    fake->pending.clear();
  }
  ~Bench() {
    ctx.network.reset();
    engine::setLogSink({});
  }
  void frame() { eng.director.step(1.0f / 60); }
  void reply(const json& data) { fake->answer(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump()); }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  std::shared_ptr<game_test::FakeRequests> fake = std::make_shared<game_test::FakeRequests>();
  // The initializer calls eng.services(), and members are initialised in declaration order, so
  // this must stay below eng. It also means the context already exists when the constructor body
  // starts.
  game::AppContext ctx{eng.services()};
};

// The number goes into every card id, so team(3) holds o3-0 to o3-5. Opponents use 0 to 4 and the
// player's own team uses 9, which keeps all ids in one reply distinct.
json team(int n) {
  json cards = json::object();
  for (int i = 0; i < 6; ++i)
    cards["o" + std::to_string(n) + "-" + std::to_string(i)] = {{"pos", i}, {"c_id", 1011}, {"animation", "hadrune"},
                                                                 {"attrs", {{"hp", 3000}, {"atk", 300}, {"speed", 90}}}};
  return {{"cards", cards}, {"combiner", {{"combiner_in_use", {"1"}}, {"combiner", {{"1", {{"attrs", {{"hp", 9000}}}}}}}}}};
}

json arenaReply() {
  json opponents = json::array();
  for (int i = 0; i < 5; ++i)
    opponents.push_back({{"uid", std::to_string(20110 + i)}, {"name", "对手"}, {"rank", 20 + i}, {"combat", 9000}, {"head_icon", 1 + i},
                         {"attacker", team(i)}});
  return {{"combat", 15800}, {"point", 1200}, {"rank", 30}, {"daily_award_expire", 50000}, {"award_expire", 3000},
          {"can_battle_times", 10}, {"front_user", opponents}, {"log", json::array()}, {"attacker", team(9)}};
}

void BM_ArenaIndexReplyToFirstArenaFrame(benchmark::State& state) {
  Bench b;
  const json data = arenaReply();
  bool shown = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Opening the view is left out of the timing; the clock runs from the reply to the drawn
    // frame.
    b.ctx.framework.openView("game_pvp_scene");
    state.ResumeTiming();
    b.reply(data);
    b.frame();  // the first frame of the arena, drawn
    state.PauseTiming();
    shown = b.ctx.framework.static_rootControl && b.ctx.framework.static_rootControl->m_model->getName() == "game_pvp_scene";
    // Going back to the first scene makes the next pass open the arena anew, and clearing the
    // queue afterwards leaves only what that opening requests.
    b.ctx.framework.openView("first_scene");
    b.frame();
    b.fake->pending.clear();
    state.ResumeTiming();
  }
  // The flag is overwritten in every pass, so this checks the last one.
  if (!shown) state.SkipWithError("the arena did not open");
}
BENCHMARK(BM_ArenaIndexReplyToFirstArenaFrame)->Unit(benchmark::kMicrosecond);

void BM_ArenaFrame(benchmark::State& state) {
  Bench b;
  b.ctx.framework.openView("game_pvp_scene");
  b.reply(arenaReply());
  // Draws the first frame before the loop, so that the cost of building the arena stays out of the
  // steady per-frame figure.
  b.frame();
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

// Ranks continue across pages: page 0 holds 1 to 20 and page 3 holds 61 to 80. The uid and the
// falling combat value derive from the rank, so no two rows share either.
json boardPage(int page) {
  json rows = json::array();
  for (int i = 0; i < 20; ++i) {
    const int r = page * 20 + i + 1;
    rows.push_back({{"uid", std::to_string(30000 + r)}, {"rank", r}, {"name", "玩家"}, {"level", 30}, {"combat", 20000 - r},
                    {"head_icon", 1 + r % 5}, {"parise_flag", r % 7 == 0}});
  }
  return rows;
}

void BM_LeaderboardRightListOf80RowsToDrawnFrame(benchmark::State& state) {
  Bench b;
  b.ctx.framework.static_rootControl->openView("main_rank_scene");
  for (int i = 0; i < 3; ++i) b.frame();
  while (b.fake->pending.size() > 1) b.fake->pending.erase(b.fake->pending.begin());
  // Only the last pending request is left at this point, so the first page answers that one.
  b.reply({{"top", boardPage(0)}, {"like_times", 2}});
  b.frame();
  auto control = std::static_pointer_cast<game::ui::main_rank_scene::Control>(
      std::get<game::ControlPtr>(b.ctx.framework.static_rootControl->m_chilrenList.at("main_rank_scene")));
  // Page 0 was answered above, so this asks for pages 1 to 3. Each page is answered and stepped
  // before the next is requested, which gives 4 x 20 = 80 rows, the number checked below.
  for (int page = 1; page < 4; ++page) {
    control->requestNextPage();
    b.reply({{"top", boardPage(page)}, {"like_times", 2}});
    b.frame();
  }
  auto* view = control->view();
  if (!view || view->m_right->numberOfCells() != 80) {
    state.SkipWithError("the board does not hold 80 rows");
    return;
  }
  for (auto _ : state) {
    view->rebuildRight();
    b.frame();  // drawn
  }
}
BENCHMARK(BM_LeaderboardRightListOf80RowsToDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
