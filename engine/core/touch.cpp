#include "engine/core/touch.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

void TouchDispatcher::insertSorted(EntryPtr e) {
  // Before the first handler of the same or a higher priority: newest first among equals.
  auto it = std::lower_bound(handlers_.begin(), handlers_.end(), e->priority,
                             [](const EntryPtr& h, int p) { return h->priority < p; });
  handlers_.insert(it, std::move(e));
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

TouchDispatcher::EntryPtr TouchDispatcher::find(TouchHandlerId id) const {
  for (auto& h : handlers_)
    if (h->id == id) return h;
  return nullptr;
}

void TouchDispatcher::removeHandler(TouchHandlerId id) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [id](const EntryPtr& h) { return h->id == id; });
  if (it == handlers_.end()) return;
  (*it)->removed = true;
  handlers_.erase(it);
}

void TouchDispatcher::removeAllHandlers() {
  for (auto& h : handlers_) h->removed = true;
  handlers_.clear();
}

bool TouchDispatcher::hasHandler(TouchHandlerId id) const { return find(id) != nullptr; }

void TouchDispatcher::setPriority(TouchHandlerId id, int priority) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [id](const EntryPtr& h) { return h->id == id; });
  if (it == handlers_.end()) return;
  EntryPtr e = *it;
  handlers_.erase(it);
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
  // The handlers as they stand now; changes made by handlers apply from the next touch.
  const std::vector<EntryPtr> order = handlers_;
  for (const EntryPtr& e : order) {
    std::shared_ptr<const Node> keep;
    if (!callable(*e, true, keep)) continue;
    if (!e->fn(TouchEvent::Began, active.touch)) continue;
    active.claimers.push_back(e);
    if (e->swallows) break;
  }
  if (!active.claimers.empty()) active_.push_back(std::move(active));
}

void TouchDispatcher::touchMoved(int id, Vec2 point) {
  auto it = std::find_if(active_.begin(), active_.end(),
                         [id](const Active& a) { return a.touch.id == id; });
  if (it == active_.end()) return;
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

void TouchDispatcher::finish(int id, Vec2 point, TouchEvent event) {
  auto it = std::find_if(active_.begin(), active_.end(),
                         [id](const Active& a) { return a.touch.id == id; });
  if (it == active_.end()) return;
  Active done = std::move(*it);
  active_.erase(it);
  done.touch.previousLocation = done.touch.location;
  done.touch.location = point;
  for (const EntryPtr& e : done.claimers) {
    std::shared_ptr<const Node> keep;
    if (callable(*e, false, keep)) e->fn(event, done.touch);
  }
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
}

}  // namespace engine
