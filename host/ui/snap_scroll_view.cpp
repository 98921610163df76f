#include "host/ui/snap_scroll_view.h"

#include <algorithm>
#include <cmath>

namespace host {

std::shared_ptr<SnapScrollView> SnapScrollView::create(engine::Size viewSize, float cardWidth) {
  auto v = std::make_shared<SnapScrollView>();
  v->setViewSize(viewSize);
  v->setContainer(nullptr);
  v->cardWidth_ = cardWidth > 0 ? cardWidth : viewSize.width;
  v->layoutCards();
  return v;
}

SnapScrollView::SnapScrollView() { setDirection(ScrollViewDirection::Horizontal); }

void SnapScrollView::addCard(engine::NodePtr card) {
  if (!card) return;
  card->setAnchorPoint({0.5f, 0.5f});
  getContainer()->addChild(card);
  cards_.push_back(std::move(card));
  layoutCards();
}

void SnapScrollView::removeAllCards() {
  for (auto& c : cards_) getContainer()->removeChild(c, true);
  cards_.clear();
  layoutCards();
}

void SnapScrollView::layoutCards() {
  engine::Size view = getViewSize();
  float n = static_cast<float>(cards_.size());
  float width = cards_.empty() ? view.width : n * cardWidth_ + (view.width - cardWidth_);
  setContainerSize({width, view.height});
  for (size_t i = 0; i < cards_.size(); ++i) {
    cards_[i]->setPosition(view.width / 2 + static_cast<float>(i) * cardWidth_, view.height / 2);
  }
}

engine::Vec2 SnapScrollView::offsetForIndex(int index) const {
  if (cards_.empty()) return {0, 0};
  index = std::clamp(index, 0, static_cast<int>(cards_.size()) - 1);
  return {-static_cast<float>(index) * cardWidth_, 0};
}

int SnapScrollView::getCenteredIndex() const {
  if (cards_.empty()) return -1;
  int i = static_cast<int>(std::lround(-getContentOffset().x / cardWidth_));
  return std::clamp(i, 0, static_cast<int>(cards_.size()) - 1);
}

engine::NodePtr SnapScrollView::getCenteredCard() const {
  int i = getCenteredIndex();
  return i < 0 ? nullptr : cards_[static_cast<size_t>(i)];
}

void SnapScrollView::centerOnIndex(int index, bool animated) {
  if (cards_.empty()) return;
  engine::Vec2 to = offsetForIndex(index);
  if (animated) {
    settling_ = true;
    setContentOffsetInDuration(to, kSettleDuration);
  } else {
    setContentOffset(to, false);
  }
}

bool SnapScrollView::send(std::string_view event, const engine::NodePtr& card) const {
  if (!handler_) return false;
  auto fn = handler_;  // the handler may replace itself
  return fn(event, card);
}

bool SnapScrollView::canDrag() const { return !send("lockMove", nullptr); }

void SnapScrollView::onDragStarted() {
  settling_ = false;
  centredAtDragStart_ = getCenteredIndex();
  send("scrollStart", getCenteredCard());
}

bool SnapScrollView::onDragReleased(engine::Vec2 velocity) {
  if (cards_.empty()) return false;
  int target = getCenteredIndex();
  // A quick swipe that did not carry the strip past half a card still turns one card.
  if (std::fabs(velocity.x) > kFlickSpeed && target == centredAtDragStart_) {
    target += velocity.x < 0 ? 1 : -1;
  }
  centerOnIndex(target, true);
  return true;
}

void SnapScrollView::onTap(engine::Vec2 world) {
  for (const auto& card : cards_) {
    if (!card->isVisible()) continue;
    engine::Vec2 local = getContainer()->convertToNodeSpace(world);
    if (card->boundingBox().containsPoint(local)) {
      send("nodeTouched", card);
      return;
    }
  }
}

void SnapScrollView::onMotionFinished() {
  if (cards_.empty()) return;
  int i = getCenteredIndex();
  engine::Vec2 rest = offsetForIndex(i);
  if (getContentOffset() != rest) {
    // Came to rest between cards (a cancelled drag, a plain offset animation): settle.
    centerOnIndex(i, true);
    return;
  }
  if (!settling_) return;
  settling_ = false;
  send("scrollEnd", cards_[static_cast<size_t>(i)]);
}

}  // namespace host
