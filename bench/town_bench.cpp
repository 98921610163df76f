// The town's hot paths on the sample player, drawn by the offscreen software renderer: from the
// "user_npc_info" reply to the first drawn frame of the town with its top bar and pop menu, and
// the main-page listener (countdown, every red dot, the menu's points) per reply.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

// Keeps each request until the bench answers it.
class HeldRequests : public game::RequestLayer {
 public:
  void sendHttpRequest(Callback callback, const std::string& url, const std::string&, const json&,
                       const std::string& tag, int, bool) override {
    pending.push_back({std::move(callback), url, tag});
  }
  // Answers the first request whose URL holds `part` with this data; false when none waits.
  bool answer(std::string_view part, const json& data) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->url.find(part) == std::string::npos) continue;
      Held held = std::move(*it);
      pending.erase(it);
      host::util_json node(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
      held.callback(held.tag, node, game::kNetOk, "0", "");
      return true;
    }
    return false;
  }
  struct Held {
    Callback callback;
    std::string url, tag;
  };
  std::vector<Held> pending;
};

struct Bench {
  Bench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    rc_bench::installSampleConfig(eng);
    player = rc_bench::samplePlayer();
    std::ifstream townPart(std::string(RC_SOURCE_DIR) + "/realm/data/players/10001.d/town.json");
    npcs = json::parse(townPart)["town"]["npcs"];
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    requests = std::make_shared<HeldRequests>();
    ctx.network = requests;
  }
  ~Bench() {
    ctx.network.reset();
    engine::setLogSink({});
  }
  void frame() { eng.director.step(1.0f / 60); }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
  std::shared_ptr<HeldRequests> requests;
  json player, npcs;
};

// A main page that lights every dot the town and its menu read, with a running countdown.
json everyDot() {
  return {{"alerts",
           {{"reward_once", {1500, 2500, 3001}}, {"reward_daily", 1}, {"server_daily_award_status", 1},
            {"reward_enegy", 1}, {"daily_award", 1}, {"coin_status", 1}, {"free_card_gacha", 1},
            {"free_equip_gacha", 1}, {"notify", 3}, {"friend_apply", 1}, {"friend_action_point", 1},
            {"rank_down", 1}, {"active_show", {7, 9}}, {"expedition_can_reset", 1}}},
          {"online_award_status", {100, 700, 0}},
          {"mission", {{"id", 1001}, {"state", 0}}},
          {"shop_record", {{"3", 2}}}};
}

void BM_NpcInfoReplyToFirstTownFrame(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    state.PauseTiming();
    b.requests->pending.clear();
    b.ctx.framework.openView("game_main_scene");
    state.ResumeTiming();
    if (!b.requests->answer("user.npc_info", {{"npcs", b.npcs}})) {
      state.SkipWithError("the town sent no user_npc_info");
      break;
    }
    b.frame();
  }
  auto root = b.ctx.framework.static_rootControl;
  if (!root || root->m_model->getName() != "game_main_scene" || !root->hasChild("game_main_scene/user_info_node") ||
      !root->hasChild("game_main_scene.main_pop_menu")) {
    state.SkipWithError("the town with its top bar and menu did not open");
  }
}
BENCHMARK(BM_NpcInfoReplyToFirstTownFrame)->Unit(benchmark::kMillisecond);

void BM_MainPageListenerPerReply(benchmark::State& state) {
  Bench b;
  b.ctx.framework.openView("game_main_scene");
  b.requests->answer("user.npc_info", {{"npcs", b.npcs}});
  b.frame();
  auto town = std::dynamic_pointer_cast<game::ui::game_main_scene::Control>(b.ctx.framework.static_rootControl);
  if (!town) {
    state.SkipWithError("the town did not open");
    return;
  }
  const json data = everyDot();
  b.ctx.game_mark_data->handleMainPageData(data);
  for (auto _ : state) {
    town->updateDataByMainPage(data);
    b.frame();  // the menu's "redpoint" is handled
  }
}
BENCHMARK(BM_MainPageListenerPerReply)->Unit(benchmark::kMicrosecond);

// The frame alone, for reference: one step of the idle town.
void BM_IdleTownFrame(benchmark::State& state) {
  Bench b;
  b.ctx.framework.openView("game_main_scene");
  b.requests->answer("user.npc_info", {{"npcs", b.npcs}});
  b.frame();
  for (auto _ : state) b.frame();
}
BENCHMARK(BM_IdleTownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
