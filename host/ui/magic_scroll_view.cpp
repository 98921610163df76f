/*
 * Drives a horizontal row whose resting position comes from the nodes' centres. A release picks
 * the nearest node from the current offset, turns it into a clamped target offset and starts a
 * slide there, while scrollToNode sets the same kind of offset directly. The node vector serves
 * both index lookup and hit testing, in the order of adding.
 */
#include "host/ui/magic_scroll_view.h"

#include <cmath>
#include <limits>

namespace host {

std::shared_ptr<MagicScrollView> MagicScrollView::create(engine::Size viewSize) {
  auto view = std::make_shared<MagicScrollView>();
  view->setViewSize(viewSize);
  view->setContainer(nullptr);
  view->setContainerSize(viewSize);
  return view;
}

MagicScrollView::MagicScrollView() {
  setDirection(ScrollViewDirection::Horizontal);
  setBounceable(true);
}

void MagicScrollView::addNode(engine::NodePtr node) {
  if (!node) return;
  getContainer()->addChild(node);
  nodes_.push_back(std::move(node));
}

namespace {
// A node's centre in the container's space.
float centreX(const engine::Node& n) {
  const engine::Rect box = n.boundingBox();
  return box.origin.x + box.size.width / 2;
}
}  // namespace

// The offset moves the container, so the view's centre in container space is half the width minus
// the offset: a 300 wide view at offset -200 has its middle at 350. The strict comparison gives a
// tie to the node added first.
engine::NodePtr MagicScrollView::nearestNode() const {
  const float middle = getViewSize().width / 2 - getContentOffset().x;
  engine::NodePtr best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::NodePtr& n : nodes_) {
    const float d = std::fabs(centreX(*n) - middle);
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

engine::Vec2 MagicScrollView::offsetFor(const engine::NodePtr& node) const {
  if (!node) return getContentOffset();
  // Inverse of the formula in nearestNode: centre 350 in a 300 wide view gives -200. Clamping
  // means a node near an end may rest off centre.
  return clampOffset({getViewSize().width / 2 - centreX(*node), getContentOffset().y});
}

void MagicScrollView::scrollToNode(int index) {
  if (index < 0 || static_cast<size_t>(index) >= nodes_.size()) return;
  setContentOffset(offsetFor(nodes_[static_cast<size_t>(index)]));
}

bool MagicScrollView::onDragReleased(engine::Vec2) {
  engine::NodePtr nearest = nearestNode();
  if (!nearest) return false;
  setContentOffsetInDuration(offsetFor(nearest), kSettleDuration);
  return true;
}

void MagicScrollView::onTap(engine::Vec2 world) {
  if (!touched_) return;
  const engine::Vec2 local = getContainer()->convertToNodeSpace(world);
  // Later additions are tested first, and the first hit ends the search, so one tap reports one
  // node.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->boundingBox().containsPoint(local)) {
      touched_(*it);
      return;
    }
  }
}

}  // namespace host
