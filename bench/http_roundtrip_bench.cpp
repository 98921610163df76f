// Sequential GET round trips to a loopback server through HttpClient, driven the way the game
// drives it (send, then poll until the reply), against a blocking cpp-httplib client on the same
// server as the baseline: the difference is the client's per-request overhead.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "engine/platform/http_client.h"
#include "tests/support/loopback_http_server.h"

namespace {

rc_test::LoopbackHttpServer& server() {
  static rc_test::LoopbackHttpServer* s = [] {
    auto* created = new rc_test::LoopbackHttpServer();  // lives for the whole run
    created->routes().Get("/api/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"0","data":{"stage_info":1}})", "application/json");
    });
    created->start();
    return created;
  }();
  return *s;
}

void BM_HttpClientRoundTrip(benchmark::State& state) {
  const std::string url = server().url("/api/?method=forward.pre_forward&user_token=x&");
  engine::HttpClient client;
  for (auto _ : state) {
    bool done = false;
    client.get(url, "bench", [&](engine::HttpResponse r) {
      if (!r.succeed) throw std::runtime_error(r.error);
      done = true;
    });
    while (!done) client.poll();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HttpClientRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_BaselineBlockingRoundTrip(benchmark::State& state) {
  httplib::Client client("127.0.0.1", server().port());
  client.set_keep_alive(true);
  for (auto _ : state) {
    auto res = client.Get("/api/?method=forward.pre_forward&user_token=x&");
    if (!res || res->status != 200) throw std::runtime_error("baseline request failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineBlockingRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
