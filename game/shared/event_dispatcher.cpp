/*
 * Delivers queued events and due timers from tick, which runs on the scheduler while tickId_ is
 * nonzero. Registering a listener or timer starts the tick, but posting does not, so events posted
 * earlier wait in the queue until then. A listener may call back into the bus while it is being
 * notified, so tick walks copies and checks the live containers again before acting. Serial
 * numbers let it tell a replaced timer from the one it started with.
 */
#include "game/shared/event_dispatcher.h"

#include <algorithm>

#include "engine/core/scheduler.h"
#include "game/shared/debug.h"
#include "game/shared/trackback.h"

namespace game {

namespace {
class FunctionListener final : public EventListener {
 public:
  explicit FunctionListener(std::function<void(const std::string&, const json&)> fn)
      : fn_(std::move(fn)) {}
  void onUpdateEvent(const std::string& name, const json& data) override {
    // Calling an empty std::function would throw std::bad_function_call, so an empty one is
    // ignored.
    if (fn_) fn_(name, data);
  }

 private:
  std::function<void(const std::string&, const json&)> fn_;
};
}  // namespace

std::shared_ptr<EventListener> EventListener::make(
    std::function<void(const std::string&, const json&)> fn) {
  return std::make_shared<FunctionListener>(std::move(fn));
}

EventDispatcher::EventDispatcher(engine::Scheduler& scheduler) : scheduler_(scheduler) {}

// The scheduled callback captures this, so it has to be unscheduled before the object goes away.
EventDispatcher::~EventDispatcher() { stop(); }

void EventDispatcher::startUp() {
  // Every registration calls startUp, and without this check each would add another tick and the
  // timers would run too fast.
  if (tickId_ != 0) return;
  tickId_ = scheduler_.schedule(
      this, guarded("EventDispatcher tick", [this](float dt) { tick(dt); }), kTickInterval);
}

void EventDispatcher::stop() {
  if (tickId_ == 0) return;
  scheduler_.unschedule(tickId_);
  // Zero means not scheduled, so a second stop does nothing and startUp can schedule again.
  tickId_ = 0;
}

// A listener may call this during a tick: the remaining listeners and timers are then no longer
// found and are skipped. nextSerial_ keeps counting, so a timer added afterwards under an old key
// cannot match a serial from the running pass.
void EventDispatcher::reset() {
  queue_.clear();
  sets_.clear();
  timers_.clear();
  stop();
}

void EventDispatcher::registerTimeEvent(const std::string& key, double interval,
                                        const EventListenerPtr& listener, bool loop) {
  if (!listener) {
    cclog("?? nobody care about", key);
    return;
  }
  Timer& t = timers_[key];
  t = Timer{loop, 0, interval, listener, nextSerial_++};
  startUp();
}

void EventDispatcher::registerEvent(const std::string& name, const EventListenerPtr& listener) {
  if (!listener) {
    cclog("?? nobody care about", name);
    return;
  }
  ListenerSet& set = sets_[name];
  // Forget listeners that are gone while looking for this one.
  std::erase_if(set, [](const std::weak_ptr<EventListener>& w) { return w.expired(); });
  bool present = std::any_of(set.begin(), set.end(), [&](const std::weak_ptr<EventListener>& w) {
    return w.lock() == listener;
  });
  if (!present) set.push_back(listener);
  startUp();
}

void EventDispatcher::unRegisterAllEvent(const EventListenerPtr& listener) {
  // An expired weak pointer locks to null and would compare equal to a null listener, so null is
  // turned away first.
  if (!listener) return;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.listener.lock() == listener) {
      // Logged before the erase, because the key is destroyed with the entry.
      cclog("delete key is ", it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [name, set] : sets_) {
    auto before = set.size();
    std::erase_if(set, [&](const std::weak_ptr<EventListener>& w) { return w.lock() == listener; });
    if (set.size() != before) cclog("delete event is : ", name);
  }
}

void EventDispatcher::unRegisterEvent(const std::string& name, const EventListenerPtr& listener) {
  if (auto it = timers_.find(name); it != timers_.end()) timers_.erase(it);
  if (auto it = sets_.find(name); it != sets_.end()) {
    std::erase_if(it->second,
                  [&](const std::weak_ptr<EventListener>& w) { return w.lock() == listener; });
  }
}

void EventDispatcher::dipatchEvent(const std::string& name, json data) {
  // Null data becomes an empty object, so event listeners can index it as a table, while timer
  // listeners receive null.
  queue_.push_back(Event{name, data.is_null() ? json::object() : std::move(data)});
}

void EventDispatcher::notify(const std::weak_ptr<EventListener>& listener, const std::string& name,
                             const json& data) {
  // The locked pointer keeps the listener alive through the call, even if the callback drops its
  // last other owner.
  if (auto l = listener.lock()) l->onUpdateEvent(name, data);
}

bool EventDispatcher::isListening(const std::string& name, const EventListener* l) const {
  auto it = sets_.find(name);
  if (it == sets_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const std::weak_ptr<EventListener>& w) { return w.lock().get() == l; });
}

void EventDispatcher::tick(float dt) {
  // 1. At most one event: the oldest, to every listener of its name. The set is copied first,
  //    since a listener may change the sets; one removed meanwhile is not called.
  if (!queue_.empty()) {
    Event ev = std::move(queue_.front());
    // The event leaves the queue before delivery, so events posted by its listeners line up behind
    // the others and wait for a later tick.
    queue_.pop_front();
    if (auto it = sets_.find(ev.name); it != sets_.end()) {
      delivering_.assign(it->second.begin(), it->second.end());
      for (const auto& w : delivering_) {
        auto l = w.lock();
        if (l && isListening(ev.name, l.get())) l->onUpdateEvent(ev.name, ev.data);
      }
      delivering_.clear();
    }
  }
  // 2. Timers. The keys are taken first, since a listener may register or remove timers; a
  //    timer replaced during the pass (a new serial) is left alone.
  pass_.clear();
  // A timer registered by a timer callback is not in this list and starts counting on the next
  // tick. One registered by the event delivery above is already included.
  for (const auto& [key, t] : timers_) pass_.emplace_back(key, t.serial);
  size_t marked = 0;
  for (auto& [key, serial] : pass_) {
    auto it = timers_.find(key);
    if (it == timers_.end() || it->second.serial != serial) {
      // Zero marks an entry that needs no removal; real serials start at 1.
      serial = 0;
      continue;
    }
    Timer& t = it->second;
    t.elapsed += dt;
    bool fire = t.elapsed >= t.interval;
    if (fire) {
      // Keeping the remainder stops the period from drifting. With an interval of 0.02 and ticks
      // of 0.0167, the second tick reaches 0.0334, fires and leaves 0.0134, so the third reaches
      // 0.0301 and fires again.
      t.elapsed -= t.interval;
      // The callback may erase this timer and leave t dangling, so what is needed later is copied
      // out first.
      std::weak_ptr<EventListener> listener = t.listener;
      bool loop = t.loop;
      notify(listener, key, json());
      if (!loop) ++marked;
      else serial = 0;
    } else {
      serial = 0;
    }
  }
  if (marked == 0) return;
  for (const auto& [key, serial] : pass_) {
    if (serial == 0) continue;
    auto it = timers_.find(key);
    // A one-shot may register itself again under the same key from its callback. The new timer has
    // another serial, so it survives this removal.
    if (it != timers_.end() && it->second.serial == serial) timers_.erase(it);
  }
}

}  // namespace game
