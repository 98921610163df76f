// The shop scene "game_shop_scene": a full scene with the tabs 101 "商 店" (the general shop
// panel) and 102 "神秘商店" (the mysterious shop panel), one panel open at a time, and the two
// balances (plain digits), rewritten on "update_money". Back (99999) goes back.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::game_shop_scene {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopSceneModel);
  void onCreate() override { getData(); }
  int m_tag = 101;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(shopSceneView);
  void onCreate() override;
  void onEnter() override;
  void showBalances();
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(shopSceneControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  std::optional<std::string> m_panel;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_shop_scene
