// The request layer's interface (`shared/network`), the one road of every server request: it
// sends through the engine's HTTP client with a tag, shows the loading pop-ups, refreshes the
// player state from each reply and turns failures into pop-ups or result codes. Models reach
// it as m_netWork; the application context owns it. The implementation is game::Network
// (game/shared/network.h); tests may put a fake of their own in its place.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/base/util_json.h"

namespace game {

// `NetResultCode`: 0 success, -1 transport failure, -2 error pop-up cancelled, -3 other server
// status.
inline constexpr int kNetOk = 0;
inline constexpr int kNetTransportFailure = -1;
inline constexpr int kNetCancelled = -2;
inline constexpr int kNetServerFailure = -3;

// Loading kinds: 1 the full loading pop-up, 2 the small one, 0 (and any other value) none,
// with failures then reported only to the callback.
inline constexpr int kLoadingNone = 0;
inline constexpr int kLoadingFull = 1;
inline constexpr int kLoadingSmall = 2;

class RequestLayer {
 public:
  // (tag, reply node or nothing, code, status text, all-config version text). The node is
  // valid only during the call.
  using Callback = std::function<void(const std::string& tag, const host::util_json& reply,
                                      int code, const std::string& status,
                                      const std::string& version)>;

  // Names with their JSON texts: engine::JsonMemberTexts (spelled out here so that this header
  // needs no JSON one).
  using DataTexts = std::vector<std::pair<std::string, std::string_view>>;

  virtual ~RequestLayer() = default;
  // A caller that gives no loading kind gets the full loading pop-up (1), and no failure
  // codes (notify off). Overrides repeat these defaults.
  virtual void sendHttpRequest(Callback callback, const std::string& url, const std::string& method,
                               const nlohmann::json& params, const std::string& tag,
                               int loadingKind = kLoadingFull, bool notifyOnError = false) = 0;
  // The text of the reply whose callback runs now, for a caller that keeps a part of it as it
  // came; empty outside a reply's callback and from layers that hold no reply text.
  virtual std::string_view replyText() const { return {}; }

  // As sendHttpRequest, for a caller that keeps the members of the reply's "data" as they came
  // (the config download's tables) and reads none of them decoded: a layer may then leave those
  // that are arrays or objects undecoded (null in the reply node; the state refresh's own
  // members always decoded) and give their texts through replyDataTexts(). This one decodes
  // the whole reply.
  virtual void sendHttpRequestKeepingData(Callback callback, const std::string& url, const std::string& method,
                                          const nlohmann::json& params, const std::string& tag,
                                          int loadingKind = kLoadingFull, bool notifyOnError = false) {
    sendHttpRequest(std::move(callback), url, method, params, tag, loadingKind, notifyOnError);
  }
  // During the callback of such a request, each member of the reply's "data" with its text
  // (engine::jsonMemberTexts), when the layer cut them while decoding; nullptr otherwise.
  virtual const DataTexts* replyDataTexts() const { return nullptr; }
};

}  // namespace game
