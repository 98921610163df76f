// Scrolling lists of cells where only the cells in view exist: cells that scroll out of view go
// to a pool and come back (refilled by the caller) for the indexes that scroll in.
//
// Two ways to drive a TableView:
// - List: a handler answers "cellSize" (size of cell i), "cellAtIndex" (cell i, given a
//   reusable cell or null; returns the filled cell) and "numberOfCells", and is told
//   "cellTouched" (a tap on a cell). Cells follow one another along the direction; vertical
//   lists fill from the top (or from the bottom, setVerticalFillOrder).
// - Grid: setNumberOfCellsInTableView, setLayoutParams(rows, columns) (rows x columns cells per
//   view, each view width / columns by view height / rows), a cell provider
//   (registerScriptTapHandler: the view and an index; the provider may take a recycled cell
//   with dequeueCell) and a click handler (registerOnClickScriptTapHandler) told "began" (a
//   touch starts on a cell), "ended" (a tap on it), "cancelled" (that touch became a drag or
//   was cancelled) and "refresh" (below). A vertical grid goes row by row; a horizontal grid
//   page by page (each page a view of rows x columns, read row by row).
// Both report a pull past the end (dragging the last cells at least kRefreshPull beyond the
// end, then releasing): a list asks "canRefresh" and, when the answer is yes, sends "refresh";
// a grid sends "refresh" with the last index to its click handler.
//
// Indexes count from 0. The content offset is the scroll view's: for a vertical list the top
// is shown at offset y = view height - content height and the end at y = 0. The first
// reloadData shows the start (top, or left); later reloads keep the offset (held within the
// new content).
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/ui/scroll_view.h"

namespace host {

class TableViewCell : public engine::Node {
 public:
  static std::shared_ptr<TableViewCell> create() { return std::make_shared<TableViewCell>(); }
  int getIdx() const { return idx_; }
  void setIdx(int idx) { idx_ = idx; }
  // Called when the cell goes to the pool.
  void reset() { idx_ = -1; }

 private:
  int idx_ = -1;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableView;

struct TableViewHandler {
  std::function<engine::Size(TableView&, int index)> cellSize;
  std::function<TableViewCellPtr(TableView&, int index, TableViewCellPtr reusable)> cellAtIndex;
  std::function<int(TableView&)> numberOfCells;
  std::function<void(TableView&, const TableViewCellPtr& cell, engine::Vec2 touchPoint)> cellTouched;
  std::function<bool(TableView&)> canRefresh;
  std::function<void(TableView&)> refresh;
};

enum class TableViewFillOrder { TopDown = 0, BottomUp = 1 };

class TableView : public ScrollView {
 public:
  // Distance past the end that a release turns into a refresh request.
  static constexpr float kRefreshPull = 40.0f;

  using CellProvider = std::function<TableViewCellPtr(TableView&, int index)>;
  using ClickHandler = std::function<void(std::string_view event, int index, const TableViewCellPtr& cell)>;

  // A grid view (cells from setNumberOfCellsInTableView / registerScriptTapHandler).
  static std::shared_ptr<TableView> create(engine::Size viewSize);
  // A list view driven by `handler`; loads its cells at once.
  static std::shared_ptr<TableView> create(engine::Size viewSize, TableViewHandler handler);
  TableView();

  // ---- list ----
  void setHandler(TableViewHandler handler);
  void setVerticalFillOrder(TableViewFillOrder order);
  TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

  // ---- grid ----
  void setNumberOfCellsInTableView(int count);
  void setLayoutParams(int rows, int columns);
  void registerScriptTapHandler(CellProvider provider);
  void registerOnClickScriptTapHandler(ClickHandler handler);
  void setDefaultTouchPriority(int priority) { setTouchPriority(priority); }
  // Whether the view itself may be dragged (a gallery moves its content on its own).
  void setMoveFlag(bool on) { moveFlag_ = on; }
  bool getMoveFlag() const { return moveFlag_; }
  // With the item action on (the default) a pressed cell shrinks a little until released.
  void setItemActionFlag(bool on) { itemAction_ = on; }
  bool getItemActionFlag() const { return itemAction_; }
  void setScrollBarVisible(bool on) { scrollBar_ = on; }
  bool isScrollBarVisible() const { return scrollBar_; }

  // ---- both ----
  // Rebuilds the layout and refills the visible cells (every visible cell goes to the pool
  // and is asked for again).
  void reloadData();
  // A pooled cell, or null.
  TableViewCellPtr dequeueCell();
  // The visible cell of an index, or null.
  TableViewCellPtr cellAtIndex(int index) const;
  int numberOfCells() const { return count_; }
  // The cell's rectangle in the container.
  engine::Rect rectForIndex(int index) const;
  const std::vector<TableViewCellPtr>& visibleCells() const { return visible_; }
  size_t pooledCellCount() const { return pool_.size(); }
  // Cells handed out that the view had never seen, and cells taken from the pool.
  size_t cellsCreated() const { return created_; }
  size_t cellsReused() const { return reused_; }

  void visit(engine::Renderer& renderer, const engine::DrawState& parent) override;

 protected:
  void onScrolled() override;
  void onTap(engine::Vec2 world) override;
  bool onDragReleased(engine::Vec2 velocity) override;
  void onTouchStarted(engine::Vec2 world) override;
  void onTouchMovedAway() override;
  void onTouchCancelled() override;
  bool canDrag() const override { return moveFlag_; }

 private:
  enum class Mode { List, Grid };
  void layout();
  void updateCells();
  // Appends the indexes whose cells meet the view now, in increasing order.
  void visibleIndexes(std::vector<int>& out) const;
  TableViewCellPtr makeCell(int index);
  void toPool(const TableViewCellPtr& cell);
  int indexAt(engine::Vec2 containerPoint) const;
  void press(const TableViewCellPtr& cell);
  void release();

  Mode mode_ = Mode::Grid;
  TableViewHandler handler_;
  CellProvider provider_;
  ClickHandler click_;
  TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;
  int count_ = 0;
  int gridCount_ = 0;
  int rows_ = 1, columns_ = 1;
  bool moveFlag_ = true;
  bool itemAction_ = true;
  bool scrollBar_ = true;
  bool loaded_ = false;
  bool updating_ = false;

  // List layout: cumulative offsets along the direction (size count + 1) and each cell's
  // size.
  std::vector<float> starts_;
  std::vector<engine::Size> sizes_;
  engine::Size gridCell_;

  std::vector<TableViewCellPtr> visible_;  // sorted by index
  std::vector<TableViewCellPtr> pool_;
  std::vector<TableViewCellPtr> scratch_;
  std::vector<int> indexes_;
  size_t created_ = 0, reused_ = 0;
  TableViewCellPtr dequeued_;  // the cell last handed out by dequeueCell (counts as reuse)

  // The cell under the finger since "began".
  TableViewCellPtr pressed_;
  float pressedScale_ = 1;
};

// A list view: a vertical (or horizontal) TableView driven by a handler, filled from the top.
class EventListView : public TableView {
 public:
  static std::shared_ptr<EventListView> create(engine::Size viewSize, TableViewHandler handler,
                                               ScrollViewDirection direction = ScrollViewDirection::Vertical);
};

}  // namespace host
