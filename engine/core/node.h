// The scene-graph node: a tree of transformable, drawable, schedulable objects.
//
// Ownership rules
// - A parent holds its children by shared_ptr (NodePtr). getParent() is a raw, non-owning
//   pointer; it is cleared when the child is removed.
// - A node becomes "running" when it joins the tree of a running scene (onEnter), and stops
//   running when it leaves it (onExit). Only running nodes step their actions and fire their
//   timers; a node that left the tree keeps them paused and resumes them when it comes back.
// - Cleanup (removeChild(child, true), removeFromParent(), cleanup()) stops every action and
//   timer of the node and of its whole subtree, so no action or timer callback of those nodes
//   fires afterwards. Removal without cleanup only pauses them.
// - While a node's own action or timer callback runs, the engine holds a shared_ptr to the node:
//   a node removed (even released by everyone else) from inside its own callback stays alive
//   until the callback returns.
// - Actions and timers belong to their node; the director's ActionManager and Scheduler only
//   step the nodes that are running. A node therefore needs no director until it runs, and
//   follows the director of the scene it joins.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class Node;
class Action;
class ActionManager;
class Scheduler;
class Director;
class TimerList;

using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;
// Identifies a timer within its owner (a node, or a scheduler owner key).
using TimerId = uint64_t;

// Repeat count meaning "until unscheduled".
inline constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
// The tag of a node or action that was given none.
inline constexpr int kInvalidTag = -1;

// The life events of a node, as passed to a registered script handler.
enum class NodeEvent { Enter, EnterTransitionFinish, ExitTransitionStart, Exit, Cleanup };

class Node : public std::enable_shared_from_this<Node> {
 public:
  static NodePtr create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- Tree -----------------------------------------------------------------------------
  // Children are kept ordered by z; equal z keeps the order in which they were added (or
  // reordered). A child added to a running node enters the running tree at once.
  virtual void addChild(NodePtr child);
  virtual void addChild(NodePtr child, int zOrder);
  virtual void addChild(NodePtr child, int zOrder, int tag);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChild(const NodePtr& child, bool cleanup = true) { removeChild(child.get(), cleanup); }
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  Node* getParent() const { return parent_; }
  const std::vector<NodePtr>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  // First child with the tag / name (direct children only); null when none.
  NodePtr getChildByTag(int tag) const;
  NodePtr getChildByName(std::string_view name) const;
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  // Moves a child to a new z; it goes after the children already at that z.
  virtual void reorderChild(Node* child, int zOrder);
  void reorderChild(const NodePtr& child, int zOrder) { reorderChild(child.get(), zOrder); }
  // Sets the z of this node (reordering it within its parent).
  void setZOrder(int zOrder);
  int getZOrder() const { return zOrder_; }

  // ---- Transform ------------------------------------------------------------------------
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Anchor in 0..1 of the content size: the point placed at the position (unless ignored for
  // position) and the pivot of scale, rotation and skew.
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  }
  // When set, the node's origin (not its anchor) sits at its position; the anchor is then only
  // the pivot of scale/rotation/skew. Layers and scenes have it set.
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }
  void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
  void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  // The uniform scale (scaleX; meaningful when both are equal).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // Degrees; skewX slants vertical edges, skewY horizontal ones.
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }
  // Mirrors the node's own drawing around the centre of its content (children are not
  // mirrored).
  virtual void setFlipX(bool flip) { flipX_ = flip; }
  virtual void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // Visible itself and through all of its ancestors.
  bool isVisibleInTree() const;

  // ---- Colour, opacity, blending, grey --------------------------------------------------
  // Displayed values multiply down the tree: displayed = own * parent's displayed / 255, where
  // a parent with its cascade switched off passes white / 255 to its children.
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(Color3B color) { color_ = color; }
  Color3B getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Drawable nodes draw with this blend function; the base node only stores it.
  virtual void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  virtual BlendFunc getBlendFunc() const { return blend_; }
  // Grey look: the node and its whole subtree draw in grey.
  virtual void setGrey(bool grey) { grey_ = grey; }
  bool isGrey() const { return grey_; }

  // ---- Geometry -------------------------------------------------------------------------
  // The content rectangle (0,0,w,h) in the parent's space (axis-aligned bounds).
  Rect boundingBox() const;
  Rect getBoundingBox() const { return boundingBox(); }
  // Node space -> parent space (cached; flip is not part of it).
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
  // Node space -> the space of the root of the tree (design space for a scene's tree).
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // The same, with node-space points measured from the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
  }
  Vec2 convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
  }

  // ---- Life events ----------------------------------------------------------------------
  // Called as the node joins (onEnter, then onEnterTransitionDidFinish) and leaves
  // (onExitTransitionDidStart, then onExit) a running scene tree; overrides must call the base.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops the actions and timers of this node and its subtree, fires Cleanup, calls onCleanup.
  void cleanup();
  // Hook for subclasses, called by cleanup() (after actions and timers are stopped).
  virtual void onCleanup() {}
  // One handler for all life events (a second registration replaces the first).
  void registerScriptHandler(std::function<void(NodeEvent)> handler) {
    scriptHandler_ = std::move(handler);
  }
  void unregisterScriptHandler() { scriptHandler_ = nullptr; }
  bool isRunning() const { return running_; }
  // The director of the running tree this node is in; null while not running.
  Director* getDirector() const { return director_; }

  // ---- Timers ---------------------------------------------------------------------------
  // Calls fn every `interval` seconds (0: every frame) with the elapsed time, `repeat` more
  // times after the first call (kRepeatForever: until unscheduled), the first call after
  // `delay` seconds. See Scheduler for the exact timing. Returns an id unique in this node.
  TimerId schedule(std::function<void(float)> fn, float interval = 0,
                   unsigned repeat = kRepeatForever, float delay = 0);
  TimerId scheduleOnce(std::function<void(float)> fn, float delay) {
    return schedule(std::move(fn), 0, 0, delay);
  }
  // Calls update(dt) every frame (at most one such timer per node).
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) {}
  void unschedule(TimerId id);
  void unscheduleAllSelectors();
  bool isScheduled(TimerId id) const;
  // Pauses / resumes this node's timers and actions (entering the running tree resumes them).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // ---- Actions --------------------------------------------------------------------------
  // Starts the action on this node; it is first stepped at the next action update of the
  // director (never inside this call). Returns the action.
  ActionPtr runAction(ActionPtr action);
  void stopAction(const ActionPtr& action);
  void stopActionByTag(int tag);
  void stopAllActions();
  ActionPtr getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // ---- Drawing --------------------------------------------------------------------------
  // Draws the subtree: nothing when invisible; otherwise children with z < 0, then draw(),
  // then the other children. `parent` is the state the parent hands down.
  virtual void visit(Renderer& renderer, const DrawState& parent);
  // Draws the node itself; the base node draws nothing.
  virtual void draw(Renderer& renderer, const DrawState& state) {}

 protected:
  // The state of this node given its parent's: world transform (without flip), displayed
  // colour/opacity, grey.
  DrawState makeDrawState(const DrawState& parent) const;
  // The state this node hands to its children (colour/opacity reset when not cascading).
  DrawState childState(const DrawState& own) const;
  // The state draw() gets: own state with the flip applied.
  DrawState flippedState(const DrawState& own) const;
  // Visits the children with z < 0 (negativeZ) or the others (!negativeZ).
  void visitChildren(Renderer& renderer, const DrawState& childState, bool negativeZ);
  void fireEvent(NodeEvent event) {
    if (scriptHandler_) scriptHandler_(event);
  }
  void markTransformDirty() { transformDirty_ = true; }

 private:
  friend class ActionManager;
  friend class Director;
  struct Tasks;

  void insertChild(NodePtr child, int zOrder);
  void detachChild(size_t index, bool cleanup);
  size_t indexOfChild(const Node* child) const;
  void enterTree(Director* director);
  void exitTree();
  Tasks& tasks();
  void updateRegistration();
  void unregisterAll();
  // Called by the ActionManager.
  void stepActions(float dt);
  static void dropAction(Tasks& tasks, size_t index);

  Node* parent_ = nullptr;
  Director* director_ = nullptr;
  std::vector<NodePtr> children_;
  std::string name_;
  std::function<void(NodeEvent)> scriptHandler_;
  std::unique_ptr<Tasks> tasks_;

  mutable AffineTransform transform_;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  float skewX_ = 0, skewY_ = 0;
  int zOrder_ = 0;
  int tag_ = kInvalidTag;
  BlendFunc blend_;
  Color3B color_ = colors::white;
  uint8_t opacity_ = 255;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool flipX_ = false, flipY_ = false;
  bool grey_ = false;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;
  bool running_ = false;
  bool paused_ = true;
  mutable bool transformDirty_ = true;
};

}  // namespace engine
