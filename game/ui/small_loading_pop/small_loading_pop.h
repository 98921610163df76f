// "small_loading_pop": the small loading overlay the request layer shows while a request of
// loading kind 2 is pending. Like "loading_pop" it claims every touch while open, sits at
// z-order 10 and handles no messages; its animation "anim_loading2" starts when the view
// enters and loops on "impact". The model's m_animName is kept and not read.
//
// Layout ccb/ui_small_loading: m_root_node, m_anim_node and m_loading_tips_label.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::small_loading_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(small_loading_pop_model);
  void onCreate() override { getData(); }
  std::string m_animName = "anim_loading";
};

class View : public popBase {
 public:
  RC_CLASS_NAME(small_loading_pop_view);
  void onCreate() override;
  void onEnter() override;
  // The small overlay shows no tips.
  void setTips(const std::string&) {}

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> m_anim;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(small_loading_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::small_loading_pop
