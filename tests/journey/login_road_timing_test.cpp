// Timing of the login road, run on demand (disabled in the normal runs):
//   journey_tests --gtest_also_run_disabled_tests --gtest_filter='*LoginRoadTiming*'
// A realm serving 100 config tables of realistic size (60 to 420 rows of a dozen fields,
// names in Chinese; about 7 MB in all); a first login from start-up to the open request of the
// first battle after the post-login download, then a second login of the same phone, which
// downloads nothing, to the open request of the town. Frames run unthrottled and undrawn, so
// the wall time is the cost of the road itself (requests, parsing, file writes with their disk
// syncs), not of the frame pacing; the launch video and the story add 30 frames each (half a
// second each at 60 frames per second) on a real run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/context.h"
#include "tests/journey/journey_runner.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// One table: `rows` rows keyed "1".."rows", each a row of the kind the game's tables hold.
json makeTable(int index, int rows, std::mt19937& rng) {
  static const char* kNames[] = {"雷霆", "钢拳", "暗影", "烈焰", "寒霜", "疾风", "巨岩", "星辰"};
  std::uniform_int_distribution<int> small(0, 100), big(100, 100000), pick(0, 7);
  json table = json::object();
  for (int r = 1; r <= rows; ++r) {
    table[std::to_string(r)] = {
        {"id", r},
        {"name", fmt::format("{}{}型", kNames[pick(rng)], r)},
        {"description", fmt::format("第{}号表的第{}行：用于测试的说明文字，长度接近游戏里的描述。", index, r)},
        {"quality", small(rng) % 6 + 1},
        {"level", small(rng)},
        {"atk", big(rng)},
        {"hp", big(rng)},
        {"pdef", big(rng)},
        {"mdef", big(rng)},
        {"speed", small(rng)},
        {"reward", json::array({json::array({3, big(rng), small(rng)}), json::array({4, 0, big(rng)})})},
        {"img", fmt::format("card_{}.png", r)},
    };
  }
  return table;
}

TEST(LoginRoadTiming, DISABLED_FirstLoginWithAHundredTablesAndSecondLoginWithNone) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / fmt::format("login_timing_realm_{}", ::getpid());
  fs::create_directories(data / "config");
  std::mt19937 rng(7);
  std::uintmax_t bytes = 0;
  for (int i = 0; i < 100; ++i) {
    const fs::path file = data / "config" / fmt::format("bench_table_{:03}.config", i);
    std::ofstream(file) << makeTable(i, 60 + (i * 37) % 361, rng).dump();
    bytes += fs::file_size(file);
  }

  journey::Journey j({.realmData = data, .render = false});
  fs::remove_all(data);

  auto run = [&](const char* what, const std::string& target) {
    const std::uint64_t frames0 = j.frames();
    const auto t0 = Clock::now();
    j.startClient();
    const bool done = j.waitFor(
        [&] { return j.logCount("-------------- not find " + target) > 0 || j.screen() == target; }, 20000, what);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const std::uint64_t frames = j.frames() - frames0;
    std::printf("%s: %.1f ms wall, %llu frames stepped\n", what, ms,
                static_cast<unsigned long long>(frames));
    RecordProperty(std::string(what) + "_ms", static_cast<int>(ms));
    return done;
  };

  std::printf("realm: 100 tables, %.1f MB\n", bytes / 1e6);
  ASSERT_TRUE(run("first login (100 tables)", "battle"));
  j.stopClient();
  ASSERT_TRUE(run("second login (no table)", "game_main_scene"));
}

}  // namespace
