// The touch registration of one control: a targeted handler on the touch dispatcher of the
// director whose scene the control runs in, tied to the control's node. Controls add it when
// they enter the running tree and remove it when they leave; the priority and swallowing can
// change at any time.
#pragma once
#include <memory>

#include "engine/core/touch.h"

namespace engine {
class Node;
}

namespace host {

class TouchTarget {
 public:
  TouchTarget() = default;
  ~TouchTarget() { remove(); }
  TouchTarget(const TouchTarget&) = delete;
  TouchTarget& operator=(const TouchTarget&) = delete;

  // Registers `handler` for `node` (which must be running, so that it has a director); a
  // previous registration is removed first. Does nothing for a node without a director.
  void add(const engine::Node* node, int priority, bool swallows, engine::TouchDispatcher::Handler handler);
  // Registers a handler that forwards each touch to `owner`: touchBegan (whose answer claims
  // the touch), touchMoved, touchEnded and touchCancelled, each with the touch's world point.
  // The owner is held weakly; once it is gone the handler claims nothing.
  template <class T>
  void addForwarding(const std::shared_ptr<T>& owner, int priority, bool swallows);
  void remove();
  void setPriority(int priority);
  void setSwallows(bool swallows);
  // Marks the handler as covering what is drawn beneath its node (engine/core/touch.h); kept
  // across registrations, so it may be set before the control enters.
  void setCovers(bool covers);
  bool isAdded() const { return dispatcher_ != nullptr; }

 private:
  engine::TouchDispatcher* dispatcher_ = nullptr;
  engine::TouchHandlerId id_ = 0;
  bool covers_ = false;
};

template <class T>
void TouchTarget::addForwarding(const std::shared_ptr<T>& owner, int priority, bool swallows) {
  std::weak_ptr<T> weak = owner;
  add(owner.get(), priority, swallows, [weak](engine::TouchEvent ev, const engine::Touch& t) {
    std::shared_ptr<T> self = weak.lock();
    if (!self) return false;
    switch (ev) {
      case engine::TouchEvent::Began: return self->touchBegan(t.location);
      case engine::TouchEvent::Moved: self->touchMoved(t.location); break;
      case engine::TouchEvent::Ended: self->touchEnded(t.location); break;
      case engine::TouchEvent::Cancelled: self->touchCancelled(t.location); break;
    }
    return true;
  });
}

// The dispatcher serving a running node (that of its director), else null.
engine::TouchDispatcher* touchDispatcherFor(const engine::Node* node);

}  // namespace host
