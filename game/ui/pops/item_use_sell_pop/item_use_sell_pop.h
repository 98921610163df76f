// The item use-or-sell pop "pops/item_use_sell_pop" {item_id}: an owned item with a count
// stepper (1 to the amount owned) that hands "item_use" or, after "确定出售%d个%s", "item_sell"
// {itemID, count} to the root screen (over the bag, its current tab). An item that can be
// neither used nor sold gets the layout without buttons; with one of the two only, its button
// stands in the middle. Messages: 0 shows a count, 1 closes.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_item_use_sell_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(item_use_sell_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_itemID, m_item_name, m_item_description;
  double m_count = 1, m_max = 0, m_scale = 0;
  bool m_item_canSell = false, m_item_canUse = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(item_pop_view);
  void onCreate() override;
  void showCount(double count);
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(item_use_sell_pop_Control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_item_use_sell_pop
