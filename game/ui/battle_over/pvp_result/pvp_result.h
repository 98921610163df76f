// "battle_over.pvp_result" {the arena's end reply data}: the arena result, for a win and a loss.
// A win ("ccb/ui_pvp_win.ccbi") plays the victory sound and animation, shows the new rank
// (`cur_rank`) and starts the three-card pick (reward_view) on `random_reward`, whose end shows
// "continue_node". A loss ("ccb/ui_pvp_lose.ccbi") plays the defeat sound and animation. Tags 8
// and 9 send "pvp_result_back" {is_win} to the battle screen, which goes back to the arena with
// a fresh request.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"
#include "game/ui/battle_over/reward_view.h"

namespace game::ui::battle_over_pvp_result {

inline constexpr const char* kWinLayout = "ccb/ui_pvp_win.ccbi";
inline constexpr const char* kLoseLayout = "ccb/ui_pvp_lose.ccbi";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pvp_result_model);
  void onCreate() override { getData(); }
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(pvp_result_view);
  void onCreate() override;
  void onEnter() override;
  bool m_won = false;
  std::shared_ptr<battle_over::RewardView> m_pick;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pvp_result_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_pvp_result
