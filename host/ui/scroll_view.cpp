#include "host/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "host/ui/touch_target.h"

namespace host {
namespace {

// Glide: the speed left after one second, and the speed below which the glide stops.
constexpr float kGlideKeepPerSecond = 0.05f;
constexpr float kGlideStopSpeed = 30.0f;
// Past an end, a drag moves the content at this fraction of the finger's speed.
constexpr float kBounceDragFactor = 0.5f;
// A glide past an end stops this far out, then springs back.
constexpr float kBounceDistance = 60.0f;

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(engine::Size viewSize, engine::NodePtr container) {
  auto v = std::make_shared<ScrollView>();
  v->setViewSize(viewSize);
  v->setContainer(std::move(container));
  return v;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

void ScrollView::setViewSize(engine::Size size) {
  viewSize_ = size;
  Node::setContentSize(size);
}

void ScrollView::setContainer(engine::NodePtr container) {
  if (container_) removeChild(container_, true);
  container_ = container ? std::move(container) : engine::Node::create();
  container_->ignoreAnchorPointForPosition(false);
  container_->setAnchorPoint({0, 0});
  container_->setPosition(0, 0);
  addChild(container_);
}

void ScrollView::setContainerSize(engine::Size size) {
  container_->setContentSize(size);
  // Content smaller than the view rests at its top-left; a larger one keeps its offset.
  container_->setPosition(clampOffset(container_->getPosition()));
}

engine::Size ScrollView::getContainerSize() const { return container_->getContentSize(); }

engine::Vec2 ScrollView::minContainerOffset() const {
  engine::Size c = container_->getContentSize();
  return {viewSize_.width - c.width * container_->getScaleX(),
          viewSize_.height - c.height * container_->getScaleY()};
}

engine::Vec2 ScrollView::maxContainerOffset() const {
  engine::Vec2 mn = minContainerOffset();
  // Content narrower than the view sits at the left (x 0); content lower than the view sits at
  // the top (y = view height - content height, above 0).
  return {0, std::max(0.f, mn.y)};
}

engine::Vec2 ScrollView::clampOffset(engine::Vec2 o) const {
  engine::Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
  return {std::clamp(o.x, std::min(mn.x, mx.x), mx.x), std::clamp(o.y, mn.y, mx.y)};
}

engine::Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

void ScrollView::setContentOffset(engine::Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kAnimationDuration);
    return;
  }
  stopMotion();
  // Without bounce the content never rests past its ends.
  container_->setPosition(bounceable_ ? offset : clampOffset(offset));
  notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(engine::Vec2 offset, float seconds) {
  stopMotion();
  if (seconds <= 0) {
    setContentOffset(offset, false);
    return;
  }
  animating_ = true;
  animFrom_ = container_->getPosition();
  animTo_ = bounceable_ ? offset : clampOffset(offset);
  animTime_ = 0;
  animDuration_ = seconds;
}

void ScrollView::stopMotion() {
  animating_ = false;
  decelerating_ = false;
}

void ScrollView::notifyScrolled() {
  onScrolled();
  if (scrollHandler_) {
    auto fn = scrollHandler_;
    fn(*this);
  }
}

void ScrollView::relocate(bool animated) {
  engine::Vec2 now = container_->getPosition();
  engine::Vec2 to = clampOffset(now);
  if (to == now) return;
  setContentOffset(to, animated);
}

void ScrollView::update(float dt) {
  lastMoveDt_ += dt;
  if (animating_) {
    animTime_ += dt;
    float t = std::min(1.f, animTime_ / animDuration_);
    engine::Vec2 p = animFrom_ + (animTo_ - animFrom_) * t;
    if (t >= 1) {
      animating_ = false;
      p = animTo_;
    }
    container_->setPosition(p);
    notifyScrolled();
    if (!animating_) onMotionFinished();
    return;
  }
  if (decelerating_) {
    engine::Vec2 want = container_->getPosition() + glide_ * dt;
    glide_ = glide_ * std::pow(kGlideKeepPerSecond, dt);
    engine::Vec2 clamped = clampOffset(want);
    float past = (clamped - want).length();
    // Without bounce the glide stops at an end; with bounce it may run a little past it.
    bool stop = glide_.length() < kGlideStopSpeed || (bounceable_ ? past > kBounceDistance : past > 0);
    container_->setPosition(bounceable_ ? want : clamped);
    notifyScrolled();
    if (stop) {
      decelerating_ = false;
      relocate(true);
      if (!animating_) onMotionFinished();
    }
  }
}

void ScrollView::moveBy(engine::Vec2 delta) {
  if (direction_ == ScrollViewDirection::Horizontal) delta.y = 0;
  if (direction_ == ScrollViewDirection::Vertical) delta.x = 0;
  if (direction_ == ScrollViewDirection::None) return;
  engine::Vec2 now = container_->getPosition();
  engine::Vec2 clamped = clampOffset(now);
  // Past an end the content follows at half speed (or not at all without bounce).
  engine::Vec2 plain = clampOffset(now + delta);
  if (now.x != clamped.x || plain.x != now.x + delta.x) delta.x *= kBounceDragFactor;
  if (now.y != clamped.y || plain.y != now.y + delta.y) delta.y *= kBounceDragFactor;
  engine::Vec2 next = now + delta;
  engine::Vec2 bound = clampOffset(next);
  // How far the content was pulled past its far end: the bottom rows of a vertical view come
  // above the bottom edge (offset above the top bound), the last columns of a horizontal view
  // come left of its right edge (offset below the left bound).
  if (direction_ == ScrollViewDirection::Vertical || direction_ == ScrollViewDirection::Both)
    pullPastEnd_ = std::max(pullPastEnd_, next.y - bound.y);
  if (direction_ == ScrollViewDirection::Horizontal)
    pullPastEnd_ = std::max(pullPastEnd_, bound.x - next.x);
  if (!bounceable_) next = bound;
  container_->setPosition(next);
  notifyScrolled();
}

bool ScrollView::containsWorldPoint(engine::Vec2 world) const {
  engine::Vec2 local = convertToNodeSpace(world);
  return local.x >= 0 && local.y >= 0 && local.x <= viewSize_.width && local.y <= viewSize_.height;
}

bool ScrollView::touchBegan(engine::Vec2 world) {
  if (!touchEnabled_ || !isVisibleInTree() || tracking_) return false;
  if (!containsWorldPoint(world)) return false;
  tracking_ = true;
  dragging_ = false;
  touchMoved_ = false;
  touchStart_ = touchLast_ = world;
  velocity_ = {};
  pullPastEnd_ = 0;
  lastMoveDt_ = 0;
  // A touch stops a glide or an animation where it is; a tap then lets the content settle.
  interrupted_ = decelerating_ || animating_;
  if (interrupted_) stopMotion();
  onTouchStarted(world);
  return true;
}

void ScrollView::touchMoved(engine::Vec2 world) {
  if (!tracking_) return;
  engine::Vec2 fromStart = world - touchStart_;
  if (!touchMoved_) {
    float along = direction_ == ScrollViewDirection::Horizontal ? std::fabs(fromStart.x)
                  : direction_ == ScrollViewDirection::Vertical ? std::fabs(fromStart.y)
                                                                : fromStart.length();
    if (along < kDragThreshold) return;
    touchMoved_ = true;
    onTouchMovedAway();
    if (!tracking_) return;  // the hook may have ended the touch (touch switched off)
    dragging_ = canDrag();
    if (dragging_) onDragStarted();
    touchLast_ = world;
    return;
  }
  if (!dragging_) return;
  if (!canDrag()) {
    touchLast_ = world;
    return;
  }
  // Moves are measured in the view's own space (it may be scaled).
  engine::Vec2 a = convertToNodeSpace(touchLast_), b = convertToNodeSpace(world);
  engine::Vec2 delta = b - a;
  float dt = std::max(lastMoveDt_, 1.f / 120);
  velocity_ = velocity_ * 0.3f + (delta / dt) * 0.7f;
  lastMoveDt_ = 0;
  touchLast_ = world;
  moveBy(delta);
}

void ScrollView::touchEnded(engine::Vec2 world) {
  if (!tracking_) return;
  tracking_ = false;
  if (!touchMoved_) {
    bool resume = interrupted_;
    interrupted_ = false;
    onTap(world);
    if (resume && !animating_) {
      relocate(true);
      if (!animating_) onMotionFinished();
    }
    return;
  }
  bool resume = interrupted_;
  interrupted_ = false;
  bool wasDragging = dragging_;
  dragging_ = false;
  if (!wasDragging) {
    // A locked drag: the content did not move, but may have been stopped mid-way.
    if (resume) {
      relocate(true);
      if (!animating_) onMotionFinished();
    }
    return;
  }
  // A finger held still before the release leaves no speed.
  engine::Vec2 v = lastMoveDt_ > 0.1f ? engine::Vec2() : velocity_;
  if (direction_ == ScrollViewDirection::Horizontal) v.y = 0;
  if (direction_ == ScrollViewDirection::Vertical) v.x = 0;
  if (onDragReleased(v)) return;
  engine::Vec2 now = container_->getPosition();
  if (clampOffset(now) != now) {
    relocate(true);
  } else if (v.length() >= kGlideStopSpeed) {
    glide_ = v;
    decelerating_ = true;
  } else {
    onMotionFinished();
  }
}

void ScrollView::touchCancelled(engine::Vec2 world) {
  if (!tracking_) return;
  tracking_ = false;
  onTouchCancelled();
  bool wasDragging = dragging_ || interrupted_;
  dragging_ = false;
  interrupted_ = false;
  if (wasDragging) {
    relocate(true);
    if (!animating_) onMotionFinished();
  }
}

void ScrollView::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  if (!on) {
    tracking_ = false;
    dragging_ = false;
  }
}

void ScrollView::setTouchPriority(int priority) {
  touchPriority_ = priority;
  touchLink_.setPriority(priority);
}

void ScrollView::onEnter() {
  engine::Node::onEnter();
  scheduleUpdate();
  touchLink_.addForwarding(std::static_pointer_cast<ScrollView>(shared_from_this()),
                           touchPriority_, false);
}

void ScrollView::onExit() {
  touchLink_.remove();
  tracking_ = false;
  dragging_ = false;
  engine::Node::onExit();
}

void ScrollView::visit(engine::Renderer& renderer, const engine::DrawState& parent) {
  if (!isVisible()) return;
  if (!clipping_) {
    engine::Node::visit(renderer, parent);
    return;
  }
  engine::DrawState own = makeDrawState(parent);
  renderer.pushClip(own.transform.applyRect(engine::Rect(0, 0, viewSize_.width, viewSize_.height)));
  engine::Node::visit(renderer, parent);
  renderer.popClip();
}

}  // namespace host
