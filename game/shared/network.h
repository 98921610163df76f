// `shared/network`: the request layer (see request_layer.h for the interface every model uses
// as m_netWork). One object per application context, ctx.network.
//
// Sending: sendHttpRequest opens the loading overlay of the kind ("loading_pop" for 1,
// "small_loading_pop" for 2, none for 0 and any other value), records the request's entry
// (callback, notify-on-error flag, whether failures are shown) and sends it through the
// engine's HTTP client. Parameters of a table are written as name=value& pairs, every name and
// value percent-encoded here, so callers pass raw text; a GET appends them to the URL after
// "&", a POST sends them as its body. The log shows method and URL (and a POST's body) with the
// values of "passwd" and "user_token" hidden; so does every other line that prints a tag (a
// reply nobody waits for, the pending list, the name of a reply's guard), tags being often
// whole URLs.
//
// Replies: each reply goes to the entry of the request it answers, so several requests under
// one tag each get their own callback (in the usual in-order case: oldest first). Every reply
// first closes every loading overlay on the current full screen. Then:
//   transport failure (no answer, or an HTTP error status): kind 0 with notify gets -1 at once;
//     otherwise "global_pop" shows the HTTP error text with OK (-1) and cancel (-2), the codes
//     given only with notify;
//   empty or unreadable body: "global_pop" with "无网络数据!" and OK alone; OK gives -1 with
//     notify, whatever the kind;
//   "client_upgrade": the update pop-up ("更新" opens the download address in the browser,
//     "取消" closes; without an address only "取消" shows, so the player sees why the road
//     stops); neither the player state nor the callback is touched;
//   otherwise the player state is refreshed from the reply (game_data's responseGameData),
//   then by status: "0"/"ok" the callback with (tag, reply, 0, status, all_config_version);
//     "9527", "error_21", "error_1024" the exit pop-up ("退出" sends the native "exitGame");
//     anything else: kind 0 with notify gets -3 at once, otherwise "global_pop" with the
//     server's message and "确定", whose OK gives -3 with notify.
// The reply node is released as soon as the callback returns.
//
// The HTTP client is polled from a per-frame timer of the context's director, so replies
// arrive on the frame loop. A reply that comes after the request layer is gone does nothing.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/scheduler.h"
#include "engine/platform/http_client.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/request_layer.h"

namespace game {

class AppContext;
class StringConfig;

// The alert texts by HTTP code (an absent code counts as 100).
std::string httpErrorText(long code, const StringConfig& texts);
// The parameter text: a table gives "name=value&" per member (key order), names and values
// percent-encoded (values as the game prints them; a nested table as its JSON text); a text
// is used unchanged; nothing gives "".
std::string buildParamText(const nlohmann::json& params);
// The text with the values of the "passwd" and "user_token" parameters replaced by "***".
std::string hideSecrets(std::string_view text);
// The name a reply's guard prints when a callback throws: "reply of " and the request's tag
// (tags are often whole URLs, so its secrets are hidden).
std::string replyGuardName(std::string_view tag);

class Network : public RequestLayer, public std::enable_shared_from_this<Network> {
 public:
  using RequestId = std::uint64_t;
  // Opens a URL in the system browser (util_system's openUrlOutside by default).
  using OpenUrl = std::function<bool(std::string_view url)>;

  // A request layer over `client` (nullptr: the process's shared client).
  static std::shared_ptr<Network> create(AppContext& ctx, engine::HttpClient* client = nullptr);
  ~Network() override;
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  void sendHttpRequest(Callback callback, const std::string& url, const std::string& method,
                       const nlohmann::json& params, const std::string& tag,
                       int loadingKind = kLoadingFull, bool notifyOnError = false) override;
  // Builds and sends the request; `handler` receives the response. Method "" means GET.
  void sendHttpRequestBase(engine::HttpCallback handler, const std::string& url,
                           const std::string& method, const nlohmann::json& params,
                           const std::string& tag);
  // The reply of request `id` (its entry may be gone: cleared, or never made).
  void httpRequestCallback(RequestId id, engine::HttpResponse response);
  // Forgets every pending callback and closes both loading overlays.
  void clearAllCallbackFunc();
  std::string_view replyText() const override { return replyText_; }
  // The reply's "data" members that are arrays or objects stand as null in the callback's node
  // (those the state refresh reads excepted) and their texts come from replyDataTexts(), all
  // from one parse; a reply the cut does not fit (a repeated name, no "data" object) is decoded
  // whole, replyDataTexts() then nullptr.
  void sendHttpRequestKeepingData(Callback callback, const std::string& url, const std::string& method,
                                  const nlohmann::json& params, const std::string& tag,
                                  int loadingKind = kLoadingFull, bool notifyOnError = false) override;
  const DataTexts* replyDataTexts() const override { return replyDataTexts_; }
  // Logs every pending tag with the kind of its callback ("function" or "nil").
  void printAllCallbackFunc() const;

  // The main loop's wait for the rest of a frame: while transfers are pending it sleeps on
  // their sockets and polls them whenever one is ready, so a reply is handled as it arrives and the request its callback sends
  // goes out at once (a chain of requests, like the config download's, costs no frame per
  // link); with nothing pending it sleeps. Returns at `frameEnd`.
  void waitOutFrame(std::chrono::steady_clock::time_point frameEnd);

  std::size_t pendingCount() const { return pending_.size(); }
  void setOpenUrl(OpenUrl openUrl) { openUrl_ = std::move(openUrl); }
  engine::HttpClient& client() const;

 private:
  struct Entry {
    std::string tag;
    Callback callback;
    bool notify = false;
    bool shown = false;  // failures are shown to the user (kinds 1 and 2)
    bool keepData = false;  // sent by sendHttpRequestKeepingData
  };

  void send(Callback callback, const std::string& url, const std::string& method, const nlohmann::json& params,
            const std::string& tag, int loadingKind, bool notifyOnError, bool keepData);

  Network(AppContext& ctx, engine::HttpClient* client);
  std::optional<Entry> take(RequestId id);
  void closeOverlays();
  void transportFailure(const std::optional<Entry>& entry, const std::string& tag, long code);
  void noData(const std::optional<Entry>& entry, const std::string& tag);
  void failureStatus(const std::optional<Entry>& entry, const std::string& tag,
                     const std::string& msg);
  void exitPop(const std::string& msg);
  void updatePop(const host::util_json& upgrade);
  void openAlert(nlohmann::json data, ScreenCallback onOk = {}, ScreenCallback onCancel = {});

  AppContext& ctx_;
  engine::HttpClient* client_;
  engine::TimerId pollTimer_ = 0;
  RequestId nextId_ = 0;
  std::map<RequestId, Entry> pending_;  // by id: the order requests were sent in
  OpenUrl openUrl_;
  std::string_view replyText_;  // the body of the reply whose callback runs
  const DataTexts* replyDataTexts_ = nullptr;  // its data's texts, when cut
};

// Gives the context its URL tables (ctx.game_url, when it has none) and a request layer over
// `client` (nullptr: the shared HTTP client), replacing any earlier one. With the setting
// "http_fault_seed" other than 0 the client's fault injector is switched on with that seed and
// "http_fault_percent" (engine/platform/http_faults.h): the fault run, off by default.
void installNetwork(AppContext& ctx, engine::HttpClient* client = nullptr);

}  // namespace game
