/*
 * Opens a tab's layout and switches its grid between listing and bulk sale. openLayout ends in
 * list mode through setMode, which stores the mode before refreshTableView rebuilds the cells;
 * entryTapped later reads the same flag to choose its message.
 */
#include "game/shop/bag_tab_view.h"

#include <string>

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::shop {

bool BagTabView::openLayout(std::string_view path) {
  m_layout = host::LayoutNode::create(path);
  if (!m_layout) return false;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  bindTags(*m_layout, "onMainBtnClick", *this);
  switchToTableView();
  return true;
}

void BagTabView::setMode(bool bulk) {
  m_bulkSell = bulk;
  // The sale cells' frames.
  if (bulk) ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  // Without a layout the buttons are skipped, but the mode still changes and the grid is rebuilt.
  if (m_layout) {
    setParentShown(*m_layout, "sale_btn", !bulk);
    setParentShown(*m_layout, "btn_cancel", bulk);
  }
  refreshTableView();
}

void BagTabView::entryTapped(const ItemEntry& entry) {
  if (m_bulkSell) {
    updateMsg("bulk_sell", {{"select_id", entry.first}, {"count", entry.second}});
  } else {
    updateMsg("cellOnClick", {{"item_id", entry.first}, {"item_count", entry.second}});
  }
}

}  // namespace game::shop
