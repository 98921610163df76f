/*
 * Passes the game's messages to the native bridge as JSON text and decodes the replies. The named
 * wrappers all end in sendMessage, which settles the case without a bridge, so they need no check
 * of their own. Broadcast listeners take a separate path straight to the bridge and are undone by
 * id. The only state is the bridge pointer, which is borrowed and never deleted here, so the
 * bridge must outlive this object.
 */
#include "game/shared/native_helper.h"

#include <optional>

#include "engine/platform/json.h"
#include "game/shared/debug.h"
#include "host/base/ndk_helper.h"

namespace game {

void NativeHelper::sendMessage(std::string_view name, const nlohmann::json& payload,
                               ReplyHandler handler, const Owner& owner) {
  // A null payload is swapped for an empty object before encoding, so the text sent for it is "{}"
  // and not "null".
  const std::string text =
      engine::jsonEncode(payload.is_null() ? nlohmann::json::object() : payload);
  cclog("native message", name);
  if (!bridge_) {
    // The handler runs before sendMessage returns, so a caller must have its own state ready
    // before it sends.
    if (handler) handler(nlohmann::json("none"));
    return;
  }
  if (!handler) {
    bridge_->sendMessageToNative(name, text);
    return;
  }
  // The reply may come after this call has ended, so the closure owns a string copy of the name;
  // the string_view could point at freed text by then.
  bridge_->sendMessageToNative(
      name, text,
      [name = std::string(name), handler = std::move(handler)](const std::string& replyJson) {
        std::optional<nlohmann::json> reply = engine::jsonDecode(replyJson);
        if (!reply) {
          cclog("ERROR: native reply of", name, "is not JSON:", replyJson);
          return;
        }
        handler(*reply);
      },
      owner);
}

NativeHelper::ListenerId NativeHelper::listenBroadCast(std::string_view name,
                                                       BroadcastHandler handler,
                                                       const Owner& owner) {
  // The 0 returned here is the id that removeListener ignores, so a caller can store the result
  // and pass it back without checking it.
  if (name.empty() || !handler || !bridge_) return 0;
  return bridge_->listenNativeMessage(name, std::move(handler), owner);
}

void NativeHelper::removeListener(ListenerId id) {
  if (bridge_ && id != 0) bridge_->removeListener(id);
}

void NativeHelper::init(ReplyHandler handler, const Owner& owner) {
  sendMessage("init", nullptr, std::move(handler), owner);
}
void NativeHelper::sdkInit(ReplyHandler handler, const Owner& owner) {
  sendMessage("sdkInit", nullptr, std::move(handler), owner);
}
void NativeHelper::getPlatformInfo(ReplyHandler handler, const Owner& owner) {
  sendMessage("getPlatformInfo", nullptr, std::move(handler), owner);
}
void NativeHelper::logIn(ReplyHandler handler, const Owner& owner) {
  sendMessage("logIn", nullptr, std::move(handler), owner);
}
void NativeHelper::sendInfoToPlatForm(const nlohmann::json& info) {
  sendMessage("sendInfoToPlatForm", info);
}
void NativeHelper::logOut(ReplyHandler handler, const Owner& owner) {
  sendMessage("logOut", nullptr, std::move(handler), owner);
}
void NativeHelper::checkLogin(ReplyHandler handler, const Owner& owner) {
  sendMessage("isLogined", nullptr, std::move(handler), owner);
}
void NativeHelper::exitGame() { sendMessage("exitGame"); }
void NativeHelper::onUserLevelChanged(const nlohmann::json& level) {
  // The nested braces build an object: level 5 is sent as {"level":5}. A null level is still sent,
  // as {"level":null}.
  sendMessage("onUserLevelChanged", {{"level", level}});
}
void NativeHelper::onCharge(const nlohmann::json& order, const nlohmann::json& paymentType) {
  nlohmann::json payload = nlohmann::json::object();
  // An order that is not an object adds no fields, but the message still goes out. For example,
  // order {"order":"A1","productId":null} with paymentType 2 sends {"order":"A1","paymentType":2}.
  if (order.is_object()) {
    for (const char* field : {"order", "productId", "productPrice", "currencyType"}) {
      auto it = order.find(field);
      if (it != order.end() && !it->is_null()) payload[field] = *it;
    }
  }
  if (!paymentType.is_null()) payload["paymentType"] = paymentType;
  sendMessage("onCharge", payload);
}
void NativeHelper::setGameServer(const nlohmann::json& server) {
  sendMessage("setGameServer", {{"server", server}});
}
void NativeHelper::paySuccess(const nlohmann::json& order) {
  sendMessage("paySuccess", {{"order", order}});
}
void NativeHelper::buyProduct(const nlohmann::json& product, ReplyHandler handler,
                              const Owner& owner) {
  sendMessage("buyProduct", product, std::move(handler), owner);
}
void NativeHelper::biRecord(const nlohmann::json& event, const nlohmann::json& data) {
  // The null test is needed here because sendMessage replaces only a null payload as a whole, not
  // a null member inside one.
  sendMessage("biRecord",
              {{"event", event}, {"data", data.is_null() ? nlohmann::json::object() : data}});
}

}  // namespace game
