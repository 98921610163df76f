/*
 * Keeps at most one handler registration per object; a non-null dispatcher_ marks it as live, and
 * the setters reach the dispatcher only then.
 */
#include "host/ui/touch_target.h"

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace host {

engine::TouchDispatcher* touchDispatcherFor(const engine::Node* node) {
  if (!node || !node->getDirector()) return nullptr;
  return &node->getDirector()->getTouchDispatcher();
}

void TouchTarget::add(const engine::Node* node, int priority, bool swallows,
                      engine::TouchDispatcher::Handler handler) {
  // Comes before the dispatcher lookup, so an add that finds none still drops the old handler.
  remove();
  engine::TouchDispatcher* d = touchDispatcherFor(node);
  if (!d) return;
  dispatcher_ = d;
  id_ = d->addTargetedHandler(std::move(handler), priority, swallows, node);
  if (covers_) d->setCovers(id_, true);
}

void TouchTarget::remove() {
  // The pointer is not owned, so the dispatcher must outlive the registration.
  if (dispatcher_) dispatcher_->removeHandler(id_);
  dispatcher_ = nullptr;
  id_ = 0;
}

// Without a registration the value is dropped; the next add brings its own.
void TouchTarget::setPriority(int priority) {
  if (dispatcher_) dispatcher_->setPriority(id_, priority);
}

void TouchTarget::setSwallows(bool swallows) {
  if (dispatcher_) dispatcher_->setSwallows(id_, swallows);
}

void TouchTarget::setCovers(bool covers) {
  covers_ = covers;
  if (dispatcher_) dispatcher_->setCovers(id_, covers);
}

}  // namespace host
