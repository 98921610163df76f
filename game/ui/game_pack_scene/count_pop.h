// The bag's count pops, one design: the sale pop "game_pack_scene.pack_item_sell_pop"
// {openType, item_id, item_count} and the use pop "game_pack_scene.pack_item_use_pop"
// {item_id, item_count}. The count starts at 1 and steps by 1, -1, 10, -10 between 1 and the
// stack count (game/shop/count_stepper.h).
//
// Sale: shows the unit price (config item is_sell), the count and their product; tag 12 closes
// and sends "item_sell_callback" {item_id, count} to the view its short openType names
// ("pack_item", "pack_card_patch", "pack_equip_patch"; any other sends nothing). Use: shows the
// stack and the count; tag 11 closes and sends "item_use_callback" {itemID, count} to
// "game_pack_scene.pack_item"; tag 12 closes. Synthesis ("game_pack_scene.pack_item_hecheng_pop"
// {openType, item_id, item_count, exchange_log, can_exchange_count}, the count bounded by
// can_exchange_count): shows the syntheses possible, the fragments owned and those the count
// takes; tag 11 closes and sends "item_hecheng_callback" {item_id, count, change_id,
// need_money} to the fragment tab of its openType. 99999 closes. The pops send no request.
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

namespace game::ui::game_pack_scene_count_pop {

enum class Kind { sell, use, synthesis };

class Model : public dataBase {
 public:
  explicit Model(Kind kind) : m_kind(kind) {}
  RC_CLASS_NAME(pack_item_count_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  double getItemSellPrice(const std::string& itemId);

  Kind m_kind;
  std::string m_item_id, m_openType;
  double m_item_count = 0;
  double m_change_num = 1;
  double m_exchange_log = 0;
  double m_can_exchange_count = 0;
  // Synthesis: (fragments, money) of a count.
  std::pair<double, double> getCostPatchCountMoney(const std::string& itemId, double count);
};

class View : public popBase {
 public:
  RC_CLASS_NAME(pack_item_count_pop_view);
  void onCreate() override;
  void showCount();
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_item_count_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory countPopFactory(Kind kind);

}  // namespace game::ui::game_pack_scene_count_pop

namespace game::ui::game_pack_scene_pack_item_sell_pop {
ScreenFactory screenFactory();
}
namespace game::ui::game_pack_scene_pack_item_use_pop {
ScreenFactory screenFactory();
}
namespace game::ui::game_pack_scene_pack_item_hecheng_pop {
ScreenFactory screenFactory();
}
