// The combiner skill pop "game_heti_scene/heti_pops/skill_intro1" (`skill_intro1_model`,
// `_control`, `_view`) {skill_id, pos}: one skill's icon, name and story placed at `pos`. A
// full-screen touch layer at priority -1 closes it at the first touch, wherever it lands.
#pragma once
#include <string>

#include "engine/core/math.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::game_heti_scene_heti_pops_skill_intro1 {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_hetitorvane_skill_info_pop1";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(skill_intro1_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string m_skill_id;
  engine::Vec2 m_base_pos;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(skill_intro1_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(skill_intro1_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_skill_intro1
