// The recharge tips pop "daily_sign.recharge_tips": the luxury sign-in asks for a recharge
// first. Its text and buttons lie in its layout; its own touch layer takes every touch, and
// tags 1002 and 1003 close it.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::daily_sign_recharge_tips {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(rechargeTipsModel);
  void onCreate() override;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(rechargeTipsControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(rechargeTipsView);
  void onCreate() override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::daily_sign_recharge_tips
