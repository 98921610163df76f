// The VIP scene "user_vip": a full scene with two tab pages, 101 "VIP特权" (the pop
// "user_vip.vip_privilege") and 102 "VIP超值礼包" ("user_vip.vip_value_package", a model and a
// control without a view), one open at a time. Neither page shows data; the scene reads no
// table and sends no request. Back (99999) goes back.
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

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::user_vip {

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
