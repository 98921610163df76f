// The VIP scene "user_vip": a full scene with two tab pages, 101 "VIP特权" (the pop
// "user_vip.vip_privilege") and 102 "VIP超值礼包" (the pop "user_vip.vip_value_package"), one
// open at a time. Each page draws, in its layout's "list_view_node", the player's VIP level and
// experience and its rows (game/shop/vip/vip_pages.h): the privileges of each level of config
// `vip`, and the sign-in days a VIP level doubles (config `daily_award_loop`); the player's own
// rows are marked. The scene sends no request. Back (99999) goes back.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/bag_rules.h"
#include "game/shop/vip/vip_pages.h"

namespace host {
class LayoutNode;
}
namespace game {
class AppContext;
class VQTabBar;
}

namespace game::ui::user_vip {

// The height of a page's row, at most (rows shrink to fit the list).
inline constexpr float kRowHeight = 56;

// A config table (an empty object when it is missing).
nlohmann::json configTableOf(AppContext& cx, const char* name);
// Draws the player's line and the rows into the layout's "list_view_node": "player_line", then
// "row_1", "row_2", ... each with its labels "level" and "text".
void drawPage(AppContext& cx, host::LayoutNode& layout, const std::vector<shop::vip::PageRow>& rows);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(user_vip_model);
  void onCreate() override { getData(); }
  const std::vector<shop::BagTab> m_tagControlTable{{101, "VIP特权", "user_vip.vip_privilege"},
                                                    {102, "VIP超值礼包", "user_vip.vip_value_package"}};
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(user_vip_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(user_vip_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  std::optional<std::string> m_page;
};

ScreenFactory screenFactory();

}  // namespace game::ui::user_vip

namespace game::ui::user_vip_vip_privilege {
ScreenFactory screenFactory();
}
namespace game::ui::user_vip_vip_value_package {
ScreenFactory screenFactory();
}
