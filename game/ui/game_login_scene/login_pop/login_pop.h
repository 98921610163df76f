// The login pop "game_login_scene.login_pop" (`login_pop_model`, `login_pop_control`,
// `login_pop_view`) of the login screen's manual road: an account name and a password of the
// game's own account system, sent with "login_user"; the reply (a server list) goes to the
// login screen as "login_user" {data, account}, which chooses the server.
//
// Layout "ccb/ui_login_pop" over "public_res/public_res.plist"; "onMainBtnClick" sends the
// pressed tag: 1 closes, 2 confirms. Boxes: "name_node" the account (20 characters,
// placeholder "请输入账号" 14), "pwd_node" the password (8, "请输入密码" in "GillSans" 14,
// hidden as typed).
//
// Messages: 3 (queued when the control enters) fills the account box with the preference
// "user_name", the account of the last successful manual login or registration; 2 with both
// boxes filled sends the request (see account_boxes.h), with either empty shows the floating
// tip "请输入正确的信息" and sends nothing; 1 closes.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game::ui::game_login_scene_login_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(login_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(login_pop_view);
  void onCreate() override;

  // The account text and the password text.
  std::pair<std::string, std::string> getNameAndPwd() const;
  void setUserName(const std::string& name);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_nameBox;
  std::shared_ptr<host::EditBox> m_pwdBox;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(login_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_login_scene_login_pop
