// An HTTP server whose every connection costs bounded memory and time, and a worker only while
// its request is handled: the realm's master, game and nation servers run on it.
//
// cpp-httplib's routes, handlers and request parser, behind connections of its own on Asio,
// served by the one thread that calls listen_after_bind:
//  - Connections are accepted, read, written and closed asynchronously: one that sends nothing
//    or little holds a socket and the bytes it sent, never a thread. One request per connection.
//    Its head (at most kMaxHeaderBytes) and its body (see request_framing.h for where they end)
//    must be in by `request_deadline` after it was accepted; past that it is answered 400 and
//    closed. A head past its bounds (a header line past kMaxHeaderLine, the whole past
//    kMaxHeaderBytes) is answered 431, a request line past kMaxRequestLine 414, as its bytes
//    arrive (realm/http/message_checks.h), and headers that contradict each other (two
//    different lengths) 400 before any body is read.
//  - A connection that has waited on its peer (to send the request or to read the reply) for
//    more than `slow_after` in total is a slow one. At most `max_slow` connections may be slow
//    at once; one more is closed on the spot, so slow clients hold a bounded part of the
//    server's memory and descriptors.
//  - A whole request goes to a worker, which runs the parser and the handler over the bytes held
//    and hands back the reply's bytes. The workers are made as requests need them, up to
//    `max_workers`; past that, up to `max_waiting` requests wait for one, and one more is
//    answered 503 and closed.
//  - The peer must have taken its reply within `reply_deadline`.
//  - The listening socket's backlog is `backlog` (the library's own is 5). When no descriptor
//    is left for a new connection, accepting pauses for a moment (the waiting connections stay
//    queued) rather than spin.
//  - A body is read only by a POST handler, through `read_body`, which stops at
//    kMaxRequestBody bytes (after any content coding is undone) whatever the content type and
//    the transfer coding; a body declared longer is refused by the library with 413 before any
//    of it is kept. A coded body is undone here, and is the body only when its stream is whole
//    (decode_body: one cut short is refused 400, as a bad check sum). Methods other than GET,
//    HEAD and POST are refused with 405 before their body is read.
// After its reply a connection is read from for a moment (kLinger) before it closes, so that
// the rest of a body refused part way does not reset the connection before the client reads
// the 413; that costs no worker either. When the server stops, every connection is closed at
// once.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "realm/http/bounds.h"
#include "realm/http/message_checks.h"

namespace realm::http {

inline constexpr std::chrono::milliseconds kLinger{100};

struct Limits {
  std::chrono::milliseconds request_deadline{3000};
  std::chrono::milliseconds reply_deadline{10000};  // for the peer to take the whole reply
  std::chrono::milliseconds slow_after{250};
  std::size_t max_workers = 128;
  std::size_t max_slow = 2048;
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
  ~BoundedServer() override;

  // After bind_to_port or bind_to_any_port: sets the listening socket's backlog.
  void widen_backlog();

  // These stand in for httplib::Server's own, whose connection loop this server never runs:
  // serve on the calling thread until stop() (false when nothing was bound), whether it
  // serves, and stop (from any thread, also before the serving has begun).
  bool listen_after_bind();
  bool is_running() const;
  void stop();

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
  class Front;
  struct Peer;
  friend class Front;

  // On a worker: the reply to the whole (or cut) request `bytes` from `peer`.
  std::string handle(const std::string& bytes, bool cut, const Peer& peer);

  Limits limits_;
  SlowGate gate_;
  std::atomic<std::size_t> slow_refused_{0};
  std::atomic<std::size_t> busy_refused_{0};
  std::unique_ptr<Front> front_;
};

}  // namespace realm::http
