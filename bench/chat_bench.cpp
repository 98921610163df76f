// The chat receiver cutting and filing 10,000 frames (world and private lines of 10 to 100
// characters) handed over in chunks of 1 to 4,096 bytes, reported in MB/s of stream; and the
// world tab refreshed with 20 rows to the drawn frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/chat/chat_frame.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/pops/game_chat_pop/chat_tabs/chat_tabs.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"
#include "bench/sample_game.h"

namespace {

using json = nlohmann::json;

struct Stream {
  std::string bytes;
  std::vector<std::size_t> cuts;  // chunk sizes, 1 to 4096
};

const Stream& stream() {
  static const Stream s = [] {
    Stream out;
    std::mt19937 rng(7);
    const char* names[] = {"机甲新兵", "雷霆", "暗影猎手", "对手"};
    for (int i = 0; i < 10000; ++i) {
      std::string msg;
      const int len = 10 + static_cast<int>(rng() % 91);
      for (int k = 0; k < len; ++k) msg += (k % 3 == 0) ? "战" : "a";
      out.bytes += game::chat::encodeFrame(json{{"pzrFlag", i % 4 ? "world" : "friend"},
                                                {"uid", std::to_string(10000 + i % 50)},
                                                {"name", names[i % 4]}, {"lv", 1 + i % 60},
                                                {"head_icon", 1 + i % 8}, {"combat", 1000 + i},
                                                {"vip", 0}, {"msg", msg}});
    }
    for (std::size_t at = 0; at < out.bytes.size();) {
      const std::size_t n = 1 + rng() % 4096;
      out.cuts.push_back(n);
      at += n;
    }
    return out;
  }();
  return s;
}

void BM_ChatReceiverCutsAndFiles(benchmark::State& state) {
  const Stream& s = stream();
  for (auto _ : state) {
    game::chat::ChatReceiver receiver;
    receiver.setLog([](std::string_view) {});
    std::size_t at = 0;
    std::size_t reports = 0;
    for (std::size_t n : s.cuts) {
      if (at >= s.bytes.size()) break;
      const std::size_t take = std::min(n, s.bytes.size() - at);
      reports += receiver.receive(std::string_view(s.bytes).substr(at, take)).size();
      at += take;
    }
    benchmark::DoNotOptimize(reports);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_ChatReceiverCutsAndFiles)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- A chat tab refreshed with 20 rows, to the drawn frame ----

namespace {

namespace fs = std::filesystem;

// The world tab over a stand-in screen, drawn by the offscreen software renderer: the tab is
// told of a new list of 20 records (the refresh the chat pop sends on each report) and the
// next frame is drawn.
struct TabBench {
  TabBench() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    eng.director.setRenderer(&renderer);
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    rc_bench::installSampleConfig(eng);
    ctx.game_guide_controller.setGuideFlag(false);
    ctx.framework.openView("first_scene");
    eng.director.step(1.0f / 60);
    ctx.framework.openView("pops.game_chat_pop.chat_world");
    eng.director.step(1.0f / 60);
  }
  ~TabBench() { engine::setLogSink({}); }

  game_test::TestEngine eng;
  engine::OffscreenRenderer renderer;
  game::AppContext ctx{eng.services()};
};

void BM_ChatTabRefresh20RowsToTheDrawnFrame(benchmark::State& state) {
  TabBench b;
  json list = json::array();
  for (int i = 0; i < 20; ++i) {
    list.push_back({{"pzrFlag", "world"}, {"uid", std::to_string(10002 + i)}, {"name", "雷霆" + std::to_string(i)},
                    {"lv", 10 + i}, {"head_icon", 1 + i % 2}, {"msg", "有人组队打世界首领吗？第" + std::to_string(i) + "条"}});
  }
  game::ControlPtr tab;
  if (game::ControlPtr root = b.ctx.framework.static_rootControl) {
    auto it = root->m_chilrenList.find("pops.game_chat_pop.chat_world");
    if (it != root->m_chilrenList.end()) {
      if (auto* one = std::get_if<game::ControlPtr>(&it->second)) tab = *one;
    }
  }
  if (!tab) {
    state.SkipWithError("the world tab did not open");
    return;
  }
  for (auto _ : state) {
    tab->onHandle("worldDataChanged", json{{"content", list}});
    b.eng.director.step(1.0f / 60);
  }
}
BENCHMARK(BM_ChatTabRefresh20RowsToTheDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
