// One frame (the director's step: every control's tick, the actions, the draw on the offscreen
// software renderer at 960 x 640) of the older summon's result pop "game_gacha.gacha_pop" once
// its ten cards have flown to their places, over the real framework with the sample player.
// gacha_bench's BM_TenRevealFrame is the live ten reveal's frame to set beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/request_layer.h"
#include "game/ui/game_gacha/gacha_pop/old_result_pop.h"
#include "bench/instant_requests.h"
#include "rc_paths.h"
#include "tests/game/test_engine.h"
#include "bench/sample_game.h"

namespace {

namespace fs = std::filesystem;
using game::json;

using rc_bench::InstantRequests;

// Everything up to the loop is untimed setup, repeated whenever the library calls the function
// again to settle its iteration count.
void BM_OlderTenRevealFrameAfterTheFlight(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment; otherwise SDL gets its
  // silent one, so no sound device is needed. It has to come before anything opens audio.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::setLogSink([](std::string_view) {});
  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer(960, 640);
  eng.director.setRenderer(&renderer);
  eng.files.addResourcePath(RC_RES_DIR);
  eng.files.addResourcePath(RC_GEN_RES_DIR);
  rc_bench::installSampleConfig(eng);
  {
    // This scope ends the context before the log sink is put back, so lines logged during its
    // teardown are dropped as well.
    game::AppContext ctx{eng.services()};
    const json player = rc_bench::samplePlayer();
    ctx.game_data->setUserStatusDataByJsonData(player["user_status"]);
    ctx.game_data->updateCardsOpenByJsonData(player["cards_open"]);
    auto requests = std::make_shared<InstantRequests>();
    // The canned reply, keyed by request name, is in place before the summon screen opens and can
    // ask for it.
    requests->replies["gacha.get_all_gacha"] = {{"gacha_all", {{"1001", 1}, {"2001", 1}, {"3001", 1}, {"4001", 1}}},
                                                {"gacha_freetimes", {{"2001", 100}}},
                                                {"energy_slot", 40}};
    ctx.network = requests;
    auto frame = [&] { eng.director.step(1.0f / 60); };
    ctx.framework.openView("game_gacha");
    frame();
    // The keys of the first ten cards the player owns serve as the newly drawn ones. A player with
    // only seven would give seven, which the check after the wait turns into a skipped run.
    json cards = json::array();
    for (auto it = player["cards_open"]["cards"].begin(); it != player["cards_open"]["cards"].end() && cards.size() < 10; ++it)
      cards.push_back(it.key());
    ctx.framework.openView("game_gacha.gacha_pop",
                           game::makeParams({{"data", {{"new_card", cards}}}, {"gacha_type", "1001"}, {"btntag", 300}}));
    frame();
    game::ControlPtr root = ctx.framework.static_rootControl;
    game::ControlPtr pop;
    if (root) {
      auto it = root->m_chilrenList.find("game_gacha.gacha_pop");
      if (it != root->m_chilrenList.end()) {
        // get_if leaves pop null when the entry holds another alternative, so that case ends in
        // the skip below instead of an exception.
        if (auto single = std::get_if<game::ControlPtr>(&it->second)) pop = *single;
      }
    }
    // A plain pointer into the control's m_view: it stays valid because pop holds the control for
    // the rest of the scope.
    auto* view = pop ? dynamic_cast<game::ui::old_summon_result::PopView*>(pop->m_view.get()) : nullptr;
    // Steps until the tenth card has arrived, for at most 600 frames, or 10 s of game time; a null
    // view skips the wait.
    for (int i = 0; view && i < 60 * 10 && view->m_arrived < 10; ++i) frame();
    if (!view || view->m_arrived < 10 || cards.size() < 10) {
      state.SkipWithError("the older pop did not open with ten arrived cards");
      ctx.network.reset();
      return;
    }
    // The passes are successive frames of one open pop, never reset, so game time moves on by 1/60
    // s with each.
    for (auto _ : state) frame();
    state.counters["cells"] = static_cast<double>(view->m_arrived);
    // Drops the context's share of the request layer while the context is still whole; the local
    // pointer then frees it on leaving the scope, ahead of ctx, which was declared earlier.
    ctx.network.reset();
  }
  engine::setLogSink({});
}
BENCHMARK(BM_OlderTenRevealFrameAfterTheFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
