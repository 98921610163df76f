// "battle_over.world_boss_result.battle_win" {the world boss's end reply data}: the world-boss
// win. Four looping animations stand in the layout's nodes (kBossAnimations; the leader's, in
// "fifth_node", is "anim_hadrune" or "anim_kruskad" by the player's faction); the damage dealt
// (`hurt`, 0 when absent) is shown, and once "aniShow" has finished the reward row is built.
// 500 sends "goback" to the battle screen (the world-boss screen rebuilt from its kept data).
//
// Its class names repeat those of the stage win screen; the namespace of its folder keeps them
// apart.
#pragma once
#include <array>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"
#include "game/ui/battle_over/world_boss_result/reward_row.h"

namespace host {
class qxAnimNode;
}

namespace game::ui::battle_over_world_boss_result_battle_win {

inline constexpr const char* kLayout = "ccb/ui_battle_over_worldboss_win.ccbi";
inline constexpr int kBackTag = 500;

// One animation of the composition: the layout node, the animation ("" for the leader's), its
// chain of sections (the last loops) and its blending.
struct BossAnimation {
  const char* node;
  const char* animation;
  std::array<const char*, 3> sections;
  bool additive;
};
inline constexpr std::array<BossAnimation, 4> kBossAnimations = {{
    {"first_node", "anim_shengli", {"impact3", "impact4", "daiji2"}, true},
    {"second_node", "anim_shengli", {"impact5", "impact6", "daiji3"}, false},
    {"fourth_node", "anim_shengli", {"impact7", "impact8", "daiji4"}, true},
    {"fifth_node", "", {"impact", "impact2", "daiji"}, false},
}};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battle_win_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string m_leader_name;
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(battle_win_view);
  void onCreate() override;
  void onEnter() override;
  std::array<std::shared_ptr<host::qxAnimNode>, 4> m_anims{};
  battle_over_world_boss_result::BossRewardRow m_row;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_win_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_world_boss_result_battle_win
