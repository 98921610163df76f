// "battle_over.rob_result.battle_win" {the rob's end reply data}: the rob win. The fragment line
// names what the rob brought (`item` of `reward`: RewardTuples shown framed, bare item ids with
// their own picture; several icons stack at one place, the name label keeping the last name), or
// reads "抢夺失败！没有获得碎片" when it brought nothing. Then the three-card pick on `godgift`,
// whose end shows "node_btn_continue". No sound. 9 sends "goback" {duress_data = true}: the
// workshop is rebuilt from a fresh request.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"
#include "game/ui/battle_over/reward_view.h"

namespace game::ui::battle_over_rob_result_battle_win {

inline constexpr const char* kLayout = "ccb/ui_battle_over_rob_win.ccbi";
inline constexpr const char* kNothingText = "抢夺失败！没有获得碎片";
inline constexpr int kContinueTag = 9;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(rob_battle_win_model);
  void onCreate() override { getData(); }
  // `box` of `godgift` rearranged so that entry index + 1 stands at the touched card's place
  // (1..3); no screen calls it.
  nlohmann::json getBoxDataBySelectIndex(int touchedCard) const;
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(rob_battle_win_view);
  void onCreate() override;
  void onEnter() override;
  // The icons put into "node_sprite_sign".
  int m_fragmentIcons = 0;
  std::shared_ptr<battle_over::RewardView> m_pick;

 private:
  void showFragments();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(rob_battle_win_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_rob_result_battle_win
