/*
 * Steps timed changes of nodes: the manager goes through its registered nodes on each update, and
 * an interval action turns elapsed time into a progress from 0 to 1 that its update applies to the
 * target. Sequence, Spawn, Repeat and the easings start, update and stop their inner actions
 * directly, without step, while RepeatForever steps its inner one. startWithTarget has to come
 * before update, as it captures the values that progress is measured from. Composites test
 * cancelled_ after an inner update because a callback run there can cancel the action that is
 * running it.
 */
#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node_tasks.h"

namespace engine {

namespace {
// Tolerance on "elapsed time reached the duration", so that n steps of a fixed dt end an
// action of n * dt despite float rounding.
constexpr double kTimeEpsilon = 1e-6;

// Clamps before the cast, since converting an out-of-range float to uint8_t is undefined; the
// fraction is cut off, so 127.9 gives 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// ---- Base kinds -------------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

// The first step ignores dt and shows progress 0; time counts from the second one. With a duration
// of 1 and steps of 0.5 the progress runs 0, 0.5, 1.
void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  // Asking isDone first gives a zero duration progress 1 without dividing by it, and makes the
  // last step land on exactly 1.
  float t = isDone() ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
  update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

// Finishes in one step whatever dt is. A composite calls update(1) itself and does not pass
// through here.
void ActionInstant::step(float dt) {
  update(1);
  done_ = true;
}

// ---- Sequence ---------------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
  // Null entries are dropped here because the constructor and update dereference each child
  // unchecked.
  std::erase(actions, nullptr);
  float total = 0;
  for (auto& a : actions) total += a->getDuration();
  return std::make_shared<Sequence>(std::move(actions), total);
}

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
  // Running sums of the durations: 1, 0 and 2 give 1, 1 and 3. Child i runs from ends_[i - 1] to
  // ends_[i].
  float end = 0;
  ends_.reserve(actions_.size());
  for (auto& a : actions_) ends_.push_back(end += a->getDuration());
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

// One call may finish several children. With durations 1 and 2, t = 0.5 gives now = 1.5: the first
// child gets update(1) and stop, the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
  const double now = static_cast<double>(t) * duration_;
  while (current_ < actions_.size() && !cancelled_) {
    FiniteTimeAction& a = *actions_[current_];
    // A child starts when its turn comes, not with the sequence, so that it captures the node as
    // the previous child left it.
    if (!currentStarted_) {
      a.startWithTarget(target_);
      currentStarted_ = true;
    }
    const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double end = ends_[current_];
    // t >= 1 finishes what is left whatever the rounding of the sums. A child of zero length also
    // ends here, as its end equals its start, which keeps the division below from a zero divisor.
    if (t >= 1 || now + kTimeEpsilon >= end) {
      a.update(1);
      // The child's update may have cancelled this sequence; then neither its stop nor the next
      // child may run.
      if (cancelled_) return;
      a.stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    // The previous action ended within the epsilon of its end, so `now` may sit just before
    // this one's start: progress never goes below 0 (easing curves are undefined there).
    a.update(static_cast<float>(std::clamp((now - start) / (end - start), 0.0, 1.0)));
    return;
  }
}

void Sequence::stop() {
  // Only the running child is stopped: earlier ones were stopped in update and later ones have not
  // started.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionInterval::stop();
}

void Sequence::cancel() {
  ActionInterval::cancel();
  // Reaches children that have not started too, so their callbacks stay silent as well.
  for (auto& a : actions_) a->cancel();
}

// ---- Spawn ------------------------------------------------------------------------------------

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
  std::erase(actions, nullptr);
  float longest = 0;
  for (auto& a : actions) longest = std::max(longest, a->getDuration());
  return std::make_shared<Spawn>(std::move(actions), longest);
}

// One flag per child, so that a child shorter than the whole gets its final update(1) and stop
// once and is skipped afterwards.
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(finished_.begin(), finished_.end(), false);
  // Unlike in Sequence, the children start together, before any of them has been updated.
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
  const double now = static_cast<double>(t) * duration_;
  for (size_t i = 0; i < actions_.size() && !cancelled_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction& a = *actions_[i];
    const double d = a.getDuration();
    // With durations 1 and 4, t = 0.5 gives now = 2: the first child ends, the second gets 0.5. A
    // zero-length child ends at once, so now / d does not divide by zero.
    const bool ends = t >= 1 || now + kTimeEpsilon >= d;
    a.update(ends ? 1.0f : static_cast<float>(now / d));
    if (ends && !cancelled_) {
      finished_[i] = true;
      a.stop();
    }
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i]) actions_[i]->stop();
  ActionInterval::stop();
}

void Spawn::cancel() {
  ActionInterval::cancel();
  for (auto& a : actions_) a->cancel();
}

// ---- Repeat -----------------------------------------------------------------------------------

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
  return std::make_shared<Repeat>(std::move(action), times);
}

// The base is initialized before inner_, so the duration is read before the pointer is moved away.
// The action must not be null.
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  // With zero rounds the inner action is not started, and stop's test of completed_ < times_ then
  // leaves it alone too.
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
  // Rounds wholly behind `t` are finished (each ends with update(1) and starts the next one).
  const unsigned due =
      (t >= 1 || inner_->getDuration() <= 0)
          ? times_
          : std::min(times_, static_cast<unsigned>(std::floor(static_cast<double>(t) * times_ +
                                                              kTimeEpsilon)));
  // For 3 rounds, t = 0.5 is 1.5 rounds: one is closed here and the running one then gets 0.5.
  while (completed_ < due && !cancelled_) {
    inner_->update(1);
    if (cancelled_) return;
    inner_->stop();
    // Starting again makes the inner action capture the node afresh, so a repeated MoveBy goes on
    // from where the last round ended.
    if (++completed_ < times_) inner_->startWithTarget(target_);
  }
  if (completed_ < times_ && !cancelled_)
    inner_->update(static_cast<float>(static_cast<double>(t) * times_ - completed_));
}

void Repeat::stop() {
  if (completed_ < times_) inner_->stop();
  ActionInterval::stop();
}

void Repeat::cancel() {
  ActionInterval::cancel();
  inner_->cancel();
}

// ---- RepeatForever ----------------------------------------------------------------------------

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalPtr action) {
  return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

// The inner action keeps its own time here, as there is no overall duration to take a progress
// from.
void RepeatForever::step(float dt) {
  inner_->step(dt);
  if (cancelled_ || !inner_->isDone()) return;
  // Start the next round, carrying the time the finished one overshot.
  const float over = std::max(0.0f, inner_->getElapsed() - inner_->getDuration());
  inner_->startWithTarget(target_);
  // The first step after a start ignores its dt, so this one uses it up; otherwise the overshoot
  // would be lost. A round of 1 that reached 1.1 passes 0.1 on to the next.
  inner_->step(0);
  if (!cancelled_ && over > 0) inner_->step(over);
}

void RepeatForever::cancel() {
  Action::cancel();
  inner_->cancel();
}

// ---- Interval actions -------------------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
  return std::make_shared<DelayTime>(duration);
}

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
  return std::make_shared<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // start_ is the base the offset is added to; previous_ is the position last written, by which
  // update notices moves made by others.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since the last step (another action, a setter) is kept.
  start_ += target_->getPosition() - previous_;
  // If something else pushed the node by 5 since the last step, start_ has moved by 5 too, so both
  // movements add up.
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The offset is fixed once at the start and MoveBy::update does the rest, so a push from
  // elsewhere during the move also shifts the end point.
  delta_ = end_ - target->getPosition();
}

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  // frac is the progress within the current hop, and 4 * frac * (1 - frac) is 0 at its ends and 1
  // in its middle. With 2 jumps, t = 0.25 gives 0.5, the top of the first hop; t = 1 gives 0, so
  // the node lands on the full delta.
  const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
  const float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
  start_ += target_->getPosition() - previous_;
  Vec2 p = start_ + Vec2(delta_.x * t, y);
  target_->setPosition(p);
  previous_ = p;
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return std::make_shared<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // Replaces the delta after the base has started, so the hops end at end_.
  delta_ = end_ - target->getPosition();
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
  return std::make_shared<ScaleTo>(duration, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // Written from the captured start, so a scale set elsewhere during the run is overwritten,
  // unlike the position in MoveBy.
  target_->setScaleX(startX_ + deltaX_ * t);
  target_->setScaleY(startY_ + deltaY_ * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
  return std::make_shared<ScaleBy>(duration, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Here endX_ and endY_ are factors: a start of 2 with factor 1.5 gives a delta of 1 and ends at
  // 3. This overwrites the deltas the base has just set.
  deltaX_ = startX_ * endX_ - startX_;
  deltaY_ = startY_ * endY_ - startY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return std::make_shared<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Drops whole turns, keeping the sign. From 350 to 10 the delta of -340 then becomes 20, so the
  // node turns the short way over 360.
  start_ = std::fmod(target->getRotation(), 360.0f);
  delta_ = end_ - start_;
  if (delta_ > 180) delta_ -= 360;
  if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are kept here, so a delta of 720 spins the node twice.
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(toByte(lerp(start_, end_, t)));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }

void FadeIn::update(float t) {
  // Does not look at the current opacity: a node at 128 drops to 0 on the first update. FadeOut
  // likewise begins from 255.
  if (target_) target_->setOpacity(toByte(255 * t));
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
  return std::make_shared<FadeOut>(duration);
}

void FadeOut::update(float t) {
  if (target_) target_->setOpacity(toByte(255 * (1 - t)));
}

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor({toByte(lerp(start_.r, end_.r, t)), toByte(lerp(start_.g, end_.g, t)),
                     toByte(lerp(start_.b, end_.b, t))});
}

std::shared_ptr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  return std::make_shared<TintBy>(duration, dr, dg, db);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintBy::update(float t) {
  if (!target_) return;
  // The deltas may be negative, and toByte holds the sum in range: 200 + 100 stays at 255 once it
  // gets there.
  target_->setColor({toByte(start_.r + dr_ * t), toByte(start_.g + dg_ * t),
                     toByte(start_.b + db_ * t)});
}

std::shared_ptr<Blink> Blink::create(float duration, int times) {
  return std::make_shared<Blink>(duration, times);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Kept for stop, which restores it whichever half of a blink the last update left showing.
  originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_ || isDone()) return;
  const float slice = 1.0f / static_cast<float>(times_);
  // Each slice hides the node in its first half and shows it in the second. With 2 blinks the
  // slice is 0.5: t = 0.2 is hidden, t = 0.3 is shown.
  const float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2);
}

void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

std::shared_ptr<OrbitCamera> OrbitCamera::create(float duration, float radius, float deltaRadius,
                                                 float angleZ, float deltaAngleZ, float angleX,
                                                 float deltaAngleX) {
  return std::make_shared<OrbitCamera>(duration, angleZ, deltaAngleZ);
}

void OrbitCamera::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startScaleX_ = target->getScaleX();
}

void OrbitCamera::update(float t) {
  if (!target_) return;
  // The turn is shown as a horizontal squash by the cosine: 60 degrees halves the width, 90 makes
  // it flat, and beyond that the negative scale mirrors the node.
  const double angle = (angleZ_ + deltaAngleZ_ * t) * std::numbers::pi / 180.0;
  double c = std::cos(angle);
  if (std::fabs(c) < 1e-6) c = 0;  // edge-on: exactly flat, without a sign flicker
  target_->setScaleX(static_cast<float>(startScaleX_ * c));
}

// ---- Easing -----------------------------------------------------------------------------------

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// The inner action gets bent progress, not time. The clamp keeps std::pow from a negative base,
// which gives NaN for a fractional rate.
void ActionEase::update(float t) { inner_->update(ease(std::clamp(t, 0.0f, 1.0f))); }

void ActionEase::cancel() {
  ActionInterval::cancel();
  inner_->cancel();
}

std::shared_ptr<EaseIn> EaseIn::create(ActionIntervalPtr action, float rate) {
  return std::make_shared<EaseIn>(std::move(action), rate);
}
// With rate 2, t = 0.5 gives 0.25, a slow start; EaseOut's inverse power gives about 0.71 there.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(ActionIntervalPtr action, float rate) {
  return std::make_shared<EaseOut>(std::move(action), rate);
}
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(ActionIntervalPtr action, float rate) {
  return std::make_shared<EaseInOut>(std::move(action), rate);
}
// Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut::ease(float t) const {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

std::shared_ptr<EaseSineIn> EaseSineIn::create(ActionIntervalPtr action) {
  return std::make_shared<EaseSineIn>(std::move(action));
}
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }

std::shared_ptr<EaseSineOut> EaseSineOut::create(ActionIntervalPtr action) {
  return std::make_shared<EaseSineOut>(std::move(action));
}
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

std::shared_ptr<EaseSineInOut> EaseSineInOut::create(ActionIntervalPtr action) {
  return std::make_shared<EaseSineInOut>(std::move(action));
}
// Half a cosine wave moved into 0 to 1: flat at both ends and 0.5 in the middle.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

// ---- Instant actions --------------------------------------------------------------------------

void Show::update(float t) {
  if (target_ && !cancelled_) target_->setVisible(true);
}

void Hide::update(float t) {
  if (target_ && !cancelled_) target_->setVisible(false);
}

void RemoveSelf::update(float t) {
  // This may release the last owner of the node, which is why ActionManager::update holds a
  // reference while stepping it.
  if (target_ && !cancelled_) target_->removeFromParentAndCleanup(cleanup_);
}

void CallFunc::update(float t) {
  if (fn_ && !cancelled_) fn_();
}

void CallFuncN::update(float t) {
  if (fn_ && !cancelled_) fn_(target_);
}

// ---- ActionManager ----------------------------------------------------------------------------

ActionManager::~ActionManager() {
  // Nodes may outlive the manager, so their pointers back to it are cleared.
  for (Node* n : targets_)
    if (n) n->tasks_->actionManager = nullptr;
}

// A node is registered with one manager at a time: a second call for the same manager does
// nothing, and another manager's entry is given up first. The node's tasks_ must already exist.
void ActionManager::activate(Node* node) {
  Node::Tasks& t = *node->tasks_;
  if (t.actionManager == this) return;
  if (t.actionManager) t.actionManager->deactivate(node);
  t.actionManager = this;
  // The index is stored in the node so that deactivate finds its entry without a search; compact
  // has to keep it current.
  t.actionSlot = targets_.size();
  targets_.push_back(node);
}

void ActionManager::deactivate(Node* node) {
  Node::Tasks& t = *node->tasks_;
  if (t.actionManager != this) return;
  // The entry is emptied rather than erased, because update may be walking the list by index; the
  // gap is closed at once only outside that loop.
  targets_[t.actionSlot] = nullptr;
  t.actionManager = nullptr;
  dirty_ = true;
  if (!updating_) compact();
}

void ActionManager::compact() {
  if (!dirty_) return;
  // Keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1. w does not pass
  // the read position, so writing into the list being read loses nothing.
  size_t w = 0;
  for (Node* n : targets_) {
    if (!n) continue;
    n->tasks_->actionSlot = w;
    targets_[w++] = n;
  }
  targets_.resize(w);
  dirty_ = false;
}

size_t ActionManager::activeTargetCount() const {
  // Gaps left by a deactivate during update are not counted.
  return static_cast<size_t>(std::count_if(targets_.begin(), targets_.end(),
                                           [](Node* n) { return n != nullptr; }));
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Nodes activated during this loop are appended and wait for the next update.
  const size_t n = targets_.size();
  for (size_t i = 0; i < n; ++i) {
    Node* node = targets_[i];
    if (!node) continue;
    // Holds the node through its step, as an action may remove it from its parent and drop the
    // last other reference.
    NodePtr keep = node->weak_from_this().lock();
    node->stepActions(dt);
  }
  updating_ = false;
  // Nodes whose actions all ended stop being stepped.
  for (Node* node : targets_)
    if (node && node->tasks_->liveActions == 0) {
      // Done after the loop, when no action is running any more, so a node that was given a new
      // action by a later node's step stays registered.
      targets_[node->tasks_->actionSlot] = nullptr;
      node->tasks_->actionManager = nullptr;
      dirty_ = true;
    }
  compact();
}

}  // namespace engine
