#include "realm/http/bounded_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "realm/http/request_framing.h"

namespace realm::http {

struct BoundedServer::Peer {
  std::string ip;
  int port = 0;
  std::string local_ip;
  int local_port = 0;
};

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using asio::ip::tcp;

// What a connection still sends after its reply (the rest of a refused body) is read and
// dropped up to this much, during kLinger.
constexpr std::size_t kMaxLingerBytes = 8 * kMaxRequestBody;
// What one connection is read of before the others get their turn.
constexpr std::size_t kReadPerTurn = 64 * 1024;
// How long accepting pauses when no descriptor is left.
constexpr milliseconds kAcceptPause{100};

constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// A whole request held in memory, read by the parser as from its peer; the reply gathered.
class HeldStream final : public httplib::Stream {
 public:
  HeldStream(const std::string& in, bool cut, const std::string& ip, int port, const std::string& local_ip,
             int local_port)
      : in_(in), cut_(cut), ip_(ip), port_(port), local_ip_(local_ip), local_port_(local_port) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  // Past the bytes held: the end of the peer's sending for a whole request, a failed read for
  // a cut one.
  ssize_t read(char* ptr, size_t size) override {
    if (at_ >= in_.size()) return cut_ ? -1 : 0;
    const std::size_t n = std::min(size, in_.size() - at_);
    std::memcpy(ptr, in_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ip_;
    port = port_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = local_ip_;
    port = local_port_;
  }
  // No socket: the parser's check for descriptors past its select() bound never refuses it.
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string out;

 private:
  const std::string& in_;
  const bool cut_;
  std::size_t at_ = 0;
  const std::string& ip_;
  const int port_;
  const std::string& local_ip_;
  const int local_port_;
};

// Workers made as jobs need them, up to a bound; past it a bounded queue, and past the queue
// a job is refused. Jobs still queued when the pool stops are dropped.
class Workers {
 public:
  Workers(std::size_t max_workers, std::size_t max_waiting) : max_workers_(max_workers), max_waiting_(max_waiting) {}
  ~Workers() { shutdown(); }

  bool offer(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    const std::size_t free_workers = threads_.size() - busy_;  // each takes one queued job
    if (threads_.size() >= max_workers_ && jobs_.size() >= free_workers + max_waiting_) return false;
    jobs_.push_back(std::move(fn));
    if (jobs_.size() > free_workers && threads_.size() < max_workers_) threads_.emplace_back([this] { work(); });
    cv_.notify_one();
    return true;
  }

  void shutdown() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      jobs_.clear();
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return stopped_ || !jobs_.empty(); });
        if (stopped_) return;
        fn = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
      }
      fn();
      std::lock_guard lock(mutex_);
      --busy_;
    }
  }

  const std::size_t max_workers_;
  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t busy_ = 0;  // workers running a job
  bool stopped_ = false;
};

}  // namespace

// The connections, on the serving thread. A connection is read while its request comes, goes
// to a worker once it is whole, then is written its reply, lingers and closes; it waits on its
// peer only while it is read or written, and the slow gate counts only that time.
class BoundedServer::Front {
 public:
  explicit Front(BoundedServer& server)
      : server_(server), guard_(asio::make_work_guard(io_)), acceptor_(io_), accept_pause_(io_),
        workers_(server.limits_.max_workers, server.limits_.max_waiting) {}

  bool run(int listening) {
    std::error_code ec;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &length);
    acceptor_.assign(bound.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), listening, ec);
    if (ec) {
      ::close(listening);
      return false;
    }
    accept();
    running_ = true;
    for (;;) {
      try {
        io_.run();
        break;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "realm http: %s\n", e.what());
      }
    }
    running_ = false;
    workers_.shutdown();
    return true;
  }

  bool running() const { return running_.load(); }

  void stop() {
    asio::post(io_, [this] {
      stopping_ = true;
      std::error_code ec;
      acceptor_.close(ec);
      accept_pause_.cancel();
      const auto open = connections_;  // closing forgets them
      for (const auto& [raw, connection] : open) close(*connection);
      guard_.reset();
    });
  }

 private:
  enum class Phase { request, handled, reply, linger, closed };

  struct Connection {
    explicit Connection(asio::io_context& io, tcp::socket s) : socket(std::move(s)), deadline(io), slow_timer(io) {}
    tcp::socket socket;
    asio::steady_timer deadline;  // of the phase at hand
    asio::steady_timer slow_timer;
    Phase phase = Phase::request;
    RequestFraming framing;
    HeadScan head;  // the head's bounds, as its bytes arrive
    Peer peer;
    std::string reply;
    std::size_t lingered = 0;
    std::size_t read_this_turn = 0;
    Clock::duration waited{};  // on the peer, in total
    Clock::time_point waiting_since{};
    bool waiting = false;
    bool slow = false;
    bool sent_continue = false;
  };
  using Held = std::shared_ptr<Connection>;

  // ---- Accepting ----
  void accept() {
    acceptor_.async_accept([this](std::error_code ec, tcp::socket socket) {
      if (stopping_) return;
      if (ec) {
        if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory ||
            ec.value() == ENFILE) {
          accept_pause_.expires_after(kAcceptPause);
          accept_pause_.async_wait([this](std::error_code e) {
            if (!e && !stopping_) accept();
          });
          return;
        }
        if (ec == asio::error::operation_aborted) return;
        accept();
        return;
      }
      open(std::move(socket));
      accept();
    });
  }

  void open(tcp::socket socket) {
    std::error_code ec;
    socket.non_blocking(true, ec);
    socket.set_option(tcp::no_delay(true), ec);
    auto c = std::make_shared<Connection>(io_, std::move(socket));
    const tcp::endpoint remote = c->socket.remote_endpoint(ec);
    if (!ec) {
      c->peer.ip = remote.address().to_string();
      c->peer.port = remote.port();
    }
    const tcp::endpoint local = c->socket.local_endpoint(ec);
    if (!ec) {
      c->peer.local_ip = local.address().to_string();
      c->peer.local_port = local.port();
    }
    connections_.emplace(c.get(), c);
    arm_deadline(c, server_.limits_.request_deadline, Phase::request, [this](const Held& held) {
      answer(held, kBadRequest);
    });
    begin_waiting(c);
    wait_readable(c);
  }

  // ---- The request ----
  // A wait belongs to the phase it was made in: one left from an earlier phase does nothing.
  void wait_readable(const Held& c) {
    const Phase phase = c->phase;
    c->socket.async_wait(tcp::socket::wait_read, [this, c, phase](std::error_code ec) {
      if (c->phase != phase) return;
      if (ec) {
        close(*c);
        return;
      }
      if (phase == Phase::request) {
        c->read_this_turn = 0;
        read_request(c);
      } else {
        read_linger(c);
      }
    });
  }

  void read_request(const Held& c) {
    for (;;) {
      if (c->read_this_turn >= kReadPerTurn) {
        // Let the other connections have their turn first.
        asio::post(io_, [this, c] {
          if (c->phase != Phase::request) return;
          c->read_this_turn = 0;
          read_request(c);
        });
        return;
      }
      std::error_code ec;
      const std::size_t n = c->socket.read_some(asio::buffer(buffer_), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) {
        wait_readable(c);
        return;
      }
      if (ec == asio::error::eof) {
        if (c->framing.request().empty()) {
          close(*c);
          return;
        }
        c->framing.peer_ended();
      } else if (ec) {
        close(*c);
        return;
      } else {
        c->read_this_turn += n;
        const std::string_view bytes(buffer_.data(), n);
        if (c->head.state() == HeadScan::State::reading) c->head.feed(bytes);
        if (c->head.refused()) {
          answer(c, c->head.refusal());
          return;
        }
        c->framing.take(bytes);
      }
      const RequestFraming::State state = c->framing.state();
      if (state == RequestFraming::State::head_too_long) {
        answer(c, HeadScan::too_large_reply());
        return;
      }
      if (c->framing.done()) {
        hand_over(c);
        return;
      }
      if (state == RequestFraming::State::body && c->framing.expects_continue() && !c->sent_continue) {
        // The client waits for this before it sends its body. A few bytes into a socket that
        // has sent nothing yet: a write that does not go through is left out.
        c->sent_continue = true;
        c->socket.write_some(asio::buffer(kContinue.data(), kContinue.size()), ec);
      }
    }
  }

  void hand_over(const Held& c) {
    end_waiting(*c);
    c->deadline.cancel();
    c->phase = Phase::handled;
    std::weak_ptr<Connection> weak = c;
    const bool cut = c->framing.state() == RequestFraming::State::cut;
    auto job = [this, weak, bytes = c->framing.release(), cut, peer = c->peer] {
      std::string reply = server_.handle(bytes, cut, peer);
      asio::post(io_, [this, weak, reply = std::move(reply)]() mutable {
        if (const Held held = weak.lock()) write_reply(held, std::move(reply));
      });
    };
    if (!workers_.offer(std::move(job))) {
      server_.busy_refused_.fetch_add(1);
      answer(c, kBusy);
    }
  }

  // ---- The reply ----
  void answer(const Held& c, std::string_view canned) { write_reply(c, std::string(canned)); }

  void write_reply(const Held& c, std::string reply) {
    if (c->phase == Phase::closed) return;
    if (reply.empty()) {
      close(*c);
      return;
    }
    // A "100 Continue" already sent is not sent again.
    if (c->sent_continue && std::string_view(reply).substr(0, kContinue.size()) == kContinue) {
      reply.erase(0, kContinue.size());
    }
    end_waiting(*c);
    c->phase = Phase::reply;
    c->reply = std::move(reply);
    arm_deadline(c, server_.limits_.reply_deadline, Phase::reply, [this](const Held& held) { close(*held); });
    begin_waiting(c);
    asio::async_write(c->socket, asio::buffer(c->reply), [this, c](std::error_code ec, std::size_t) {
      if (c->phase != Phase::reply) return;
      if (ec) {
        close(*c);
        return;
      }
      linger(c);
    });
  }

  // The reply is ended, and what the client still sends (the rest of a body refused part way)
  // is read and dropped for a moment, so that closing with it unread does not reset the
  // connection under the client before it reads the reply.
  void linger(const Held& c) {
    end_waiting(*c);
    c->phase = Phase::linger;
    c->reply.clear();
    c->reply.shrink_to_fit();
    std::error_code ec;
    c->socket.shutdown(tcp::socket::shutdown_send, ec);
    arm_deadline(c, kLinger, Phase::linger, [this](const Held& held) { close(*held); });
    read_linger(c);
  }

  void read_linger(const Held& c) {
    for (;;) {
      std::error_code ec;
      const std::size_t n = c->socket.read_some(asio::buffer(buffer_), ec);
      if (ec == asio::error::would_block || ec == asio::error::try_again) {
        wait_readable(c);
        return;
      }
      c->lingered += n;
      if (ec || c->lingered > kMaxLingerBytes) {
        close(*c);
        return;
      }
    }
  }

  // ---- Time ----
  template <typename OnExpiry>
  void arm_deadline(const Held& c, Clock::duration after, Phase phase, OnExpiry on_expiry) {
    c->deadline.expires_after(after);
    c->deadline.async_wait([c, phase, on_expiry](std::error_code ec) {
      if (!ec && c->phase == phase) on_expiry(c);
    });
  }

  // The connection waits on its peer from now on; once it has waited `slow_after` in all it
  // must find room among the slow ones, or close.
  void begin_waiting(const Held& c) {
    c->waiting = true;
    c->waiting_since = Clock::now();
    if (c->slow) return;
    const Clock::duration left = server_.limits_.slow_after - c->waited;
    c->slow_timer.expires_after(std::max(left, Clock::duration::zero()));
    c->slow_timer.async_wait([this, c](std::error_code ec) {
      if (ec || !c->waiting || c->slow || c->phase == Phase::closed) return;
      if (Clock::now() - c->waiting_since + c->waited < server_.limits_.slow_after) return;  // a stale wait
      if (server_.gate_.enter()) {
        c->slow = true;
      } else {
        server_.slow_refused_.fetch_add(1);
        close(*c);
      }
    });
  }

  void end_waiting(Connection& c) {
    if (!c.waiting) return;
    c.waiting = false;
    c.waited += Clock::now() - c.waiting_since;
    c.slow_timer.cancel();
  }

  void close(Connection& c) {
    if (c.phase == Phase::closed) return;
    end_waiting(c);
    c.phase = Phase::closed;
    if (c.slow) server_.gate_.leave();
    c.slow = false;
    c.deadline.cancel();
    std::error_code ec;
    c.socket.close(ec);
    connections_.erase(&c);  // the handlers still queued hold it until they have run
  }

  BoundedServer& server_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  tcp::acceptor acceptor_;
  asio::steady_timer accept_pause_;
  Workers workers_;
  std::unordered_map<Connection*, Held> connections_;
  std::array<char, kReadPerTurn> buffer_{};  // every read goes through it, on the serving thread
  std::atomic<bool> running_{false};
  bool stopping_ = false;
};

bool BoundedServer::SlowGate::enter() {
  std::size_t n = slow.load();
  while (n < max) {
    if (slow.compare_exchange_weak(n, n + 1)) return true;
  }
  return false;
}

BoundedServer::BoundedServer(Limits limits) : limits_(limits), front_(std::make_unique<Front>(*this)) {
  gate_.max = limits_.max_slow;
  set_payload_max_length(kMaxRequestBody);
  set_pre_routing_handler([](const httplib::Request& in, httplib::Response& out) {
    if (in.method != "GET" && in.method != "HEAD" && in.method != "POST") {
      out.status = 405;
      out.set_header("Allow", "GET, HEAD, POST");
      return HandlerResponse::Handled;
    }
    if (const int refused = header_refusal(in.headers)) {
      out.status = refused;
      return HandlerResponse::Handled;
    }
    return HandlerResponse::Unhandled;
  });
}

BoundedServer::~BoundedServer() {
  stop();
  front_.reset();
  const int sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock != INVALID_SOCKET) ::close(sock);
}

void BoundedServer::widen_backlog() {
  const int sock = svr_sock_.load();
  if (sock != INVALID_SOCKET) ::listen(sock, limits_.backlog);
}

bool BoundedServer::listen_after_bind() {
  const int sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock == INVALID_SOCKET) return false;
  return front_->run(sock);
}

bool BoundedServer::is_running() const { return front_->running(); }

void BoundedServer::stop() { front_->stop(); }

std::string BoundedServer::handle(const std::string& bytes, bool cut, const Peer& peer) {
  HeldStream stream(bytes, cut, peer.ip, peer.port, peer.local_ip, peer.local_port);
  bool closed = false;
  try {
    process_request(stream, /*close_connection=*/true, closed, nullptr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "realm http: %s\n", e.what());
    return {};
  }
  return std::move(stream.out);
}

Body read_body(const httplib::Request& in, const httplib::Response& out, const httplib::ContentReader& reader) {
  Body body;
  // The content coding is undone here, not by the library, which hands on a stream cut short as
  // its prefix: the library reads the bytes as they came (its request object is its own, not
  // const, so the header may be taken from it before the body is read).
  const std::string coding = in.get_header_value("Content-Encoding");
  if (!coding.empty()) {
    const_cast<httplib::Request&>(in).headers.erase("Content-Encoding");
    if (in.is_multipart_form_data() || !known_coding(coding)) return body;  // broken
  }
  bool over = false;
  bool ok = false;
  if (in.is_multipart_form_data()) {
    std::size_t seen = 0;
    ok = reader([](const httplib::MultipartFormData&) { return true; },
                [&](const char*, std::size_t n) {
                  seen += n;
                  over = seen > kMaxRequestBody;
                  return !over;
                });
  } else {
    ok = reader([&](const char* data, std::size_t n) {
      if (body.text.size() + n > kMaxRequestBody) {
        over = true;
        return false;
      }
      body.text.append(data, n);
      return true;
    });
  }
  if (over || out.status == 413) {
    body.text.clear();
    body.outcome = Body::Outcome::too_large;
  } else if (!ok) {
    body.outcome = Body::Outcome::broken;
  } else if (coding.empty()) {
    body.outcome = Body::Outcome::read;
  } else {
    DecodedBody decoded = decode_body(coding, body.text, kMaxRequestBody);
    body.text = std::move(decoded.text);
    body.outcome = decoded.outcome == DecodedBody::Outcome::read        ? Body::Outcome::read
                   : decoded.outcome == DecodedBody::Outcome::too_large ? Body::Outcome::too_large
                                                                        : Body::Outcome::broken;
  }
  return body;
}

}  // namespace realm::http
