// The register pop "game_login_scene.register_pop" (`register_pop_model`,
// `register_pop_control`, `register_pop_view`) of the login screen's manual road: a new account
// of the game's own account system, made with "register_user"; the reply (a server list) goes
// to the login screen as "register_user" {data, account}.
//
// Layout "ccb/ui_register_pop" over "public_res/public_res.plist"; "onMainBtnClick" sends the
// pressed tag: 1 closes, 2 confirms. Boxes: "name_node" the account (20 characters,
// placeholder "6-20位字母数字" 14, a hint only: nothing checks length or characters beyond the
// box's limit), "pwd_node1" and "pwd_node2" the password and its repeat (8 each, hidden).
//
// Message 2: valid input (account and first password non-empty, the repeat equal to the
// first) sends the request with the first password (see account_boxes.h); otherwise the
// floating tip "请填写正确的信息" and nothing is sent. Message 1 closes.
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

namespace game::ui::game_login_scene_register_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(register_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(register_pop_view);
  void onCreate() override;

  // The account text and the first password text.
  std::pair<std::string, std::string> getNameAndPwd() const;
  bool isValid() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_nameBox;
  std::shared_ptr<host::EditBox> m_pwdBox1;
  std::shared_ptr<host::EditBox> m_pwdBox2;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(register_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_login_scene_register_pop
