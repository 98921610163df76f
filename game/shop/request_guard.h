// One request in flight per action: the shops, the quick-buy pops and the bag send purchases,
// uses, sales, refreshes and syntheses through sendGuarded, which ignores an action while its
// request waits. Two taps before the reply therefore send one request, so no money is spent
// twice.
//
// Every guarded request asks the request layer for failure notice and shows the small loading
// pop; a failure (transport, refusal, a reply without data) only releases the guard and leaves
// the screen as it was, the request layer having shown its alert. The reply handler runs only
// while the control that sent the request is alive.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {
class controlBase;
}

namespace game::shop {

using json = nlohmann::json;

class InFlight {
 public:
  // False when the action already waits for its reply.
  bool begin(std::string_view action);
  void end(std::string_view action);
  bool pending(std::string_view action) const { return pending_.find(action) != pending_.end(); }

 private:
  std::set<std::string, std::less<>> pending_;
};

using ReplyHandler = std::function<void(controlBase& control, const json& data)>;

using FailureHandler = std::function<void(controlBase& control)>;

// Sends the request of the URL key with the parameters for `action` of the control, unless
// that action waits already (then nothing is sent and false is returned). `onOk` gets the
// reply's data on success; `onFailure`, when given, runs after a failure (once the request
// layer's alert is answered).
bool sendGuarded(controlBase& control, InFlight& guard, std::string action, std::string_view urlKey,
                 json params, ReplyHandler onOk, FailureHandler onFailure = nullptr);

}  // namespace game::shop
