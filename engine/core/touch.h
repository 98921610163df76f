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

  // `node` (optional) ties the handler to a node's presence and visibility; the node must be
  // held by a shared_ptr.
  TouchHandlerId addTargetedHandler(Handler handler, int priority, bool swallows,
                                    const Node* node = nullptr);
  void removeHandler(TouchHandlerId id);
  void removeAllHandlers();
  bool hasHandler(TouchHandlerId id) const;
  // Re-prioritising moves the handler ahead of the others of its new priority.
  void setPriority(TouchHandlerId id, int priority);
  int getPriority(TouchHandlerId id) const;
  void setSwallows(TouchHandlerId id, bool swallows);
  size_t handlerCount() const { return handlers_.size(); }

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
    bool removed = false;
    bool tied = false;
    std::weak_ptr<const Node> node;
    Handler fn;
  };
  using EntryPtr = std::shared_ptr<Entry>;
  struct Active {
    Touch touch;
    std::vector<EntryPtr> claimers;
  };

  void insertSorted(EntryPtr e);
  EntryPtr find(TouchHandlerId id) const;
  static bool callable(const Entry& e, bool atBegan, std::shared_ptr<const Node>& keep);
  void finish(int id, Vec2 point, TouchEvent event);

  std::vector<EntryPtr> handlers_;  // in serving order
  std::vector<Active> active_;      // touches in progress
  TouchHandlerId nextId_ = 1;
};

}  // namespace engine
