#include "realm/http/bounded_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace realm::http {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The raw bytes a body may take on the wire: chunk framing around kMaxRequestBody, or a body
// declared too long that the library reads past to answer 413 cleanly.
constexpr std::size_t kMaxRawBody = 8 * kMaxRequestBody;
constexpr std::size_t kBuffer = 4096;
// How often a wait on the peer looks whether the server is stopping.
constexpr milliseconds kStopSlice{50};
// How long a connection is read from after its reply (see process_and_close_socket).
constexpr milliseconds kLinger{100};
// How long the accepting thread looks for the request of a connection it answers 503.
constexpr milliseconds kBusyLook{50};

// The connection of one request, over a socket that never blocks: every wait on the peer is
// a poll bounded by the connection's deadlines, the server's slow gate and its stopping.
class PeerStream final : public httplib::Stream {
 public:
  PeerStream(int sock, const Limits& limits, BoundedServer::SlowGate& gate,
             const std::atomic<int>& listening)
      : sock_(sock), limits_(limits), gate_(gate), listening_(listening),
        read_end_(Clock::now() + limits.request_deadline) {}
  ~PeerStream() override {
    if (slow_) gate_.leave();
  }

  bool is_readable() const override { return off_ < len_ || wait(POLLIN); }
  bool is_writable() const override { return wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    if (off_ < len_) {
      const std::size_t n = std::min(size, len_ - off_);
      std::memcpy(ptr, buffer_ + off_, n);
      off_ += n;
      return static_cast<ssize_t>(n);
    }
    for (;;) {
      if (!wait(POLLIN)) return -1;
      const bool into_buffer = size < kBuffer;
      const ssize_t n = ::recv(sock_, into_buffer ? buffer_ : ptr, into_buffer ? kBuffer : size, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return n;
      received_ += static_cast<std::size_t>(n);
      if (head_refused(into_buffer ? buffer_ : ptr, static_cast<std::size_t>(n))) return -1;
      if (over_bounds()) return -1;
      if (!into_buffer) return n;
      off_ = 0;
      len_ = static_cast<std::size_t>(n);
      return read(ptr, size);
    }
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (head_.refused()) return -1;  // answered already; the library's own answer is not sent
    for (;;) {
      if (!wait(POLLOUT)) return -1;
      const ssize_t n = ::send(sock_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) name_of(addr, len, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) name_of(addr, len, ip, port);
  }
  socket_t socket() const override { return sock_; }

  // The request line and headers are parsed: what follows is the body.
  void headers_done() {
    if (in_headers_) body_from_ = received_ - (len_ - off_);
    in_headers_ = false;
  }
  bool refused_slow() const { return refused_slow_; }

 private:
  static void name_of(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
    char host[NI_MAXHOST];
    char serv[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      ip = host;
      port = std::atoi(serv);
    }
  }

  // Scans the head as it arrives; a head past its bounds is answered here (414 or 431) and the
  // connection read no further.
  bool head_refused(const char* data, std::size_t n) {
    if (head_.state() != HeadScan::State::reading) return false;
    head_.feed(std::string_view(data, n));
    if (!head_.refused()) return false;
    const std::string_view reply = head_.refusal();
    for (std::size_t sent = 0; sent < reply.size();) {
      if (!wait(POLLOUT)) break;
      const ssize_t w = ::send(sock_, reply.data() + sent, reply.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (w <= 0) break;
      sent += static_cast<std::size_t>(w);
    }
    return true;
  }

  bool over_bounds() const {
    if (in_headers_) return received_ > kMaxHeaderBytes + kBuffer;
    return received_ - body_from_ > kMaxRawBody;
  }

  // Waits until the socket is ready for `events`, within the request's deadline (reading) or
  // the reply's budget of waiting (writing); false when it is not, the server is stopping, or
  // this wait makes the connection slow and the slow ones are full.
  bool wait(short events) const {
    const bool reading = events == POLLIN;
    for (;;) {
      if (listening_.load() == INVALID_SOCKET) return false;
      const Clock::time_point now = Clock::now();
      const Clock::duration left = reading ? read_end_ - now : limits_.reply_deadline - write_waited_;
      if (left <= Clock::duration::zero()) return false;
      if (!slow_ && waited_ >= limits_.slow_after) {
        if (!gate_.enter()) {
          refused_slow_ = true;
          return false;
        }
        slow_ = true;
      }
      Clock::duration slice = std::min<Clock::duration>(left, kStopSlice);
      if (!slow_) slice = std::min<Clock::duration>(slice, limits_.slow_after - waited_);
      const int ms = static_cast<int>(std::max<long long>(
          1, std::chrono::ceil<milliseconds>(slice).count()));
      pollfd fd{sock_, events, 0};
      const int ready = ::poll(&fd, 1, ms);
      const Clock::duration spent = Clock::now() - now;
      waited_ += spent;
      if (!reading) write_waited_ += spent;
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  int sock_;
  const Limits& limits_;
  BoundedServer::SlowGate& gate_;
  const std::atomic<int>& listening_;
  Clock::time_point read_end_;
  mutable Clock::duration waited_{};
  mutable Clock::duration write_waited_{};
  mutable bool slow_ = false;
  mutable bool refused_slow_ = false;
  char buffer_[kBuffer];
  std::size_t off_ = 0;
  std::size_t len_ = 0;
  std::size_t received_ = 0;
  std::size_t body_from_ = 0;
  bool in_headers_ = true;
  HeadScan head_;
};

thread_local PeerStream* t_stream = nullptr;
thread_local bool t_no_worker = false;  // the pool is full: answer 503 at once

// Workers made as connections need them, up to a bound; past it a bounded queue, and past the
// queue the connection is handled on the caller's thread with t_no_worker set.
class ElasticPool final : public httplib::TaskQueue {
 public:
  ElasticPool(std::size_t max_workers, std::size_t max_waiting) : max_workers_(max_workers), max_waiting_(max_waiting) {}
  ~ElasticPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    const std::size_t free_workers = threads_.size() - busy_;  // each takes one queued job
    if (threads_.size() >= max_workers_ && jobs_.size() >= free_workers + max_waiting_) {
      lock.unlock();
      t_no_worker = true;
      fn();
      t_no_worker = false;
      return;
    }
    jobs_.push_back(std::move(fn));
    if (jobs_.size() > free_workers && threads_.size() < max_workers_) threads_.emplace_back([this] { work(); });
    cv_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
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
        if (jobs_.empty()) return;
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

bool BoundedServer::SlowGate::enter() {
  std::size_t n = slow.load();
  while (n < max) {
    if (slow.compare_exchange_weak(n, n + 1)) return true;
  }
  return false;
}

BoundedServer::BoundedServer(Limits limits) : limits_(limits) {
  gate_.max = limits_.max_slow;
  set_payload_max_length(kMaxRequestBody);
  new_task_queue = [this] { return new ElasticPool(limits_.max_workers, limits_.max_waiting); };
  set_pre_routing_handler([](const httplib::Request& in, httplib::Response& out) {
    if (t_stream) t_stream->headers_done();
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

void BoundedServer::widen_backlog() {
  const int sock = svr_sock_.load();
  if (sock != INVALID_SOCKET) ::listen(sock, limits_.backlog);
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  if (t_no_worker) {
    // On the accepting thread: a short look for the request, so that closing with it unread
    // does not reset the connection before the client reads the answer.
    busy_refused_.fetch_add(1);
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(kBusyLook.count())) > 0) {
      char sink[4096];
      for (std::size_t taken = 0; taken < kMaxHeaderBytes;) {
        const ssize_t n = ::recv(sock, sink, sizeof sink, MSG_DONTWAIT);
        if (n <= 0) break;
        taken += static_cast<std::size_t>(n);
      }
    }
    static constexpr char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    [[maybe_unused]] const ssize_t n = ::send(sock, kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(sock, SHUT_WR);
    ::close(sock);
    return false;
  }
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  bool ok = false;
  {
    PeerStream stream(sock, limits_, gate_, svr_sock_);
    t_stream = &stream;
    bool closed = false;
    ok = process_request(stream, /*close_connection=*/true, closed, nullptr);
    t_stream = nullptr;
    if (stream.refused_slow()) slow_refused_.fetch_add(1);
  }
  // A lingering close: the reply is ended, and what the client still sends (the rest of a body
  // refused part way) is read and dropped for a moment, so that closing with it unread does
  // not reset the connection under the client before it reads the reply.
  ::shutdown(sock, SHUT_WR);
  const auto linger_end = Clock::now() + kLinger;
  char sink[4096];
  for (std::size_t dropped = 0; dropped < kMaxRawBody;) {
    const auto left = std::chrono::duration_cast<milliseconds>(linger_end - Clock::now()).count();
    pollfd p{sock, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = ::recv(sock, sink, sizeof sink, MSG_DONTWAIT);
    if (n <= 0) break;
    dropped += static_cast<std::size_t>(n);
  }
  ::close(sock);
  return ok;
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
