// The player state's hot paths: applying a whole cards_open reply (parse, apply, the card and
// equipment sorts) and a reply's _client_cache_update of 20 cards on a full store.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "game/context.h"
#include "game/game_data.h"
#include "host/base/util_json.h"
#include "tests/game/game_fixture.h"

namespace {

using game::json;

constexpr int kCards = 1000, kEquips = 1000, kItems = 200, kKinds = 60;

// Holds the engine, the context and both reply texts, prepared once. eng comes before ctx because
// the context is built from its services and must be destroyed first.
struct World {
  game_test::TestEngine eng;
  std::unique_ptr<game::AppContext> ctx;
  std::string cardsOpenReply;
  std::string deltaReply;

  World() {
    // The store's development log lines are not part of what is measured.
    engine::setLogSink([](std::string_view) {});
    // An ofstream does not create directories, so without this the tables below would silently not
    // be written.
    std::filesystem::create_directories(eng.dir.file("writable/config"));
    json detail, info, equip, equipInfo;
    for (int k = 0; k < kKinds; ++k) {
      // The tables link in two steps. For k = 7, detail "1007" has character_id 7 and quality 2,
      // and info "7" has profession 8; equip "2007" leads to equip_info "7" in the same way.
      detail[std::to_string(1000 + k)] = {{"character_id", k}, {"quality", 1 + k % 6}};
      info[std::to_string(k)] = {{"profession", 1 + k % 8}};
      equip[std::to_string(2000 + k)] = {{"equip_id", k}, {"quality", 1 + k % 6}};
      equipInfo[std::to_string(k)] = {{"sort", 1 + k % 6}};
    }
    write("character_detail", detail);
    write("character_info", info);
    write("equip", equip);
    write("equip_info", equipInfo);
    ctx = std::make_unique<game::AppContext>(eng.services());

    json cards = json::object(), equips = json::object(), items = json::object();
    json alignment = json::array(), assistant = json::array(), pos = json::object();
    for (int i = 0; i < kCards; ++i) {
      const std::string id = cardId(i);
      cards[id] = {{"id", id}, {"c_id", 1000 + i % kKinds}, {"character_id", i % kKinds},
                   {"level", i % 90}, {"pos", "-1"}, {"exp", i},
                   {"attrs", {{"atk", i}, {"hp", i * 10}}}, {"s_1", {{"avail", 2}, {"lv", 1}}}};
    }
    // Cards 0 to 8 fill the line-up and 9 to 17 the assistants. Each position takes six equips in
    // a row, so position 2 holds e12 to e17.
    for (int p = 0; p < 9; ++p) {
      alignment.push_back(cardId(p));
      assistant.push_back(cardId(9 + p));
      json row = json::array();
      for (int s = 0; s < 6; ++s) row.push_back("e" + std::to_string(p * 6 + s));
      pos[std::to_string(p)] = row;
    }
    for (int i = 0; i < kEquips; ++i) {
      const std::string id = "e" + std::to_string(i);
      equips[id] = {{"id", id}, {"c_id", 2000 + i % kKinds}, {"equip_id", i % kKinds},
                    {"level", i % 50}, {"pos", i < 54 ? i / 6 : -1}};
    }
    // The braces make a one-element array, not a number: item "100" is [1] and item "299" is
    // [200].
    for (int i = 0; i < kItems; ++i) items[std::to_string(100 + i)] = {i + 1};
    json data = {{"assistant", assistant}, {"alignment", alignment}, {"equip_pos", pos},
                 {"items", items}, {"cards", cards}, {"equip", equips},
                 {"battle_card_num", {{"position_num", 6}, {"alternate_num", 3}}},
                 {"leader_card_id", cardId(0)}, {"assis_active", json::array({true, true})},
                 {"combiner", json::object()}};
    cardsOpenReply = json{{"status", "0"}, {"data", data}, {"user_status", {{"level", 30}}}}.dump();

    json updates = json::array();
    // The step of 37 spreads the updates over the store without repeating a card; the last is 19 *
    // 37 = 703, below kCards. Card 111 goes from level 21 to 22.
    for (int i = 0; i < 20; ++i) {
      json c = cards[cardId(i * 37)];
      c["level"] = c["level"].get<int>() + 1;
      updates.push_back(c);
    }
    deltaReply = json{{"status", "0"},
                      {"data", json::object()},
                      {"user_status", {{"level", 30}}},
                      {"_client_cache_update", {{"cards", {{"cards", {{"update", updates}}}}}}}}
                     .dump();
  }
  // The id starts with the card's kind and ends with its index, padded to five digits. Card 61
  // starts with 1001 and ends with c00061, so cards of one kind still have different ids.
  static std::string cardId(int i) { return fmt::format("{}-261226090000-c{:05d}", 1000 + i % kKinds, i); }
  void write(const std::string& name, const json& table) {
    std::ofstream(eng.dir.file("writable/config/" + name + ".config")) << table.dump();
  }
};

World& world() {
  // Built on the first call and then shared, so both benchmarks work on one store and the setup
  // stays out of the timed loops.
  static World w;
  return w;
}

void BM_CardsOpenReply(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    // Parsing is inside the loop on purpose: the figure covers the reply from text to sorted
    // store.
    host::util_json root(w.cardsOpenReply);
    w.ctx->game_data->responseGameData(root);
    bool ok = w.ctx->game_data->updateCardsOpenByJsonData(root.value()["data"]);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["cards"] = w.ctx->game_data->getCardsCount();
  state.counters["equips"] = w.ctx->game_data->getEquipCount();
}
BENCHMARK(BM_CardsOpenReply)->Unit(benchmark::kMillisecond);

void BM_CacheUpdateOf20Cards(benchmark::State& state) {
  World& w = world();
  host::util_json full(w.cardsOpenReply);
  // Loads the full store before timing, so the result does not depend on whether the other
  // benchmark has run.
  w.ctx->game_data->updateCardsOpenByJsonData(full.value()["data"]);
  for (auto _ : state) {
    host::util_json root(w.deltaReply);
    // This is the free function taking the context, not the game_data member of the same name used
    // above.
    game::responseGameData(*w.ctx, root);
  }
  state.counters["cards"] = w.ctx->game_data->getCardsCount();
}
BENCHMARK(BM_CacheUpdateOf20Cards)->Unit(benchmark::kMicrosecond);

}  // namespace
