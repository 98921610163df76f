// "battle_over.battle_lose" (no parameters read): the defeat screen of a stage, activity or tower
// battle. It plays the defeat sound and animation and offers four ways on by tag: 11 fights the
// same battle again ("combat_again" to the battle screen), 12 goes back ("goback", the opener
// rebuilt from the data it kept), 8 opens the formation and 9 the activities (full screens that
// replace the battle scene).
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"

namespace game::ui::battle_over_battle_lose {

inline constexpr const char* kLayout = "ccb/ui_battle_over_lose.ccbi";
inline constexpr int kAgainTag = 11;
inline constexpr int kBackTag = 12;
inline constexpr int kFormationTag = 8;
inline constexpr int kActivityTag = 9;

// The message of a pressed button; nothing for other tags.
std::optional<MsgKey> loseMessage(int tag);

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
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_lose_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_battle_lose
