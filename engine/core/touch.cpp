#include "engine/core/touch.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

void TouchDispatcher::insertSorted(EntryPtr e) {
  // Before the first handler of the same or a higher priority: newest first among equals.
  std::vector<EntryPtr>& list = listOf(*e);
  auto it = std::lower_bound(list.begin(), list.end(), e->priority,
                             [](const EntryPtr& h, int p) { return h->priority < p; });
  list.insert(it, std::move(e));
}

TouchHandlerId TouchDispatcher::addTargetedHandler(Handler handler, int priority, bool swallows,
                                                   const Node* node) {
  auto e = std::make_shared<Entry>();
  e->id = nextId_++;
  e->priority = priority;
  e->swallows = swallows;
  e->fn = std::move(handler);
  if (node) {
    e->tied = true;
    e->node = node->weak_from_this();
  }
  TouchHandlerId id = e->id;
  insertSorted(std::move(e));
  return id;
}

TouchHandlerId TouchDispatcher::addAllTouchHandler(AllHandler handler, int priority, const Node* node) {
  auto e = std::make_shared<Entry>();
  e->id = nextId_++;
  e->priority = priority;
  e->swallows = false;
  e->allFn = std::move(handler);
  if (!e->allFn) e->allFn = [](TouchEvent, const Touch&, const std::vector<Touch>&) {};
  if (node) {
    e->tied = true;
    e->node = node->weak_from_this();
  }
  TouchHandlerId id = e->id;
  insertSorted(std::move(e));
  return id;
}

TouchDispatcher::EntryPtr TouchDispatcher::find(TouchHandlerId id) const {
  for (const auto* list : {&handlers_, &allHandlers_})
    for (auto& h : *list)
      if (h->id == id) return h;
  return nullptr;
}

void TouchDispatcher::removeHandler(TouchHandlerId id) {
  EntryPtr e = find(id);
  if (!e) return;
  e->removed = true;
  std::erase(listOf(*e), e);
}

void TouchDispatcher::removeAllHandlers() {
  for (auto* list : {&handlers_, &allHandlers_}) {
    for (auto& h : *list) h->removed = true;
    list->clear();
  }
}

bool TouchDispatcher::hasHandler(TouchHandlerId id) const { return find(id) != nullptr; }

void TouchDispatcher::setPriority(TouchHandlerId id, int priority) {
  EntryPtr e = find(id);
  if (!e) return;
  std::erase(listOf(*e), e);
  e->priority = priority;
  insertSorted(std::move(e));
}

int TouchDispatcher::getPriority(TouchHandlerId id) const {
  auto e = find(id);
  return e ? e->priority : 0;
}

void TouchDispatcher::setSwallows(TouchHandlerId id, bool swallows) {
  if (auto e = find(id)) e->swallows = swallows;
}

// Whether the handler may be called; `keep` holds its node alive through the call, so a node
// that removes itself from inside its handler survives until the handler returns.
bool TouchDispatcher::callable(const Entry& e, bool atBegan, std::shared_ptr<const Node>& keep) {
  if (e.removed) return false;
  if (!e.tied) return true;
  keep = e.node.lock();
  if (!keep) return false;
  return !atBegan || (keep->isRunning() && keep->isVisibleInTree());
}

void TouchDispatcher::touchBegan(int id, Vec2 point) {
  // A repeated "began" for a touch in progress restarts it.
  std::erase_if(active_, [id](const Active& a) { return a.touch.id == id; });
  Active active;
  active.touch.id = id;
  active.touch.location = active.touch.previousLocation = active.touch.startLocation = point;
  std::erase_if(fingers_, [id](const Finger& f) { return f.touch.id == id; });
  // The handlers as they stand now; changes made by handlers apply from the next touch.
  const std::vector<EntryPtr> order = handlers_;
  bool swallowed = false;
  for (const EntryPtr& e : order) {
    std::shared_ptr<const Node> keep;
    if (!callable(*e, true, keep)) continue;
    if (!e->fn(TouchEvent::Began, active.touch)) continue;
    active.claimers.push_back(e);
    if (e->swallows) {
      swallowed = true;
      break;
    }
  }
  const Touch touch = active.touch;
  if (!active.claimers.empty()) active_.push_back(std::move(active));
  if (!swallowed) fingerBegan(touch);
}

std::vector<Touch> TouchDispatcher::fingerTouches() const {
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) touches.push_back(f.touch);
  return touches;
}

void TouchDispatcher::fingerBegan(const Touch& touch) {
  fingers_.push_back({touch, {}});
  const std::vector<Touch> touches = fingerTouches();
  const std::vector<EntryPtr> order = allHandlers_;
  std::vector<EntryPtr> listeners;
  for (const EntryPtr& e : order) {
    std::shared_ptr<const Node> keep;
    if (!callable(*e, true, keep)) continue;
    listeners.push_back(e);
    e->allFn(TouchEvent::Began, touch, touches);
  }
  // A handler may have started or ended touches meanwhile: find this one again.
  for (Finger& f : fingers_)
    if (f.touch.id == touch.id) f.listeners = std::move(listeners);
}

void TouchDispatcher::fingerChanged(int id, Vec2 point, TouchEvent event) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.id == id; });
  if (it == fingers_.end()) return;
  it->touch.previousLocation = it->touch.location;
  it->touch.location = point;
  const Touch touch = it->touch;
  const std::vector<EntryPtr> listeners = it->listeners;
  const std::vector<Touch> touches = fingerTouches();
  if (event != TouchEvent::Moved) fingers_.erase(it);
  for (const EntryPtr& e : listeners) {
    std::shared_ptr<const Node> keep;
    if (callable(*e, false, keep)) e->allFn(event, touch, touches);
  }
}

void TouchDispatcher::touchMoved(int id, Vec2 point) {
  auto it = std::find_if(active_.begin(), active_.end(),
                         [id](const Active& a) { return a.touch.id == id; });
  if (it != active_.end()) {
    it->touch.previousLocation = it->touch.location;
    it->touch.location = point;
    // Copies: a handler may start or end other touches meanwhile.
    const Touch touch = it->touch;
    const std::vector<EntryPtr> claimers = it->claimers;
    for (const EntryPtr& e : claimers) {
      std::shared_ptr<const Node> keep;
      if (callable(*e, false, keep)) e->fn(TouchEvent::Moved, touch);
    }
  }
  fingerChanged(id, point, TouchEvent::Moved);
}

void TouchDispatcher::finish(int id, Vec2 point, TouchEvent event) {
  auto it = std::find_if(active_.begin(), active_.end(),
                         [id](const Active& a) { return a.touch.id == id; });
  if (it != active_.end()) {
    Active done = std::move(*it);
    active_.erase(it);
    done.touch.previousLocation = done.touch.location;
    done.touch.location = point;
    for (const EntryPtr& e : done.claimers) {
      std::shared_ptr<const Node> keep;
      if (callable(*e, false, keep)) e->fn(event, done.touch);
    }
  }
  fingerChanged(id, point, event);
}

void TouchDispatcher::touchEnded(int id, Vec2 point) { finish(id, point, TouchEvent::Ended); }

void TouchDispatcher::touchCancelled(int id, Vec2 point) {
  finish(id, point, TouchEvent::Cancelled);
}

void TouchDispatcher::cancelAll() {
  std::vector<Active> all = std::move(active_);
  active_.clear();
  for (Active& a : all)
    for (const EntryPtr& e : a.claimers) {
      std::shared_ptr<const Node> keep;
      if (callable(*e, false, keep)) e->fn(TouchEvent::Cancelled, a.touch);
    }
  std::vector<int> fingers;
  for (const Finger& f : fingers_) fingers.push_back(f.touch.id);
  for (int id : fingers) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.id == id; });
    if (it != fingers_.end()) fingerChanged(id, it->touch.location, TouchEvent::Cancelled);
  }
}

}  // namespace engine
