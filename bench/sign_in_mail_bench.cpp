// The announcement pop from its opening to its first frame with 40 announcements of 2,000
// characters each (rich labels with coloured spans, each heading drawn four times), and the
// sign-in grid of 31 cells redrawn on a tab switch.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/ui/daily_sign/daily_sign.h"
#include "tests/game/game_fixture.h"
#include "rc_paths.h"

namespace {

using game::json;

// Times two text-heavy or cell-heavy pops over a real screen, with requests going to a fake. World
// writes generated tables, creates the context, swaps in the fake and opens the root screen that
// the pops are opened over. The announcement benchmark reopens its pop in each iteration, while
// the sign-in one opens its pop once, answers its request and then only redraws it.
constexpr int kAnnouncements = 40;
constexpr int kTextChars = 2000;
constexpr int kSignDays = 31;

// Here n counts Chinese characters, not bytes or tags. For 2000 it emits 20 spans, each colouring
// the first 20 characters of its hundred. A length ending within those 20, such as 2010, would
// leave the last span open.
std::string longText(int n) {
  // Chinese text with a coloured span every 100 characters.
  static const char* kWords[] = {"指", "挥", "官", "欢", "迎", "回", "来", "活", "动", "奖"};
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0) out += "[color=FFFFCC00]";
    out += kWords[i % 10];
    if (i % 100 == 19) out += "[/color]";
  }
  return out;
}

struct World {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::shared_ptr<game_test::FakeRequests> fake = std::make_shared<game_test::FakeRequests>();

  World() {
    engine::setLogSink([](std::string_view) {});
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    json adver = json::object(), loop = json::object(), coin = json::object();
    const std::string text = longText(kTextChars);
    for (int i = 1; i <= kAnnouncements; ++i)
      adver[std::to_string(i)] = {{"title", "公告" + std::to_string(i)}, {"mark", i % 3}, {"adver_type", 1 + i % 3},
                                  {"ad_title", "[color=FFFF6666]标题[/color]" + std::to_string(i)}, {"word", text}};
    for (int d = 1; d <= kSignDays; ++d) {
      loop[std::to_string(d)] = {{"award", {{4, 0, 100 * d}}}, {"vip_extra", {{1, 2}}}};
      coin[std::to_string(d)] = {{"award", {{5, 0, 10 * d}}}};
    }
    std::ofstream(eng.dir.file("writable/config/adver.config")) << adver.dump();
    std::ofstream(eng.dir.file("writable/config/daily_award_loop.config")) << loop.dump();
    std::ofstream(eng.dir.file("writable/config/month_award_coin.config")) << coin.dump();
    ctx = std::make_unique<game::AppContext>(eng.services());
    // Set before any screen opens, so that requests from the screens reach the fake.
    ctx->network = fake;
    ctx->game_url->LOGIC_URL = "http://bench";
    ctx->game_data->setUserStatusDataByJsonData({{"uid", "10001"}, {"level", 12}, {"vip", 1}, {"server_time", 1798185600}});
    ctx->framework.openView("first_scene");
    frame();
  }
  ~World() {
    // Releases the context while the log is still silenced and the engine and fake are still
    // alive.
    ctx.reset();
    engine::setLogSink({});
  }
  void frame() { eng.director.step(1.0f / 60.0f); }
  game::ControlPtr root() { return ctx->framework.static_rootControl; }
};

void BM_AnnouncementsOpenToFirstFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    w.root()->openView("sign_page/announcement");
    w.frame();  // built, entered and drawn once
    state.PauseTiming();
    // Closing is untimed, and the next iteration then opens the pop afresh. The extra frame keeps
    // work left over from closing out of the next measurement.
    w.root()->closeView("sign_page/announcement");
    w.frame();
    state.ResumeTiming();
  }
  state.counters["announcements"] = kAnnouncements;
}
BENCHMARK(BM_AnnouncementsOpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SignInGridTabSwitch(benchmark::State& state) {
  World w;
  w.root()->openView("daily_sign");
  // The answer must follow openView, which is what sends the request. The fake takes the reply as
  // JSON text, hence the dump.
  w.fake->answer(json{{"status", "0"}, {"data", {{"score", 12}, {"reward", {"t"}}, {"coin_days", 3}, {"coin_status", 1}}}}.dump());
  w.frame();
  w.frame();
  game::ControlPtr pop;
  for (auto& [name, entry] : w.root()->m_chilrenList)
    if (name == "daily_sign") pop = std::get<game::ControlPtr>(entry);
  // Checked before the casts below, which rely on this entry being the daily_sign pop.
  if (!pop) {
    state.SkipWithError("the sign-in pop did not open");
    return;
  }
  auto& model = static_cast<game::ui::daily_sign::Model&>(*pop->m_model);
  auto& view = static_cast<game::ui::daily_sign::View&>(*pop->m_view);
  bool luxury = false;
  for (auto _ : state) {
    // What a tab switch does: the tab's key becomes current and the pop redraws its grid.
    luxury = !luxury;
    // The flag flips first, so the first pass shows the luxury tab and passes then alternate. The
    // reported time is therefore an average over both tabs.
    model.m_tab = luxury ? game::sign_in::kLuxuryTab : game::sign_in::kDailyTab;
    view.redraw();
    w.frame();
  }
  state.counters["cells"] = static_cast<double>(view.m_cells.size());
}
BENCHMARK(BM_SignInGridTabSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
