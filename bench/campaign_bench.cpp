// The campaign's hot paths: entering the stage map of a 10-stage chapter from the cached
// record to its first drawn frame, and one frame of the expedition tower during a drag (the
// parallax moves and 14 blocks, their route and the fleet drawn), on the offscreen renderer over
// the sample realm's configs.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/qiancengta/qiancengta.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

// Answers every request at once with the data the bench set for its method.
class InstantRequests : public game::RequestLayer {
 public:
  // Calls back before it returns, so whoever sends a request has its reply while still inside the
  // sending call. A url that contains none of the keys gets no callback at all, neither success
  // nor failure, so a screen waiting on it would stay waiting.
  void sendHttpRequest(Callback callback, const std::string& url, const std::string&, const json&,
                       const std::string& tag, int, bool) override {
    // The map iterates in key order and the first key found anywhere in the url wins. Of two keys
    // that both occur in a url, the one sorting first answers: "expedition" would shadow
    // "expedition.index".
    for (const auto& [part, data] : replies) {
      if (url.find(part) == std::string::npos) continue;
      host::util_json node(json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
      callback(tag, node, game::kNetOk, "0", "");
      return;
    }
  }
  // Key: a piece of the url to look for; value: the payload placed under "data". An entry has to
  // be set before the view that requests it is opened, because the answer is given during the
  // call.
  std::map<std::string, json> replies;
};

struct Bench {
  Bench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    rc_bench::installSampleConfig(eng);
    const json player = rc_bench::samplePlayer();
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    requests = std::make_shared<InstantRequests>();
    ctx.network = requests;
  }
  ~Bench() {
    ctx.network.reset();
    engine::setLogSink({});
  }
  // The temporary stream is flushed and closed at the end of its statement, so the whole table is
  // on disk before the config entry of that name is dropped. Call it before opening a view that
  // reads the table.
  void writeConfig(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
    ctx.config.deleteConfigData(name);
  }
  void frame() { eng.director.step(1.0f / 60); }

  // Declared before `ctx`, which is built from its services; members are destroyed in reverse
  // order, so the context goes first.
  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
  std::shared_ptr<InstantRequests> requests;
};

// Each pass opens the map again without closing the previous one, so the cost of replacing the
// open screen is part of the measured time.
void BM_StageMapFromCachedRecordToFirstFrame(benchmark::State& state) {
  Bench b;
  // A chapter of 10 stages of three difficulties, the fourth current.
  json chapter = {{"camp", 1}, {"open_level", 1}, {"stars", 30}, {"stage_team", json::array()},
                  {"stage_backgrd", {{"stage_bg_1_1", "stage_bg_1_2", "stage_bg_1_1"}, {"stage_fg_1"}}}};
  json stages = json::object(), entry = {{"stage", json::object()}, {"cur_star", 9}, {"reward", json::array()}};
  // Ids run from 90001 to 90010. Odd steps sit 120 higher in y and the icon 90 below the
  // position's y: i = 1 gives position (460, 370) and icon (460, 280).
  for (int i = 0; i < 10; ++i) {
    const int id = 90001 + i;
    chapter["stage_team"].push_back(id);
    stages[std::to_string(id)] = {{"stage_id", id}, {"stage_name", "关卡"}, {"stage_image", "stage_block_1"},
                                  {"position", {200 + 260 * i, 250 + (i % 2) * 120}}, {"icon_position", {200 + 260 * i, 160 + (i % 2) * 120}},
                                  {"battle_team", {1, 2, 3}}, {"item_show", {{3, 13, 1}}}, {"max_sweep", 5}, {"need_energy", 6}};
    // Only the first four stages get a record: 90001 to 90003 hold values for all three
    // difficulties, 90004 holds -1 for "0" alone. That fourth id must stay equal to
    // `next_stage_id` below, and the later six have no entry.
    if (i < 4) entry["stage"][std::to_string(id)] = i < 3 ? json{{"0", 1}, {"1", 0}, {"2", 2}} : json{{"0", -1}};
  }
  b.writeConfig("chapter_stage", stages);
  b.ctx.game_data->cacaheNetData("mapinfo", std::make_shared<json>(json{{"next_chapter", 900}, {"next_stage_id", 90004},
                                                                        {"map_info", {{"900", entry}}}, {"chapter_reward", json::array()}}));
  // The chapter row travels in the parameters instead of a config table; its id "900" has to match
  // the key in `map_info` and `next_chapter`.
  const json params = {{"stage", chapter}, {"chapter_id", "900"}};
  for (auto _ : state) {
    b.ctx.framework.openView("chapter.stage", game::makeParams(params));
    b.frame();
  }
  auto root = b.ctx.framework.static_rootControl;
  if (!root || root->m_model->getName() != "chapter.stage") state.SkipWithError("the stage map did not open");
}
BENCHMARK(BM_StageMapFromCachedRecordToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_TowerFrameDuringADrag(benchmark::State& state) {
  Bench b;
  // A tower of 15 stages (14 blocks), the start's follow-ups open.
  json rows = json::object(), enemies = json::object();
  for (int i = 1; i <= 15; ++i) {
    // The second follow-up is clamped to the last stage: 13 leads to {14, 15}, 14 to {15, 15}, and
    // 15 to an empty list.
    json follow = i < 15 ? json{i + 1, std::min(i + 2, 15)} : json::array();
    rows[std::to_string(i)] = {{"plan", 1}, {"position", {120 + 190 * (i - 1), 150 + (i % 3) * 150}}, {"anim_png", 11 + i % 3}, {"follow_up", follow}};
    // Stage 1 is the start and gets no enemy, which leaves 14 enemies for 15 rows, the number of
    // blocks checked further down.
    if (i > 1)
      enemies[std::to_string(i)] = {{"name", "敌舰"}, {"head_icon", 1}, {"buff", 1 + i % 8},
                                    {"cards", {{{"c_id", "1010"}, {"level", 10}}}}, {"reward", {{4, 0, 100}}}};
  }
  b.writeConfig("fight_forever_stage", rows);
  b.requests->replies["expedition.index"] = {{"stages", enemies}, {"compelete_stages", {2, 3, 4}}, {"can_reset", 1},
                                             {"show_buff", {{"hp", 5}}}, {"enemy_count", 3}, {"reward_all", json::array()}};
  b.ctx.framework.openView("qiancengta", game::makeParams({{"move", 44444}}));
  // Half a second of game time passes before the screen is checked and measured.
  for (int i = 0; i < 30; ++i) b.frame();
  auto root = b.ctx.framework.static_rootControl;
  if (!root || root->m_model->getName() != "qiancengta") {
    state.SkipWithError("the tower did not open");
    return;
  }
  // The cast has no runtime check, so the name test above must come first and return on any other
  // screen.
  auto& view = static_cast<game::ui::qiancengta::View&>(*root->m_view);
  // No return is needed here: once the state is skipped, the timed loop runs no passes and the
  // touch is just pressed and released.
  if (view.m_blocks.size() != 14) state.SkipWithError("not 14 blocks");
  engine::TouchDispatcher& touches = b.eng.director.getTouchDispatcher();
  touches.touchBegan(1, {700, 300});
  float x = 700, step = -6;
  for (auto _ : state) {
    x += step;
    // The turn comes one step past the limit, and the next move is back inside, so the direction
    // flips once per end. From 700 the finger goes down to 94, then up to 904, and back.
    if (x < 100 || x > 900) step = -step;
    // The move precedes the step, so every measured frame has a new finger position to react to.
    touches.touchMoved(1, {x, 300});
    b.frame();
  }
  touches.touchEnded(1, {x, 300});
}
BENCHMARK(BM_TowerFrameDuringADrag)->Unit(benchmark::kMicrosecond);

}  // namespace

