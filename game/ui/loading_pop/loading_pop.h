// "loading_pop": the full loading overlay the request layer shows while a request of loading
// kind 1 is pending. It claims every touch while open (the pop base's root handler), sits at
// z-order 10 on the current full screen and handles no messages. Its looping animation
// "anim_loading1" starts from the control's onUpdate, named by the model's m_animName.
//
// Layout ccb/ui_game_loading: m_color_layer (the dimmed backdrop), m_root_node, m_anim_node
// (the animation's parent) and m_loading_tips_label (setTips).
#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game {

// How a loading animation loops: each section end replays the section that ended, or always
// "impact".
enum class LoadingLoop { replayEnded, replayImpact };

// Adds the loading animation `name` (files name + ".swf.sam", mode 0, name + ".plist") to
// `parent` at (0, 20), plays "impact" and keeps it looping; nothing when the files are missing
// (logged by the animation loader) or when `parent` is null.
std::shared_ptr<host::qxAnimNode> startLoadingAnimation(const engine::NodePtr& parent,
                                                        const std::string& name, LoadingLoop loop);

}  // namespace game

namespace game::ui::loading_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(loading_pop_model);
  void onCreate() override { getData(); }
  std::string m_animName = "anim_loading1";
};

class View : public popBase {
 public:
  RC_CLASS_NAME(loading_pop_view);
  void onCreate() override;
  // Shows the text in m_loading_tips_label.
  void setTips(const std::string& text);
  // Starts the looping animation once; later calls keep the one playing.
  void startAnimation(const std::string& name);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> m_anim;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(loading_pop_control);
  void onUpdate() override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::loading_pop
