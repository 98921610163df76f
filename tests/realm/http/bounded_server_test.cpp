// The bounded server on its own, with small limits: slow clients past their share closed at
// once, the workers' queue full answered 503, the deadline for a request's head, and
// connections that are idle or linger after their reply holding no worker.
#include "realm/http/bounded_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/realm/http/loopback_socket.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using realm::http::BoundedServer;
using realm::http::Limits;
using realm_http_test::connect_to;
using realm_http_test::read_to_end;

class Served {
 public:
  explicit Served(Limits limits) : server(limits) {
    server.Get("/wait", [this](const httplib::Request&, httplib::Response& out) {
      std::unique_lock lock(mutex);
      ++waiting;
      cv.notify_all();
      cv.wait(lock, [this] { return released; });
      out.set_content("waited", "text/plain");
    });
    server.Get("/now", [](const httplib::Request&, httplib::Response& out) { out.set_content("now", "text/plain"); });
    port = server.bind_to_any_port("127.0.0.1");
    server.widen_backlog();
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(milliseconds(1));
  }
  ~Served() {
    release();
    server.stop();
    thread.join();
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    cv.notify_all();
  }
  bool now_answers() {
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(5);
    const auto r = cli.Get("/now");
    return r && r->status == 200 && r->body == "now";
  }

  BoundedServer server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable cv;
  int waiting = 0;
  bool released = false;
};

TEST(BoundedServer, SlowClientsPastTheirShareAreClosedAtOnceAndTheRestServeOthers) {
  Limits limits;
  limits.request_deadline = milliseconds(1500);
  limits.slow_after = milliseconds(100);
  limits.max_workers = 4;
  limits.max_slow = 2;
  Served s(limits);

  // Four clients that never end their request line: two are let be slow, two are closed as
  // soon as they turn slow.
  std::vector<int> slow;
  for (int i = 0; i < 4; ++i) {
    slow.push_back(connect_to(s.port));
    ::send(slow.back(), "GET /now HTTP/1.1\r\n", 19, MSG_NOSIGNAL);
  }
  std::vector<milliseconds> closed_after;
  std::vector<std::thread> watchers;
  std::mutex m;
  for (int fd : slow) {
    watchers.emplace_back([&, fd] {
      const milliseconds t = read_to_end(fd, milliseconds(5000)).after;
      std::lock_guard lock(m);
      closed_after.push_back(t);
    });
  }
  std::this_thread::sleep_for(milliseconds(400));
  EXPECT_TRUE(s.now_answers()) << "two workers are left for everyone else";
  for (std::thread& t : watchers) t.join();
  std::sort(closed_after.begin(), closed_after.end());
  ASSERT_EQ(closed_after.size(), 4u);
  EXPECT_LT(closed_after[1], milliseconds(1000)) << "the slow ones past the share go at once";
  EXPECT_GE(closed_after[2], milliseconds(1200)) << "the slow ones within the share go at the deadline";
  EXPECT_LT(closed_after[3], milliseconds(3000));
  EXPECT_EQ(s.server.slow_refused(), 2u);
  for (int fd : slow) ::close(fd);
}

TEST(BoundedServer, PastTheWorkersAndTheirQueueAConnectionIsAnswered503) {
  Limits limits;
  limits.max_workers = 2;
  limits.max_waiting = 1;
  Served s(limits);
  std::vector<std::thread> held;
  std::atomic<int> waited_ok{0};
  for (int i = 0; i < 3; ++i) {  // two workers busy, one connection queued
    held.emplace_back([&] {
      httplib::Client cli("127.0.0.1", s.port);
      cli.set_read_timeout(10);
      const auto r = cli.Get("/wait");
      waited_ok += r && r->status == 200;
    });
  }
  {
    std::unique_lock lock(s.mutex);
    s.cv.wait(lock, [&] { return s.waiting == 2; });
  }
  std::this_thread::sleep_for(milliseconds(100));  // the third is in the queue
  httplib::Client cli("127.0.0.1", s.port);
  const auto busy = cli.Get("/now");
  s.release();
  EXPECT_TRUE(busy && busy->status == 503) << (busy ? std::to_string(busy->status) : httplib::to_string(busy.error()));
  EXPECT_EQ(s.server.busy_refused(), 1u);
  for (std::thread& t : held) t.join();
  EXPECT_EQ(waited_ok, 3) << "the queued connection was served once a worker was free";
  EXPECT_TRUE(s.now_answers());
}

// One worker and a queue of one: connections that send nothing, and connections kept open after
// their reply (which the server lingers on), leave the worker to the next request. Eight idle
// and five lingering connections are more than the worker and the queue together, so one that
// held either would have the next refused. The queue is there because a worker is free only
// once its job has returned, a moment after the I/O thread may have written the reply and the
// client sent its next request.
TEST(BoundedServer, IdleAndLingeringConnectionsHoldNoWorker) {
  Limits limits;
  limits.max_workers = 1;
  limits.max_waiting = 1;
  Served s(limits);
  std::vector<int> held;
  for (int i = 0; i < 8; ++i) held.push_back(connect_to(s.port));
  std::this_thread::sleep_for(milliseconds(50));  // accepted by now
  EXPECT_TRUE(s.now_answers()) << "the idle connections took the worker";

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const int fd = connect_to(s.port);
    realm_http_test::send_all(fd, "GET /now HTTP/1.1\r\nHost: x\r\n\r\n");
    // The reply is read, and the connection kept: the server lingers on it while the next comes.
    std::string reply;
    const auto end = Clock::now() + milliseconds(3000);
    while (reply.find("\r\n\r\nnow") == std::string::npos && Clock::now() < end) {
      char buf[512];
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      reply.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    held.push_back(fd);
  }
  EXPECT_EQ(s.server.busy_refused(), 0u);
  for (int fd : held) ::close(fd);
}

}  // namespace
