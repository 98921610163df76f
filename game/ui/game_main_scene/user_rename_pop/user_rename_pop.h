// The town's rename pop "game_main_scene.user_rename_pop": a new player, created without a
// name, chooses one before playing on. The tutorial opens it over the town at its first steps;
// it has no close button and leaves only through a successful rename.
//
// Layout "ccb/ui_rename_pop.ccbi": "bg_layer" carries the looping section "impact" of
// "anim_chuanjian", "content_node" holds the name box (at most kMaxNameLength code points,
// placeholder "请输入名字"); its buttons call "onMainBtnClick" with their tag as the message:
// 1 draws a random name into the box (the run's name generator, game/account/random_name.h,
// made and seeded once when the model first enters), 2 sends the box's text with
// "user_rename" (small loading pop). The name goes raw to the request layer, which encodes it.
//
// Success, in this order: the tutorial's story step ("drama", team 1, step 3), "rename_ok" to
// the root screen (the town refreshes its top bar), the pop closes. Failures: an empty box
// shows the tip "请输入名字" and sends nothing; a refused name shows the request layer's error
// pop and leaves the box as it was; a second press while the request runs sends nothing more.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::game_main_scene_user_rename_pop {

inline constexpr std::string_view kViewName = "game_main_scene.user_rename_pop";
inline constexpr int kTagRandom = 1;
inline constexpr int kTagSend = 2;
inline constexpr int kMaxNameLength = 10;
inline constexpr std::string_view kEnterName = "请输入名字";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(user_rename_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // A first name followed by a last name from `random_first_name` and `random_last_name`.
  std::string randomName();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(user_rename_pop_view);
  void onCreate() override;
  void setName(const std::string& name);
  std::string name() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_box;
  std::shared_ptr<host::qxAnimNode> m_anim;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(user_rename_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  // A rename request is on its way.
  bool sending() const { return m_sending; }

 private:
  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return static_cast<View*>(m_view.get()); }
  void send();

  bool m_sending = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_main_scene_user_rename_pop
