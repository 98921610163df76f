// Single-touch dispatch to targeted handlers.
//
// - Handlers are served in priority order, lower values first. Among equal priorities the
//   handler added (or re-prioritised) last is served first, so an overlay opened later takes a
//   touch before the screen under it.
// - At "began" each handler in turn may claim the touch by returning true. A claiming handler
//   that swallows ends the round: handlers after it never see that touch. A claiming handler
//   that does not swallow lets the touch go on to the next ones, which may claim it too.
//   A handler that returns false is not told about that touch again.
// - Moved, ended and cancelled go to the handlers that claimed the touch, in the order they
//   claimed it, whatever happens to their node meanwhile (unless it is destroyed); a removed
//   handler gets nothing more.
// - A handler tied to a node takes part at "began" only while the node is in a running scene
//   tree and visible through all its ancestors (and not destroyed).
// - Handlers may add, remove or re-prioritise handlers (themselves included) while a touch is
//   being dispatched; a removed handler is not called again, an added one first takes part in
//   the next touch.
// - Covers: a handler marked as covering (a pop-up's own layer, a touch lock) stands for
//   everything drawn beneath its node. At "began" it is served before every handler whose
//   node is drawn beneath its node, whatever their priorities: a button under a pop-up or a
//   lock never sees a touch the cover claims and swallows, even with a lower priority number
//   or a newer registration. The handlers of the cover's own subtree (its buttons and lists)
//   and of nodes drawn above it keep the priority order among themselves and with the cover,
//   so a pop-up's button with a lower number still answers before the pop-up's layer. Covers
//   stack: beneath two covers a handler is served after both. A node lies beneath another
//   when it is drawn before it and is not in its subtree (drawn order: a node's children of
//   negative z, the node, its other children, siblings by z then by arrival). Handlers without
//   a node and nodes of another tree are beneath nothing. Every pop-up's own layer is a cover
//   (game/like_oo popBase) while its touch handling is on, and takes what begins inside its
//   root's box: a screen that keeps something beneath a pop-up usable says so by draw order
//   (the alert and the tutorial's pops drawn above the other pops) or by turning that pop-up's
//   layer off (a tab page over its frame, which covers the rest).
// - All-finger handlers (a map's pan and pinch) see every touch that no targeted handler claimed
//   and swallowed, after the targeted handlers, in the same priority order among themselves.
//   They claim nothing: each one that takes part at a touch's began (as a targeted handler
//   would) is told of its began, moves, end or cancel, with the touch that changed and all such
//   touches in progress (the changed one included, for ended and cancelled for the last time),
//   in the order they began.
// Positions are in design space (origin bottom-left, y up).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;

enum class TouchEvent { Began, Moved, Ended, Cancelled };

// Whether `a` is drawn before `b` in their common tree; false for the same node or nodes of
// different trees.
bool drawnBefore(const Node& a, const Node& b);
// Whether `node` lies beneath `cover`: drawn before it and not in its subtree.
bool liesBeneath(const Node& node, const Node& cover);

struct Touch {
  int id = 0;
  Vec2 location;          // now
  Vec2 previousLocation;  // at the previous event of this touch
  Vec2 startLocation;     // at "began"
};

using TouchHandlerId = uint64_t;

class TouchDispatcher {
 public:
  // Returns, for Began, whether the handler claims the touch; ignored for the other events.
  using Handler = std::function<bool(TouchEvent, const Touch&)>;

  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  using AllHandler =
      std::function<void(TouchEvent, const Touch& changed, const std::vector<Touch>& touches)>;

  // `node` (optional) ties the handler to a node's presence and visibility; the node must be
  // held by a shared_ptr.
  TouchHandlerId addTargetedHandler(Handler handler, int priority, bool swallows,
                                    const Node* node = nullptr);
  TouchHandlerId addAllTouchHandler(AllHandler handler, int priority, const Node* node = nullptr);
  void removeHandler(TouchHandlerId id);
  void removeAllHandlers();
  bool hasHandler(TouchHandlerId id) const;
  // Re-prioritising moves the handler ahead of the others of its new priority.
  void setPriority(TouchHandlerId id, int priority);
  int getPriority(TouchHandlerId id) const;
  void setSwallows(TouchHandlerId id, bool swallows);
  // Marks a targeted handler tied to a node as a cover (see the header); off by default.
  void setCovers(TouchHandlerId id, bool covers);
  // The nodes of the handlers that claimed the touch in progress `id` (none when it is not in
  // progress or only untied handlers claimed it), in the order they claimed it.
  std::vector<const Node*> claimingNodes(int id) const;
  // The nodes of the targeted handlers that would take part in a touch beginning now, in the
  // order they would be served (covers applied); handlers are not called.
  std::vector<const Node*> servingNodes() const;
  size_t handlerCount() const { return handlers_.size() + allHandlers_.size(); }

  // Feed functions for the platform's event pump and for tests.
  void touchBegan(int id, Vec2 designPoint);
  void touchMoved(int id, Vec2 designPoint);
  void touchEnded(int id, Vec2 designPoint);
  void touchCancelled(int id, Vec2 designPoint);
  // Cancels every touch in progress (for example when the scene changes).
  void cancelAll();

 private:
  struct Entry {
    TouchHandlerId id;
    int priority;
    bool swallows;
    bool covers = false;
    bool removed = false;
    bool tied = false;
    std::weak_ptr<const Node> node;
    Handler fn;
    AllHandler allFn;  // set for an all-finger handler instead of fn
  };
  using EntryPtr = std::shared_ptr<Entry>;
  struct Active {
    Touch touch;
    std::vector<EntryPtr> claimers;
  };

  void insertSorted(EntryPtr e);
  std::vector<EntryPtr>& listOf(const Entry& e) { return e.allFn ? allHandlers_ : handlers_; }
  EntryPtr find(TouchHandlerId id) const;
  // Tell the all-finger handlers of a touch no targeted handler swallowed: its began, and its
  // moves, end or cancel (nothing for a touch they never saw).
  void fingerBegan(const Touch& touch);
  void fingerChanged(int id, Vec2 point, TouchEvent event);
  static bool callable(const Entry& e, bool atBegan, std::shared_ptr<const Node>& keep);
  // The handlers of a began in serving order: priority order, with the covers' rule applied.
  std::vector<EntryPtr> servingOrder() const;
  void finish(int id, Vec2 point, TouchEvent event);

  std::vector<EntryPtr> handlers_;     // in serving order
  std::vector<EntryPtr> allHandlers_;  // all-finger handlers, in serving order
  std::vector<Active> active_;         // touches in progress that targeted handlers claimed
  struct Finger {
    Touch touch;
    std::vector<EntryPtr> listeners;  // the all-finger handlers told of its began
  };
  std::vector<Finger> fingers_;        // touches in progress that reach the all-finger handlers
  std::vector<Touch> fingerTouches() const;
  TouchHandlerId nextId_ = 1;
};

}  // namespace engine
