// The login screen's model (`login_scene_model`): the platform login, the server list and the
// choice of the game server record.
//
// State, set afresh each time the model is entered: the logged-in flag, the platform uid (the
// login kit's account id, or the account typed on the manual road), the selected index
// (1-based into `server_list`; nothing when the manual road found no matching record), the
// last server list reply, and on the manual road the account's password (the master server
// makes a player for an account with a password only when "create_user" carries it).
//
// Requests go to the master server with the small loading pop. A failed request is reported
// back (the control offers a retry), so the road never stops silently on the login screen.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_dataBase.h"

namespace game::ui::game_login_scene {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(login_scene_model);

  // Nothing to fetch: the screen is built at once.
  void onCreate() override { getData(); }
  void onEnter() override;

  // Sends "logIn" to the native login kit; its reply sets the logged-in flag and the platform
  // uid, then asks for the server list.
  void checkLogin();
  // Requests "get_server_list" for the platform uid (nothing without one) and hands the reply
  // data to the control as "update_serverlist"; a failure reaches the control as
  // "serverlist_failed".
  void __getServerList();
  // The record at the selected index of the kept server data, or nothing.
  const json* getCurrentServerInfo() const;
  // Requests "create_user" with the platform uid and the selected record's server only (and, for
  // an account of the manual road, its password in the body), and hands the reply data to the
  // control as "new_user".
  void generateNewUser();
  // The manual road: keeps the data, takes the account as the platform uid (and its password)
  // and selects the first record whose `server` equals `current_server`; the record, or nothing.
  const json* handleServerlistInfo(const json& data, const std::string& account,
                                   const std::string& passwd = {});
  // The platform road: keeps the data; the selected index stays 1; the first record, or
  // nothing when the list is empty.
  const json* handleServerlistInfo1(const json& data);

  // A master-server request for the screen: the callback gets the reply's data, or nothing on
  // a failure; it does not run once the screen is closed. "POST" carries the parameters in the
  // body (requests with a password).
  void masterRequest(const std::string& key, json params, std::function<void(TablePtr)> callback,
                     const std::string& method = "GET");

  bool m_logined = false;
  std::string m_platformUid;
  std::string m_passwd;  // the manual road's password; "" on the platform road
  std::optional<int> m_selectedIndex = 1;
  json m_serverData;  // null until a server list arrived

 private:
  // Queues a message on the live control of this screen.
  void tellControl(const std::string& msg, json data);
};

}  // namespace game::ui::game_login_scene
