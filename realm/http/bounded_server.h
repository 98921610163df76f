// An HTTP server whose every connection costs bounded memory, time and workers: the realm's
// master, game and nation servers run on it.
//
// It is cpp-httplib's server with its connection work replaced:
//  - One request per connection. Its request line and headers and its body must be in by
//    `request_deadline` after the worker takes the connection; past it the connection is closed.
//    A head past its bounds is answered 414 or 431 (realm/http/message_checks.h), and headers
//    that contradict each other 400, before any body is read.
//  - A connection that has waited on its peer (to send the request or to read the reply) for
//    more than `slow_after` in total is a slow one. At most `max_slow` connections may be slow
//    at once; one more is closed on the spot. So slow clients hold at most `max_slow` of the
//    `max_workers` workers, and the rest keep serving everyone else.
//  - The workers are made as connections need them, up to `max_workers`; past that, up to
//    `max_waiting` connections wait for a worker, and one more is answered 503 and closed.
//  - The listening socket's backlog is `backlog` (the library's own is 5).
//  - A body is read only by a POST handler, through `read_body`, which stops at
//    kMaxRequestBody bytes (after any content coding is undone) whatever the content type and
//    the transfer coding; a body declared longer is refused by the library with 413 before any
//    of it is kept. A coded body is the body only when its stream is whole (decode_body). Methods other than GET, HEAD and POST are refused with 405 before their
//    body is read.
// After its reply a connection is read from for a moment (at most 100 ms) before it closes, so
// that the rest of a body refused part way does not reset the connection before the client
// reads the 413. While the server stops, a connection waiting on its peer is closed at once.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "realm/http/message_checks.h"

namespace realm::http {

inline constexpr std::size_t kMaxRequestBody = 64 * 1024;

struct Limits {
  std::chrono::milliseconds request_deadline{3000};
  std::chrono::milliseconds reply_deadline{10000};  // total wait on a peer reading the reply
  std::chrono::milliseconds slow_after{250};
  std::size_t max_workers = 128;
  std::size_t max_slow = 32;
  std::size_t max_waiting = 1024;
  int backlog = 1024;
};

// What a POST body read gives: the body, or why there is none.
struct Body {
  enum class Outcome { read, too_large, broken };
  Outcome outcome = Outcome::broken;
  std::string text;  // a multipart body is counted against the limit, not kept
};

// Reads the body of the request being handled (a POST handler's content reader).
Body read_body(const httplib::Request& in, const httplib::Response& out,
               const httplib::ContentReader& reader);

class BoundedServer : public httplib::Server {
 public:
  explicit BoundedServer(Limits limits = {});

  // After bind_to_port or bind_to_any_port: sets the listening socket's backlog.
  void widen_backlog();

  // Connections closed for being slow past `max_slow`, or for want of a worker.
  std::size_t slow_refused() const { return slow_refused_.load(); }
  std::size_t busy_refused() const { return busy_refused_.load(); }

  // The bookkeeping of slow connections, shared by the connections of one server.
  struct SlowGate {
    std::atomic<std::size_t> slow{0};
    std::size_t max = 0;
    bool enter();
    void leave() { slow.fetch_sub(1); }
  };

 private:
  bool process_and_close_socket(socket_t sock) override;

  Limits limits_;
  SlowGate gate_;
  std::atomic<std::size_t> slow_refused_{0};
  std::atomic<std::size_t> busy_refused_{0};
};

}  // namespace realm::http
