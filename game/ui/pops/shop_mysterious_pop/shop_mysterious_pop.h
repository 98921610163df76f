// The mysterious shop's goods detail "pops.shop_mysterious_pop" {shop_reward}: the framed icon,
// the name followed by "×" and the count, and the goods' story ("story just for test ！！！"
// for money and the other amounts). Every button closes it; it takes every touch.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_shop_mysterious_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopMysteriousPopModel);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(shopMysteriousPopView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(shopMysteriousPopControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_shop_mysterious_pop
