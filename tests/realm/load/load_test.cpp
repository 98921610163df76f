// The realm under 200 clients at once for a few seconds (loopback only): every request
// answered, every client's state its own and none lost, and the request log still bounded;
// the same beside 1,000 idle connections held open; and clients whose request comes late
// answered beside crowds that dribble their heads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "realm/http/request_log.h"
#include "realm/realm.h"
#include "tests/realm/http/loopback_socket.h"
#include "tests/realm/load/idle_crowd.h"
#include "tests/realm/load/load_mix.h"
#include "tests/support/sample_tokens.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string faults_of(const realm_load::Figures& f) {
  std::string out;
  for (const std::string& line : f.faults) out += line + "\n";
  return out;
}

TEST(RealmLoad, TwoHundredClientsAtOnceEachKeepTheirOwnState) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  constexpr int kClients = 200;
  const realm_load::Figures f = realm_load::run(realm.url(realm::Server::master), realm.url(realm::Server::game),
                                                kClients, std::chrono::milliseconds(3000), "t");
  EXPECT_EQ(f.signed_in, std::size_t{kClients}) << faults_of(f);
  EXPECT_EQ(f.errors, 0u) << faults_of(f);
  EXPECT_EQ(f.idle_clients, 0u) << "every client finished rounds of its own";
  EXPECT_GT(f.requests, std::size_t{5 * kClients});
  // The log holds the newest of the rounds' requests and the sign-ins (three a client), no more
  // than its bound.
  EXPECT_EQ(realm.requests().size(),
            std::min(f.requests + 3 * kClients, realm::http::LogBounds{}.max_requests));
  realm.stop();
}

// 1,000 connections held open on the game server, sending nothing (opened again as the server
// closes them at its deadline), take no worker: the 200 clients' requests are all answered, in
// milliseconds. The figures beside an empty server's are printed.
TEST(RealmLoad, AThousandIdleConnectionsHeldDelayNoRequest) {
  ASSERT_GE(realm_load::raise_descriptor_limit(), 4096u) << "the crowd needs two descriptors a connection";
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  constexpr int kClients = 200;
  const std::string master = realm.url(realm::Server::master);
  const std::string game = realm.url(realm::Server::game);
  const realm_load::Figures empty = realm_load::run(master, game, kClients, milliseconds(2000), "e");
  realm_load::Figures held;
  std::size_t failed = 0;
  {
    realm_load::IdleCrowd crowd(realm.port(realm::Server::game), 1000, realm_load::IdleCrowd::Kind::idle);
    held = realm_load::run(master, game, kClients, milliseconds(3000), "i");
    failed = crowd.failed();
  }
  std::printf("200 clients, empty server: %.0f requests/s, p50 %.1f ms, p99 %.1f ms\n",
              static_cast<double>(empty.requests) / empty.seconds, empty.percentile(0.5), empty.percentile(0.99));
  std::printf("200 clients, 1,000 idle held: %.0f requests/s, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              static_cast<double>(held.requests) / held.seconds, held.percentile(0.5), held.percentile(0.99),
              held.percentile(1.0));
  RecordProperty("idle_p99_ms", static_cast<int>(held.percentile(0.99)));
  RecordProperty("empty_p99_ms", static_cast<int>(empty.percentile(0.99)));
  EXPECT_EQ(failed, 0u) << "every idle connection was let in";
  EXPECT_EQ(empty.errors, 0u) << faults_of(empty);
  EXPECT_EQ(held.signed_in, std::size_t{kClients}) << faults_of(held);
  EXPECT_EQ(held.errors, 0u) << faults_of(held);
  EXPECT_EQ(held.idle_clients, 0u) << "every client finished rounds of its own";
  // In milliseconds, not after the idle ones (the bound leaves room for a slow build on a busy
  // machine, where the empty server's own figure is large too).
  EXPECT_LT(held.percentile(0.99), std::max(1000.0, 5 * empty.percentile(0.99)));
  realm.stop();
}

// Beside a crowd that dribbles its heads, a client whose whole request comes 0.3 s after its
// connect is answered, as are prompt ones, quickly; with 40 of them as with 1,500.
TEST(RealmLoad, LateAndPromptClientsAreAnsweredBesideDribblers) {
  ASSERT_GE(realm_load::raise_descriptor_limit(), 4096u);
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const int port = realm.port(realm::Server::game);
  const std::string request = std::string("GET /api/?method=cards.open&user_token=") + rc_test::kSampleToken +
                              " HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const std::size_t dribblers : {std::size_t{40}, std::size_t{1500}}) {
    SCOPED_TRACE(std::to_string(dribblers) + " dribbling");
    realm_load::IdleCrowd crowd(port, dribblers, realm_load::IdleCrowd::Kind::dribbling);
    std::this_thread::sleep_for(milliseconds(400));  // the crowd is past its share of quick ones

    // Ten late clients at once.
    std::atomic<int> late_answered{0};
    std::vector<std::thread> late;
    for (int i = 0; i < 10; ++i) {
      late.emplace_back([&] {
        const int fd = realm_http_test::connect_to(port);
        std::this_thread::sleep_for(milliseconds(300));
        realm_http_test::send_all(fd, request);
        const std::string reply = realm_http_test::read_to_end(fd, milliseconds(5000)).bytes;
        ::close(fd);
        late_answered += reply.rfind("HTTP/1.1 200", 0) == 0 && reply.find("\"status\":\"0\"") != std::string::npos;
      });
    }
    // Prompt ones meanwhile, one after another.
    milliseconds longest{0};
    int prompt_answered = 0;
    for (int i = 0; i < 20; ++i) {
      const auto sent = Clock::now();
      const int fd = realm_http_test::connect_to(port);
      realm_http_test::send_all(fd, request);
      const std::string reply = realm_http_test::read_to_end(fd, milliseconds(5000)).bytes;
      ::close(fd);
      prompt_answered += reply.rfind("HTTP/1.1 200", 0) == 0;
      longest = std::max(longest, std::chrono::duration_cast<milliseconds>(Clock::now() - sent));
    }
    for (std::thread& t : late) t.join();
    EXPECT_EQ(late_answered, 10);
    EXPECT_EQ(prompt_answered, 20);
    EXPECT_LT(longest, milliseconds(2000));
    EXPECT_EQ(crowd.failed(), 0u);
  }
  realm.stop();
}

}  // namespace
