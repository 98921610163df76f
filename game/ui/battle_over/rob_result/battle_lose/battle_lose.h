// "battle_over.rob_result.battle_lose" {the rob's end reply data}: the rob loss. It plays the
// defeat sound and offers three ways on: 12 back to the workshop from the data it kept
// ("goback"), 8 the formation, 9 the activities (full screens replacing the battle scene).
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"

namespace game::ui::battle_over_rob_result_battle_lose {

inline constexpr const char* kLayout = "ccb/ui_battle_over_rob_lose.ccbi";

// The message of a pressed button: 12 "back", 8 "gotoFormation", 9 "gotoActivity".
std::optional<MsgKey> robLoseMessage(int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(rob_battle_lose_model);
  void onCreate() override { getData(); }
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(rob_battle_lose_view);
  void onCreate() override;
  void onEnter() override;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(rob_battle_lose_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_rob_result_battle_lose
