// `shared/native_helper`: the game's only road to the phone's native kits (login, payment,
// reporting), over the host layer's bridge (host::NDKHelper). Nothing else in the game talks to
// the bridge, so the rules below hold for every message.
//
// sendMessage(name, payload, handler) sends the payload as JSON text ({} when none is given).
// With a handler, the native reply (JSON text) is decoded and handed to it; a reply that is not
// valid JSON is logged as an error and handed to nobody. Without a bridge (a build with no
// native side) a message without a handler goes nowhere and a waiting handler gets the string
// "none" at once, inside the call.
//
// listenBroadCast(name, handler) registers a handler for a broadcast the native side sends on
// its own; the handler receives what the bridge delivers, undecoded. A missing name, or no
// bridge, registers nothing (id 0).
//
// Handlers may be tied to an owner (any shared_ptr, usually the screen that sent the message):
// the bridge holds it weakly and drops the handler once the owner is gone.
//
// The wrappers send the kits' fixed messages; of them the game itself uses `logIn` and
// `exitGame` (start-up, the login screen, the story pop and the exit pop-ups send their other
// messages through sendMessage).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {
class NDKHelper;
}

namespace game {

class NativeHelper {
 public:
  // The decoded native reply ("none", as a JSON string, when there is no bridge).
  using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
  // A broadcast's payload as the bridge delivers it.
  using BroadcastHandler = std::function<void(const std::string& payload)>;
  using Owner = std::shared_ptr<const void>;
  using ListenerId = std::uint64_t;

  // `bridge` null: a build without native side.
  explicit NativeHelper(host::NDKHelper* bridge) : bridge_(bridge) {}

  bool hasBridge() const { return bridge_ != nullptr; }

  // `payload` null (nothing) sends {}.
  void sendMessage(std::string_view name, const nlohmann::json& payload = nullptr,
                   ReplyHandler handler = {}, const Owner& owner = nullptr);
  ListenerId listenBroadCast(std::string_view name, BroadcastHandler handler,
                             const Owner& owner = nullptr);
  void removeListener(ListenerId id);

  // The wrappers, one message each.
  void init(ReplyHandler handler, const Owner& owner = nullptr);
  void sdkInit(ReplyHandler handler, const Owner& owner = nullptr);
  void getPlatformInfo(ReplyHandler handler, const Owner& owner = nullptr);
  void logIn(ReplyHandler handler, const Owner& owner = nullptr);
  void sendInfoToPlatForm(const nlohmann::json& info);
  void logOut(ReplyHandler handler, const Owner& owner = nullptr);
  // Sends "isLogined".
  void checkLogin(ReplyHandler handler, const Owner& owner = nullptr);
  void exitGame();
  void onUserLevelChanged(const nlohmann::json& level);
  // {order, productId, productPrice, currencyType} copied from the order record's fields of
  // those names (a field the record lacks is left out), and paymentType.
  void onCharge(const nlohmann::json& order, const nlohmann::json& paymentType);
  void setGameServer(const nlohmann::json& server);
  void paySuccess(const nlohmann::json& order);
  void buyProduct(const nlohmann::json& product, ReplyHandler handler,
                  const Owner& owner = nullptr);
  // data null (not given) sends {}.
  void biRecord(const nlohmann::json& event, const nlohmann::json& data = nullptr);

 private:
  host::NDKHelper* bridge_;
};

}  // namespace game
