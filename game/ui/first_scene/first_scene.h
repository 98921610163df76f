// "first_scene" (`first_model`, `firstControl`, `firstView`): an empty scene whose control asks,
// when it enters, for the screen "login.game_login_scene". No screen has that name (the login
// screen is "game_login_scene"), so the framework logs it as missing and the empty scene stays.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::first_scene {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(first_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(firstView);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(firstControl);
  void onEnter() override { openView("login.game_login_scene"); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::first_scene
