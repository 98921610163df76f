// The bag's card, equipment and module tabs, one design built three times (the differences in
// UnitTabKind): "game_pack_scene.pack_card" (every owned card in the player's card order),
// "game_pack_scene.pack_equip" (pieces of sorts 1 to 4) and "game_pack_scene.pack_mozu"
// (sorts 5 and 6), in the player's equipment order.
//
// List mode: a tap opens the detail ("hero_new.hero_info_scene" {openType, cardId}; for pieces
// "equip_new.equip_info_scene" {equipId} or "soldier.soldier_info_pop" {equip_id}, with index =
// the sort, pos = the position wearing it or -1, openType); its close ("updateUI" or "showUI")
// rebuilds the list (the module tab too). Bulk-sell mode: a tap sells one card or piece after
// "确定出售？" (`cards_sell` {cards}, `equip_sell` {equips}), refused at once for a card at any
// alignment position or a worn piece; each sale goes out once until its reply, which leaves the
// tab in bulk-sell mode with the reward tips. Sort buttons 101 to 104 re-sort the player's
// cards or pieces (the order other screens see too) and rebuild in list cells.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/bag_tab_view.h"
#include "game/shop/paged_grid.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_pack_scene_unit_tab {

struct UnitTabKind {
  const char* viewName;
  bool cards;
  int firstSort, lastSort;  // pieces only
  bool levelMinusOne;       // module list cells
  const char* detailView;
  const char* idField;
};
inline constexpr UnitTabKind kCardTab{"game_pack_scene.pack_card", true, 0, 0, false, "hero_new.hero_info_scene", "cardId"};
inline constexpr UnitTabKind kEquipTab{"game_pack_scene.pack_equip", false, 1, 4, false, "equip_new.equip_info_scene",
                                       "equipId"};
inline constexpr UnitTabKind kMozuTab{"game_pack_scene.pack_mozu", false, 5, 6, true, "soldier.soldier_info_pop",
                                      "equip_id"};

class Model : public dataBase {
 public:
  explicit Model(const UnitTabKind& kind) : m_kind(kind) {}
  RC_CLASS_NAME(pack_unit_model);
  void onCreate() override { getData(); }
  // The ids listed, in the player's order.
  std::vector<std::string> listed();
  int sortOf(const std::string& equipId);

  const UnitTabKind& m_kind;
};

class View : public shop::BagTabView {
 public:
  RC_CLASS_NAME(pack_unit_view);
  void onCreate() override;
  void refreshTableView() override;

  std::vector<std::string> m_ids;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_unit_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void sell(const std::string& id);
  shop::InFlight m_inFlight;
};

ScreenFactory unitTabFactory(const UnitTabKind& kind);

}  // namespace game::ui::game_pack_scene_unit_tab

namespace game::ui::game_pack_scene_pack_card {
ScreenFactory screenFactory();
}
namespace game::ui::game_pack_scene_pack_equip {
ScreenFactory screenFactory();
}
namespace game::ui::game_pack_scene_pack_mozu {
ScreenFactory screenFactory();
}
