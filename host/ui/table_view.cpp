#include "host/ui/table_view.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr float kPressedScale = 0.95f;
constexpr float kScrollBarWidth = 4.0f;
constexpr engine::Color4B kScrollBarColor{160, 160, 160, 160};

}  // namespace

std::shared_ptr<TableView> TableView::create(engine::Size viewSize) {
  auto v = std::make_shared<TableView>();
  v->setViewSize(viewSize);
  v->setContainer(nullptr);
  v->setDirection(ScrollViewDirection::Vertical);
  return v;
}

std::shared_ptr<TableView> TableView::create(engine::Size viewSize, TableViewHandler handler) {
  auto v = create(viewSize);
  v->setHandler(std::move(handler));
  return v;
}

std::shared_ptr<EventListView> EventListView::create(engine::Size viewSize, TableViewHandler handler,
                                                     ScrollViewDirection direction) {
  auto v = std::make_shared<EventListView>();
  v->setViewSize(viewSize);
  v->setContainer(nullptr);
  v->setDirection(direction);
  v->setHandler(std::move(handler));
  return v;
}

TableView::TableView() = default;

void TableView::setHandler(TableViewHandler handler) {
  handler_ = std::move(handler);
  mode_ = Mode::List;
  reloadData();
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
  if (fillOrder_ == order) return;
  fillOrder_ = order;
  if (loaded_) reloadData();
}

void TableView::setNumberOfCellsInTableView(int count) {
  gridCount_ = std::max(0, count);
  mode_ = Mode::Grid;
  if (loaded_) reloadData();
}

void TableView::setLayoutParams(int rows, int columns) {
  rows_ = std::max(1, rows);
  columns_ = std::max(1, columns);
  if (loaded_) reloadData();
}

void TableView::registerScriptTapHandler(CellProvider provider) {
  provider_ = std::move(provider);
  mode_ = Mode::Grid;
  reloadData();
}

void TableView::registerOnClickScriptTapHandler(ClickHandler handler) { click_ = std::move(handler); }

// ---- Layout ---------------------------------------------------------------------------------

void TableView::layout() {
  engine::Size view = getViewSize();
  bool vertical = getDirection() != ScrollViewDirection::Horizontal;
  if (mode_ == Mode::List) {
    count_ = handler_.numberOfCells ? std::max(0, handler_.numberOfCells(*this)) : 0;
    sizes_.resize(static_cast<size_t>(count_));
    starts_.resize(static_cast<size_t>(count_) + 1);
    starts_[0] = 0;
    for (int i = 0; i < count_; ++i) {
      engine::Size s = handler_.cellSize ? handler_.cellSize(*this, i) : engine::Size{};
      s.width = std::max(0.f, s.width);
      s.height = std::max(0.f, s.height);
      sizes_[static_cast<size_t>(i)] = s;
      starts_[static_cast<size_t>(i) + 1] = starts_[static_cast<size_t>(i)] + (vertical ? s.height : s.width);
    }
    float total = starts_.back();
    setContainerSize(vertical ? engine::Size{view.width, total} : engine::Size{total, view.height});
    return;
  }
  count_ = gridCount_;
  gridCell_ = {view.width / static_cast<float>(columns_), view.height / static_cast<float>(rows_)};
  if (vertical) {
    int rows = (count_ + columns_ - 1) / columns_;
    setContainerSize({view.width, static_cast<float>(rows) * gridCell_.height});
  } else {
    int perPage = rows_ * columns_;
    int full = count_ / perPage, rest = count_ % perPage;
    int cols = full * columns_ + std::min(rest, columns_);
    setContainerSize({static_cast<float>(cols) * gridCell_.width, view.height});
  }
}

engine::Rect TableView::rectForIndex(int i) const {
  if (i < 0 || i >= count_) return {};
  bool vertical = getDirection() != ScrollViewDirection::Horizontal;
  engine::Size content = getContainerSize();
  if (mode_ == Mode::List) {
    const engine::Size& s = sizes_[static_cast<size_t>(i)];
    float start = starts_[static_cast<size_t>(i)];
    if (!vertical) return {start, 0, s.width, s.height};
    if (fillOrder_ == TableViewFillOrder::BottomUp) return {0, start, s.width, s.height};
    return {0, content.height - start - s.height, s.width, s.height};
  }
  const engine::Size& c = gridCell_;
  if (vertical) {
    int row = i / columns_, col = i % columns_;
    return {static_cast<float>(col) * c.width, content.height - static_cast<float>(row + 1) * c.height,
            c.width, c.height};
  }
  int perPage = rows_ * columns_;
  int page = i / perPage, k = i % perPage;
  int row = k / columns_, col = k % columns_;
  return {static_cast<float>(page * columns_ + col) * c.width,
          getViewSize().height - static_cast<float>(row + 1) * c.height, c.width, c.height};
}

void TableView::visibleIndexes(std::vector<int>& out) const {
  out.clear();
  if (count_ <= 0) return;
  engine::Vec2 o = getContentOffset();
  engine::Size view = getViewSize();
  engine::Size content = getContainerSize();
  bool vertical = getDirection() != ScrollViewDirection::Horizontal;
  // The part of the container in view: [lo, hi) along the direction, measured as the layout
  // measures (from the top for top-down vertical views).
  float lo, hi;
  if (!vertical) {
    lo = -o.x;
    hi = -o.x + view.width;
  } else if (mode_ == Mode::List && fillOrder_ == TableViewFillOrder::BottomUp) {
    lo = -o.y;
    hi = -o.y + view.height;
  } else {
    lo = content.height + o.y - view.height;
    hi = content.height + o.y;
  }
  if (mode_ == Mode::List) {
    // First cell ending after lo, last cell starting before hi.
    auto first = std::upper_bound(starts_.begin() + 1, starts_.end(), lo) - (starts_.begin() + 1);
    auto end = std::lower_bound(starts_.begin(), starts_.begin() + count_, hi) - starts_.begin();
    for (auto i = first; i < end; ++i) out.push_back(static_cast<int>(i));
    return;
  }
  float step = vertical ? gridCell_.height : gridCell_.width;
  if (step <= 0) return;
  int first = std::max(0, static_cast<int>(std::floor(lo / step)));
  int last = static_cast<int>(std::ceil(hi / step)) - 1;
  if (vertical) {
    int rows = (count_ + columns_ - 1) / columns_;
    last = std::min(last, rows - 1);
    for (int r = first; r <= last; ++r)
      for (int c = 0; c < columns_; ++c) {
        int i = r * columns_ + c;
        if (i < count_) out.push_back(i);
      }
    return;
  }
  int perPage = rows_ * columns_;
  for (int g = first; g <= last; ++g) {
    int page = g / columns_, col = g % columns_;
    for (int r = 0; r < rows_; ++r) {
      int i = page * perPage + r * columns_ + col;
      if (i < count_) out.push_back(i);
    }
  }
  std::sort(out.begin(), out.end());
}

// ---- Cells ----------------------------------------------------------------------------------

TableViewCellPtr TableView::dequeueCell() {
  if (pool_.empty()) return nullptr;
  TableViewCellPtr cell = std::move(pool_.back());
  pool_.pop_back();
  if (dequeued_) pool_.push_back(std::move(dequeued_));  // an earlier dequeue that went unused
  dequeued_ = cell;
  return cell;
}

TableViewCellPtr TableView::makeCell(int index) {
  dequeued_.reset();
  TableViewCellPtr cell;
  if (mode_ == Mode::List) {
    TableViewCellPtr reusable = dequeueCell();
    if (handler_.cellAtIndex) cell = handler_.cellAtIndex(*this, index, reusable);
  } else if (provider_) {
    cell = provider_(*this, index);
  }
  TableViewCellPtr offered = std::move(dequeued_);
  dequeued_.reset();
  if (offered && offered != cell) pool_.push_back(std::move(offered));
  if (!cell) return nullptr;
  if (cell == offered) ++reused_;
  else ++created_;
  engine::Rect r = rectForIndex(index);
  cell->setIdx(index);
  cell->setAnchorPoint({0.5f, 0.5f});
  cell->setContentSize(r.size);
  cell->setPosition(r.midX(), r.midY());
  if (cell->getParent() != getContainer().get()) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    getContainer()->addChild(cell);
  }
  return cell;
}

void TableView::toPool(const TableViewCellPtr& cell) {
  if (cell == pressed_) release();
  cell->reset();
  if (cell->getParent() == getContainer().get()) getContainer()->removeChild(cell, true);
  pool_.push_back(cell);
}

void TableView::updateCells() {
  if (updating_ || !loaded_) return;
  updating_ = true;
  visibleIndexes(indexes_);
  // Cells leaving the view go to the pool first, so that those coming in can reuse them.
  scratch_.clear();
  size_t k = 0;
  for (auto& cell : visible_) {
    while (k < indexes_.size() && indexes_[k] < cell->getIdx()) ++k;
    if (k < indexes_.size() && indexes_[k] == cell->getIdx()) scratch_.push_back(std::move(cell));
    else toPool(cell);
  }
  visible_.clear();
  size_t kept = 0;
  for (int idx : indexes_) {
    if (kept < scratch_.size() && scratch_[kept]->getIdx() == idx) {
      visible_.push_back(std::move(scratch_[kept++]));
      continue;
    }
    if (auto cell = makeCell(idx)) visible_.push_back(std::move(cell));
  }
  scratch_.clear();
  updating_ = false;
}

void TableView::reloadData() {
  if (updating_) return;
  for (auto& cell : visible_) toPool(cell);
  visible_.clear();
  layout();
  if (!loaded_) {
    loaded_ = true;
    // The first load shows the start: the top of a vertical view, the left of a horizontal one.
    engine::Vec2 start = getDirection() == ScrollViewDirection::Horizontal
                             ? engine::Vec2(0, getContentOffset().y)
                             : engine::Vec2(0, minContainerOffset().y);
    setContentOffset(clampOffset(start), false);  // refills through onScrolled
  } else {
    getContainer()->setPosition(clampOffset(getContentOffset()));
  }
  updateCells();
}

TableViewCellPtr TableView::cellAtIndex(int index) const {
  auto it = std::lower_bound(visible_.begin(), visible_.end(), index,
                             [](const TableViewCellPtr& c, int i) { return c->getIdx() < i; });
  return it != visible_.end() && (*it)->getIdx() == index ? *it : nullptr;
}

int TableView::indexAt(engine::Vec2 p) const {
  for (const auto& cell : visible_)
    if (rectForIndex(cell->getIdx()).containsPoint(p)) return cell->getIdx();
  return -1;
}

void TableView::onScrolled() { updateCells(); }

// ---- Touches --------------------------------------------------------------------------------

void TableView::press(const TableViewCellPtr& cell) {
  release();
  pressed_ = cell;
  if (itemAction_) {
    pressedScale_ = cell->getScaleX();
    cell->setScale(pressedScale_ * kPressedScale);
  }
}

void TableView::release() {
  if (!pressed_) return;
  auto cell = std::move(pressed_);
  pressed_.reset();
  if (itemAction_) cell->setScale(pressedScale_);
}

void TableView::onTouchStarted(engine::Vec2 world) {
  int idx = indexAt(getContainer()->convertToNodeSpace(world));
  TableViewCellPtr cell = cellAtIndex(idx);
  if (!cell) return;
  press(cell);
  if (click_) {
    auto fn = click_;
    fn("began", idx, cell);
  }
}

void TableView::onTouchMovedAway() {
  if (!pressed_) return;
  TableViewCellPtr cell = pressed_;
  release();
  if (click_) {
    auto fn = click_;
    fn("cancelled", cell->getIdx(), cell);
  }
}

void TableView::onTouchCancelled() { onTouchMovedAway(); }

void TableView::onTap(engine::Vec2 world) {
  release();
  int idx = indexAt(getContainer()->convertToNodeSpace(world));
  TableViewCellPtr cell = cellAtIndex(idx);
  if (!cell) return;
  auto self = std::static_pointer_cast<TableView>(shared_from_this());  // handlers may drop the view
  if (click_) {
    auto fn = click_;
    fn("ended", idx, cell);
  }
  if (handler_.cellTouched) {
    auto fn = handler_.cellTouched;
    fn(*this, cell, world);
  }
}

bool TableView::onDragReleased(engine::Vec2 velocity) {
  if (lastPullPastEnd() < kRefreshPull) return false;
  auto self = std::static_pointer_cast<TableView>(shared_from_this());
  relocate(true);
  if (mode_ == Mode::List) {
    if (handler_.canRefresh && handler_.refresh && handler_.canRefresh(*this)) {
      auto fn = handler_.refresh;
      fn(*this);
    }
  } else if (click_ && count_ > 0) {
    auto fn = click_;
    fn("refresh", count_ - 1, cellAtIndex(count_ - 1));
  }
  return true;
}

// ---- Drawing --------------------------------------------------------------------------------

void TableView::visit(engine::Renderer& renderer, const engine::DrawState& parent) {
  ScrollView::visit(renderer, parent);
  if (!scrollBar_ || !isVisible()) return;
  engine::Size view = getViewSize(), content = getContainerSize();
  bool vertical = getDirection() != ScrollViewDirection::Horizontal;
  float viewLen = vertical ? view.height : view.width;
  float contentLen = vertical ? content.height : content.width;
  if (contentLen <= viewLen || viewLen <= 0) return;
  // Share of the content in view and how far along it is (0 at the start, 1 at the end).
  float len = std::max(12.f, viewLen * viewLen / contentLen);
  engine::Vec2 o = getContentOffset();
  float range = contentLen - viewLen;
  float along = vertical ? (range + o.y) / range : -o.x / range;
  if (vertical && fillOrder_ == TableViewFillOrder::BottomUp && mode_ == Mode::List) along = 1 - along;
  along = std::clamp(along, 0.f, 1.f);
  engine::Rect bar = vertical ? engine::Rect(view.width - kScrollBarWidth, (viewLen - len) * (1 - along),
                                             kScrollBarWidth, len)
                              : engine::Rect((viewLen - len) * along, 0, len, kScrollBarWidth);
  engine::DrawState own = makeDrawState(parent);
  engine::Color4B c = kScrollBarColor;
  c.a = static_cast<uint8_t>(c.a * own.opacity / 255);
  engine::Vertex v[4] = {{own.transform.apply({bar.minX(), bar.minY()}), {}, c},
                         {own.transform.apply({bar.maxX(), bar.minY()}), {}, c},
                         {own.transform.apply({bar.minX(), bar.maxY()}), {}, c},
                         {own.transform.apply({bar.maxX(), bar.maxY()}), {}, c}};
  static constexpr int idx[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, v, 4, idx, 6, engine::BlendFunc::normal(), own.grey);
}

}  // namespace host
