// The bag's items tab "game_pack_scene.pack_item": the ordinary items, one cell per stack, on
// a paged grid in list mode (taps open the detail pop, use buttons use) or bulk-sell mode
// (taps sell).
//
// Use: items "11" and "12" are used at once, one piece (`item_use` num 1); any other opens the
// use pop "game_pack_scene.pack_item_use_pop", whose "item_use_callback" sends `item_use` for
// the count chosen. On success the tab returns to list mode, then shows the reply's "effect".
// Sale: an item with is_sell 0 gets the tip "道具无法出售，请重新选择!"; a stack of 1 asks
// "确定出售？" (global_pop); a larger stack opens the sale pop, whose "item_sell_callback"
// sells the count chosen (`item_sell` id_num "<id>_<count>"). On success bulk-sell mode again,
// then the reply's "reward" as tips. Each request goes out once until its reply.
// Sort buttons 101 to 103 choose the order kind (game/shop/bag_rules.h) and rebuild in list
// mode.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/bag_rules.h"
#include "game/shop/bag_tab_view.h"
#include "game/shop/paged_grid.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_pack_scene_pack_item {

inline constexpr const char* kViewName = "game_pack_scene.pack_item";
inline constexpr int kTagBulkSell = 11;
inline constexpr int kTagList = 1102;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pack_item_model);
  void onCreate() override { getData(); }
  std::vector<shop::ItemEntry> getItemData() { return shop::itemEntries(ctx(), m_item_sortType); }

  std::string m_item_sortType = "default";
};

class View : public shop::BagTabView {
 public:
  RC_CLASS_NAME(pack_item_view);
  void onCreate() override;
  void refreshTableView() override;

  std::vector<shop::ItemEntry> m_entries;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_item_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void use(const std::string& id, double count);
  void sell(const std::string& id, double count);
  shop::InFlight m_inFlight;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pack_scene_pack_item
