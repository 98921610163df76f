// The view the bag's tab panels share (items, cards, equipment, modules and the two fragment
// tabs): the tab's layout laid over the bag with touches passing through to the bag's own tab
// bar, its buttons ("onMainBtnClick") sending their tags to the tab's control, and the two
// modes of the grid: list mode shows the group of "sale_btn", bulk-sale mode the group of
// "btn_cancel"; each switch rebuilds the grid (`refreshTableView`, the tab's own cells); a tap
// on a stack's cell sells it or shows it by the mode.
#pragma once
#include <memory>
#include <string_view>

#include "game/like_oo/oo_viewBase.h"
#include "game/shop/bag_rules.h"
#include "game/shop/paged_grid.h"

namespace host {
class LayoutNode;
}

namespace game::shop {

class BagTabView : public popBase {
 public:
  void switchToTableView() { setMode(false); }
  void switchToBulkSellView() { setMode(true); }
  // Rebuilds the grid for the current mode.
  virtual void refreshTableView() = 0;
  bool bulkSell() const { return m_bulkSell; }
  // A tap on a stack's cell: "bulk_sell" {select_id, count} in bulk-sale mode, "cellOnClick"
  // {item_id, item_count} (its detail) in list mode, to the tab's control.
  void entryTapped(const ItemEntry& entry);

  std::shared_ptr<host::LayoutNode> m_layout;
  PagedGrid m_grid;

 protected:
  // Loads the layout, binds its buttons and shows list mode; false when the layout is missing.
  bool openLayout(std::string_view path);

 private:
  void setMode(bool bulk);
  bool m_bulkSell = false;
};

}  // namespace game::shop
