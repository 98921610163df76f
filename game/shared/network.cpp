/*
 * Carries a request from its parameters to the HTTP client and brings the reply back to whoever
 * asked. A send stores an entry under a fresh id in `pending_` and gives the client a handler that
 * knows just that id. When the reply comes, httpRequestCallback takes the entry out, closes the
 * loading overlays and goes on to the callback, a pop-up or a log line. Replies are handled while
 * the client is polled, from the per-frame timer or from waitOutFrame. The handlers, the timer and
 * the frame wait hold the Network weakly, which is why it is built through Network::create.
 */
#include "game/shared/network.h"

#include <algorithm>
#include <cctype>
#include <thread>
#include <utility>

#include "engine/core/director.h"
#include "engine/platform/json_members.h"
#include "engine/platform/loose.h"
#include "engine/platform/settings.h"
#include "game/context.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_data/refresh_members.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "game/string_config.h"
#include "host/base/url_encoding.h"
#include "host/base/util_json.h"
#include "host/base/util_system.h"

namespace game {

namespace {

constexpr std::string_view kLoadingPop = "loading_pop";
constexpr std::string_view kSmallLoadingPop = "small_loading_pop";
constexpr std::string_view kGlobalPop = "global_pop";
constexpr std::string_view kHidden = "***";

// A parameter value as text: text as it stands, numbers as the game prints them, booleans
// "true"/"false", a table as its JSON text, nothing "".
std::string paramValueText(const nlohmann::json& value) {
  if (value.is_structured()) return value.dump();
  return engine::loose::idText(value).value_or(std::string());
}

// Accepts "get" in any letter case, and the empty method. Any other word, "PUT" included, makes
// sendHttpRequestBase send a POST.
bool isGet(std::string_view method) {
  if (method.empty()) return true;
  if (method.size() != 3) return false;
  return std::toupper(static_cast<unsigned char>(method[0])) == 'G' &&
         std::toupper(static_cast<unsigned char>(method[1])) == 'E' &&
         std::toupper(static_cast<unsigned char>(method[2])) == 'T';
}

bool isSecretName(std::string_view name) { return name == "passwd" || name == "user_token"; }

// The colon and slashes are part of the test, so a scheme that merely begins with "http" does not
// pass.
bool isWebAddress(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// The failure form of a callback: it gets an empty node and empty status and version texts, so
// `code` is all it can decide by.
void callBack(const RequestLayer::Callback& callback, const std::string& tag, int code) {
  if (!callback) return;
  runGuarded(replyGuardName(tag), callback, tag, host::util_json(), code,
             std::string(), std::string());
}

// A pop-up button handler that reports `code` to the entry's callback, when the entry asked
// for failure notice; an empty handler otherwise.
ScreenCallback reportOnPress(const std::optional<RequestLayer::Callback>& callback,
                             const std::string& tag, int code) {
  // Two things can be missing: the optional is empty when no notice was asked for, and the
  // function inside it is empty when the request had no callback.
  if (!callback || !*callback) return {};
  // Callback and tag are copied into the handler because the entry is gone by the time the player
  // presses a button.
  return [callback = *callback, tag, code](const nlohmann::json&) { callBack(callback, tag, code); };
}

}  // namespace

std::string httpErrorText(long code, const StringConfig& texts) {
  switch (code) {
    case 100: return "请检查网络";
    case 403: return "服务器拒绝访问";
    case 500: return "服务器出错了，请稍后再试！";
    case 502: return "服务器出问题了，请稍后再试！";
    default: return std::string(texts.getTextByKey("m_net_req_failed"));
  }
}

std::string buildParamText(const nlohmann::json& params) {
  if (params.is_string()) return params.get<std::string>();
  // Strings and objects are dealt with above, so a structured value here is an array; it is turned
  // into null and gives an empty text.
  if (!params.is_object()) return paramValueText(params.is_structured() ? nlohmann::json() : params);
  std::string out;
  // Members come out in key order and the last "&" stays: {"b":"2","a":"1"} gives "a=1&b=2&".
  for (const auto& [name, value] : params.items()) {
    out += host::urlEncoding(name);
    out += '=';
    out += host::urlEncoding(paramValueText(value));
    out += '&';
  }
  return out;
}

// Works on segments between "?" and "&". "login?uid=7&passwd=ab&" splits into "login", "uid=7" and
// "passwd=ab", and comes out as "login?uid=7&passwd=***&". Text without a "=" in a segment is
// copied unchanged.
std::string hideSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // One segment: from here to the next separator.
    std::size_t end = text.find_first_of("?&", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view segment = text.substr(i, end - i);
    std::size_t eq = segment.find('=');
    if (eq != std::string_view::npos && isSecretName(segment.substr(0, eq))) {
      out += segment.substr(0, eq + 1);
      // An empty value gets no stars, so the log still shows that the parameter was sent empty.
      if (eq + 1 < segment.size()) out += kHidden;
    } else {
      out += segment;
    }
    // The separator is copied back as found. After the last segment `end` equals the text's size,
    // nothing is added, and the next `i` ends the loop.
    if (end < text.size()) out += text[end];
    i = end + 1;
  }
  return out;
}

std::string replyGuardName(std::string_view tag) { return "reply of " + hideSecrets(tag); }

// ---- Network --------------------------------------------------------------------------------

std::shared_ptr<Network> Network::create(AppContext& ctx, engine::HttpClient* client) {
  // The constructor is private, so make_shared cannot reach it. The timer and frame wait are set
  // up here and not in the constructor because they need a weak pointer, which exists only once a
  // shared_ptr owns the object.
  std::shared_ptr<Network> network(new Network(ctx, client));
  std::weak_ptr<Network> weak = network;
  network->pollTimer_ = ctx.engine.director.getScheduler().schedule(
      guarded("http poll",
              [weak](float) {
                if (std::shared_ptr<Network> self = weak.lock()) {
                  engine::HttpClient& c = self->client();
                  if (c.pendingCount() > 0) c.poll();
                }
              }),
      0);
  // The destructor does not take this hook back, so it must work without the Network: it then just
  // sleeps to the frame's end, which keeps the frame rate steady.
  ctx.engine.director.setFrameWait([weak](std::chrono::steady_clock::time_point frameEnd) {
    if (std::shared_ptr<Network> self = weak.lock()) {
      self->waitOutFrame(frameEnd);
    } else {
      std::this_thread::sleep_until(frameEnd);
    }
  });
  return network;
}

void Network::waitOutFrame(std::chrono::steady_clock::time_point frameEnd) {
  using Clock = std::chrono::steady_clock;
  // Held for the whole wait: a callback may drop the context's last reference.
  std::shared_ptr<Network> self = shared_from_this();
  // Each turn polls first and looks at the clock afterwards, so pending transfers get at least one
  // poll even when the frame is already late. The remaining time is rounded up to whole
  // milliseconds: 0.4 ms becomes 1 ms, where rounding down would give 0 and make the loop spin
  // without sleeping.
  for (;;) {
    engine::HttpClient& c = client();
    if (c.pendingCount() == 0) break;
    runGuarded("http poll", [&c] { c.poll(); });
    // Read after the poll, because the callbacks run inside it may have used up much of the frame.
    const Clock::time_point now = Clock::now();
    if (now >= frameEnd) break;
    // Sleeps on the transfers' sockets: a reply wakes the loop as it arrives, no sooner.
    c.waitForActivity(std::chrono::ceil<std::chrono::milliseconds>(frameEnd - now));
  }
  // Covers the case where nothing is pending, or the last transfer finished early; it returns at
  // once when `frameEnd` has passed.
  std::this_thread::sleep_until(frameEnd);
}

Network::Network(AppContext& ctx, engine::HttpClient* client)
    : ctx_(ctx), client_(client), openUrl_(host::util_system::openUrlOutside) {}

// Reaches the scheduler through the `ctx_` reference, so the context's director must still be
// alive when the last reference to the Network goes. A timer id of 0 means none was scheduled.
Network::~Network() {
  if (pollTimer_) ctx_.engine.director.getScheduler().unschedule(pollTimer_);
}

// Chosen anew on each call: a null `client_` stands for the shared client, so callers never have
// to test the pointer.
engine::HttpClient& Network::client() const {
  return client_ ? *client_ : engine::HttpClient::shared();
}

void Network::sendHttpRequest(Callback callback, const std::string& url, const std::string& method,
                              const nlohmann::json& params, const std::string& tag,
                              int loadingKind, bool notifyOnError) {
  send(std::move(callback), url, method, params, tag, loadingKind, notifyOnError, false);
}

void Network::sendHttpRequestKeepingData(Callback callback, const std::string& url, const std::string& method,
                                         const nlohmann::json& params, const std::string& tag,
                                         int loadingKind, bool notifyOnError) {
  send(std::move(callback), url, method, params, tag, loadingKind, notifyOnError, true);
}

// The order matters: the overlay opens first, then the entry is recorded, and only then is the
// request sent, so the entry is in place before its reply can look for it.
void Network::send(Callback callback, const std::string& url, const std::string& method,
                   const nlohmann::json& params, const std::string& tag, int loadingKind,
                   bool notifyOnError, bool keepData) {
  if (loadingKind == kLoadingFull) {
    ctx_.framework.openView(kLoadingPop);
  } else if (loadingKind == kLoadingSmall) {
    ctx_.framework.openView(kSmallLoadingPop);
  }
  // Ids start at 1 and are not handed out again, so a late reply to a forgotten request cannot
  // reach a newer request's entry, even under the same tag.
  const RequestId id = ++nextId_;
  // A kind other than full or small opens no overlay and also leaves `shown` false, so its
  // failures are handled as quietly as those of kind 0.
  pending_.emplace(id, Entry{tag, std::move(callback), notifyOnError,
                             loadingKind == kLoadingFull || loadingKind == kLoadingSmall, keepData});
  // The client keeps the handler until the reply; a shared pointer in it would keep the Network
  // alive for as long as the transfer lasts.
  std::weak_ptr<Network> weak = weak_from_this();
  sendHttpRequestBase(guarded(replyGuardName(tag),
                              [weak, id](engine::HttpResponse response) {
                                if (std::shared_ptr<Network> self = weak.lock()) {
                                  self->httpRequestCallback(id, std::move(response));
                                }
                              }),
                      url, method, params, tag);
}

void Network::sendHttpRequestBase(engine::HttpCallback handler, const std::string& url,
                                  const std::string& method, const nlohmann::json& params,
                                  const std::string& tag) {
  std::string paramText = buildParamText(params);
  engine::HttpRequest request;
  request.tag = tag;
  if (isGet(method)) {
    request.method = engine::HttpMethod::Get;
    request.url.reserve(url.size() + 1 + paramText.size());
    request.url += url;
    // The "&" is added whatever the URL holds, so the caller's URL must already have its "?" part:
    // "p?x=1" with {"a":"1"} becomes "p?x=1&a=1&". Without parameters the URL still ends in "&".
    request.url += '&';
    request.url += paramText;
    cclog("GET", hideSecrets(request.url));
  } else {
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.body = std::move(paramText);
    cclog("POST", hideSecrets(request.url), hideSecrets(request.body));
  }
  client().send(std::move(request), std::move(handler));
}

// The entry is moved out and erased before its callback can run. A second reply with the same id
// finds nothing, and a callback that calls clearAllCallbackFunc does not destroy itself while it
// runs.
std::optional<Network::Entry> Network::take(RequestId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return std::nullopt;
  Entry entry = std::move(it->second);
  pending_.erase(it);
  return entry;
}

void Network::closeOverlays() {
  // The local copy of the pointer keeps the root control alive through both closings. With no root
  // there is nothing to close.
  if (ControlPtr root = ctx_.framework.static_rootControl) {
    root->closeView(kSmallLoadingPop);
    root->closeView(kLoadingPop);
  }
}

void Network::httpRequestCallback(RequestId id, engine::HttpResponse response) {
  std::optional<Entry> entry = take(id);
  // Must come before the callback and the pop-ups: a callback often sends the next request, and
  // closing later would take away the overlay that request has just opened.
  closeOverlays();
  // A cleared request has no entry, so the tag then comes from the response.
  const std::string tag = entry ? entry->tag : response.tag;

  if (!response.succeed) {
    // An absent HTTP code becomes 100, for which httpErrorText gives the "check the network" text.
    transportFailure(entry, tag, response.responseCode.value_or(100));
    return;
  }

  // A reply whose data is kept as text: one parse gives the node without the kept members and
  // their texts; where the cut does not fit, the whole reply is decoded as for any request.
  engine::JsonMemberTexts dataTexts;
  bool cut = false;
  host::util_json node;
  if (entry && entry->keepData) {
    if (std::optional<nlohmann::json> tree =
            engine::jsonDecodeLeavingMembers(response.body, "data", refreshReadsDataMember, dataTexts)) {
      node = host::util_json::fromValue(std::move(*tree));
      cut = true;
    }
  }
  if (!cut) node = host::util_json(response.body);
  // Only an object with at least one member counts as a reply: "{}", "[]" and a bare number all
  // end in noData, and the reads below can rely on having an object.
  if (!node || node.isEmpty() || !node.value().is_object() || node.value().empty()) {
    noData(entry, tag);
    return;
  }

  const std::string status = node.getNodeWithKey("status").toStr();
  const std::string version = node.getNodeWithKey("all_config_version").toStr();
  const host::util_json upgrade = node.getNodeWithKey("client_upgrade");
  // An empty object, "client_upgrade":{}, counts as no upgrade, and the reply is then handled as
  // usual.
  const bool upgradeGiven =
      upgrade && !upgrade.isEmpty() && !(upgrade.value().is_object() && upgrade.value().empty());
  if (upgradeGiven) {
    updatePop(upgrade);
  } else {
    // Runs before the status is looked at, so replies with a failure status refresh the player
    // state too, and a callback already sees the new state. It has its own guard, so an exception
    // thrown here does not keep the callback from running.
    runGuarded("responseGameData", [&] { responseGameData(ctx_, node); });
    if (status == "0" || status == "ok") {
      if (entry && entry->callback) {
        // replyText() and replyDataTexts() point into locals of this function, so they hold only
        // while the callback runs. The former values are put back afterwards, not cleared, because
        // a reply handled inside another reply's callback must leave the outer one its own texts.
        const std::string_view outer = std::exchange(replyText_, response.body);
        const DataTexts* outerTexts = std::exchange(replyDataTexts_, cut ? &dataTexts : nullptr);
        runGuarded(replyGuardName(tag), entry->callback, tag, node, kNetOk, status,
                   version);
        replyText_ = outer;
        replyDataTexts_ = outerTexts;
      } else {
        cclog("NOBODY CARE ABOUT -->", hideSecrets(tag));
      }
    } else if (status == "9527" || status == "error_21" || status == "error_1024") {
      // Neither the entry nor the loading kind is asked, so this pop-up also appears for silent
      // and cleared requests, and the callback hears nothing.
      exitPop(node.getNodeWithKey("msg").toStr());
    } else {
      failureStatus(entry, tag, node.getNodeWithKey("msg").toStr());
    }
  }
  // The callback has returned: no handle of this reply may reach it any more.
  node.release();
}

// A request of a silent kind opens no alert and reports at once, if notice was asked for.
// Otherwise the alert opens and the code goes out only when a button is pressed. A reply without
// an entry also gets the alert, with buttons that report to nobody.
void Network::transportFailure(const std::optional<Entry>& entry, const std::string& tag,
                               long code) {
  std::optional<Callback> notified;
  if (entry && entry->notify) notified = entry->callback;
  if (entry && !entry->shown) {
    if (notified) callBack(*notified, tag, kNetTransportFailure);
    return;
  }
  openAlert({{"text", httpErrorText(code, ctx_.string_config)}},
            reportOnPress(notified, tag, kNetTransportFailure),
            reportOnPress(notified, tag, kNetCancelled));
}

// Unlike the other two failure paths there is no test of `shown`, so even a silent request waits
// for the player to press OK before its callback is told.
void Network::noData(const std::optional<Entry>& entry, const std::string& tag) {
  std::optional<Callback> notified;
  if (entry && entry->notify) notified = entry->callback;
  openAlert({{"text", std::string(ctx_.string_config.getTextByKey("m_net_no_data"))},
             {"cancel_btn", false}},
            reportOnPress(notified, tag, kNetTransportFailure));
}

void Network::failureStatus(const std::optional<Entry>& entry, const std::string& tag,
                            const std::string& msg) {
  std::optional<Callback> notified;
  if (entry && entry->notify) notified = entry->callback;
  if (entry && !entry->shown) {
    if (notified) callBack(*notified, tag, kNetServerFailure);
    return;
  }
  openAlert({{"title", "提示"}, {"text", msg}, {"ok_text", "确定"}, {"cancel_btn", false}},
            reportOnPress(notified, tag, kNetServerFailure));
}

void Network::exitPop(const std::string& msg) {
  // Captures the context and not this object, as the pop-up may still be open after the Network
  // has been replaced; the context itself must outlive the pop-up.
  AppContext* ctx = &ctx_;
  openAlert({{"title", "提示"}, {"text", msg}, {"ok_text", "退出"}, {"cancel_btn", false}},
            [ctx](const nlohmann::json&) { exitGame(*ctx); });
}

void Network::updatePop(const host::util_json& upgrade) {
  const std::string url = upgrade.getNodeWithKey("url").toStr();
  if (url.empty()) {
    // Nothing to download from, but the road stops here all the same: the player is told why,
    // with only the cancel button.
    cclog("client_upgrade without url");
    openAlert({{"title", "提示"},
               {"text", upgrade.getNodeWithKey("msg").toStr()},
               {"ok_btn", false},
               {"cancel_text", "取消"}});
    return;
  }
  // The URL is captured as a string of its own because the reply node is released long before the
  // button is pressed. The weak pointer lets the pop-up stay open after the Network is gone, and
  // the press then does nothing.
  std::weak_ptr<Network> weak = weak_from_this();
  openAlert({{"title", "提示"},
             {"text", upgrade.getNodeWithKey("msg").toStr()},
             {"ok_text", "更新"},
             {"cancel_text", "取消"}},
            [weak, url](const nlohmann::json&) {
              std::shared_ptr<Network> self = weak.lock();
              if (!self || !self->openUrl_) return;
              // Only a web address goes to the browser: the address comes from the server,
              // and another scheme could start any program registered for it.
              if (!isWebAddress(url)) {
                cclog("client_upgrade: not a web address, not opened", url);
                return;
              }
              self->openUrl_(url);
            });
}

void Network::openAlert(nlohmann::json data, ScreenCallback onOk, ScreenCallback onCancel) {
  ScreenParamsPtr params = makeParams(std::move(data));
  // An empty handler is left out of the map altogether, so the pop-up is never given a function
  // that would throw when called.
  if (onOk) params->callbacks.emplace("onOkCall", std::move(onOk));
  if (onCancel) params->callbacks.emplace("onCancelCall", std::move(onCancel));
  ctx_.framework.openView(kGlobalPop, std::move(params));
}

// Forgets the entries but does not stop the transfers. Their replies still arrive: they close
// overlays, can refresh the player state and can raise alerts, but no callback is called.
void Network::clearAllCallbackFunc() {
  pending_.clear();
  closeOverlays();
}

void Network::printAllCallbackFunc() const {
  for (const auto& [id, entry] : pending_) {
    cclog(hideSecrets(entry.tag), entry.callback ? "function" : "nil");
  }
}

void installNetwork(AppContext& ctx, engine::HttpClient* client) {
  if (!ctx.game_url) ctx.game_url = std::make_shared<GameUrl>(ctx.engine.settings);
  std::shared_ptr<Network> network = Network::create(ctx, client);
  // The fault run: a seed other than 0 spoils a share of the requests (http_faults.h).
  const engine::Settings& settings = ctx.engine.settings;
  // Set either way: a client shared with an earlier context does not keep its injector.
  const std::int64_t seed = engine::loose::wholeNumber(settings.getNumber("http_fault_seed", 0));
  std::optional<engine::HttpFaultInjector> faults;
  // Only a seed above 0 turns the faults on; with 0 or a negative one `faults` stays empty.
  if (seed > 0) {
    const int percent = engine::loose::wholeInt(settings.getNumber("http_fault_percent", 25));
    cclog("http: fault injector on, seed", seed, "percent", percent);
    // Only the low 32 bits of the seed are used, so 4294967297 gives the same run as 1.
    faults.emplace(static_cast<std::uint32_t>(seed & 0xffffffff), percent);
    // "http_fault_after": a request key; the faults begin after its first request was sent.
    // The key's path, followed by the "&" of the common parameters, names its URLs alone.
    const std::string after = settings.getString("http_fault_after");
    if (!after.empty()) {
      const auto route = GameUrl::route(after);
      cclog("http: faults start after the request", after, route ? "" : "(no such request: its text is matched)");
      faults->startAfter(route ? std::string(route->second) + "&" : after);
    }
  }
  // With a null `client` this sets the shared client, so the faults touch everything else sent
  // through it.
  network->client().setFaults(std::move(faults));
  // Drops the context's reference to an earlier Network. If that was the last one, its poll timer
  // is unscheduled and its outstanding replies do nothing; the frame wait already belongs to the
  // new object, as create set it.
  ctx.network = std::move(network);
}

}  // namespace game
