// Decoding a config-sized JSON object (about 5 MB: rows keyed by id text, mixed numeric, text,
// list and switch fields, Chinese texts) into nlohmann values through jsonDecode, beside
// nlohmann's own parser and, as references on the same bytes, simdjson's and RapidJSON's
// documents. The host's util_json documents (replies, config tables) of some size lie in a heap
// arena; the size sweep compares them with the usual heap's decode and release.
#include <benchmark/benchmark.h>

#include <string>

#include <rapidjson/document.h>
#include <simdjson.h>

#include "engine/platform/json.h"
#include "game/game_config.h"
#include "host/base/util_json.h"

namespace {

const std::string& configText() {
  static const std::string text = [] {
    const char* names[] = {"钢铁战士", "雷霆机甲", "暗影猎手", "烈焰先锋", "寒冰守卫"};
    std::string out = "{";
    int id = 10001;
    while (out.size() < 5 * 1024 * 1024) {
      if (id != 10001) out += ",";
      out += "\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) +
             ",\"name\":\"" + names[id % 5] + std::to_string(id % 97) +
             "\",\"desc\":\"对敌方前排造成大量伤害，并有几率眩晕目标两回合。\",\"atk\":" +
             std::to_string(100 + id % 900) + ",\"hp\":" + std::to_string(1000 + id % 9000) +
             ".5,\"quality\":" + std::to_string(1 + id % 6) + ",\"skills\":[" +
             std::to_string(id * 10 + 1) + "," + std::to_string(id * 10 + 2) +
             "],\"icon\":\"hero_" + std::to_string(id) + ".png\",\"open\":" +
             (id % 2 ? "true" : "false") + ",\"rate\":0." + std::to_string(id % 1000) + "}";
      ++id;
    }
    out += "}";
    return out;
  }();
  return text;
}

// The first rows of the table, about `bytes` long.
std::string tableOf(std::size_t bytes) {
  const std::string& all = configText();
  const std::size_t cut = all.find("},\"", bytes);
  return cut == std::string::npos ? all : all.substr(0, cut + 1) + "}";
}

void BM_JsonDecodeConfig(benchmark::State& state) {
  const std::string& text = configText();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::optional<nlohmann::json> value = engine::jsonDecode(text);
    rows = value ? value->size() : 0;
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_JsonDecodeConfig)->Unit(benchmark::kMillisecond);

// The same, the tree freed by jsonRelease (as the reply and config documents free theirs).
void BM_JsonDecodeConfigReleased(benchmark::State& state) {
  const std::string& text = configText();
  for (auto _ : state) {
    std::optional<nlohmann::json> value = engine::jsonDecode(text);
    benchmark::DoNotOptimize(value);
    if (value) engine::jsonRelease(*value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonDecodeConfigReleased)->Unit(benchmark::kMillisecond);

// The same, with the release of the decoded tree left out of the timing (a config table is
// decoded once and kept).
void BM_JsonDecodeConfigKept(benchmark::State& state) {
  const std::string& text = configText();
  for (auto _ : state) {
    std::optional<nlohmann::json> value = engine::jsonDecode(text);
    benchmark::DoNotOptimize(value);
    state.PauseTiming();
    value.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonDecodeConfigKept)->Unit(benchmark::kMillisecond);

// The game's decode through the reply and config road (host util_json), freeing included: the
// document lies in a heap arena, freed at once.
void BM_UtilJsonDecodeConfig(benchmark::State& state) {
  const std::string& text = configText();
  for (auto _ : state) {
    host::util_json node(text);
    benchmark::DoNotOptimize(node.isEmpty());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UtilJsonDecodeConfig)->Unit(benchmark::kMillisecond);

// Documents of several sizes, through util_json (an arena from engine::kJsonArenaMinBytes up)
// and through jsonDecode and jsonRelease in the usual heap.
void BM_UtilJsonDecodeSized(benchmark::State& state) {
  const std::string text = tableOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    host::util_json node(text);
    benchmark::DoNotOptimize(node.isEmpty());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UtilJsonDecodeSized)->Arg(2000)->Arg(16000)->Arg(256000)->Arg(1000000);

void BM_JsonDecodeReleasedSized(benchmark::State& state) {
  const std::string text = tableOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::optional<nlohmann::json> value = engine::jsonDecode(text);
    benchmark::DoNotOptimize(value);
    if (value) engine::jsonRelease(*value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonDecodeReleasedSized)->Arg(2000)->Arg(16000)->Arg(256000)->Arg(1000000);

// A config table's first read through the game's config store: the file's node decoded, and the
// table the store keeps for its callers made from it (then dropped, so every read is a first).
void BM_ConfigStoreFirstTableRead(benchmark::State& state) {
  const std::string& text = configText();
  game::ConfigStore store([&text](const std::string&, bool flag) {
    return flag ? host::util_json() : host::util_json(text);
  });
  for (auto _ : state) {
    game::TablePtr table = store.getConfigTable("hero");
    benchmark::DoNotOptimize(table->size());
    state.PauseTiming();
    store.deleteConfigData("hero");
    table.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConfigStoreFirstTableRead)->Unit(benchmark::kMillisecond);

// nlohmann's own parser into the same value type: what decoding cost before.
void BM_NlohmannParseConfig(benchmark::State& state) {
  const std::string& text = configText();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(value.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParseConfig)->Unit(benchmark::kMillisecond);

// References on the same bytes, each into its own document type (freed every iteration).
void BM_ReferenceSimdjsonDom(benchmark::State& state) {
  const std::string& text = configText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("simdjson refused the document");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReferenceSimdjsonDom)->Unit(benchmark::kMillisecond);

void BM_ReferenceRapidJson(benchmark::State& state) {
  const std::string& text = configText();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
      state.SkipWithError("RapidJSON refused the document");
      break;
    }
    benchmark::DoNotOptimize(doc.MemberCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReferenceRapidJson)->Unit(benchmark::kMillisecond);


}  // namespace
