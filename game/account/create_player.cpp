/*
 * Sends the request that makes a player and runs the download that follows a login, both on behalf
 * of a screen's control. The two functions do not call each other: the control learns of the new
 * player through its "ok" message, while the download reports through onSuccess. Their callbacks
 * hold the control weakly and do nothing once it is gone or destroyed.
 */
#include "game/account/create_player.h"

#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data_download.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/debug.h"

namespace game {

void createPlayer(controlBase& control, const std::string& account, const std::string& server,
                  int role, const std::string& name) {
  AppContext& ctx = control.ctx();
  std::optional<std::string> url = urlForKey(ctx, "create_user");
  if (!url || !control.m_model) {
    cclog("create player: no URL for create_user");
    return;
  }
  std::weak_ptr<controlBase> weak = control.weak_from_this();
  control.m_model->getNetData(
      *url, {{"account", account}, {"server_name", server}, {"role", role}, {"show_name", name}},
      [weak](TablePtr data) {
        auto self = weak.lock();
        if (!self || self->isDestroyed()) return;
        const std::string uid =
            data ? engine::loose::idText(engine::loose::field(*data, "uid")).value_or("") : "";
        // Null data and a missing or unreadable uid all end up as "", which leaves USER_TOKEN
        // unchanged and sends no "ok".
        if (uid.empty()) {
          cclog("create player: the reply has no uid");
          return;
        }
        // Stored before the message goes out, so whatever handles "ok" already finds the new id.
        if (self->ctx().game_url) self->ctx().game_url->USER_TOKEN = uid;
        self->updateMsg("ok", *data);
      },
      /*smallLoading=*/true);
}

void downloadPlayer(controlBase& control, std::function<void(controlBase&)> onSuccess) {
  AppContext& ctx = control.ctx();
  std::weak_ptr<controlBase> weak = control.weak_from_this();
  // Keeps its own copy of onSuccess, because a retry passes it to a fresh downloadPlayer call;
  // nothing limits the number of retries.
  auto onEnd = [weak, onSuccess](bool ok) {
    auto self = weak.lock();
    if (!self || self->isDestroyed()) return;
    if (ok) {
      // Later lookups must find the tables downloaded before, not paths resolved earlier.
      self->ctx().engine.files.purgeCachedEntries();
      onSuccess(*self);
      return;
    }
    ScreenParamsPtr params = makeParams({{"text", "数据获取失败"}, {"ok_text", "确定"}});
    params->callbacks.emplace("onOkCall", [weak, onSuccess](const json&) {
      auto again = weak.lock();
      if (again && !again->isDestroyed()) downloadPlayer(*again, onSuccess);
    });
    self->openView("global_pop", std::move(params));
  };
  // Without a downloader the failure path runs at once, inside this call.
  if (!ctx.game_data_download) {
    onEnd(false);
    return;
  }
  ctx.game_data_download->start(std::move(onEnd));
}

}  // namespace game
