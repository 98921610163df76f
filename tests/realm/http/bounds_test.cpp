// The realm's HTTP servers under hostile clients: bodies past the limit in every content type
// and coding, the log's cut bodies, and clients that dribble their headers.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "realm/http/bounded_server.h"
#include "realm/realm.h"
#include "tests/realm/http/coded_bodies.h"
#include "tests/realm/http/loopback_socket.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using namespace realm_http_test;
using realm::Realm;
using realm::Server;
using realm::http::kMaxRequestBody;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The status of the reply to raw request bytes sent whole, the sending side then shut.
int raw_status(int port, const std::string& bytes) {
  const int fd = connect_to(port);
  send_all(fd, bytes);
  ::shutdown(fd, SHUT_WR);
  const std::string reply = read_to_end(fd).bytes;
  ::close(fd);
  if (reply.rfind("HTTP/1.1 ", 0) != 0) return 0;
  return std::stoi(reply.substr(9, 3));
}

class RealmBounds : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }

  int port(Server server = Server::game) const { return realm.port(server); }

  Realm realm{RC_REALM_DATA_DIR};
};

// A body past the limit is answered 413 and reaches neither a handler nor the log, whatever its
// content type, its transfer coding or its content coding; one at the limit is served.
TEST_F(RealmBounds, ABodyPastTheLimitIsRefusedWith413BeforeItIsKept) {
  std::atomic<int> handled{0};
  realm.set_handler(Server::game, "take", [&](const realm::Request& r, realm::Player&) {
    ++handled;
    return realm::Reply::ok({{"size", r.body.size()}});
  });
  const std::string over(kMaxRequestBody + 1, 'a');
  const std::string form_over = "method=take&x=" + std::string(kMaxRequestBody, 'a');
  const std::string path = "/api/?method=take&user_token=t";

  struct Case {
    const char* what;
    std::function<int()> send;
    bool may_cut;  // a body far past the limit may find the connection closed instead
  };
  auto client_status = [&](const httplib::Result& r) { return r ? r->status : 0; };
  const std::vector<Case> cases = {
      {"form-encoded", [&] { return client_status(client(realm, Server::game).Post(path, form_over, "application/x-www-form-urlencoded")); }, false},
      {"JSON", [&] { return client_status(client(realm, Server::game).Post(path, over, "application/json")); }, false},
      {"no content type", [&] { return client_status(client(realm, Server::game).Post(path, over, "")); }, false},
      {"5 MiB of octets", [&] { return client_status(client(realm, Server::game).Post(path, std::string(5 << 20, 'b'), "application/octet-stream")); }, true},
      {"chunked", [&] {
         return client_status(client(realm, Server::game).Post(path, [&](std::size_t offset, httplib::DataSink& sink) {
           if (offset >= kMaxRequestBody + 8192) {
             sink.done();
             return true;
           }
           return sink.write(over.data(), 4096);
         }, "text/plain"));
       }, false},
      {"gzip, small on the wire", [&] {
         auto cli = client(realm, Server::game);
         cli.set_compress(true);
         return client_status(cli.Post(path, std::string(4 * kMaxRequestBody, '0'), "text/plain"));
       }, false},
      {"multipart", [&] {
         httplib::MultipartFormDataItems items = {{"file", over, "f.bin", "application/octet-stream"}};
         return client_status(client(realm, Server::game).Post(path, items));
       }, false},
      {"no length, read to the end", [&] {
         return raw_status(port(), "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n\r\n" + over);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t logged = realm.requests().size();
    const int status = c.send();
    if (c.may_cut && status == 0) {
      SUCCEED() << "closed before the reply";
    } else {
      EXPECT_EQ(status, 413);
    }
    EXPECT_EQ(realm.requests().size(), logged) << "not logged";
  }
  EXPECT_EQ(handled, 0);

  // At the limit: served whole, logged cut.
  const std::string at_limit(kMaxRequestBody, 'c');
  const json reply = envelope(client(realm, Server::game).Post(path, at_limit, "text/plain"));
  EXPECT_EQ(reply["data"]["size"], kMaxRequestBody);
  const auto log = realm.requests();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().method, "take");
  EXPECT_LT(log.back().body.size(), 4096u) << "the log keeps a cut body";
  EXPECT_EQ(log.back().body, at_limit.substr(0, log.back().body.size()));

  // A form body's parameters come after the query's, as before.
  const json form = envelope(client(realm, Server::game).Post("/api/?user_token=t", "method=take&y=1", "application/x-www-form-urlencoded"));
  EXPECT_EQ(form["status"], "0");
  EXPECT_EQ(realm.requests().back().param("y"), "1");
  EXPECT_EQ(handled, 2);
}

// Only GET, HEAD and POST are served; another method is refused before its body is read.
TEST_F(RealmBounds, OtherMethodsAreRefusedBeforeTheirBody) {
  for (const char* verb : {"PUT", "DELETE", "PATCH"}) {
    SCOPED_TRACE(verb);
    const std::size_t logged = realm.requests().size();
    EXPECT_EQ(raw_status(port(), std::string(verb) + " /api/?method=ping HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc"), 405);
    EXPECT_EQ(realm.requests().size(), logged);
  }
}

// A request's head and body as they came: a head past its bounds (one header line past 8 KiB, or
// the whole past 32 KiB) is answered 431 and a request line past 8 KiB 414, lengths that
// contradict each other 400, and a coded body is the body only when its stream is whole (cut
// short or spoilt: 400, as a bad check sum). None of them reaches the handler or the log, and
// the realm answers the next request.
TEST_F(RealmBounds, AHeadAndABodyAreTakenOnlyAsTheyCame) {
  std::atomic<int> handled{0};
  std::string taken;
  realm.set_handler(Server::game, "take", [&](const realm::Request& r, realm::Player&) {
    ++handled;
    taken = r.body;
    return realm::Reply::ok();
  });
  auto head_of = [](std::size_t bytes, std::size_t line = 40) {
    std::string headers;
    for (int i = 0; headers.size() < bytes; ++i) headers += fmt::format("X-Filler-{}: {}\r\n", i, std::string(line, 'h'));
    return "GET /api/?method=take&user_token=t HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
  };
  auto post = [](const std::string& headers, const std::string& body) {
    return "POST /api/?method=take&user_token=t HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n" + headers +
           fmt::format("Content-Length: {}\r\n\r\n", body.size()) + body;
  };
  const std::string text = "the body as sent, " + std::string(400, 'b');
  auto cut = [](std::string coded) { return coded.substr(0, coded.size() - std::min<std::size_t>(30, coded.size() / 2)); };
  std::string bad_crc = gzipped(text);
  bad_crc[bad_crc.size() - 6] ^= 1;
  struct Row {
    const char* what;
    std::string bytes;
    int status;
  };
  const std::vector<Row> refused = {
      {"a header line of 8 KiB and one byte", head_of(100, 8 * 1024), 431},
      {"a head past 32 KiB of short lines", head_of(realm::http::kMaxHeaderBytes + 100), 431},
      {"a head far past 32 KiB", head_of(realm::http::kMaxHeaderBytes + 64 * 1024), 431},
      {"a request line past 8 KiB", "GET /api/?method=take&x=" + std::string(9000, 'q') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"two different lengths", post("Content-Length: 3\r\n", "abcdef"), 400},
      {"a length that is no number", "POST /api/?method=take HTTP/1.1\r\nHost: x\r\nContent-Length: 3x\r\n\r\nabc", 400},
      {"gzip cut short", post("Content-Encoding: gzip\r\n", cut(gzipped(text))), 400},
      {"deflate cut short", post("Content-Encoding: deflate\r\n", cut(deflated(text))), 400},
      {"br cut short", post("Content-Encoding: br\r\n", cut(brotli_coded(text))), 400},
      {"gzip with a bad check sum", post("Content-Encoding: gzip\r\n", bad_crc), 400},
      {"gzip with bytes after its end", post("Content-Encoding: gzip\r\n", gzipped(text) + "tail"), 400},
      {"a coding the server does not know", post("Content-Encoding: compress\r\n", text), 400},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.what);
    const std::size_t logged = realm.requests().size();
    EXPECT_EQ(raw_status(port(), row.bytes), row.status);
    EXPECT_EQ(realm.requests().size(), logged) << "not logged";
    EXPECT_EQ(handled, 0) << "never handled";
    EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=ping"))["status"], "0") << "the realm still answers";
  }

  const std::vector<Row> served = {
      {"a head of 28 KiB with lines under 8 KiB", head_of(24 * 1024, 7000), 200},
      {"a header line at 8 KiB", head_of(100, 8 * 1024 - 16), 200},
      {"the same length twice", post("Content-Length: " + std::to_string(text.size()) + "\r\n", text), 200},
      {"gzip whole", post("Content-Encoding: gzip\r\n", gzipped(text)), 200},
      {"deflate whole", post("Content-Encoding: deflate\r\n", deflated(text)), 200},
      {"br whole", post("Content-Encoding: br\r\n", brotli_coded(text)), 200},
  };
  for (const Row& row : served) {
    SCOPED_TRACE(row.what);
    taken.clear();
    const int before = handled;
    EXPECT_EQ(raw_status(port(), row.bytes), row.status);
    EXPECT_EQ(handled, before + 1);
    if (row.bytes.rfind("POST", 0) == 0) EXPECT_EQ(taken, text);
  }
}

// Many requests with bodies near the limit leave the log holding cut bodies only.
TEST_F(RealmBounds, TheLogHoldsCutBodiesWhateverIsSent) {
  const std::string body(kMaxRequestBody - 20, 'd');
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(envelope(client(realm, Server::game).Post("/api/?method=ping", body, "text/plain"))["status"], "0");
  }
  std::size_t kept = 0;
  for (const realm::Request& r : realm.requests()) kept += r.body.size() + r.query.size();
  EXPECT_EQ(realm.requests().size(), 100u);
  EXPECT_LT(kept, 100u * 4096u);
}

// Clients that send their headers a line at a time, more of them than the slow ones the server
// keeps, stall no other client's request; and each of them is closed by the request deadline.
TEST_F(RealmBounds, ClientsDribblingHeadersStallNoOneElse) {
  constexpr int kSlow = 48;
  std::vector<int> slow;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(connect_to(port()));
    send_all(slow.back(), "GET /api/?method=cards.open HTTP/1.1\r\n");
  }
  std::atomic<bool> dribbling{true};
  std::thread dribbler([&] {
    while (dribbling) {
      for (int fd : slow) send_all(fd, "X-Slow: 1\r\n");
      std::this_thread::sleep_for(milliseconds(200));
    }
  });

  // Stops the dribbler before its sockets close (also when a check throws).
  struct Join {
    std::atomic<bool>& on;
    std::thread& thread;
    std::vector<int>& fds;
    ~Join() {
      on = false;
      thread.join();
      for (int fd : fds) ::close(fd);
    }
  } join{dribbling, dribbler, slow};

  const std::string open = std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken;
  const auto start = Clock::now();
  milliseconds longest{0};
  int asked = 0;
  int answered = 0;
  while (Clock::now() - start < milliseconds(2500)) {
    const auto sent = Clock::now();
    const json reply = envelope(get(realm, Server::game, open));
    ++asked;
    answered += reply.is_object() && reply.value("status", "") == "0";
    longest = std::max(longest, std::chrono::duration_cast<milliseconds>(Clock::now() - sent));
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(answered, asked);
  EXPECT_LT(longest, milliseconds(1000)) << "no request waited on the slow clients";

  // Every dribbling connection is closed by now or soon: its headers never ended in time.
  int closed = 0;
  const auto end = start + realm::http::Limits{}.request_deadline + milliseconds(2000);
  for (int fd : slow) {
    for (;;) {
      char buf[512];
      pollfd p{fd, POLLIN, 0};
      const int left = static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<milliseconds>(end - Clock::now()).count()));
      if (::poll(&p, 1, left) <= 0) break;
      const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) continue;  // a 400 the server still wrote
      closed += n == 0 || (n < 0 && errno != EAGAIN);
      break;
    }
  }
  EXPECT_EQ(closed, kSlow);
}

}  // namespace
