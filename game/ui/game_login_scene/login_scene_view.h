// The login screen's view (`login_scene_view`, a full scene): the layout "ccb/ui_login_scene"
// over the sprite frames "public_res/public_res.plist".
//
// Members used: the button callback "onMainBtnClick" (tags 1 enter and 2 register are sent to
// the control; other tags do nothing), "bg_layer" (the title animations sit at its centre),
// "denglu_node" and "reg_node" (the manual login and register groups, hidden once the
// platform login starts).
//
// The view listens for the native broadcast "videoCompleted" (the end of the launch video)
// while it lives; the first one starts the login music, queues "do_login", adds the two
// looping title animations and starts the platform login. Later broadcasts change nothing.
#pragma once
#include <memory>

#include "game/like_oo/oo_viewBase.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::game_login_scene {

class View : public sceneBase {
 public:
  RC_CLASS_NAME(login_scene_view);

  void onCreate() override;
  // The launch video has ended (once per view).
  void onVideoCompleted();
  // Starts the model's checkLogin and hides the manual login and register groups.
  void openTolvarSdkLogin();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> m_titleAnim;
  std::shared_ptr<host::qxAnimNode> m_titleGlow;
  bool m_videoCompleted = false;
};

}  // namespace game::ui::game_login_scene
