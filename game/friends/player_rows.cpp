/*
 * Builds a scrolling list of player rows driven by the callbacks of a PageList, and fills one
 * row's card and online state. The handlers ask the PageList for its count each time, so the page
 * changes its data first and reloads the list afterwards. Each row layout hangs in its cell under
 * kRowTag, by which cellAtIndex finds it for reuse and pageRow hands it out.
 */
#include "game/friends/player_rows.h"

#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/friends/card_support.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::friends {

namespace {
constexpr int kRowTag = 1;
}  // namespace

void fillPlayerRow(AppContext& ctx, host::LayoutNode& row, const PlayerSummary& player) {
  fillCard(ctx, row, player);
  if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(row.getMember("online_label"))) {
    // An unset online state leaves the text blank, while the sprite below shows the offline
    // picture for it.
    label->setString(player.online ? (*player.online ? "在线" : "离线") : "");
  }
  if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(row.getMember("online_sprite"))) {
    const bool on = player.online.value_or(false);
    if (auto frame = ctx.engine.frames.spriteFrameByName(on ? "haoyou_icon_online.png" : "haoyou_icon_offline.png")) {
      sprite->setDisplayFrame(frame);
    }
  }
}

std::shared_ptr<host::TableView> createPageList(const engine::NodePtr& holder, const std::string& rowLayout, PageList page) {
  if (!holder) return nullptr;
  const float width = holder->getContentSize().width;
  // The handlers outlive this call, so they share ownership of the PageList; whatever its
  // callbacks capture stays alive with them.
  auto shared = std::make_shared<PageList>(std::move(page));
  host::TableViewHandler handler;
  // A missing callback or a negative count gives an empty list.
  handler.numberOfCells = [shared](host::TableView&) { return shared->count ? std::max(0, shared->count()) : 0; };
  handler.cellSize = [width](host::TableView&, int) { return engine::Size{width, kPageRowHeight}; };
  handler.cellAtIndex = [shared, rowLayout](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag));
    // The layout is created once per cell; a reused cell already has it and is only filled again.
    if (!row) {
      row = host::LayoutNode::create(rowLayout);
      // When the layout cannot be created the list still gets a cell, just a bare one.
      if (!row) return cell;
      row->setTag(kRowTag);
      cell->addChild(row);
    }
    const int count = shared->count ? shared->count() : 0;
    // The count is asked anew because the data may have shrunk since the last reload; fill never
    // gets an index past its end. The tap handler checks likewise.
    if (index >= 0 && index < count && shared->fill) shared->fill(*row, index);
    return cell;
  };
  handler.cellTouched = [shared](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    const int count = shared->count ? shared->count() : 0;
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= count || !shared->touched) return;
    shared->touched(cell->getIdx());
  };
  std::shared_ptr<host::EventListView> list = host::EventListView::create(holder->getContentSize(), std::move(handler));
  list->setTouchPriority(kPageListTouchPriority);
  holder->addChild(list);
  list->reloadData();
  return list;
}

std::shared_ptr<host::LayoutNode> pageRow(const host::TableView& list, int index) {
  host::TableViewCellPtr cell = list.cellAtIndex(index);
  // Callers must expect null, both for an index without a cell and for a cell whose layout was not
  // created.
  return cell ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag)) : nullptr;
}

void reloadOneRowDown(host::TableView& list) {
  // Read before the reload and set after it, so the final offset does not depend on what
  // reloadData does to it.
  engine::Vec2 offset = list.getContentOffset();
  list.reloadData();
  offset.y += kPageRowHeight;
  list.setContentOffset(offset);
}

}  // namespace game::friends
