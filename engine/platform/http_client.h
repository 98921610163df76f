// Asynchronous HTTP(S) GET and POST over libcurl's multi interface, driven from the main
// thread: poll() once per frame advances every transfer and delivers the finished ones to
// their callbacks, in whatever order they finish. No threads, no blocking.
//
// A reply succeeds when the transfer completed and the server answered 200..299. Any other
// answer (403, 404, 500, 502, ...) fails but carries its HTTP code, so the request layer can
// tell the user which; the code is absent when no HTTP answer arrived at all (connection
// refused, name not found, timed out before the status line).
//
// Timeouts, taken by each request when it is sent:
//  - connect timeout: the longest time to resolve the name and connect;
//  - read timeout: the longest time the transfer may go without receiving a byte once it is
//    connected (waiting for the answer, or stalled inside the body). A slow but steady
//    download is never cut off, a silent server is.
// Timeouts are whole seconds and are checked when poll() runs, so they fire at frame
// granularity, within about a second after they ran out.
//
// A fault injector (setFaults, off by default) may spoil requests on their way: a dropped one
// fails from the next poll() without being sent, the others are sent and their answers spoiled
// before the callback sees them.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/http_faults.h"

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;   // http:// or https://
  std::string body;  // sent with POST, its length being its size
  std::string tag;   // handed back in the reply
};

struct HttpResponse {
  std::string tag;
  bool succeed = false;
  std::optional<long> responseCode;  // absent when no HTTP answer arrived
  std::string body;
  std::string error;  // why the transfer failed; empty when it completed
};

using HttpCallback = std::function<void(HttpResponse)>;

class HttpClient {
 public:
  static HttpClient& shared();
  static void resetShared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request (it is on its way when send returns); the callback runs from a later
  // poll(). A callback that may outlive its owner must hold a weak reference to it.
  void send(HttpRequest request, HttpCallback callback);
  void get(std::string url, std::string tag, HttpCallback callback);
  void post(std::string url, std::string body, std::string tag, HttpCallback callback);

  void setReadTimeout(int seconds);
  int readTimeout() const;
  void setConnectTimeout(int seconds);
  int connectTimeout() const;

  // Spoils a share of the requests sent from now on (http_faults.h); nothing: none.
  void setFaults(std::optional<HttpFaultInjector> faults);
  const HttpFaultInjector* faults() const;

  // Advances the transfers and runs the callbacks of those that finished. Callbacks may send
  // new requests or cancel all.
  void poll();

  // Blocks until a pending transfer has work (one of its sockets is ready, or a timer of the
  // transfer library is due) or `timeout` passes; returns at once when nothing is in flight or
  // a failed request waits for its callback. The next poll() then does what is ready.
  void waitForActivity(std::chrono::milliseconds timeout);

  // Drops every pending request; none of their callbacks will run.
  void cancelAll();

  std::size_t pendingCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
