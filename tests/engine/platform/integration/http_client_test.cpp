#include "engine/platform/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/helpers.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/self_signed_cert.h"
#include "tests/support/tcp_test_peer.h"

namespace {

using namespace std::chrono_literals;

// Holds back the answers of a route until released (or until a safety timeout).
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, 10s, [&] { return open_; });
  }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

struct Http : ::testing::Test {
  rc_test::LoopbackHttpServer server;
  Gate gate;
  std::atomic<int> slowStarted{0};
  std::atomic<int> chainReceived{0};
  std::atomic<int> counted{0};
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  std::vector<engine::HttpResponse> replies;

  void SetUp() override {
    auto& r = server.routes();
    r.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("pong:" + req.get_param_value("a"), "text/plain");
    });
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::to_string(req.body.size()) + ":" + req.body, "application/octet-stream");
    });
    r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("body of " + std::string(req.matches[1]), "text/plain");
    });
    r.Get("/chain", [this](const httplib::Request&, httplib::Response& res) {
      ++chainReceived;
      res.set_content("link", "text/plain");
    });
    r.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
      ++counted;
      res.set_content(R"({"status":"0","data":{"n":1}})", "application/json");
    });
    r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++slowStarted;
      gate.wait();
      res.set_content("slow", "text/plain");
    });
    r.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      std::string body(8 * 1024 * 1024, '\0');
      for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
      res.set_content(body, "application/octet-stream");
    });
    server.start();
  }

  void TearDown() override {
    gate.open();
    client.reset();  // before the server, so its kept-alive connections close
  }

  engine::HttpCallback collect() {
    return [this](engine::HttpResponse r) { replies.push_back(std::move(r)); };
  }

  bool waitFor(std::size_t count, std::chrono::milliseconds timeout = 10s) {
    return rc_test::pumpUntil([&] { client->poll(); }, [&] { return replies.size() >= count; },
                              timeout);
  }
};

TEST_F(Http, GetSucceedsWithCodeBodyAndTag) {
  client->get(server.url("/ok?a=1&"), "main_page", collect());
  EXPECT_EQ(client->pendingCount(), 1u);
  ASSERT_TRUE(waitFor(1));
  const engine::HttpResponse& r = replies[0];
  EXPECT_TRUE(r.succeed);
  EXPECT_EQ(r.responseCode, 200);
  EXPECT_EQ(r.body, "pong:1");
  EXPECT_EQ(r.tag, "main_page");
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(Http, PostSendsTheWholeBodyWithItsLength) {
  // Binary bytes, kept below the 8 KiB cpp-httplib accepts for a form-encoded body.
  std::string body("name=a&b=\0c", 11);
  for (int i = 0; i < 7000; ++i) body.push_back(static_cast<char>(i % 251));
  client->post(server.url("/echo"), body, "post", collect());
  ASSERT_TRUE(waitFor(1));
  EXPECT_TRUE(replies[0].succeed) << replies[0].error;
  const std::string expected = std::to_string(body.size()) + ":" + body;
  EXPECT_EQ(replies[0].body.size(), expected.size());
  EXPECT_TRUE(replies[0].body == expected) << "the echoed body differs";
}

TEST_F(Http, ErrorStatusesFailButCarryTheirCode) {
  for (int code : {403, 500, 502, 404}) {
    SCOPED_TRACE(code);
    replies.clear();
    client->get(server.url("/status/" + std::to_string(code)), "t" + std::to_string(code), collect());
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(replies[0].succeed);
    EXPECT_EQ(replies[0].responseCode, code);
    EXPECT_EQ(replies[0].body, "body of " + std::to_string(code));
    EXPECT_EQ(replies[0].tag, "t" + std::to_string(code));
    EXPECT_FALSE(replies[0].error.empty());
  }
}

TEST_F(Http, ARefusedConnectionFailsWithoutCode) {
  client->get("http://127.0.0.1:" + std::to_string(rc_test::TcpTestPeer::refusedPort()) + "/x",
              "refused", collect());
  ASSERT_TRUE(waitFor(1));
  EXPECT_FALSE(replies[0].succeed);
  EXPECT_EQ(replies[0].responseCode, std::nullopt);
  EXPECT_EQ(replies[0].tag, "refused");
  EXPECT_FALSE(replies[0].error.empty());
}

TEST_F(Http, ASilentServerRunsIntoTheReadTimeoutOfTheRequest) {
  client->setReadTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  client->get(server.url("/slow"), "slow", collect());
  client->setReadTimeout(30);  // later requests only
  ASSERT_TRUE(waitFor(1, 8s));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(replies[0].succeed);
  EXPECT_EQ(replies[0].responseCode, std::nullopt) << "no answer arrived";
  EXPECT_GE(took, 900ms);  // curl samples its clock once per step, a little before ours
  EXPECT_LT(took, 4s);
  EXPECT_EQ(client->readTimeout(), 30);
}

TEST_F(Http, ALargeBodyArrivesWhole) {
  client->get(server.url("/large"), "large", collect());
  ASSERT_TRUE(waitFor(1, 20s));
  ASSERT_TRUE(replies[0].succeed) << replies[0].error;
  ASSERT_EQ(replies[0].body.size(), 8u * 1024 * 1024);
  bool same = true;
  for (std::size_t i = 0; i < replies[0].body.size() && same; ++i) {
    same = replies[0].body[i] == static_cast<char>('a' + i % 23);
  }
  EXPECT_TRUE(same);
}

TEST_F(Http, ConcurrentRequestsAreDeliveredAsTheyFinish) {
  client->get(server.url("/slow"), "first_sent", collect());
  ASSERT_TRUE(rc_test::pumpUntil([&] { client->poll(); }, [&] { return slowStarted == 1; }));
  client->get(server.url("/ok?a=2"), "second_sent", collect());
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(replies[0].tag, "second_sent");
  EXPECT_EQ(replies[0].body, "pong:2");
  gate.open();
  ASSERT_TRUE(waitFor(2));
  EXPECT_EQ(replies[1].tag, "first_sent");
  EXPECT_EQ(replies[1].body, "slow");
}

TEST_F(Http, CancelledRequestsNeverCallBack) {
  client->get(server.url("/slow"), "reload", collect());
  client->get(server.url("/ok"), "reload2", collect());
  client->cancelAll();
  EXPECT_EQ(client->pendingCount(), 0u);
  gate.open();
  EXPECT_FALSE(waitFor(1, 500ms));

  client->get(server.url("/ok?a=3"), "after", collect());
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(replies[0].tag, "after") << "the client still works after a cancel";
}

TEST_F(Http, CallbacksMayCancelSendOrDestroyTheClient) {
  // The first reply's callback cancels everything: the other request never calls back, whether
  // it finished in the same poll or not.
  int calls = 0;
  auto cancelling = [&](engine::HttpResponse) {
    ++calls;
    client->cancelAll();
  };
  client->get(server.url("/ok"), "a", cancelling);
  client->get(server.url("/ok"), "b", cancelling);
  rc_test::pumpUntil([&] { client->poll(); }, [&] { return calls > 0; });
  for (int i = 0; i < 50; ++i) client->poll();
  EXPECT_EQ(calls, 1);

  // A callback sends the next request.
  client->get(server.url("/ok?a=first"), "first", [&](engine::HttpResponse r) {
    replies.push_back(std::move(r));
    client->get(server.url("/ok?a=next"), "next", collect());
  });
  ASSERT_TRUE(waitFor(2));
  EXPECT_EQ(replies[1].body, "pong:next");

  // A callback destroys the client that runs it.
  bool destroyed = false;
  client->get(server.url("/ok"), "last", [&](engine::HttpResponse) {
    client.reset();
    destroyed = true;
  });
  rc_test::pumpUntil([&] { if (client) client->poll(); }, [&] { return destroyed; });
  EXPECT_TRUE(destroyed);
}

// A request sent from a reply's callback is on its way when poll() returns, so a chain of
// requests (the config download) costs one frame per reply: the server sees each next request
// without the client polling again.
TEST_F(Http, ARequestSentFromACallbackGoesOutBeforeTheNextPoll) {
  constexpr int kChain = 8;
  std::function<void(engine::HttpResponse)> next = [&](engine::HttpResponse r) {
    replies.push_back(std::move(r));
    if (replies.size() < kChain) client->get(server.url("/chain"), "chain", next);
  };
  client->get(server.url("/chain"), "chain", next);
  for (int link = 1; link < kChain; ++link) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(waitFor(static_cast<std::size_t>(link)));
    ASSERT_EQ(replies.size(), static_cast<std::size_t>(link)) << "one reply per poll here";
    // No poll from here on until the server has seen the next request.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (chainReceived < link + 1 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(chainReceived.load(), link + 1) << "the next request waited for a poll";
  }
  ASSERT_TRUE(waitFor(kChain));
  for (const engine::HttpResponse& r : replies) EXPECT_EQ(r.body, "link");
}

TEST_F(Http, TheWaitForActivityEndsWhenTheReplyArrivesOrTheTimeoutPasses) {
  using Clock = std::chrono::steady_clock;
  // Nothing in flight: no wait at all.
  Clock::time_point start = Clock::now();
  client->waitForActivity(2s);
  EXPECT_LT(Clock::now() - start, 100ms);

  // A held reply: the wait lasts its timeout, and the transfer is still pending after it.
  client->get(server.url("/slow"), "slow", collect());
  ASSERT_TRUE(rc_test::pumpUntil([&] { client->poll(); }, [&] { return slowStarted == 1; }, 5s));
  start = Clock::now();
  client->waitForActivity(150ms);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, 140ms);
  EXPECT_LT(waited, 1500ms);
  client->poll();
  EXPECT_TRUE(replies.empty());

  // Released from another thread after 200 ms: a long wait ends as the answer comes in, and the
  // poll after it delivers the reply.
  std::thread release([&] {
    std::this_thread::sleep_for(200ms);
    gate.open();
  });
  start = Clock::now();
  for (int i = 0; i < 10 && replies.empty(); ++i) {
    client->waitForActivity(5s);
    client->poll();
  }
  const auto untilReply = Clock::now() - start;
  release.join();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].body, "slow");
  EXPECT_LT(untilReply, 3s) << "the wait slept past the reply";
}

}  // namespace

namespace {

// The fault injector: the same seed draws the same faults; a share of the requests as asked
// for; each fault as the phone would meet it: a dropped request never reaches the server, the
// others do (the server did the work) and their answers are spoiled.
TEST_F(Http, TheFaultInjectorSpoilsRequestsAsItsSeedDraws) {
  // The draws of 200 requests to one URL (the client's requests below go to its path).
  auto draws = [](std::uint32_t seed, int percent, std::string_view url = "http://127.0.0.1:1/count") {
    engine::HttpFaultInjector f(seed, percent);
    std::vector<engine::HttpFault> out;
    for (int i = 0; i < 200; ++i) out.push_back(f.next(url));
    return out;
  };
  EXPECT_EQ(draws(7, 30), draws(7, 30));
  EXPECT_NE(draws(7, 30), draws(8, 30));
  const std::vector<engine::HttpFault> none = draws(7, 0);
  EXPECT_EQ(std::count(none.begin(), none.end(), engine::HttpFault::none), 200);
  const std::vector<engine::HttpFault> some = draws(7, 30);
  const auto spoiled = 200 - std::count(some.begin(), some.end(), engine::HttpFault::none);
  EXPECT_GT(spoiled, 30);
  EXPECT_LT(spoiled, 90);
  const std::vector<engine::HttpFault> all = draws(7, 100);
  for (engine::HttpFault kind : {engine::HttpFault::dropped, engine::HttpFault::timedOut, engine::HttpFault::http500,
                                 engine::HttpFault::emptyBody, engine::HttpFault::cutBody, engine::HttpFault::emptyObject,
                                 engine::HttpFault::failureStatus}) {
    EXPECT_GT(std::count(all.begin(), all.end(), kind), 10) << engine::httpFaultName(kind);
  }

  // A plan: its faults in order, then none.
  {
    engine::HttpFaultInjector plan({engine::HttpFault::timedOut, engine::HttpFault::none, engine::HttpFault::http500});
    EXPECT_EQ(plan.next(), engine::HttpFault::timedOut);
    EXPECT_EQ(plan.next(), engine::HttpFault::none);
    EXPECT_EQ(plan.next(), engine::HttpFault::http500);
    EXPECT_EQ(plan.next(), engine::HttpFault::none);
    EXPECT_EQ(plan.faulted(), 2u);
  }

  // Started after a named request: no fault and no draw up to that request and at it, then the
  // draws a fresh injector of the seed makes from its first request.
  {
    engine::HttpFaultInjector after(7, 100);
    after.startAfter("/api/?method=cards.open&");
    EXPECT_FALSE(after.started());
    EXPECT_EQ(after.next("http://realm/api/?method=login.login&user_token="), engine::HttpFault::none);
    EXPECT_EQ(after.next("http://realm/api/?method=cards.open_all&user_token="), engine::HttpFault::none);
    EXPECT_FALSE(after.started()) << "another request of a longer name";
    EXPECT_EQ(after.next("http://realm/api/?method=cards.open&user_token=t"), engine::HttpFault::none);
    EXPECT_TRUE(after.started());
    std::vector<engine::HttpFault> drawn;
    for (int i = 0; i < 200; ++i) drawn.push_back(after.next("http://realm/api/?method=cards.open&"));
    EXPECT_EQ(drawn, draws(7, 100, "http://realm/api/?method=cards.open&"));
    EXPECT_EQ(after.faulted(), 200u);
    EXPECT_EQ(after.drawn(), 203u);
  }

  // Every request through a client whose injector spoils them all, against the draws.
  client->setFaults(engine::HttpFaultInjector(7, 100));
  ASSERT_TRUE(client->faults());
  int sentOn = 0;  // requests the server should see
  for (int i = 0; i < 20; ++i) {
    replies.clear();
    const engine::HttpFault fault = all[static_cast<std::size_t>(i)];
    SCOPED_TRACE(engine::httpFaultName(fault));
    client->get(server.url("/count"), "t", collect());
    ASSERT_TRUE(waitFor(1));
    const engine::HttpResponse& r = replies[0];
    sentOn += fault != engine::HttpFault::dropped;
    switch (fault) {
      case engine::HttpFault::dropped:
      case engine::HttpFault::timedOut:
        EXPECT_FALSE(r.succeed);
        EXPECT_FALSE(r.responseCode);
        EXPECT_TRUE(r.body.empty());
        break;
      case engine::HttpFault::http500:
        EXPECT_FALSE(r.succeed);
        EXPECT_EQ(r.responseCode, 500);
        break;
      case engine::HttpFault::emptyBody:
        EXPECT_TRUE(r.succeed);
        EXPECT_TRUE(r.body.empty());
        break;
      case engine::HttpFault::cutBody:
        EXPECT_TRUE(r.succeed);
        EXPECT_EQ(r.body, std::string(R"({"status":"0","data":{"n":1}})").substr(0, 14));
        break;
      case engine::HttpFault::emptyObject:
        EXPECT_EQ(r.body, "{}");
        break;
      case engine::HttpFault::failureStatus:
        EXPECT_NE(r.body.find(R"("status":"1")"), std::string::npos);
        break;
      case engine::HttpFault::none:
        ADD_FAILURE() << "every request is spoiled at 100%";
        break;
    }
    EXPECT_EQ(counted.load(), sentOn) << "only a dropped request stays away from the server";
  }
  EXPECT_EQ(client->faults()->faulted(), 20u);

  // Switched off: answers pass untouched.
  client->setFaults(std::nullopt);
  replies.clear();
  client->get(server.url("/count"), "t", collect());
  ASSERT_TRUE(waitFor(1));
  EXPECT_TRUE(replies[0].succeed);
  EXPECT_EQ(replies[0].body, R"({"status":"0","data":{"n":1}})");
}

// What names a request for the draw: its path and method, not the run's host and port nor the
// player's token.
TEST(HttpFaults, ARequestIsKeyedByItsPathAndMethod) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:40123/api/?method=cards.open&user_token=abc&luaver=1&", "/api/?method=cards.open"},
      {"http://realm/login/?account=p1&method=new_user&role=1&", "/login/?method=new_user"},
      {"http://realm/config/?method=all_config&config_name=hero&user_token=t&", "/config/?method=all_config"},
      {"http://127.0.0.1:9/count", "/count"},
      {"https://realm/status/500?x=1&y=2", "/status/500"},
      {"/api/?method=user.guide", "/api/?method=user.guide"},
      {"http://realm", ""},
      {"", ""},
  };
  for (const auto& [url, key] : cases) EXPECT_EQ(engine::httpFaultKey(url), key) << url;
}

// A request's draw is a function of the seed, its key and that key's own count: the n-th request
// of a key meets the same fault whatever came before it, so one seed spreads its faults over the
// requests, and two runs of one seed that make different requests meet them at different
// request numbers (drawn in request order, both would meet them at the same numbers).
TEST(HttpFaults, ASeedSpreadsItsFaultsOverTheRequests) {
  constexpr int kPercent = 25;
  const std::string town = "http://127.0.0.1:1/api/?method=user.main_page&user_token=a&";
  // The town's requests alone, and the same ones between others, from another host and token.
  std::vector<engine::HttpFault> alone, between;
  {
    engine::HttpFaultInjector f(7, kPercent);
    for (int i = 0; i < 100; ++i) alone.push_back(f.next(town));
  }
  {
    engine::HttpFaultInjector f(7, kPercent);
    for (int i = 0; i < 100; ++i) {
      for (int k = 0; k < i % 3; ++k) f.next("http://realm:2/api/?method=cards.open&user_token=b&");
      between.push_back(f.next("http://realm:2/api/?method=user.main_page&user_token=b&"));
    }
  }
  EXPECT_EQ(alone, between);
  EXPECT_GT(std::count(alone.begin(), alone.end(), engine::HttpFault::none), 50);
  EXPECT_LT(std::count(alone.begin(), alone.end(), engine::HttpFault::none), 95);

  // The request numbers a run meets its faults at: two roads of 60 requests each, of other
  // methods; and the same road again.
  auto faultedAt = [](std::uint32_t seed, const char* road) {
    engine::HttpFaultInjector f(seed, kPercent);
    std::vector<int> at;
    for (int i = 0; i < 60; ++i) {
      const std::string url = "http://realm/api/?method=" + std::string(road) + std::to_string(i % 12) + "&";
      if (f.next(url) != engine::HttpFault::none) at.push_back(i);
    }
    return at;
  };
  for (std::uint32_t seed : {1u, 2u, 7u}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(faultedAt(seed, "arena.m"), faultedAt(seed, "arena.m")) << "deterministic";
    EXPECT_NE(faultedAt(seed, "arena.m"), faultedAt(seed, "guild.m")) << "another road, other request numbers";
    EXPECT_NE(faultedAt(seed, "arena.m"), faultedAt(seed + 1, "arena.m")) << "another seed";
    EXPECT_FALSE(faultedAt(seed, "arena.m").empty());
  }
}

TEST(Https, AnUntrustedCertificateIsRefusedAfterTheHandshake) {
  rc_test::TempDir dir;
  rc_test::PemFiles pem = rc_test::writeSelfSignedCertificate(dir.path());
  httplib::SSLServer tls(pem.certificate.c_str(), pem.privateKey.c_str());
  ASSERT_TRUE(tls.is_valid());
  std::atomic<int> served{0};
  tls.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  const int port = tls.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(1ms);

  std::vector<engine::HttpResponse> replies;
  {
    engine::HttpClient client;
    client.get("https://127.0.0.1:" + std::to_string(port) + "/ok", "tls",
               [&](engine::HttpResponse r) { replies.push_back(std::move(r)); });
    ASSERT_TRUE(rc_test::pumpUntil([&] { client.poll(); }, [&] { return !replies.empty(); }));
  }
  tls.stop();
  serving.join();

  EXPECT_FALSE(replies[0].succeed);
  EXPECT_EQ(replies[0].responseCode, std::nullopt);
  EXPECT_NE(replies[0].error.find("certificate"), std::string::npos) << replies[0].error;
  EXPECT_EQ(served, 0) << "nothing may be sent to a server whose certificate is not trusted";
}

}  // namespace
