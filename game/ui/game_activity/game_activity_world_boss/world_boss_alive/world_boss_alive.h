// The revive pop "game_activity/game_activity_world_boss/world_boss_alive" over the world boss
// screen, without parameters: "是否花费 <price> 钻石立即复活" with the price of config `pay` row
// "7" (50 without it). A touch ending on it closes it. Tag 301 sends
// `activity_world_boss_relive` with the small loading pop, one at a time; on success
// "alive_success" goes to the screen below; the pop closes after the reply either way (after a
// refusal once its error pop is dismissed). Tag 302 closes. The server charges and refuses.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_activity_game_activity_world_boss_world_boss_alive {

inline constexpr int kTagRevive = 301;
inline constexpr int kTagCancel = 302;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldBossAliveModel);
  void onCreate() override { getData(); }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldBossAliveControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  bool m_sending = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldBossAliveView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_world_boss_world_boss_alive
