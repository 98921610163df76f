// The chat receiver cutting and filing 10,000 frames (world and private lines of 10 to 100
// characters) handed over in chunks of 1 to 4,096 bytes, reported in MB/s of stream.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "game/chat/chat_frame.h"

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
