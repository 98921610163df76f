// Timed actions run on nodes.
//
// Node::runAction starts an action on its node at once (startWithTarget, so relative actions
// take their starting values then); the action is first stepped at the next update of the
// director's ActionManager, never inside runAction nor later in the frame it was started in.
// The first step of an interval action samples its start (t = 0): the frame an action starts
// in adds no time to it. Each later step adds the frame's dt; the action ends in the step where
// its elapsed time reaches its duration (t = 1). So a sequence starting with a 0-second delay
// runs what follows on the next action update, not in the current frame.
//
// An action belongs to the node it runs on. Stopping it (stopAction, stopAllActions) or
// removing the node with cleanup drops it: its later steps, and the callbacks of CallFunc
// actions inside it, never run. A callback gets its node alive (the engine holds it during the
// step).
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Action {
 public:
  virtual ~Action() = default;
  // Binds the action to its node and takes the starting values.
  virtual void startWithTarget(Node* target) {
    target_ = target;
    cancelled_ = false;
  }
  // Called once when the action finishes by itself.
  virtual void stop() { target_ = nullptr; }
  // Advances by one frame.
  virtual void step(float dt) = 0;
  // Applies the action at progress t in 0..1.
  virtual void update(float t) {}
  virtual bool isDone() const = 0;
  // Called when the action is dropped before its end (stopped, or its node cleaned up):
  // nothing of it runs any more, not even later in the step that dropped it. Composite actions
  // pass it on to their parts.
  virtual void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
  bool cancelled_ = false;
};

// An action with a known duration (instant actions have 0).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}
  float duration_;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  float getElapsed() const { return static_cast<float>(elapsed_); }

 protected:
  explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
  double elapsed_ = 0;
  bool firstTick_ = true;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class ActionInstant : public FiniteTimeAction {
 public:
  void step(float dt) override;
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    done_ = false;
  }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  bool done_ = false;
};

// ---- Composition ------------------------------------------------------------------------------

// Runs its actions one after the other.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
  static std::shared_ptr<Sequence> create(std::initializer_list<FiniteTimeActionPtr> actions) {
    return create(std::vector<FiniteTimeActionPtr>(actions));
  }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  void cancel() override;
  explicit Sequence(std::vector<FiniteTimeActionPtr> actions, float duration);

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<float> ends_;  // end time of each action
  size_t current_ = 0;       // the action running now (== size when all are done)
  bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
  static std::shared_ptr<Spawn> create(std::initializer_list<FiniteTimeActionPtr> actions) {
    return create(std::vector<FiniteTimeActionPtr>(actions));
  }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  void cancel() override;
  explicit Spawn(std::vector<FiniteTimeActionPtr> actions, float duration);

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<bool> finished_;
};

// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  void cancel() override;
  Repeat(FiniteTimeActionPtr action, unsigned times);

 private:
  FiniteTimeActionPtr inner_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs its action again and again until stopped; the time a round overshoots carries into the
// next round.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void cancel() override;
  explicit RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}

 private:
  ActionIntervalPtr inner_;
};

// ---- Interval actions -------------------------------------------------------------------------

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Moves by a delta. Several moves on one node add up: each step applies the change since its
// previous step on top of wherever the node is.
class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

 protected:
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

class MoveTo : public MoveBy {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}

 private:
  Vec2 end_;
};

// Moves by a delta along `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
 public:
  static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy(float duration, Vec2 delta, float height, int jumps)
      : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps > 0 ? jumps : 1) {}

 protected:
  Vec2 delta_;
  float height_;
  int jumps_;
  Vec2 start_;
  Vec2 previous_;
};

class JumpTo : public JumpBy {
 public:
  static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo(float duration, Vec2 position, float height, int jumps)
      : JumpBy(duration, {}, height, jumps), end_(position) {}

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale) {
    return create(duration, scale, scale);
  }
  static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

 protected:
  float endX_, endY_;
  float startX_ = 1, startY_ = 1;
  float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float scale) {
    return create(duration, scale, scale);
  }
  static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy) {}
};

// Turns to an angle the short way round (at most 180 degrees).
class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

 private:
  float end_;
  float start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

 private:
  float delta_;
  float start_ = 0;
};

// Opacity from the current value to a target.
class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

 private:
  uint8_t end_;
  uint8_t start_ = 255;
};

// Opacity 0 -> 255 (from 0, whatever the node had).
class FadeIn : public ActionInterval {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  void update(float t) override;
  explicit FadeIn(float duration) : ActionInterval(duration) {}
};

// Opacity 255 -> 0.
class FadeOut : public ActionInterval {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  void update(float t) override;
  explicit FadeOut(float duration) : ActionInterval(duration) {}
};

class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo(float duration, Color3B to) : ActionInterval(duration), end_(to) {}

 private:
  Color3B end_;
  Color3B start_;
};

class TintBy : public ActionInterval {
 public:
  static std::shared_ptr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy(float duration, int16_t dr, int16_t dg, int16_t db)
      : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}

 private:
  int16_t dr_, dg_, db_;
  Color3B start_;
};

// Toggles visibility `times` times over the duration; restores the visibility it found when it
// finishes.
class Blink : public ActionInterval {
 public:
  static std::shared_ptr<Blink> create(float duration, int times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink(float duration, int times) : ActionInterval(duration), times_(times > 0 ? times : 1) {}

 private:
  int times_;
  bool originalVisible_ = true;
};

// A card turn about the node's vertical axis, seen by a camera orbiting the node: the z angle
// runs from angleZ to angleZ + deltaAngleZ (degrees); 0 is face-on, 90 edge-on, 180 the back.
// Drawn as a horizontal squash: scaleX = (scaleX at start) * cos(angle), so past 90 degrees the
// node shows mirrored (its back side). Radius and the x angle have no visible effect in a flat
// projection and are kept only for the call's shape.
class OrbitCamera : public ActionInterval {
 public:
  static std::shared_ptr<OrbitCamera> create(float duration, float radius, float deltaRadius,
                                             float angleZ, float deltaAngleZ, float angleX,
                                             float deltaAngleX);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  OrbitCamera(float duration, float angleZ, float deltaAngleZ)
      : ActionInterval(duration), angleZ_(angleZ), deltaAngleZ_(deltaAngleZ) {}

 private:
  float angleZ_, deltaAngleZ_;
  float startScaleX_ = 1;
};

// ---- Easing -----------------------------------------------------------------------------------

// Wraps an interval action and reshapes its progress curve.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  void cancel() override;

 protected:
  explicit ActionEase(ActionIntervalPtr inner)
      : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}
  virtual float ease(float t) const = 0;
  ActionIntervalPtr inner_;
};

// t^rate
class EaseIn : public ActionEase {
 public:
  static std::shared_ptr<EaseIn> create(ActionIntervalPtr action, float rate);
  EaseIn(ActionIntervalPtr a, float rate) : ActionEase(std::move(a)), rate_(rate) {}

 protected:
  float ease(float t) const override;
  float rate_;
};

// t^(1/rate)
class EaseOut : public ActionEase {
 public:
  static std::shared_ptr<EaseOut> create(ActionIntervalPtr action, float rate);
  EaseOut(ActionIntervalPtr a, float rate) : ActionEase(std::move(a)), rate_(rate) {}

 protected:
  float ease(float t) const override;
  float rate_;
};

// In for the first half, out for the second.
class EaseInOut : public ActionEase {
 public:
  static std::shared_ptr<EaseInOut> create(ActionIntervalPtr action, float rate);
  EaseInOut(ActionIntervalPtr a, float rate) : ActionEase(std::move(a)), rate_(rate) {}

 protected:
  float ease(float t) const override;
  float rate_;
};

class EaseSineIn : public ActionEase {
 public:
  static std::shared_ptr<EaseSineIn> create(ActionIntervalPtr action);
  explicit EaseSineIn(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

 protected:
  float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
 public:
  static std::shared_ptr<EaseSineOut> create(ActionIntervalPtr action);
  explicit EaseSineOut(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

 protected:
  float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
 public:
  static std::shared_ptr<EaseSineInOut> create(ActionIntervalPtr action);
  explicit EaseSineInOut(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

 protected:
  float ease(float t) const override;
};

// ---- Instant actions --------------------------------------------------------------------------

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
  void update(float t) override;
};

// Removes its node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true) {
    return std::make_shared<RemoveSelf>(cleanup);
  }
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void update(float t) override;

 private:
  bool cleanup_;
};

// Calls a function.
class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
  }
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void update(float t) override;

 private:
  std::function<void()> fn_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
  }
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void update(float t) override;

 private:
  std::function<void(Node*)> fn_;
};

// ---- The manager ------------------------------------------------------------------------------

// Steps the actions of every running, unpaused node that has any, in the order the nodes
// became active; each node's actions in the order they were started. Nodes that become active
// during an update wait for the next one.
class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void update(float dt);
  // Nodes being stepped (for diagnostics and tests).
  size_t activeTargetCount() const;

 private:
  friend class Node;
  void activate(Node* node);
  void deactivate(Node* node);
  void compact();

  std::vector<Node*> targets_;  // null slots are removed nodes, compacted after updates
  bool updating_ = false;
  bool dirty_ = false;
};

}  // namespace engine
