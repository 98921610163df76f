// A scroll view: a window of `viewSize` onto a container node that the user drags.
//
// - The node's own content size is its view size; the container (getContainer) holds the
//   scrolled content and has its own size (setContainerSize). The content offset is the
//   container's position: (0, 0) shows the container's lower-left corner at the view's
//   lower-left corner; offsets run from minContainerOffset() (view - container, the far end)
//   to maxContainerOffset() (0, 0). Content smaller than the view rests at the view's top-left.
// - Dragging moves the container along the allowed directions; with bounce on it may go past
//   the ends (at half speed) and springs back when released, with bounce off it stops at them.
//   A release while moving keeps gliding and slows down.
// - Drawing is clipped to the view's rectangle unless clipping is switched off.
// - Touch: a touch that begins inside the view is claimed at the view's touch priority and
//   not swallowed (controls inside it with a lower priority number take their touches first);
//   the view has its own touch switch (setTouchEnabled).
// Subclasses hear about scrolling through onScrolled() and about taps through the touch hooks.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "host/ui/touch_target.h"

namespace host {

enum class ScrollViewDirection { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

class ScrollView : public engine::Node {
 public:
  // Distance a touch must move before it counts as a drag rather than a tap.
  static constexpr float kDragThreshold = 8.0f;
  // Duration of an animated offset change and of a spring back.
  static constexpr float kAnimationDuration = 0.15f;

  static std::shared_ptr<ScrollView> create(engine::Size viewSize, engine::NodePtr container = nullptr);
  ScrollView();
  ~ScrollView() override;

  void setViewSize(engine::Size size);
  engine::Size getViewSize() const { return viewSize_; }
  // Replaces the container (the old one is removed); null makes an empty one.
  void setContainer(engine::NodePtr container);
  const engine::NodePtr& getContainer() const { return container_; }
  void setContainerSize(engine::Size size);
  engine::Size getContainerSize() const;

  void setDirection(ScrollViewDirection d) { direction_ = d; }
  ScrollViewDirection getDirection() const { return direction_; }
  void setBounceable(bool on) { bounceable_ = on; }
  bool isBounceable() const { return bounceable_; }
  void setClippingToBounds(bool on) { clipping_ = on; }
  bool isClippingToBounds() const { return clipping_; }

  // Offsets; `animated` moves there over kAnimationDuration. Any offset may be set (past the
  // ends too) unless bounce is off, which holds it within the ends.
  void setContentOffset(engine::Vec2 offset, bool animated = false);
  void setContentOffsetInDuration(engine::Vec2 offset, float seconds);
  engine::Vec2 getContentOffset() const;
  engine::Vec2 minContainerOffset() const;
  engine::Vec2 maxContainerOffset() const;
  // The offset clamped into the valid range (per direction).
  engine::Vec2 clampOffset(engine::Vec2 offset) const;
  bool isAnimating() const { return animating_; }
  bool isDecelerating() const { return decelerating_; }

  // Touch handling; a disabled view lets every touch through.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  bool isDragging() const { return dragging_; }
  bool isTouchMoved() const { return touchMoved_; }

  // Called after every change of the offset (drag, glide, animation, set).
  void setScrollHandler(std::function<void(ScrollView&)> handler) { scrollHandler_ = std::move(handler); }

  // True when the view's rectangle (in world space) holds the point.
  bool containsWorldPoint(engine::Vec2 world) const;

  void update(float dt) override;
  void visit(engine::Renderer& renderer, const engine::DrawState& parent) override;
  void onEnter() override;
  void onExit() override;

  // Touch entry points (the dispatcher calls them; tests may too). Points are in world space.
  bool touchBegan(engine::Vec2 world);
  void touchMoved(engine::Vec2 world);
  void touchEnded(engine::Vec2 world);
  void touchCancelled(engine::Vec2 world);

 protected:
  virtual void onScrolled() {}
  // A touch was claimed (world point of "began").
  virtual void onTouchStarted(engine::Vec2 world) {}
  // The touch moved far enough not to be a tap any more (whether or not it may drag).
  virtual void onTouchMovedAway() {}
  // The touch was cancelled.
  virtual void onTouchCancelled() {}
  // A touch that ended without becoming a drag.
  virtual void onTap(engine::Vec2 world) {}
  // The first move of a touch that made it a drag.
  virtual void onDragStarted() {}
  // A drag released (before any glide or spring back starts); the velocity is in points per
  // second of the last moves. Return true to take over the settling (no glide or spring back).
  virtual bool onDragReleased(engine::Vec2 velocity) { return false; }
  // How far past the far end (bottom of a vertical view, right of a horizontal one) the last
  // drag pulled, in points (0 when it did not).
  float lastPullPastEnd() const { return pullPastEnd_; }
  // Whether dragging may move the container now (subclasses may lock it).
  virtual bool canDrag() const { return true; }

  // An animated offset change, a glide or a release ended and the content is at rest.
  virtual void onMotionFinished() {}

  void notifyScrolled();
  void relocate(bool animated);
  void stopMotion();

 private:
  void registerTouch();
  void unregisterTouch();
  void moveBy(engine::Vec2 delta);

  engine::Size viewSize_;
  engine::NodePtr container_;
  ScrollViewDirection direction_ = ScrollViewDirection::Both;
  bool bounceable_ = true;
  bool clipping_ = true;
  bool touchEnabled_ = true;
  int touchPriority_ = 0;
  bool registered_ = false;
  std::function<void(ScrollView&)> scrollHandler_;

  // Touch state.
  bool tracking_ = false;
  bool dragging_ = false;
  bool touchMoved_ = false;
  bool interrupted_ = false;  // the touch stopped a glide or animation
  engine::Vec2 touchStart_;
  engine::Vec2 touchLast_;
  engine::Vec2 velocity_;  // points per second, smoothed
  float pullPastEnd_ = 0;

  // Glide after release.
  bool decelerating_ = false;
  engine::Vec2 glide_;  // points per second
  // Offset animation.
  bool animating_ = false;
  engine::Vec2 animFrom_, animTo_;
  float animTime_ = 0, animDuration_ = 0;
  bool updateScheduled_ = false;
  float lastMoveDt_ = 1.f / 60;

  TouchTarget touchLink_;
};

}  // namespace host
