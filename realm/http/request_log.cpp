#include "realm/http/request_log.h"

namespace realm::http {
namespace {

// The heap a node of a std::multimap of two strings takes beside their texts, and a request
// beside its texts: rounded up, so the count never falls short of the real use.
constexpr std::size_t kParamShare = 128;
constexpr std::size_t kRequestShare = sizeof(Request) + 64;

std::size_t cost_of(const Request& r) {
  std::size_t cost = kRequestShare + r.verb.size() + r.path.size() + r.method.size() + r.query.size() + r.body.size();
  for (const auto& [name, value] : r.params) cost += kParamShare + name.size() + value.size();
  return cost;
}

}  // namespace

void RequestLog::add(const Request& request) {
  Entry entry;
  Request& kept = entry.request;
  kept.server = request.server;
  kept.verb = request.verb;
  kept.path = request.path;
  kept.method = request.method;
  kept.params = request.params;
  kept.query = request.query.substr(0, bounds_.cut);
  kept.body = request.body.substr(0, bounds_.cut);
  kept.configs = request.configs;
  kept.world = request.world;
  entry.cost = cost_of(kept);
  bytes_ += entry.cost;
  ring_.push_back(std::move(entry));
  while (ring_.size() > 1 && (ring_.size() > bounds_.max_requests || bytes_ > bounds_.max_bytes)) {
    bytes_ -= ring_.front().cost;
    ring_.pop_front();
  }
}

std::vector<Request> RequestLog::entries() const {
  std::vector<Request> out;
  out.reserve(ring_.size());
  for (const Entry& e : ring_) out.push_back(e.request);
  return out;
}

void RequestLog::clear() {
  ring_.clear();
  bytes_ = 0;
}

}  // namespace realm::http
