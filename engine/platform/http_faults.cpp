#include "engine/platform/http_faults.h"

#include <algorithm>

#include "engine/platform/http_client.h"

namespace engine {

namespace {

constexpr HttpFault kFaults[] = {HttpFault::dropped,   HttpFault::timedOut,    HttpFault::http500,
                                 HttpFault::emptyBody, HttpFault::cutBody,     HttpFault::emptyObject,
                                 HttpFault::failureStatus};

// FNV-1a: a hash of the key that is the same on every machine and in every run.
std::uint64_t hashText(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// splitmix64's finaliser: spreads every bit of its input over the result.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

std::string httpFaultKey(std::string_view url) {
  // From the path on: the scheme, host and port are the run's, not the request's.
  if (std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    const std::size_t path = url.find('/', scheme + 3);
    url = path == std::string_view::npos ? std::string_view() : url.substr(path);
  }
  const std::size_t query = url.find('?');
  std::string key(url.substr(0, query));
  if (query == std::string_view::npos) return key;
  std::string_view rest = url.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('&');
    const std::string_view pair = rest.substr(0, end);
    if (pair.substr(0, 7) == "method=") {
      key += '?';
      key += pair;
      break;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return key;
}

std::string_view httpFaultName(HttpFault fault) {
  switch (fault) {
    case HttpFault::none: return "none";
    case HttpFault::dropped: return "dropped";
    case HttpFault::timedOut: return "timed out";
    case HttpFault::http500: return "HTTP 500";
    case HttpFault::emptyBody: return "empty body";
    case HttpFault::cutBody: return "cut body";
    case HttpFault::emptyObject: return "{}";
    case HttpFault::failureStatus: return "status 1";
  }
  return "none";
}

HttpFaultInjector::HttpFaultInjector(std::uint32_t seed, int percent)
    : seed_(seed), percent_(std::clamp(percent, 0, 100)) {}

HttpFaultInjector::HttpFaultInjector(std::vector<HttpFault> plan) : plan_(std::move(plan)), planOnly_(true) {}

void HttpFaultInjector::startAfter(std::string urlPart) { startAfter_ = std::move(urlPart); }

HttpFault HttpFaultInjector::next(std::string_view url) {
  ++drawn_;
  if (!startAfter_.empty()) {
    if (url.find(startAfter_) != std::string_view::npos) startAfter_.clear();
    return HttpFault::none;
  }
  if (planOnly_) {
    const HttpFault f = planned_ < plan_.size() ? plan_[planned_++] : HttpFault::none;
    if (f != HttpFault::none) ++faulted_;
    return f;
  }
  // The draw of the n-th request of a key: a function of the seed, the key and n alone, so a
  // request meets the same fault whatever was sent before it, and one seed spreads its faults
  // over the requests instead of over request numbers.
  const std::string key = httpFaultKey(url);
  const std::uint64_t occurrence = ++occurrences_[key];
  const std::uint64_t draw = mix(mix(mix(seed_) ^ hashText(key)) ^ occurrence);
  const auto roll = static_cast<int>(draw % 100);
  const auto kind = static_cast<std::size_t>((draw >> 32) % std::size(kFaults));
  if (roll >= percent_) return HttpFault::none;
  ++faulted_;
  return kFaults[kind];
}

void HttpFaultInjector::apply(HttpFault fault, HttpResponse& response) {
  switch (fault) {
    case HttpFault::none:
    case HttpFault::dropped:
      return;
    case HttpFault::timedOut:
      response.succeed = false;
      response.responseCode.reset();
      response.body.clear();
      response.error = "fault injected: the answer was lost";
      return;
    case HttpFault::http500:
      response.succeed = false;
      response.responseCode = 500;
      response.body.clear();
      response.error = "HTTP 500";
      return;
    case HttpFault::emptyBody:
      response.succeed = true;
      response.responseCode = 200;
      response.body.clear();
      response.error.clear();
      return;
    case HttpFault::cutBody:
      response.body.resize(response.body.size() / 2);
      return;
    case HttpFault::emptyObject:
      response.succeed = true;
      response.responseCode = 200;
      response.body = "{}";
      response.error.clear();
      return;
    case HttpFault::failureStatus:
      response.succeed = true;
      response.responseCode = 200;
      response.body = R"({"status":"1","msg":"服务器繁忙，请稍后再试"})";
      response.error.clear();
      return;
  }
}

}  // namespace engine
