/*
 * Sends a request for an action and keeps that action marked as pending until its reply arrives.
 * The mark is set just before sending and cleared in the reply callback, ahead of the caller's
 * handlers.
 */
#include "game/shop/request_guard.h"

#include <memory>

#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/debug.h"

namespace game::shop {

bool InFlight::begin(std::string_view action) { return pending_.emplace(action).second; }

void InFlight::end(std::string_view action) {
  if (auto it = pending_.find(action); it != pending_.end()) pending_.erase(it);
}

bool sendGuarded(controlBase& control, InFlight& guard, std::string action, std::string_view urlKey,
                 json params, ReplyHandler onOk, FailureHandler onFailure) {
  if (guard.pending(action)) {
    cclog("request of " + action + " still waits: the tap is ignored");
    return false;
  }
  AppContext& ctx = control.ctx();
  std::optional<std::string> url = urlForKey(ctx, urlKey);
  // Both failures return before the action is marked; marking it first would block it for good, as
  // no reply would come to release it.
  if (!url || !control.m_model) {
    cclog("no request for " + std::string(urlKey));
    return false;
  }
  guard.begin(action);
  std::weak_ptr<controlBase> weak = control.weak_from_this();
  // The guard is held as a plain pointer, so it must live as long as the control, for instance as
  // its member. The callback checks the control before it touches the guard.
  InFlight* g = &guard;
  control.m_model->getNetData(
      *url, std::move(params),
      [weak, g, action, onOk = std::move(onOk), onFailure = std::move(onFailure)](TablePtr data) {
        ControlPtr c = weak.lock();
        if (!c || c->isDestroyed()) return;
        // Released before the handlers run, so that a handler can send the same action again.
        g->end(action);
        if (data && onOk) onOk(*c, *data);
        if (!data && onFailure) onFailure(*c);
      },
      true, true);
  return true;
}

}  // namespace game::shop
