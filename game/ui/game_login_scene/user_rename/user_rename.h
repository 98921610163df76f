// The naming pop "game_login_scene.user_rename" (`user_rename_model`, `user_rename_control`,
// `user_rename_view`): a player the login screen has just created gets its name here.
//
// Layout "ccb/ui_auser_rename" over "public_res_2/public_res_2.plist"; its buttons call
// "closeFunc" (message 1) and "okFunc" (message 2). The box "edit" (frame "bg_tanban.png", 7
// characters) reports every change typed.
//
// Messages: 3 (queued when the control enters) draws a random name (game/account/
// random_name.h), which becomes the name to send and shows in dark red; "changed" {text}: the
// typed text becomes the name to send and the box turns black; 1 and 2 alike send the name
// with "user_rename" (no loading pop; failures, a refused name too, show nothing and leave the
// pop open) and on the reply tell the login screen "hasName" and close; an empty name does
// nothing, so the pop is left only with a name the server took. The name goes raw to the
// request layer, which encodes it.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game::ui::game_login_scene_user_rename {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(user_rename_model);
  void onCreate() override { getData(); }
  // Draws a random name and makes it the name to send.
  const std::string& randomName();

  std::string m_name;  // the name to send
};

class View : public popBase {
 public:
  RC_CLASS_NAME(user_rename_view);
  void onCreate() override;
  // Fills the box and colours it dark red.
  void setUserName(const std::string& name);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_edit;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(user_rename_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  Model& model() const { return static_cast<Model&>(*m_model); }
  View& view() const { return static_cast<View&>(*m_view); }
  void sendName();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_login_scene_user_rename
