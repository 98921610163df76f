/*
 * Holds the account, its password, the last server list reply and the chosen server, and runs the
 * requests around them. Once the native login gives a uid, checkLogin asks for the server list;
 * the reply goes to the control as a message, and the control passes the list back to a handler
 * that stores it and picks a record. generateNewUser works from that stored record. Server
 * requests pass through masterRequest, and a null reply is treated as a failure.
 */
#include "game/ui/game_login_scene/login_scene_model.h"

#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"
#include "host/base/ndk_helper.h"

namespace game::ui::game_login_scene {

namespace {

// A record field as text ("" when absent).
std::string text(const json& record, std::string_view key) {
  return engine::loose::idText(engine::loose::field(record, key)).value_or("");
}

const json* serverList(const json& data) {
  const json* list = engine::loose::find(data, "server_list");
  return list && list->is_array() ? list : nullptr;
}

}  // namespace

void Model::onEnter() {
  m_logined = false;
  m_platformUid.clear();
  m_passwd.clear();
  m_selectedIndex = 1;
  m_serverData = nullptr;
}

void Model::tellControl(const std::string& msg, json data) {
  ControlPtr control = m_control.lock();
  if (control && !control->isDestroyed()) control->updateMsg(msg, std::move(data));
}

void Model::masterRequest(const std::string& key, json params,
                          std::function<void(TablePtr)> callback, const std::string& method) {
  std::optional<std::string> url = urlForKey(ctx(), key);
  if (!url) {
    cclog("login: no URL for", key);
    // A missing URL runs the callback at once, before masterRequest returns, with the same null
    // that callers treat as a failed request: __getServerList then reports "serverlist_failed".
    callback(nullptr);
    return;
  }
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, std::move(params),
      [weak, callback = std::move(callback)](TablePtr data) {
        auto self = std::static_pointer_cast<Model>(weak.lock());
        if (!self) return;
        ControlPtr control = self->m_control.lock();
        // A reply after the screen closed (the other login road won) is dropped.
        if (!control || control->isDestroyed()) return;
        callback(std::move(data));
      },
      /*smallLoading=*/true, /*notifyOnError=*/true, method);
}

void Model::checkLogin() {
  std::weak_ptr<dataBase> weak = weak_from_this();
  ControlPtr owner = m_control.lock();
  ctx().native_helper.logIn(
      guarded("logIn reply",
              [weak](const nlohmann::json& reply) {
                auto self = std::static_pointer_cast<Model>(weak.lock());
                if (!self) return;
                ControlPtr control = self->m_control.lock();
                if (!control || control->isDestroyed()) return;
                // Set even when the reply holds no uid, so this flag alone does not mean there is
                // a platform account.
                self->m_logined = true;
                self->m_platformUid = text(reply, "uid");
                // A password left from a manual login must not go out with the platform account in
                // generateNewUser.
                self->m_passwd.clear();
                if (self->m_platformUid.empty()) {
                  // Without a uid the platform road ends here; the manual road stays open.
                  cclog("logIn: no uid in the reply");
                  return;
                }
                self->__getServerList();
              }),
      owner);
}

void Model::__getServerList() {
  if (m_platformUid.empty()) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  masterRequest("get_server_list", {{"account", m_platformUid}}, [weak](TablePtr data) {
    auto self = std::static_pointer_cast<Model>(weak.lock());
    if (!self) return;
    if (!data) {
      self->tellControl("serverlist_failed", nullptr);
      return;
    }
    self->tellControl("update_serverlist", {{"data", *data}});
  });
}

const json* Model::getCurrentServerInfo() const {
  // The index counts from 1 and is empty when no server is chosen. With three servers, 1 to 3 are
  // accepted and 3 reads element 2, while 0 and 4 give null. The result points into m_serverData,
  // so it must not be used after another reply replaces that.
  if (m_serverData.is_null() || !m_selectedIndex) return nullptr;
  const json* list = serverList(m_serverData);
  const int index = *m_selectedIndex;
  if (!list || index < 1 || index > static_cast<int>(list->size())) return nullptr;
  const json& record = (*list)[static_cast<size_t>(index - 1)];
  return record.is_object() ? &record : nullptr;
}

void Model::generateNewUser() {
  const json* record = getCurrentServerInfo();
  if (!record) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  json params = {{"account", m_platformUid}, {"server_name", text(*record, "server")}};
  if (!m_passwd.empty()) params["passwd"] = m_passwd;
  masterRequest("create_user", std::move(params),
                [weak](TablePtr data) {
                  auto self = std::static_pointer_cast<Model>(weak.lock());
                  if (!self) return;
                  if (!data || text(*data, "uid").empty()) {
                    self->tellControl("new_user_failed", nullptr);
                    return;
                  }
                  self->tellControl("new_user", *data);
                },
                m_passwd.empty() ? "GET" : "POST");
}

const json* Model::handleServerlistInfo(const json& data, const std::string& account,
                                        const std::string& passwd) {
  // The state is replaced before the search, so a null result still leaves the new account and
  // list stored, with no server chosen.
  m_serverData = data;
  m_platformUid = account;
  m_passwd = passwd;
  m_selectedIndex.reset();
  const std::string current = text(data, "current_server");
  const json* list = serverList(m_serverData);
  if (current.empty() || !list) return nullptr;
  for (size_t i = 0; i < list->size(); ++i) {
    // The first match wins. If current_server is "s2" and the list holds s1 and s2, i is 1 and the
    // index becomes 2.
    if (text((*list)[i], "server") == current) {
      m_selectedIndex = static_cast<int>(i + 1);
      return getCurrentServerInfo();
    }
  }
  return nullptr;
}

const json* Model::handleServerlistInfo1(const json& data) {
  // The account and password are left as they are, since checkLogin has set them before asking for
  // the list; an empty or missing list gives null.
  m_serverData = data;
  m_selectedIndex = 1;
  return getCurrentServerInfo();
}

}  // namespace game::ui::game_login_scene
