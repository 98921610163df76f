/*
 * Bends a vertical list by recomputing each row's x from a remembered base whenever the offset
 * changes or a row is added. Dragging sets a flag that the end of motion clears, which pairs each
 * "scrollEnd" with an earlier drag. Rows and base positions share an index and must grow together.
 */
#include "host/ui/oval_scroll_view.h"

#include <cmath>
#include <limits>

namespace host {

std::shared_ptr<OvalScrollView> OvalScrollView::create(engine::Size viewSize) {
  auto view = std::make_shared<OvalScrollView>();
  view->setViewSize(viewSize);
  view->setContainer(nullptr);
  view->setContainerSize(viewSize);
  return view;
}

OvalScrollView::OvalScrollView() {
  setDirection(ScrollViewDirection::Vertical);
  setBounceable(true);
}

void OvalScrollView::addRow(engine::NodePtr row) {
  if (!row) return;
  getContainer()->addChild(row);
  // The base is recorded before bend() moves the row; read afterwards it would already include the
  // arc's shift.
  baseX_.push_back(row->getPosition().x);
  rows_.push_back(std::move(row));
  bend();
}

engine::NodePtr OvalScrollView::centredRow() const {
  const float middle = getViewSize().height / 2 - getContentOffset().y;
  engine::NodePtr best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::NodePtr& r : rows_) {
    // Only y counts here, which bend() leaves unchanged, so the arc cannot affect which row is
    // nearest.
    const float d = std::fabs(r->getPosition().y - middle);
    if (d < bestDistance) {
      bestDistance = d;
      best = r;
    }
  }
  return best;
}

engine::Vec2 OvalScrollView::offsetFor(const engine::NodePtr& row) const {
  if (!row) return getContentOffset();
  return clampOffset({getContentOffset().x, getViewSize().height / 2 - row->getPosition().y});
}

void OvalScrollView::scrollToRow(int tag) {
  for (const engine::NodePtr& r : rows_) {
    if (r->getTag() != tag) continue;
    setContentOffset(offsetFor(r));
    return;
  }
}

void OvalScrollView::bend() {
  const float half = getViewSize().height / 2;
  if (half <= 0) return;
  const float middle = half - getContentOffset().y;
  for (size_t i = 0; i < rows_.size(); ++i) {
    // In a 400 high view a row 100 from the middle has d = 0.5 and moves right by 60 * 0.25 = 15;
    // at the view's edge it moves the full 60. Starting from baseX_ keeps repeated calls from
    // adding up.
    const float d = (rows_[i]->getPosition().y - middle) / half;
    rows_[i]->setPosition(baseX_[i] + kArcDepth * d * d, rows_[i]->getPosition().y);
  }
}

void OvalScrollView::onScrolled() { bend(); }

void OvalScrollView::onDragStarted() {
  moving_ = true;
  if (handler_) handler_("scrollBegin", centredRow());
}

bool OvalScrollView::onDragReleased(engine::Vec2) {
  engine::NodePtr row = centredRow();
  if (!row) return false;
  const engine::Vec2 target = offsetFor(row);
  if (target == getContentOffset()) return false;  // at rest already: the release ends it
  setContentOffsetInDuration(target, kSettleDuration);
  return true;
}

void OvalScrollView::onMotionFinished() {
  // Motion that no drag began reports nothing.
  if (!moving_) return;
  moving_ = false;
  if (handler_) handler_("scrollEnd", centredRow());
}

}  // namespace host
