// The summon scene "gacha": a frame with the tab bar 101 "卡牌召唤", 102 "装备召唤" and 103 "商城";
// its content is one panel at a time, a pop on the scene's root ("gacha.card_gacha",
// "gacha.equip_gacha", "game_shop_scene.shop_general"). A tab switch closes the old panel
// before the new one opens. The scene's root lies at -2 and the panels' at -3, so the tab bar
// stays above them and usable. It is left only by a panel's "close_shop" (which first sets the
// smelting red dots when the bag holds a new mark); "taikongquan_gacha_close" refreshes the
// badges of tabs 101 and 102.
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

namespace game::ui::gacha {

inline constexpr const char* kViewName = "gacha";
inline constexpr int kSceneDrawOrder = -2;

// The panel of a tab, or nullptr.
const char* panelOfTab(int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(gacha_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(gacha_view);
  void onCreate() override;
  void onEnter() override;
  void gachaViewAddPoint();
  int curBtnTag = 101;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> tagContrNode;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(gacha_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  std::optional<std::string> m_cur_view;
};

ScreenFactory screenFactory();

}  // namespace game::ui::gacha
