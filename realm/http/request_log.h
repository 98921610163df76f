// The requests a realm keeps for its tests: a ring of the newest ones, bounded by count and by
// bytes, each kept with its body and query cut to their first `cut` bytes (the decoded
// parameters stay whole; the server's body limit bounds them). The oldest requests give way.
// Not thread-safe: the realm guards it.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "realm/types.h"

namespace realm::http {

struct LogBounds {
  std::size_t max_requests = 20000;
  std::size_t max_bytes = 24 * 1024 * 1024;  // past max_requests of ordinary requests
  std::size_t cut = 2048;
};

// A request target ("/path?query") as the realm's error output shows it: the values of its
// secret parameters (user_token, passwd, their names matched after percent-decoding) replaced
// by "***", everything else as sent.
std::string without_secrets(std::string_view target);

class RequestLog {
 public:
  explicit RequestLog(LogBounds bounds = {}) : bounds_(bounds) {}

  void add(const Request& request);
  // Oldest first.
  std::vector<Request> entries() const;
  void clear();
  std::size_t size() const { return ring_.size(); }
  // What the kept requests cost by the log's count: their texts, their parameters and a fixed
  // share for each request and parameter.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Request request;
    std::size_t cost = 0;
  };
  LogBounds bounds_;
  std::deque<Entry> ring_;
  std::size_t bytes_ = 0;
};

}  // namespace realm::http
