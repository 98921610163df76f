#include "engine/core/scheduler.h"

#include <cmath>

#include "engine/core/actions.h"

namespace engine {

namespace {
// Tolerance on "accumulated time reached the interval", so that n frames of a fixed dt reach
// an interval of n * dt despite float rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---- TimerList ------------------------------------------------------------------------------

TimerList::~TimerList() {
  if (scheduler_) scheduler_->deactivate(*this);
}

void TimerList::add(TimerId id, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay, uint64_t firstFrame) {
  auto t = std::make_unique<Timer>();
  t->id = id;
  t->fn = std::move(fn);
  t->interval = interval > 0 ? interval : 0;
  t->delay = delay > 0 ? delay : 0;
  t->firstFrame = firstFrame;
  t->forever = repeat == kRepeatForever;
  t->callsLeft = t->forever ? 0 : repeat + 1;
  t->delaying = t->delay > 0;
  timers_.push_back(std::move(t));
  ++live_;
}

void TimerList::markRemoved(Timer& t) {
  if (t.removed) return;
  t.removed = true;
  --live_;
  dirty_ = true;
}

bool TimerList::remove(TimerId id) {
  for (auto& t : timers_) {
    if (t->id == id && !t->removed) {
      markRemoved(*t);
      if (depth_ == 0) compact();
      return true;
    }
  }
  return false;
}

void TimerList::clear() {
  for (auto& t : timers_) markRemoved(*t);
  if (depth_ == 0) compact();
}

bool TimerList::contains(TimerId id) const {
  for (auto& t : timers_)
    if (t->id == id && !t->removed) return true;
  return false;
}

void TimerList::compact() {
  if (!dirty_) return;
  std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
  dirty_ = false;
}

void TimerList::tick(float dt, uint64_t frame) {
  ++depth_;
  // Timers appended during this loop were created in this frame: not considered.
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    Timer* t = timers_[i].get();
    if (t->removed || frame < t->firstFrame) continue;
    t->accumulated += dt;
    t->sinceLastCall += dt;
    bool fire = false;
    if (t->delaying) {
      if (t->accumulated + kTimeEpsilon >= t->delay) {
        fire = true;
        t->delaying = false;
        t->accumulated = std::max(0.0, t->accumulated - t->delay);
      }
    } else if (t->interval <= 0) {
      fire = true;
      t->accumulated = 0;
    } else if (t->accumulated + kTimeEpsilon >= t->interval) {
      fire = true;
      t->accumulated = std::max(0.0, t->accumulated - t->interval);
      if (t->accumulated >= t->interval) t->accumulated = std::fmod(t->accumulated, t->interval);
    }
    if (!fire) continue;
    const float elapsed = static_cast<float>(t->sinceLastCall);
    t->sinceLastCall = 0;
    if (!t->forever && --t->callsLeft == 0) {
      // Last call: the timer is gone before its callback runs (which may schedule anew).
      auto fn = std::move(t->fn);
      markRemoved(*t);
      fn(elapsed);
    } else {
      // The Timer object stays alive until compaction even if the callback removes it.
      t->fn(elapsed);
    }
  }
  --depth_;
  if (depth_ == 0) compact();
}

// ---- Scheduler ------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (TimerList* l : active_)
    if (l) l->scheduler_ = nullptr;
}

void Scheduler::activate(TimerList& list) {
  if (list.scheduler_ == this) return;
  if (list.scheduler_) list.scheduler_->deactivate(list);
  list.scheduler_ = this;
  list.slot_ = active_.size();
  active_.push_back(&list);
}

void Scheduler::deactivate(TimerList& list) {
  if (list.scheduler_ != this) return;
  active_[list.slot_] = nullptr;
  list.scheduler_ = nullptr;
  activeDirty_ = true;
  if (!updating_) compactActive();
}

void Scheduler::compactActive() {
  if (!activeDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < active_.size(); ++r) {
    TimerList* l = active_[r];
    if (!l) continue;
    l->slot_ = w;
    active_[w++] = l;
  }
  active_.resize(w);
  activeDirty_ = false;
}

void Scheduler::refresh(const void* owner, Owner& o) {
  if (!o.paused && !o.timers->empty())
    activate(*o.timers);
  else
    deactivate(*o.timers);
}

TimerId Scheduler::schedule(const void* owner, std::function<void(float)> fn, float interval,
                            unsigned repeat, float delay, bool paused) {
  auto [it, inserted] = owners_.try_emplace(owner);
  Owner& o = it->second;
  if (inserted) o.paused = paused;
  TimerId id = nextId_++;
  o.timers->add(id, std::move(fn), interval, repeat, delay, frame_ + 1);
  refresh(owner, o);
  return id;
}

// Owner-key timers are few (a handful of services and screens), so a scan is cheaper than
// keeping an index in step with timers that end by themselves.
Scheduler::Owner* Scheduler::ownerOf(TimerId id) {
  for (auto& [key, o] : owners_)
    if (o.timers->contains(id)) return &o;
  return nullptr;
}

void Scheduler::unschedule(TimerId id) {
  if (Owner* o = ownerOf(id)) {
    o->timers->remove(id);
    ownersDirty_ = true;
    if (!updating_) dropEmptyOwners();
  }
}

bool Scheduler::isScheduled(TimerId id) const {
  return const_cast<Scheduler*>(this)->ownerOf(id) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
  auto it = owners_.find(owner);
  if (it == owners_.end()) return;
  it->second.timers->clear();
  refresh(owner, it->second);
  ownersDirty_ = true;
  if (!updating_) dropEmptyOwners();
}

void Scheduler::unscheduleAll() {
  for (auto& [owner, o] : owners_) {
    o.timers->clear();
    refresh(owner, o);
  }
  ownersDirty_ = true;
  if (!updating_) dropEmptyOwners();
}

void Scheduler::dropEmptyOwners() {
  if (!ownersDirty_) return;
  // An owner's list is destroyed only outside update(), never while it ticks.
  std::erase_if(owners_, [](const auto& kv) {
    return kv.second.timers->empty() && !kv.second.paused;
  });
  ownersDirty_ = false;
}

void Scheduler::pauseTarget(const void* owner) {
  Owner& o = owners_[owner];
  o.paused = true;
  refresh(owner, o);
}

void Scheduler::resumeTarget(const void* owner) {
  auto it = owners_.find(owner);
  if (it == owners_.end()) return;
  it->second.paused = false;
  refresh(owner, it->second);
}

bool Scheduler::isTargetPaused(const void* owner) const {
  auto it = owners_.find(owner);
  return it != owners_.end() && it->second.paused;
}

void Scheduler::update(float dt) {
  ++frame_;
  updating_ = true;
  if (actions_) actions_->update(dt);
  // Lists activated during this loop are appended and wait for the next frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TimerList* l = active_[i];
    if (!l) continue;
    NodePtr keep;
    if (l->node_) keep = l->node_->weak_from_this().lock();
    l->tick(dt, frame_);
  }
  updating_ = false;
  // Lists left empty stop being stepped; owner entries without timers are dropped.
  for (TimerList* l : active_)
    if (l && l->empty()) {
      active_[l->slot_] = nullptr;
      l->scheduler_ = nullptr;
      activeDirty_ = true;
    }
  compactActive();
  ownersDirty_ = true;
  dropEmptyOwners();
}

}  // namespace engine
