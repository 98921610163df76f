// The login screen "game_login_scene" (`login_scene_control`, with `login_scene_model` and
// `login_scene_view`): the first full screen of every run. It waits for the end of the launch
// video, signs the player in through the native login kit, takes the game server from the
// master server's list (its `domain` becomes LOGIC_URL, its `uid` USER_TOKEN), creates the
// player there when the account has none yet, and opens "game_resource_download" (with
// {firstIn = true} right after a player was created).
//
// Messages:
//   1                   the enter button: the manual road (the selected record, then the
//                       login pop "game_login_scene.login_pop")
//   2                   the register button: "game_login_scene.register_pop"
//   "update_serverlist" {data = server list reply}: the platform road, first record
//   "login_user", "register_user"
//                       {data, account, passwd}: the manual road, the record of
//                       `current_server` (the password goes with its "create_user")
//   "new_user"          the "create_user" reply data: USER_TOKEN, then the naming pop
//                       "game_login_scene.user_rename"
//   "hasName"           from the naming pop: "game_resource_download" {firstIn = true}
//   "do_login"          the launch video ended: the test login, with the auto-login flag set
//   "auto_login"        from the framework while AUTO_LOGIN is on: sets the auto-login flag
//   "serverlist_failed", "new_user_failed"
//                       a failed request of the model: a retry alert
// A failed server list or player creation offers "重新连接" (retry) instead of leaving the road
// stopped on the login screen; an empty server list is treated as a failed one.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::game_login_scene {

using json = nlohmann::json;
class Model;

class Control : public controlBase {
 public:
  RC_CLASS_NAME(login_scene_control);

  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // Requests "create_user" (role "1", the account, the record's server, an empty show_name;
  // with a password, that too, in the body); on the reply USER_TOKEN becomes its uid and
  // "game_resource_download" opens with {firstIn = true}.
  void createUser(const std::string& account, const json& record, const std::string& passwd = {});

  bool m_autoLogin = false;

 private:
  Model& model() const;
  // LOGIC_URL from the record; then its player, or a new one for `account`.
  void useRecord(const json& record, const std::string& account, const std::string& passwd);
  void enterGame();
  // The developer test login (with the reset switch: "clear_user", then "resetUser", first).
  void testLogin();
  void sendTestLogin();
  // "当前网络不稳定,请稍后再试~" with "重新连接", whose press runs `retry`; cancel offers it
  // again.
  void retryAlert(std::function<void()> retry);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_login_scene
