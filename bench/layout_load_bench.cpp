// Loading a layout of 200 nodes (sprites, nine-patches, TrueType and bitmap labels, buttons,
// layers, plain nodes) with a timeline: building the nodes from the parsed file (the usual case:
// cells and screens load a file many times), and parsing plus building (the first load).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "host/anim/layout_node.h"
#include "tests/support/helpers.h"

namespace {

using nlohmann::json;

// 10 rows under the root, each a node holding 19 members: 200 nodes with the root and rows.
std::string layoutText() {
  // Each level of the tree is its own json array, moved into its parent when finished. In the
  // braces below, nlohmann turns a list made up of [string, value] pairs into an object and other
  // lists into arrays, so {i * 40, 10} stays a two-number position.
  json rows = json::array();
  for (int r = 0; r < 10; ++r) {
    json children = json::array();
    for (int i = 0; i < 19; ++i) {
      std::string name = "m_" + std::to_string(r) + "_" + std::to_string(i);
      // Tags stay distinct across the file because i is below 100: row 3, member 4 gets 304.
      json n = {{"name", name}, {"position", {i * 40, 10}}, {"tag", r * 100 + i}};
      // With i from 0 to 18 the first three kinds come up three times in a row of nodes and the
      // other five twice: 3 * 3 + 5 * 2 = 19. Changing the member count shifts this mix, and with
      // it what the timings stand for.
      switch (i % 8) {
        case 0: n["type"] = "sprite"; n["frame"] = "bg_cell_black.png"; break;
        case 1: n["type"] = "scale9Sprite"; n["frame"] = "bg_info_blue.png"; n["size"] = {200, 50};
                n["insets"] = {10, 10, 10, 10}; break;
        case 2: n["type"] = "labelTTF"; n["text"] = "等级 " + std::to_string(i); n["font"] = "Helvetica";
                n["fontSize"] = 20; break;
        case 3: n["type"] = "labelBMFont"; n["text"] = std::to_string(r * 1000 + i);
                n["font"] = "font/comm_num_small.fnt"; break;
        case 4: n["type"] = "controlButton"; n["frame"] = "btn_title_blue.png"; n["text"] = "确定";
                n["callback"] = "onMainBtnClick"; n["size"] = {150, 56}; break;
        case 5: n["type"] = "colorLayer"; n["size"] = {100, 20}; n["color"] = {0, 0, 0}; n["opacity"] = 120; break;
        // The only kind with keyframes: opacity goes from 0 to 255 over 0.3 s, under the same name
        // and length as the timeline declared in the document below. Two per row makes 20 animated
        // sprites.
        case 6: n["type"] = "sprite"; n["frame"] = "icon_reward.png";
                n["keyframes"] = {{"aniShow", {{"opacity", {{0, 0}, {0.3, 255}}}}}}; break;
        default: n["type"] = "node"; n["size"] = {40, 40}; break;
      }
      children.push_back(std::move(n));
    }
    rows.push_back({{"type", "node"}, {"name", "m_row_" + std::to_string(r)}, {"position", {0, r * 60}},
                    {"children", std::move(children)}});
  }
  json doc = {{"timelines", {{{"name", "aniShow"}, {"duration", 0.3}}}},
              {"root", {{"type", "layer"}, {"size", {960, 640}}, {"children", std::move(rows)}}}};
  return doc.dump();
}

struct Fixture {
  rc_test::TempDir dir;
  Fixture() {
    // Stored as .json, while the benchmarks ask for the same stem with .ccbi; a new name has to be
    // changed here and in all three create calls.
    engine::writeFileAtomically(dir.file("ccb/bench_layout_200.json"), layoutText(), true);
    engine::FileUtils::shared().addResourcePath(dir.path(), true);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("public_res/public_res.plist");
  }
};

// The function-local static is built on the first call and kept until the program exits, so both
// benchmarks, and repeated calls of either, share one file and one set of registered paths.
void prepare() { static Fixture fixture; }

void BM_LayoutLoad200(benchmark::State& state) {
  prepare();
  // Besides checking that the layout loads, this call pays for the first parse before timing
  // starts, so the loop measures building alone.
  if (!host::LayoutNode::create("ccb/bench_layout_200.ccbi")) {
    state.SkipWithError("the layout does not load");
    return;
  }
  // The returned layout is a temporary, so letting go of it falls inside the timing too.
  for (auto _ : state) benchmark::DoNotOptimize(host::LayoutNode::create("ccb/bench_layout_200.ccbi"));
}
BENCHMARK(BM_LayoutLoad200)->Unit(benchmark::kMicrosecond);

void BM_LayoutParseAndLoad200(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    // Without this, every pass after the first would find the parsed description still cached and
    // measure the same thing as BM_LayoutLoad200. The clearing itself is timed.
    host::LayoutDescCache::shared().clear();
    benchmark::DoNotOptimize(host::LayoutNode::create("ccb/bench_layout_200.ccbi"));
  }
}
BENCHMARK(BM_LayoutParseAndLoad200)->Unit(benchmark::kMicrosecond);

}  // namespace
