// A seeded fault injector for the HTTP client: off unless given a seed (the settings
// "http_fault_seed", non-zero, and "http_fault_percent"; the request layer installs it), it
// spoils a share of the requests in the ways a phone's network and a busy server do, so that a
// run of the game can show that every fault leaves the player a way on.
//
// The faults, one drawn for each request sent:
//   dropped        not sent at all: a transport failure without an HTTP code (the server never
//                  saw it);
//   timedOut       sent and answered, but the answer is lost: a transport failure without an
//                  HTTP code (the server did the work);
//   http500        sent; the answer replaced by HTTP 500 with an empty body;
//   emptyBody      sent; the answer replaced by HTTP 200 with an empty body;
//   cutBody        sent; the answer's body cut in half;
//   emptyObject    sent; the answer replaced by "{}";
//   failureStatus  sent; the answer replaced by the failure status "1" with a message.
// A request's draw depends on the seed, the request's key (httpFaultKey: its path and method)
// and how many requests of that key were drawn before it, and on nothing else: the same seed and
// percentage give the n-th request of a key the same fault in every run, whatever other requests
// came before it, and one seed spreads its faults over the requests rather than giving every
// run the same faults at the same request numbers. A plan
// (a list of faults) gives the next requests those faults in order, and none after. A seeded
// injector may start after a named request (the setting "http_fault_after", a request key such
// as "cards_open"): it spoils nothing and draws nothing until a request whose URL holds that
// request's path has been sent (unspoiled), and draws from the request after it on (counting a
// key's requests from there), so that a run of the game meets its faults past the login road
// instead of on its first requests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class HttpFault { none, dropped, timedOut, http500, emptyBody, cutBody, emptyObject, failureStatus };

// "dropped", "timed out", ...; "none".
std::string_view httpFaultName(HttpFault fault);

// What names a request for the draw: the URL from its path on (no scheme, host or port) up to
// the query, and the query's "method" pair when it has one ("/api/?method=cards.open"); the
// other parameters (a token, the device's record) are left out.
std::string httpFaultKey(std::string_view url);

struct HttpResponse;

class HttpFaultInjector {
 public:
  // `percent` of the requests (0..100) get a fault.
  HttpFaultInjector(std::uint32_t seed, int percent);
  // The next requests get the plan's faults in order (none for an entry HttpFault::none).
  explicit HttpFaultInjector(std::vector<HttpFault> plan);

  // Draws nothing until a request whose URL contains `urlPart` has been sent; that request and
  // every one before it get no fault.
  void startAfter(std::string urlPart);
  // The fault for the next request sent, to `url`.
  HttpFault next(std::string_view url = {});
  // Whether the draws have begun (always, unless startAfter waits).
  bool started() const { return startAfter_.empty(); }
  // Spoils a response as `fault` says (a sent request's faults; none and dropped change
  // nothing).
  static void apply(HttpFault fault, HttpResponse& response);

  std::uint32_t seed() const { return seed_; }
  int percent() const { return percent_; }
  std::uint64_t drawn() const { return drawn_; }    // requests seen
  std::uint64_t faulted() const { return faulted_; }  // requests spoiled

 private:
  std::uint32_t seed_ = 0;
  int percent_ = 0;
  std::unordered_map<std::string, std::uint64_t> occurrences_;  // requests drawn per key
  std::vector<HttpFault> plan_;
  std::size_t planned_ = 0;  // entries of the plan used
  bool planOnly_ = false;
  std::string startAfter_;  // the URL part awaited; empty once met (or never set)
  std::uint64_t drawn_ = 0;
  std::uint64_t faulted_ = 0;
};

}  // namespace engine
