// The activity screens at scale: a world-boss redraw with a ranking of 1,000 rows, from the
// refreshed reply taken in to the first frame drawn (bar, countdowns, own damage, the ranking
// reloaded); and the difficulty list's reload after a purchase ("buy_success": the attempts
// label and every cell filled again, keeping the offset), to the first frame.
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_second_new_new.h"
#include "game/ui/game_activity/game_activity_world_boss/game_activity_world_boss.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"

namespace {

using game::json;

// Times two activity screens end to end, on a game context built over small config tables and
// canned server replies. The fixture writes the tables, creates the context from the engine's
// services, and opens a screen by answering its one pending request. Each benchmark opens its
// screen once, before the timed loop, and then repeats a refresh followed by a single engine step.
// The context is declared after the engine, so it is destroyed before it, and the control and view
// pointers used in the loops are taken from this fixture and rely on it.
struct Screens {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::shared_ptr<game_test::FakeRequests> requests = std::make_shared<game_test::FakeRequests>();

  Screens() {
    engine::setLogSink([](std::string_view) {});
    engine::FileUtils::shared().setResourcePaths({eng.dir.file("writable"), RC_RES_DIR});
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    // The three tables form a chain: activity 1002 names chapter 1, and chapter 1 lists the
    // details 1 to 12. The difficulty benchmark passes the same key 1002 when it opens its screen,
    // so the two must change together.
    write("active", {{"1002", {{"active_name", "Quorath遗产"}, {"is_active", 2}, {"active_chapterID", {1}}}}});
    json details = json::object(), ids = json::array();
    for (int d = 1; d <= 12; ++d) {
      // Every value follows from d: detail 3 gets action_point 15, combat_need 3000, image_num 1
      // and a first reward of {4, 0, 300}.
      details[std::to_string(d)] = {{"level", {d}}, {"action_point", 5 * d}, {"combat_need", 1000 * d}, {"image_num", 1 + d % 3},
                                    {"reward", {{4, 0, 100 * d}, {5, 0, d}, {4, 0, 50}}}};
      ids.push_back(d);
    }
    write("active_chapter", {{"1", {{"time_sort", 1}, {"times", 3}, {"buy", {10, 20, 50}}, {"active_detail", ids}}}});
    write("active_detail", details);
    ctx = std::make_unique<game::AppContext>(eng.services());
    ctx->network = requests;
    eng.director.runWithScene(engine::Scene::create());
    ctx->game_data->setUserStatusDataByJsonData({{"level", 12}, {"action_point", 80}, {"coin", 520}, {"server_time", 1798185600}});
    ctx->framework.openView("user_vip");
    frames(3);
  }
  ~Screens() { engine::setLogSink({}); }
  void write(const std::string& name, const json& table) {
    // The stream is a temporary, so the file is flushed and closed before write returns. It does
    // not create folders, which is why the constructor makes writable/config first.
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.director.step(1.0f / 60);
  }
  // Opens a full screen and answers its one request.
  bool open(const std::string& name, game::ScreenParamsPtr params, const json& data) {
    ctx->framework.openView(name, std::move(params));
    frames(1);
    // Exactly one request may be waiting here; with none or several, the canned data could not be
    // matched to the screen for certain, so opening counts as failed.
    if (requests->pending.size() != 1) return false;
    requests->answer(json{{"status", "0"}, {"data", data}}.dump());
    frames(3);
    return ctx->framework.static_rootControl && ctx->framework.static_rootControl->m_model->getName() == name;
  }
};

json bossReply(int rows, double hp) {
  json ranking = json::array();
  // The rows come already ordered by damage, from 100000 in row 0 down to 99001 in row 999.
  for (int i = 0; i < rows; ++i) ranking.push_back({{"name", "玩家" + std::to_string(i)}, {"hurt", 100000 - i}});
  return {{"cd_expire", 30},
          {"boss_info", {{"1", {{"hp", hp}, {"max_hp", 300000}, {"expire", 3600}, {"self_hurt", 500}, {"self_rank", 7},
                                {"killer", json::array()}, {"user_rank", ranking}}}}}};
}

void BM_WorldBossRedrawThousandRows(benchmark::State& state) {
  Screens s;
  if (!s.open("game_activity.game_activity_world_boss", nullptr, bossReply(1000, 300000))) {
    state.SkipWithError("the world boss did not open");
    return;
  }
  namespace wb = game::ui::game_activity_game_activity_world_boss;
  auto control = std::static_pointer_cast<wb::Control>(s.ctx->framework.static_rootControl);
  auto* view = static_cast<wb::View*>(control->m_view.get());
  const json reply = bossReply(1000, 250000);
  for (auto _ : state) {
    // The model gets a fresh copy each time, so the reply prepared above stays unchanged between
    // passes; copying its 1,000 rows is part of the measured time.
    control->model().takeReply(std::make_shared<json>(reply));
    view->redraw();
    s.frames(1);
  }
}
BENCHMARK(BM_WorldBossRedrawThousandRows)->Unit(benchmark::kMicrosecond);

void BM_DifficultyReloadAfterPurchase(benchmark::State& state) {
  Screens s;
  const json index = {{"index", {{"1", {{"times", 4}, {"cur_times", 3}, {"cur_buy_times", 1}}}}}};
  if (!s.open("game_activity/game_activity_second_new_new", game::makeParams({{"key", "1002"}}), index)) {
    state.SkipWithError("the difficulty screen did not open");
    return;
  }
  auto control = s.ctx->framework.static_rootControl;
  for (auto _ : state) {
    // The event goes straight to the control, so no server reply is answered inside the loop.
    control->onHandle("buy_success", nullptr);
    s.frames(1);
  }
}
BENCHMARK(BM_DifficultyReloadAfterPurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
