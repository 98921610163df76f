// The host layer's reply and config paths: parsing a reply into a node, walking a large object
// by index, decoding the ".configtea" form, and percent-encoding a typed name.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/base/config_loader.h"
#include "host/base/url_encoding.h"
#include "host/base/util_json.h"

namespace {

// A config-table-like object: n rows of a dozen fields.
std::string tableText(int n) {
  nlohmann::json t = nlohmann::json::object();
  // Keys have six digits for every size used here, so their sorted order in the object is also
  // their numeric order: 2000 rows run from 100000 to 101999.
  for (int i = 0; i < n; ++i) {
    t[std::to_string(100000 + i)] = {{"id", 100000 + i},
                                     {"name", "机器人" + std::to_string(i)},
                                     {"quality", i % 6 + 1},
                                     {"atk", 1234.5},
                                     {"def", 321},
                                     {"hp", 98765},
                                     {"skills", {1, 2, 3}},
                                     {"race", "2"},
                                     {"exchange_id", "0"},
                                     {"desc", "一段描述文字"},
                                     {"star", 5},
                                     {"rgb_sort", 0}};
  }
  return t.dump();
}

void BM_ParseTable(benchmark::State& state) {
  const std::string text = tableText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The node is built and destroyed in each iteration, so freeing the tree is part of the time.
    host::util_json node(text);
    benchmark::DoNotOptimize(node.getNodeCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTable)->Arg(100)->Arg(2000);

void BM_WalkObjectByIndex(benchmark::State& state) {
  host::util_json node(tableText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::int64_t sum = 0;
    // The count is read once per walk, leaving only the lookups in the loop.
    for (int i = 0, n = node.getNodeCount(); i < n; ++i)
      sum += node.getNodeAt(i).getNodeWithKey("quality").toInt();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The sizes reveal how getNodeAt scales. Items per second stay roughly level if a lookup costs the
// same at any index; if each one walked from the start, 40000 rows would take about 800 million
// steps.
BENCHMARK(BM_WalkObjectByIndex)->Arg(100)->Arg(2000)->Arg(20000)->Arg(40000);

void BM_ConfigTeaDecode(benchmark::State& state) {
  // Encoded once, outside the loop, under the same name that is passed to the decoder.
  const std::string tea = host::encodeConfigTea(tableText(2000), "robot_cards");
  for (auto _ : state) {
    auto text = host::decodeConfigTea(tea, "robot_cards");
    benchmark::DoNotOptimize(text->size());
  }
  // Throughput counts the encoded bytes, not the decoded text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(tea.size()));
}
BENCHMARK(BM_ConfigTeaDecode);

void BM_UrlEncoding(benchmark::State& state) {
  // Mixes characters of three UTF-8 bytes each with letters, a digit, a space and the reserved &,
  // = and /, so both plain and escaped output are exercised.
  const std::string name = "机器人 Optimus&Prime=7/号";
  for (auto _ : state) benchmark::DoNotOptimize(host::urlEncoding(name));
}
BENCHMARK(BM_UrlEncoding);

}  // namespace
