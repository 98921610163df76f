// The world boss's result pop "game_activity/game_activity_world_boss/world_boss_result",
// opened by the world boss screen with {boss_info, boss_data, boss_id} while the boss is dead;
// only boss_data is read: the title "世界BOSS  Vorrakai  败退", whether the player's side killed
// it, the damage with its share of full health ("35(11%)"), and the place ("第10000名" when
// unranked). Tags 99999 and 102 close.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_activity_game_activity_world_boss_world_boss_result {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldBossResultModel);
  void onCreate() override { getData(); }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldBossResultControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldBossResultView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_world_boss_world_boss_result
