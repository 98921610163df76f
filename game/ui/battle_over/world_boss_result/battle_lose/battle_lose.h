// "battle_over.world_boss_result.battle_lose" {the world boss's end reply data}: the world-boss
// loss. It plays the defeat sound, shows the damage dealt (`hurt`, 0 when absent) and builds the
// reward row at once. 500 sends "goback" {duress_data = true}: the world-boss screen is rebuilt
// from a fresh request.
//
// Its class names repeat those of the stage defeat screen; the namespace of its folder keeps them
// apart.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"
#include "game/ui/battle_over/world_boss_result/reward_row.h"

namespace game::ui::battle_over_world_boss_result_battle_lose {

inline constexpr const char* kLayout = "ccb/ui_battle_over_worldboss_lose.ccbi";
inline constexpr int kBackTag = 500;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battle_lose_model);
  void onCreate() override { getData(); }
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(battle_lose_view);
  void onCreate() override;
  void onEnter() override;
  battle_over_world_boss_result::BossRewardRow m_row;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_lose_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_world_boss_result_battle_lose
