/*
 * Builds a gallery over a holder node from three caller-supplied functions, which make a cell
 * layout, fill it and handle its tap. The cell functions are moved into shared storage because the
 * gallery's callbacks run long after build has returned. The current page is shared in the same
 * way, so a later build starts from the page last reported.
 */
#include "game/shop/paged_grid.h"

#include "game/context.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::shop {

std::shared_ptr<Gallery> PagedGrid::build(AppContext& ctx, engine::Node& holder, int count, int touchPriority,
                                          GridCells cells) {
  // The holder is emptied before the helper is checked, so a build that returns nothing leaves an
  // empty holder and not the old grid.
  holder.removeAllChildren();
  if (!ctx.table_view_helper) return nullptr;
  const engine::Size area = holder.getContentSize();
  // The cells divide the holder evenly: an area of 800 x 400 gives cells of 200 x 200.
  const engine::Size cellSize{area.width / kColumns, area.height / kRows};
  auto shared = std::make_shared<GridCells>(std::move(cells));
  GridListParams p;
  p.viewSize = area;
  p.row = kRows;
  p.column = kColumns;
  p.totalItem = count;
  p.touchPriority = touchPriority;
  p.showPageIndex = *page_;
  p.newCell = [shared, cellSize](host::TableView& view, int index) {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    auto layout = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kCellTag));
    // A layout is made only for a cell that has none, which covers a new cell as well as one whose
    // earlier make returned nothing.
    if (!layout && shared->make) {
      layout = shared->make();
      if (layout) {
        layout->setAnchorPoint({0.5f, 0.5f});
        layout->ignoreAnchorPointForPosition(false);
        layout->setPosition(cellSize.width / 2, cellSize.height / 2);
        cell->addChild(layout, 0, kCellTag);
      }
    }
    if (layout && shared->fill) shared->fill(*layout, index);
    return cell;
  };
  p.itemOnClick = [shared, count](std::string_view event, int index, const host::TableViewCellPtr&) {
    // The last page can have cells past the end: with a count of 6, a tap on index 6 or 7 is
    // dropped here.
    if (event == "ended" && index >= 0 && index < count && shared->onTap) shared->onTap(index);
  };
  std::shared_ptr<int> page = page_;
  p.pageChangedCallFunc = [page](int, int shown) { *page = shown; };
  auto gallery = ctx.table_view_helper->createGallery3(std::move(p));
  if (gallery) holder.addChild(gallery);
  gallery_ = gallery;
  return gallery;
}

}  // namespace game::shop
