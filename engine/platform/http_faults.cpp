#include "engine/platform/http_faults.h"

#include <algorithm>

#include "engine/platform/http_client.h"

namespace engine {

namespace {

constexpr HttpFault kFaults[] = {HttpFault::dropped,   HttpFault::timedOut,    HttpFault::http500,
                                 HttpFault::emptyBody, HttpFault::cutBody,     HttpFault::emptyObject,
                                 HttpFault::failureStatus};

}  // namespace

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
    : seed_(seed), percent_(std::clamp(percent, 0, 100)), rng_(seed) {}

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
  // Two draws per request whatever the outcome, so one request's fault does not shift the
  // draws of the requests after it.
  const auto roll = static_cast<int>(rng_() % 100);
  const auto kind = static_cast<std::size_t>(rng_() % std::size(kFaults));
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
