// Hero list cells as a card grid uses them: 100 recycled card tray cells refilled from 100 owned
// cards (what a scroll through the bag's card page does), the same for the small hero list
// item, and 100 tray cells built and filled from scratch (the first screen of a grid).
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "host/anim/layout_node.h"
#include "tests/game/game_fixture.h"

namespace {

using game::json;

// 100 cards over 20 kinds means each kind is owned five times, with c_id 1000 to 1019.
constexpr int kCells = 100, kKinds = 20;

// Sets up config tables and owned cards without a renderer or a director step, so the benchmarks
// time the cell code alone and no drawing.
struct World {
  game_test::TestEngine eng;
  // Held by pointer so that the context can be created after the config files are written;
  // declared after `eng`, it is also destroyed before it.
  std::unique_ptr<game::AppContext> ctx;
  std::vector<json> cards;

  World() {
    // Development log lines (missing frames of the placeholder art) are not measured.
    engine::setLogSink([](std::string_view) {});
    // An output stream does not create missing directories, and `write` does not report a failed
    // open, so the folder has to exist first.
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    json detail, info;
    for (int k = 0; k < kKinds; ++k) {
      // `character_id` k points to row k of the info table. Kind 7, for example, gets quality 2,
      // card_type 2, step 3, star 1 and profession 8.
      detail[std::to_string(1000 + k)] = {{"character_id", k},  {"quality", 1 + k % 6}, {"card_type", k % 5},
                                          {"step", k % 4},      {"star", k % 3},        {"img", "hadrune"},
                                          {"name", "机甲"}};
      info[std::to_string(k)] = {{"profession", 1 + k % 8}, {"name", "机甲"}};
    }
    write("character_detail", detail);
    write("character_info", info);
    ctx = std::make_unique<game::AppContext>(eng.services());

    json owned = json::object(), team = json::array(), assistant = json::array();
    for (int i = 0; i < kCells; ++i) {
      const std::string id = "c" + std::to_string(i);
      json card = {{"id", id}, {"c_id", 1000 + i % kKinds}, {"character_id", i % kKinds}, {"level", 1 + i % 90},
                   {"name", "机甲" + std::to_string(i)}};
      // The map takes its copy before the card is moved into the vector; swapped, it would store a
      // moved-from value. Index i in `cards` stays the card with id "c" + i.
      owned[id] = card;
      cards.push_back(std::move(card));
    }
    // c0 to c8 form the team and c9 to c17 the assistants, so 18 of the 100 cards are in use and
    // no card is in both lists.
    for (int p = 0; p < 9; ++p) {
      team.push_back("c" + std::to_string(p));
      assistant.push_back("c" + std::to_string(9 + p));
    }
    ctx->game_data->setCardsByJsonData(owned);
    ctx->game_data->setTeamByJsonData(team);
    ctx->game_data->setAssistantByJsonData(assistant);
  }
  ~World() { engine::setLogSink({}); }

  void write(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
  }
};

void BM_RefillCardTrayCells(benchmark::State& state) {
  World w;
  game::GameUtil& util = *w.ctx->game_util;
  std::vector<game::CellPtr> cells;
  // Built once outside the timed loop, so only the refilling is measured.
  for (int i = 0; i < kCells; ++i) cells.push_back(util.createCardSalverByCCB());
  int shift = 0;
  for (auto _ : state) {
    // Each pass shows every cell another card, as scrolling does.
    ++shift;
    // In pass 1 cell 0 shows c1 and cell 99 wraps to c0. Consecutive passes never give a cell the
    // same card, nor the same kind, so a refill cannot be a repeat of the last one.
    for (int i = 0; i < kCells; ++i) util.setCardSalveDatarByCCB(cells[i].get(), w.cards[(i + shift) % kCells]);
    benchmark::ClobberMemory();
  }
  // Passes times 100 cells, divided by the measured time: 50 passes in one second read as 5,000
  // cells/s.
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCells,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RefillCardTrayCells)->Unit(benchmark::kMicrosecond);

void BM_RefillHeroListItems(benchmark::State& state) {
  World w;
  game::GameUtil& util = *w.ctx->game_util;
  std::vector<game::CellPtr> cells;
  for (int i = 0; i < kCells; ++i) cells.push_back(util.createHeroListItemByCCB());
  int shift = 0;
  for (auto _ : state) {
    ++shift;
    // Same rotation of cards as in the tray benchmark, which keeps the two rates comparable.
    for (int i = 0; i < kCells; ++i) util.setHeroListItemInfoByTable(cells[i].get(), w.cards[(i + shift) % kCells]);
    benchmark::ClobberMemory();
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCells,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RefillHeroListItems)->Unit(benchmark::kMicrosecond);

void BM_BuildAndFillCardTrayCells(benchmark::State& state) {
  World w;
  game::GameUtil& util = *w.ctx->game_util;
  for (auto _ : state) {
    // The vector lives inside the pass, so destroying it and releasing its cells is timed along
    // with building them.
    std::vector<game::CellPtr> cells;
    // Reserving up front keeps vector regrowth out of the figure.
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) cells.push_back(util.createCardSalverByCCB(w.cards[i]));
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCells,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildAndFillCardTrayCells)->Unit(benchmark::kMicrosecond);

}  // namespace
