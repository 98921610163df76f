/*
 * Delivers touches to two kinds of handlers: targeted ones, which claim a touch by returning true
 * at Began, and all-touch ones, which are told about touches no claimer swallowed. touchBegan asks
 * the targeted handlers in serving order and records the claimers; later moves, ends and cancels
 * go to those claimers first, then to the listeners recorded when the finger began. Handlers can
 * call back into the dispatcher, so the loops run over copies of shared entries, and callable()
 * checks each entry just before its call. Serving order is priority order, adjusted by the drawing
 * order of nodes marked as covers.
 */
#include "engine/core/touch.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

namespace {

// The nodes from the tree's root down to `node`.
std::vector<const Node*> pathTo(const Node& node) {
  std::vector<const Node*> path;
  for (const Node* n = &node; n; n = n->getParent()) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

// Position among the siblings; a node that is not found gets the child count, which places it
// after them all.
size_t indexIn(const Node& parent, const Node* child) {
  const auto& children = parent.getChildren();
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == child) return i;
  return children.size();
}

}  // namespace

// Finds where the two root-to-node paths part. For root, P, A and root, P, B they part at index 2,
// so A and B are compared as children of P. Nodes in different trees have no order, so the answer
// is false both ways round; the equal roots also guarantee that i is at least 1 when pa[i - 1] is
// read.
bool drawnBefore(const Node& a, const Node& b) {
  if (&a == &b) return false;
  const std::vector<const Node*> pa = pathTo(a), pb = pathTo(b);
  if (pa.front() != pb.front()) return false;
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  // An ancestor draws itself after its children of negative z and before the others.
  if (i == pa.size()) return pb[i]->getZOrder() >= 0;
  if (i == pb.size()) return pa[i]->getZOrder() < 0;
  // Siblings are kept in drawing order.
  const Node& parent = *pa[i - 1];
  return indexIn(parent, pa[i]) < indexIn(parent, pb[i]);
}

// A cover's own subtree does not count as beneath it, even a child of negative z that is drawn
// before it.
bool liesBeneath(const Node& node, const Node& cover) {
  for (const Node* n = &node; n; n = n->getParent())
    if (n == &cover) return false;
  return drawnBefore(node, cover);
}

// Relies on the list being sorted by ascending priority. Inserting a 5 into 0, 5, 5, 9 puts it at
// index 1, ahead of both older fives.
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
  // The weak reference leaves the node's lifetime alone. `tied` tells a handler that never had a
  // node, which stays callable, from one whose node has died, which does not.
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
  // An empty handler becomes a do-nothing one: fingerBegan can call it without a check, and
  // setCovers still recognises the entry by its non-empty allFn.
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
  // A touch in progress may still hold this entry among its claimers or listeners; the flag stops
  // calls there at once.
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

// The entry leaves the list before its priority changes, so the list stays sorted. Setting the
// same priority again still moves it ahead of its equals.
void TouchDispatcher::setPriority(TouchHandlerId id, int priority) {
  EntryPtr e = find(id);
  if (!e) return;
  std::erase(listOf(*e), e);
  e->priority = priority;
  insertSorted(std::move(e));
}

// An unknown id also gives 0, so use hasHandler to tell it from a real priority of 0.
int TouchDispatcher::getPriority(TouchHandlerId id) const {
  auto e = find(id);
  return e ? e->priority : 0;
}

void TouchDispatcher::setSwallows(TouchHandlerId id, bool swallows) {
  if (auto e = find(id)) e->swallows = swallows;
}

// Only a targeted handler tied to a node can cover; for others the flag stays false.
void TouchDispatcher::setCovers(TouchHandlerId id, bool covers) {
  if (auto e = find(id)) e->covers = covers && e->tied && !e->allFn;
}

// A touch is listed here only after its Began calls have finished, and no longer once its Ended or
// Cancelled calls start. The pointers do not keep the nodes alive.
std::vector<const Node*> TouchDispatcher::claimingNodes(int id) const {
  std::vector<const Node*> nodes;
  for (const Active& a : active_) {
    if (a.touch.id != id) continue;
    for (const EntryPtr& e : a.claimers)
      if (auto n = e->node.lock()) nodes.push_back(n.get());
  }
  return nodes;
}

std::vector<const Node*> TouchDispatcher::servingNodes() const {
  std::vector<const Node*> nodes;
  for (const EntryPtr& e : servingOrder()) {
    std::shared_ptr<const Node> keep;
    if (callable(*e, true, keep) && keep) nodes.push_back(keep.get());
  }
  return nodes;
}

std::vector<TouchDispatcher::EntryPtr> TouchDispatcher::servingOrder() const {
  std::vector<EntryPtr> order = handlers_;
  // The covers that take part in this touch.
  std::vector<std::shared_ptr<const Node>> covers;
  for (const EntryPtr& e : order) {
    std::shared_ptr<const Node> node;
    if (e->covers && callable(*e, true, node) && node) covers.push_back(std::move(node));
  }
  if (covers.empty()) return order;
  // Each handler goes after the covers it lies beneath (priority order within a depth).
  std::vector<std::pair<size_t, EntryPtr>> ranked;
  ranked.reserve(order.size());
  for (EntryPtr& e : order) {
    // Depth counts the covers above the handler's node. With one cover at priority 0 and a handler
    // beneath it at priority -1, the depths are 0 and 1, so the cover is asked first despite its
    // later priority. Handlers without a live node keep depth 0.
    size_t depth = 0;
    if (auto node = e->node.lock())
      for (const auto& cover : covers)
        if (cover != node && liesBeneath(*node, *cover)) ++depth;
    ranked.emplace_back(depth, std::move(e));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (size_t i = 0; i < ranked.size(); ++i) order[i] = std::move(ranked[i].second);
  return order;
}

// Whether the handler may be called; `keep` holds its node alive through the call, so a node
// that removes itself from inside its handler survives until the handler returns.
bool TouchDispatcher::callable(const Entry& e, bool atBegan, std::shared_ptr<const Node>& keep) {
  if (e.removed) return false;
  if (!e.tied) return true;
  keep = e.node.lock();
  if (!keep) return false;
  // Running and visible matter only at Began: a node hidden in mid-touch still gets the moves and
  // the end.
  return !atBegan || (keep->isRunning() && keep->isVisibleInTree());
}

void TouchDispatcher::touchBegan(int id, Vec2 point) {
  // A repeated "began" for a touch in progress restarts it.
  std::erase_if(active_, [id](const Active& a) { return a.touch.id == id; });
  Active active;
  active.touch.id = id;
  active.touch.location = active.touch.previousLocation = active.touch.startLocation = point;
  // A swallowed restart never reaches fingerBegan, so the old finger has to go here or it would
  // stay listed.
  std::erase_if(fingers_, [id](const Finger& f) { return f.touch.id == id; });
  // The handlers as they stand now; changes made by handlers apply from the next touch.
  const std::vector<EntryPtr> order = servingOrder();
  bool swallowed = false;
  for (const EntryPtr& e : order) {
    std::shared_ptr<const Node> keep;
    if (!callable(*e, true, keep)) continue;
    if (!e->fn(TouchEvent::Began, active.touch)) continue;
    active.claimers.push_back(e);
    // Read after the call, so a handler can change its own swallowing from inside Began.
    // Swallowing takes effect only with a claim; until then several handlers may claim the same
    // touch.
    if (e->swallows) {
      swallowed = true;
      break;
    }
  }
  // Copied because `active` may be moved from on the next line.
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
  // Added before the list is copied, so listeners find the new touch among `touches`.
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
  // Taken before the erase below: when one of two fingers lifts, listeners still see both, the
  // lifted one at its final point.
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
    // Taken out of active_ before any call, so a handler that cancels or restarts touches cannot
    // reach this one a second time.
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
  // A moved-from vector has no guaranteed contents; clearing makes it surely empty before handlers
  // run.
  active_.clear();
  for (Active& a : all)
    for (const EntryPtr& e : a.claimers) {
      std::shared_ptr<const Node> keep;
      if (callable(*e, false, keep)) e->fn(TouchEvent::Cancelled, a.touch);
    }
  std::vector<int> fingers;
  // Ids are collected first because fingerChanged erases from fingers_, and each is looked up
  // again since a handler may have ended it already.
  for (const Finger& f : fingers_) fingers.push_back(f.touch.id);
  for (int id : fingers) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.id == id; });
    if (it != fingers_.end()) fingerChanged(id, it->touch.location, TouchEvent::Cancelled);
  }
}

}  // namespace engine
