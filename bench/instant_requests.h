// A request layer for benchmarks that drive screens without a server: every request is answered
// at once, inside the call, with the data set for the last entry of `replies` whose key occurs in
// the request's URL (an empty object when none does).
#pragma once
#include <map>
#include <string>

#include "game/shared/request_layer.h"
#include "host/base/util_json.h"

namespace rc_bench {

class InstantRequests : public game::RequestLayer {
 public:
  void sendHttpRequest(Callback callback, const std::string& url, const std::string&, const game::json&,
                       const std::string& tag, int, bool) override {
    game::json data = game::json::object();
    for (const auto& [part, reply] : replies) {
      if (url.find(part) != std::string::npos) data = reply;
    }
    host::util_json node(game::json{{"status", "0"}, {"msg", ""}, {"data", data}}.dump());
    callback(tag, node, game::kNetOk, "0", "");
  }
  std::map<std::string, game::json> replies;
};

}  // namespace rc_bench
