/*
 * Implements the scene tree: child order, cached local transforms, life events, per-node actions
 * and timers, and drawing. A parent hands its director to a child before calling onEnter(),
 * because registration with the action manager and scheduler depends on it. updateRegistration()
 * compares the node's state with where it is registered and corrects the difference. Handlers may
 * change the tree while it is being walked, so the event methods iterate over snapshots and check
 * the parent again before each call.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/core/director.h"
#include "engine/core/node_tasks.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The product is computed as int (at most 65025) and the division truncates: 128 with 128 gives
// 64, while 255 leaves the other factor unchanged.
uint8_t mul255(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
Color3B mulColor(Color3B a, Color3B b) {
  return {mul255(a.r, b.r), mul255(a.g, b.g), mul255(a.b, b.b)};
}
}  // namespace

NodePtr Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
  // The managers were given this node and its timer list, so both are withdrawn before tasks_ is
  // destroyed. Children can outlive the node through other owners, hence the cleared parent
  // pointers.
  unregisterAll();
  for (auto& c : children_) c->parent_ = nullptr;
}

// ---- Tree -----------------------------------------------------------------------------------

void Node::addChild(NodePtr child) {
  if (!child) return;
  // Read before the move: argument order is unspecified, so reading it inside the call could
  // dereference an emptied pointer.
  int z = child->zOrder_;
  addChild(std::move(child), z);
}

void Node::addChild(NodePtr child, int zOrder) {
  if (!child) return;
  int tag = child->tag_;
  addChild(std::move(child), zOrder, tag);
}

void Node::addChild(NodePtr child, int zOrder, int tag) {
  if (!child) return;
  assert(child->parent_ == nullptr && "node already has a parent");
  assert(child.get() != this);
  // With asserts compiled out, a child that already has a parent, or the node itself, is ignored
  // and the tree stays unchanged.
  if (child->parent_ || child.get() == this) return;
  Node* c = child.get();
  c->tag_ = tag;
  c->parent_ = this;
  insertChild(std::move(child), zOrder);
  // While this node is still inside its own onEnter(), running_ is false; a child added then is
  // entered by the second loop there instead.
  if (running_) {
    c->director_ = director_;
    c->onEnter();
    c->onEnterTransitionDidFinish();
  }
}

// The binary search needs children_ sorted by z, so the z of an attached child must change through
// reorderChild(). With children at z -1, 0, 0, 2, a new child at z 0 lands at index 3.
void Node::insertChild(NodePtr child, int zOrder) {
  child->zOrder_ = zOrder;
  // After every child of the same z: ties keep arrival order.
  auto it = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const NodePtr& n) { return z < n->zOrder_; });
  children_.insert(it, std::move(child));
}

size_t Node::indexOfChild(const Node* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return i;
  // The child count stands for "not found"; callers compare against it before using the index.
  return children_.size();
}

void Node::detachChild(size_t index, bool cleanup) {
  NodePtr child = children_[index];  // alive until the end of the removal
  // Exit and cleanup run while the child is still linked, so its handlers can still reach the
  // parent.
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit handlers may have reordered or removed children: find it again.
  size_t i = indexOfChild(child.get());
  if (i < children_.size()) children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
  child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  size_t i = indexOfChild(child);
  if (i < children_.size()) detachChild(i, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (NodePtr c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<NodePtr> old;
  // Emptying children_ first means handlers see no children here, and a child they add lands in
  // the new list and survives. A nested removeChild() on an old child passes its parent check but
  // finds no index, so it does nothing.
  old.swap(children_);
  for (auto& c : old) {
    if (c->running_) {
      c->onExitTransitionDidStart();
      c->onExit();
    }
    if (cleanup) c->cleanup();
    c->parent_ = nullptr;
  }
}

NodePtr Node::getChildByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

NodePtr Node::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  size_t i = indexOfChild(child);
  if (i == children_.size()) return;
  // Ownership is kept across the erase, and no exit or enter events fire. Reordering to the same z
  // still moves the child: A, B both at 0 become B, A after reordering A to 0.
  NodePtr keep = std::move(children_[i]);
  children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
  insertChild(std::move(keep), zOrder);
}

void Node::setZOrder(int zOrder) {
  if (parent_)
    parent_->reorderChild(this, zOrder);
  else
    zOrder_ = zOrder;
}

// ---- Transform ------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
  // Only this node's cache is invalidated; descendants need no mark because world transforms are
  // composed anew on each request.
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  transformDirty_ = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  transformDirty_ = true;
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setScaleX(float sx) {
  scaleX_ = sx;
  transformDirty_ = true;
}

void Node::setScaleY(float sy) {
  scaleY_ = sy;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  transformDirty_ = true;
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  transformDirty_ = true;
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  // parent <- translate(position) * rotate * scale * skew * translate(-anchor) <- node
  const Vec2 ap = getAnchorPointInPoints();
  float x = position_.x, y = position_.y;
  // Size 100x50 with anchor (0.5, 0.5) gives ap = (50, 25). At position (200, 100), unrotated and
  // unscaled, the origin lands at (150, 75); with the anchor ignored, adding ap here cancels the
  // later subtraction and the origin lands at (200, 100).
  if (ignoreAnchor_) {
    x += ap.x;
    y += ap.y;
  }
  float c = 1, s = 0;
  if (rotation_ != 0) {
    // Positive angles in this matrix turn counter-clockwise with y up, hence the minus: at 90
    // degrees the point (1, 0) maps to (0, -1).
    const float r = -rotation_ * kDegToRad;  // clockwise
    c = std::cos(r);
    s = std::sin(r);
  }
  AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
  if (skewX_ != 0 || skewY_ != 0) {
    // Skew is the first operand, so it acts in node space before scale and rotation. A skewX of 45
    // moves (0, 1) to (1, 1).
    AffineTransform skew{1, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1, 0, 0};
    t = AffineTransform::concat(skew, t);
  }
  if (ap.x != 0 || ap.y != 0) {
    // Equivalent to concatenating translate(-anchor) in front; only the translation changes, so
    // the linear part is left alone.
    t.tx += t.a * -ap.x + t.c * -ap.y;
    t.ty += t.b * -ap.x + t.d * -ap.y;
  }
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_)
    t = AffineTransform::concat(t, p->nodeToParentTransform());
  return t;
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- Colour ---------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
  // A parent that does not cascade ends the recursion, so ancestors above it have no effect
  // either.
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  return mul255(opacity_, parent_->getDisplayedOpacity());
}

Color3B Node::getDisplayedColor() const {
  if (!parent_ || !parent_->cascadeColor_) return color_;
  return mulColor(color_, parent_->getDisplayedColor());
}

// ---- Life events ----------------------------------------------------------------------------

void Node::onEnter() {
  // Children first, as they stand; children added meanwhile are caught up after.
  std::vector<NodePtr> snapshot = children_;
  for (auto& c : snapshot) {
    // An earlier sibling's handler may have removed this child or already brought it in.
    if (c->parent_ != this || c->running_) continue;
    c->director_ = director_;
    c->onEnter();
  }
  // Indexed, with the size read again each round, because onEnter() may grow the vector; the
  // copied pointer keeps the child alive during the call.
  for (size_t i = 0; i < children_.size(); ++i) {
    NodePtr c = children_[i];
    if (c->running_) continue;
    c->director_ = director_;
    c->onEnter();
  }
  // Set only after the children have entered, and before the event, so the Enter handler sees a
  // running node with its tasks registered. Clearing paused_ also ends an earlier explicit pause.
  running_ = true;
  paused_ = false;
  updateRegistration();
  fireEvent(NodeEvent::Enter);
}

void Node::onEnterTransitionDidFinish() {
  // Parent before children here, the reverse of onEnter(); the two exit methods mirror this,
  // children first and then parent first.
  fireEvent(NodeEvent::EnterTransitionFinish);
  std::vector<NodePtr> snapshot = children_;
  for (auto& c : snapshot)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<NodePtr> snapshot = children_;
  for (auto& c : snapshot)
    if (c->parent_ == this) c->onExitTransitionDidStart();
  fireEvent(NodeEvent::ExitTransitionStart);
}

void Node::onExit() {
  paused_ = true;
  running_ = false;
  // With running_ false this withdraws the node from both managers but keeps its actions and
  // timers for the next onEnter().
  updateRegistration();
  fireEvent(NodeEvent::Exit);
  std::vector<NodePtr> snapshot = children_;
  for (auto& c : snapshot)
    if (c->parent_ == this && c->running_) c->onExit();
  // Cleared last, so the Exit handler and the children's exits can still use getDirector() on this
  // node.
  director_ = nullptr;
}

void Node::cleanup() {
  // Stopped before the event, so handlers find no earlier actions or timers left. The node's
  // running state is not touched.
  stopAllActions();
  unscheduleAllSelectors();
  fireEvent(NodeEvent::Cleanup);
  onCleanup();
  std::vector<NodePtr> snapshot = children_;
  for (auto& c : snapshot)
    if (c->parent_ == this) c->cleanup();
}

// ---- Tasks ----------------------------------------------------------------------------------

Node::Tasks& Node::tasks() {
  // Allocated on first use, so a node without actions or timers carries only a null pointer; other
  // methods treat null as "nothing to do".
  if (!tasks_) tasks_ = std::make_unique<Tasks>(this);
  return *tasks_;
}

void Node::updateRegistration() {
  if (!tasks_) return;
  const bool active = running_ && !paused_ && director_;
  ActionManager* am =
      active && tasks_->liveActions > 0 ? &director_->getActionManager() : nullptr;
  // Nothing happens when the wanted manager is already the recorded one, so repeated calls are
  // harmless. If the director changed, the old manager is left before the new one is joined.
  if (tasks_->actionManager != am) {
    if (tasks_->actionManager) tasks_->actionManager->deactivate(this);
    if (am) am->activate(this);
  }
  Scheduler* sc = active && !tasks_->timers.empty() ? &director_->getScheduler() : nullptr;
  if (tasks_->timers.scheduler_ != sc) {
    if (tasks_->timers.scheduler_) tasks_->timers.scheduler_->deactivate(tasks_->timers);
    if (sc) sc->activate(tasks_->timers);
  }
}

void Node::unregisterAll() {
  if (!tasks_) return;
  if (tasks_->actionManager) tasks_->actionManager->deactivate(this);
  if (tasks_->timers.scheduler_) tasks_->timers.scheduler_->deactivate(tasks_->timers);
}

TimerId Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat,
                       float delay) {
  Tasks& t = tasks();
  TimerId id = t.nextTimerId++;
  // A node that is not running cannot fire before it joins a tree; once it runs, a timer made
  // during a frame waits for the next one.
  uint64_t first = director_ ? director_->getScheduler().frame() + 1 : 0;
  t.timers.add(id, std::move(fn), interval, repeat, delay, first);
  updateRegistration();
  return id;
}

void Node::scheduleUpdate() {
  Tasks& t = tasks();
  // The stored id may be stale, since unschedule() can remove the update timer without resetting
  // updateTimer; hence the lookup as well.
  if (t.updateTimer && t.timers.contains(t.updateTimer)) return;
  t.updateTimer = schedule([this](float dt) { update(dt); }, 0);
}

void Node::unscheduleUpdate() {
  if (!tasks_ || !tasks_->updateTimer) return;
  tasks_->timers.remove(tasks_->updateTimer);
  tasks_->updateTimer = 0;
}

void Node::unschedule(TimerId id) {
  if (tasks_) tasks_->timers.remove(id);
}

void Node::unscheduleAllSelectors() {
  if (!tasks_) return;
  tasks_->timers.clear();
  tasks_->updateTimer = 0;
}

bool Node::isScheduled(TimerId id) const { return tasks_ && tasks_->timers.contains(id); }

void Node::pauseSchedulerAndActions() {
  // Affects this node only, not its children. Tasks added while paused are stored and start on
  // resume, provided the node is running.
  paused_ = true;
  updateRegistration();
}

void Node::resumeSchedulerAndActions() {
  paused_ = false;
  updateRegistration();
}

// ---- Actions --------------------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
  if (!action) return action;
  Tasks& t = tasks();
  action->startWithTarget(this);
  t.actions.push_back(action);
  // Counted apart from actions.size(), because stopped or finished actions leave null slots during
  // a step loop.
  ++t.liveActions;
  updateRegistration();
  return action;
}

void Node::dropAction(Tasks& t, size_t i) {
  ActionPtr a = std::move(t.actions[i]);
  a->cancel();
  --t.liveActions;
  // Inside a step loop the action may be the one whose step() is executing, so dropped keeps it
  // alive, and erasing would shift the slots the loop indexes.
  if (t.actionDepth > 0)
    t.dropped.push_back(std::move(a));  // the slot stays null until the step loop ends
  else
    t.actions.erase(t.actions.begin() + static_cast<ptrdiff_t>(i));
}

void Node::stopAction(const ActionPtr& action) {
  if (!tasks_ || !action) return;
  auto& acts = tasks_->actions;
  for (size_t i = 0; i < acts.size(); ++i)
    if (acts[i] == action) {
      dropAction(*tasks_, i);
      return;
    }
}

void Node::stopActionByTag(int tag) {
  if (!tasks_) return;
  auto& acts = tasks_->actions;
  for (size_t i = 0; i < acts.size(); ++i)
    if (acts[i] && acts[i]->getTag() == tag) {
      dropAction(*tasks_, i);
      return;
    }
}

void Node::stopAllActions() {
  if (!tasks_) return;
  Tasks& t = *tasks_;
  // Backwards, so erasing a slot does not shift those still to be visited.
  for (size_t i = t.actions.size(); i-- > 0;)
    if (t.actions[i]) dropAction(t, i);
}

ActionPtr Node::getActionByTag(int tag) const {
  if (!tasks_) return nullptr;
  for (auto& a : tasks_->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t Node::numberOfRunningActions() const { return tasks_ ? tasks_->liveActions : 0; }

void Node::stepActions(float dt) {
  Tasks& t = *tasks_;
  ++t.actionDepth;
  // Actions started during this loop are appended and wait for the next update.
  const size_t n = t.actions.size();
  for (size_t i = 0; i < n; ++i) {
    // A raw pointer is enough: an action stopped during its own step moves to dropped, so it stays
    // alive and its address cannot be reused before the comparison below.
    Action* a = t.actions[i].get();
    if (!a) continue;
    a->step(dt);
    // Slots do not move while the loop runs; a null or other slot means it was stopped.
    if (t.actions[i].get() == a && a->isDone()) {
      // Taken out of its slot before stop(), so code run from there no longer finds it by tag or
      // in the running count.
      ActionPtr done = std::move(t.actions[i]);
      --t.liveActions;
      done->stop();
    }
  }
  --t.actionDepth;
  // Only the outermost loop compacts, since an enclosing one still relies on its indices. Slots A,
  // null, C, D become A, C, D, with D possibly added during the loop.
  if (t.actionDepth == 0) {
    std::erase(t.actions, nullptr);
    t.dropped.clear();
  }
}

// ---- Drawing --------------------------------------------------------------------------------

DrawState Node::makeDrawState(const DrawState& parent) const {
  DrawState s;
  s.transform = AffineTransform::concat(nodeToParentTransform(), parent.transform);
  s.opacity = mul255(opacity_, parent.opacity);
  s.color = mulColor(color_, parent.color);
  s.grey = grey_ || parent.grey;
  return s;
}

DrawState Node::childState(const DrawState& own) const {
  DrawState s = own;
  // 255 and white are neutral in mul255(), so the children then show their own values unchanged.
  if (!cascadeOpacity_) s.opacity = 255;
  if (!cascadeColor_) s.color = colors::white;
  return s;
}

DrawState Node::flippedState(const DrawState& own) const {
  if (!flipX_ && !flipY_) return own;
  // Mirrors in node space before the world transform: with width 100, x becomes 100 - x, so 10
  // maps to 90 and the content keeps its rectangle.
  AffineTransform flip{flipX_ ? -1.0f : 1.0f, 0, 0, flipY_ ? -1.0f : 1.0f,
                       flipX_ ? contentSize_.width : 0, flipY_ ? contentSize_.height : 0};
  DrawState s = own;
  s.transform = AffineTransform::concat(flip, own.transform);
  return s;
}

// Expects a state already passed through childState(). Calling it with true, drawing, then calling
// it with false gives the same order as visit().
void Node::visitChildren(Renderer& renderer, const DrawState& state, bool negativeZ) {
  // Children are ordered by z: the negative ones come first.
  const size_t n = children_.size();
  size_t i = 0;
  if (negativeZ) {
    for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, state);
  } else {
    while (i < n && children_[i]->zOrder_ < 0) ++i;
    for (; i < n; ++i) children_[i]->visit(renderer, state);
  }
}

void Node::visit(Renderer& renderer, const DrawState& parent) {
  if (!visible_) return;
  const DrawState own = makeDrawState(parent);
  if (children_.empty()) {
    draw(renderer, flippedState(own));
    return;
  }
  // Children get the unflipped state, so a flip mirrors only this node's own drawing.
  const DrawState forChildren = childState(own);
  const size_t n = children_.size();
  size_t i = 0;
  for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, forChildren);
  draw(renderer, flippedState(own));
  // The index carries on from the first loop: the z sort puts all negative children in front, so
  // each child is visited once.
  for (; i < n; ++i) children_[i]->visit(renderer, forChildren);
}

}  // namespace engine
