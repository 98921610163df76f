/*
 * Runs HTTP transfers on one libcurl multi handle and creates no threads itself. A request enters
 * through send, which sets up an easy handle, stores its Transfer in the active map and gets the
 * first work done; poll later collects what has finished, turns it into responses and runs the
 * callbacks. Requests that cannot start go to the failed list instead, so callers learn of either
 * outcome from poll. No lock guards the client's state, so its calls belong on one thread.
 */
#include "engine/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"

namespace engine {
namespace {

// One request in flight. libcurl keeps raw pointers to this object, its error buffer and its POST
// body, so it stays at a fixed heap address and must outlive the handle's use of it.
struct Transfer {
  CURL* easy = nullptr;
  HttpRequest request;
  HttpCallback callback;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};
  HttpFault fault = HttpFault::none;  // what the fault injector does to the answer
};

// libcurl calls this for each piece of the body as it arrives; returning a smaller count than it
// was given would make it abort the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->received.empty()) {
    // Size the body once from Content-Length (compressed bodies grow past it as needed).
    curl_off_t length = -1;
    // The length is -1 when the server names none, and otherwise only its claim: from 1 GiB (1 <<
    // 30) up nothing is reserved, and the string grows as data really arrives.
    if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0 && length < (curl_off_t{1} << 30)) {
      t->received.reserve(static_cast<std::size_t>(length));
    }
  }
  t->received.append(data, n);
  return n;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr std::size_t kIdleHandlesKept = 16;

}  // namespace

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  std::vector<CURL*> idle;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  // Requests that could not be started; they fail from the next poll().
  std::vector<std::pair<HttpCallback, HttpResponse>> failed;
  std::uint64_t generation = 0;  // advanced by cancelAll()
  int readTimeout = 10;
  int connectTimeout = 10;
  std::optional<HttpFaultInjector> faults;

  Impl() {
    initCurlOnce();
    multi = curl_multi_init();
    // Large POST bodies would otherwise wait for a "100 Continue" first.
    headers = curl_slist_append(nullptr, "Expect:");
  }

  // Transfers leave the multi handle before it is cleaned up. The header list goes last, because
  // libcurl refers to it without copying.
  ~Impl() {
    dropAll();
    for (CURL* easy : idle) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }

  // The handle must already be out of the multi handle. The reset clears its options, among them
  // the pointers into the old Transfer, so the next request starts from the defaults.
  void recycle(CURL* easy) {
    if (idle.size() < kIdleHandlesKept) {
      curl_easy_reset(easy);
      idle.push_back(easy);
    } else {
      curl_easy_cleanup(easy);
    }
  }

  // Handles are detached and reset while their Transfers still exist, since libcurl points into
  // them; only then does clear() destroy these, with their callbacks not run.
  void dropAll() {
    for (auto& [easy, transfer] : active) {
      curl_multi_remove_handle(multi, easy);
      recycle(easy);
    }
    active.clear();
    failed.clear();
  }

  // Queues the failure instead of calling back, so a callback never runs inside send(). The
  // response code stays absent.
  void fail(HttpRequest& request, HttpCallback& callback, const char* why) {
    HttpResponse response;
    response.tag = std::move(request.tag);
    response.error = why;
    failed.emplace_back(std::move(callback), std::move(response));
  }

  void start(HttpRequest request, HttpCallback callback) {
    HttpFault fault = HttpFault::none;
    if (faults) {
      // Drawn before anything else can fail, so a request counts as a draw even if no handle can
      // be made for it.
      fault = faults->next(request.url);
      // The kind only: a request's URL may carry a token.
      if (fault != HttpFault::none) logFmt("http: fault injected: {} (request {})", httpFaultName(fault), faults->drawn());
      if (fault == HttpFault::dropped) {
        fail(request, callback, "fault injected: not sent");
        return;
      }
    }
    CURL* easy = nullptr;
    if (!idle.empty()) {
      easy = idle.back();
      idle.pop_back();
    } else {
      easy = curl_easy_init();
    }
    if (!easy) {
      fail(request, callback, "cannot create a transfer");
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    t->request = std::move(request);
    t->callback = std::move(callback);
    t->fault = fault;

    curl_easy_setopt(easy, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout));
    // Less than 1 byte per second over readTimeout seconds ends the transfer, so at the default of
    // 10 about ten silent seconds do. Zero or less leaves this check off.
    if (readTimeout > 0) {
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(readTimeout));
    }
    if (t->request.method == HttpMethod::Post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // The explicit size lets a body contain zero bytes. libcurl does not copy POSTFIELDS, so the
      // pointer is taken from the Transfer's own body, after the move.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t->request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->request.body.data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      recycle(easy);
      fail(t->request, t->callback, "cannot start the transfer");
      return;
    }
    active.emplace(easy, std::move(t));
    // The request goes out now, not at the next poll: a chain of requests (the config download,
    // one table after another, each sent from the previous one's callback) then costs one frame
    // per reply, the answer arriving while the frame sleeps and being read by the next poll.
    int running = 0;
    curl_multi_perform(multi, &running);
  }

  // Moves every finished transfer out of the multi handle into `done`.
  void collect(std::vector<std::pair<HttpCallback, HttpResponse>>& done) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Removing the handle below invalidates msg, so what is needed from it is copied first.
      CURL* easy = msg->easy_handle;
      const CURLcode result = msg->data.result;
      auto it = active.find(easy);
      if (it == active.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      active.erase(it);

      // Stays 0 when no status line arrived, which leaves responseCode absent.
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      HttpResponse response;
      response.tag = std::move(t->request.tag);
      response.body = std::move(t->received);
      if (code > 0) response.responseCode = code;
      // A 404 still completes with CURLE_OK: it gives succeed false, error "HTTP 404" and keeps
      // its body. A 200 cut off midway keeps its code but fails with libcurl's error.
      response.succeed = result == CURLE_OK && code >= 200 && code < 300;
      if (result != CURLE_OK) {
        response.error = t->error[0] ? t->error : curl_easy_strerror(result);
      } else if (!response.succeed) {
        response.error = "HTTP " + std::to_string(code);
      }
      HttpFaultInjector::apply(t->fault, response);
      curl_multi_remove_handle(multi, easy);
      recycle(easy);
      done.emplace_back(std::move(t->callback), std::move(response));
    }
  }
};

HttpClient& HttpClient::shared() { return SharedInstance<HttpClient>::get(); }

void HttpClient::resetShared() { SharedInstance<HttpClient>::reset(); }

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()), alive_(std::make_shared<bool>(true)) {}

// poll() holds its own reference to this flag, so it can still read it after a callback has
// destroyed the client.
HttpClient::~HttpClient() { *alive_ = false; }

void HttpClient::send(HttpRequest request, HttpCallback callback) {
  impl_->start(std::move(request), std::move(callback));
}

void HttpClient::get(std::string url, std::string tag, HttpCallback callback) {
  send(HttpRequest{HttpMethod::Get, std::move(url), {}, std::move(tag)}, std::move(callback));
}

void HttpClient::post(std::string url, std::string body, std::string tag, HttpCallback callback) {
  send(HttpRequest{HttpMethod::Post, std::move(url), std::move(body), std::move(tag)},
       std::move(callback));
}

void HttpClient::setReadTimeout(int seconds) { impl_->readTimeout = seconds; }
int HttpClient::readTimeout() const { return impl_->readTimeout; }
void HttpClient::setConnectTimeout(int seconds) { impl_->connectTimeout = seconds; }
int HttpClient::connectTimeout() const { return impl_->connectTimeout; }

void HttpClient::setFaults(std::optional<HttpFaultInjector> faults) { impl_->faults = std::move(faults); }
// Points into the client's own storage: clearing the injector or destroying the client ends its
// validity.
const HttpFaultInjector* HttpClient::faults() const { return impl_->faults ? &*impl_->faults : nullptr; }

void HttpClient::poll() {
  Impl& m = *impl_;
  if (m.active.empty() && m.failed.empty()) return;
  // Taking the list out first means a request that fails during a callback waits for the next
  // poll() instead of changing the list being walked.
  std::vector<std::pair<HttpCallback, HttpResponse>> done = std::move(m.failed);
  m.failed.clear();
  if (!m.active.empty()) m.collect(done);
  if (done.empty()) return;

  // A callback may cancel everything or destroy this client: stop delivering then.
  const std::shared_ptr<bool> alive = alive_;
  // cancelAll() cannot reach the local list, so the number tells of it: if the first of three
  // callbacks cancels, 0 becomes 1 and the other two never run.
  const std::uint64_t generation = m.generation;
  for (auto& [callback, response] : done) {
    // The flag must be tested first, as m dangles once the client is gone.
    if (!*alive || m.generation != generation) break;
    if (callback) callback(std::move(response));
  }
}

void HttpClient::waitForActivity(std::chrono::milliseconds timeout) {
  Impl& m = *impl_;
  if (m.active.empty() || !m.failed.empty() || timeout.count() <= 0) return;
  // The cap keeps the count within int: a timeout of 90,000 ms waits at most 60,000.
  const int ms = static_cast<int>(std::min<std::chrono::milliseconds::rep>(timeout.count(), 60'000));
  int ready = 0;
  curl_multi_poll(m.multi, nullptr, 0, ms, &ready);
}

void HttpClient::cancelAll() {
  impl_->dropAll();
  ++impl_->generation;
}

// Replies poll() has already taken out for delivery are no longer counted, even while their
// callbacks have yet to run.
std::size_t HttpClient::pendingCount() const { return impl_->active.size() + impl_->failed.size(); }

}  // namespace engine
