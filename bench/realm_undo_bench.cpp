// What answering a request whole costs (realm/rules/undo.h): the same game-server requests on the
// sample realm in process, through the token rule alone (the reference) and through the undo
// that keeps the caller's record and the world's shared parts before the handler runs.
//   build/release/bench/realm_undo_bench
#include <benchmark/benchmark.h>

#include <string>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/rules/tokens.h"
#include "realm/rules/undo.h"
#include "tests/support/sample_tokens.h"

namespace {

struct Sample {
  realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  realm::HandlerTable table = realm::game_handlers();
  realm::World world;
  std::string fresh;  // a new player's token, made as the master server makes one
  Sample() {
    world.players = realm::players_by_token(data.players);
    realm::Request r;
    r.server = realm::Server::master;
    r.params = {{"account", "bench"}, {"server_name", "1"}};
    r.configs = &data.configs;
    r.world = &world;
    realm::Player passing;
    fresh = realm::master_handlers().at("new_user")(r, passing).data["uid"].get<std::string>();
  }

  realm::Request request(const std::string& method, realm::Params params, const std::string& token) {
    realm::Request r;
    r.method = method;
    r.params = std::move(params);
    r.params.emplace("user_token", token);
    r.configs = &data.configs;
    r.world = &world;
    return r;
  }
};

// state.range(0): 0 the token rule alone, 1 whole or not at all; state.range(1): 0 the sample
// player 10001 (a record of 26 kB), 1 a new player (3 kB).
void run(benchmark::State& state, const std::string& method, realm::Params params) {
  Sample s;
  const std::string token = state.range(1) == 1 ? s.fresh : std::string(rc_test::kSampleToken);
  const realm::Request request = s.request(method, std::move(params), token);
  const realm::Handler& handler = s.table.at(method);
  const bool whole = state.range(0) == 1;
  for (auto _ : state) {
    realm::Reply reply = whole ? realm::answer_whole(handler, request, s.world, false)
                               : realm::answer_for_token(handler, request, s.world, false);
    benchmark::DoNotOptimize(reply);
  }
  state.SetLabel(std::string(whole ? "whole (undo kept)" : "token rule alone") +
                 (state.range(1) == 1 ? ", new player" : ", sample player"));
}

// The post-login download: the largest reply, a success.
void BM_CardsOpen(benchmark::State& state) { run(state, "cards.open", {}); }
BENCHMARK(BM_CardsOpen)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A small read (the missions' list), a success.
void BM_OnceIndex(benchmark::State& state) { run(state, "reward.once_index", {}); }
BENCHMARK(BM_OnceIndex)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A refusal (a stage never won): the undo puts the record back.
void BM_RefusedSweep(benchmark::State& state) {
  run(state, "forward.sweep", {{"chapter", "101"}, {"stage_step", "5"}, {"diffculty_step", "2"}, {"times", "1"}});
}
BENCHMARK(BM_RefusedSweep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
