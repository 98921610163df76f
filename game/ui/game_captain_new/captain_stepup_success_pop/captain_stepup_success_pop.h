// The step-up success pop "game_captain_new.captain_stepup_success_pop" (`stepup_success_pop_model`,
// `_control`, `_view`) {pre_card_lv, pre_card_cid, openType}: what one step-up brought, from the
// step_up row of `pre_card_cid`: the skill it upgraded or opened or a plain raise (icon and
// caption), quality, star and step before and after, and the attributes after it (a leader
// character's at the leader-mode level, in team; another card's at `pre_card_lv`). "anim_jinjie"
// plays once, additive. The first touch anywhere closes it; from the captain step-up
// ("leader_stepup") it first reports "success_pop" there, from a hero card ("card_stepup")
// nothing.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_captain_new_captain_stepup_success_pop {

inline constexpr const char* kViewName = "game_captain_new.captain_stepup_success_pop";
inline constexpr int kAnimTag = 5;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(stepup_success_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  bool isLeaderByCardCid(const json& cid);

  json pre_card_cid;
  double pre_card_lv = 0;
  std::string m_openType;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(stepup_success_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void refresh(Model& m);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(stepup_success_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  bool m_closing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_stepup_success_pop
