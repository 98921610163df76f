// The touch registration of one control: a targeted handler on the touch dispatcher of the
// director whose scene the control runs in, tied to the control's node. Controls add it when
// they enter the running tree and remove it when they leave; the priority and swallowing can
// change at any time.
#pragma once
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
  void remove();
  void setPriority(int priority);
  void setSwallows(bool swallows);
  bool isAdded() const { return dispatcher_ != nullptr; }

 private:
  engine::TouchDispatcher* dispatcher_ = nullptr;
  engine::TouchHandlerId id_ = 0;
};

// The dispatcher serving a running node (that of its director), else null.
engine::TouchDispatcher* touchDispatcherFor(const engine::Node* node);

}  // namespace host
