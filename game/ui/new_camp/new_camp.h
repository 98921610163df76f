// The animated faction screen "new_camp" (`camp_model`, `camp_control`, `camp_view`): like
// "create_camp", it takes {server, account} from whoever opens it by name and goes on to
// "new_character" with {role, server, account} ("choseLumeni" 1, "choseKruskad" 2).
//
// When the control enters and the run's `QuorathIsShow` is still false, it opens the story pop
// "pops/quorath_story" and sets the flag, so the story plays once per run.
//
// Layout "ccb/ui_new_camp": "anim_chuangjian" in "camp_node" (additive blending, anchored at
// its bottom centre) plays "impact", then "impact1" for ever; the faction leaders
// "anim_hadrune" in "left_animi_node" and "anim_kruskad" in "right_animi_node" play
// "zhenying" once.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game::ui::new_camp {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(camp_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(camp_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::qxAnimNode> m_centre, m_left, m_right;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(camp_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::new_camp
