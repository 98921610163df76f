// The leader success pop "game_formation.formation_leader_success_anim_pop"
// (`leader_success_anim_pop_model`, `_control`, `_view`): celebrates a new leader
// {leader_card_id, endFunc}. The burst "anim_jinjie" plays at once, the leader's card art and
// leader-skill text ("无技能" without one) show at 0.25 s, and at 3.25 s the pop runs `endFunc`
// and closes (plain engine delays, not scaled by the animation rhythm). Touches are
// swallowed and do nothing.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class RichLabelTTF;
}  // namespace host

namespace game::ui::game_formation_formation_leader_success_anim_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(leader_success_anim_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(leader_success_anim_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::RichLabelTTF> m_skillText;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(leader_success_anim_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_leader_success_anim_pop
