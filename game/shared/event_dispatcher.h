// The event bus (`EventDispatcher`): named events from producers to listeners, and named
// interval timers, both driven by one scheduler tick of the bus's own (every 0.0167 s).
//
// - An event posted with dipatchEvent waits in a queue; each tick delivers at most one event
//   (the oldest) to every listener of its name, so a burst drains one per tick in posting order.
// - Each tick then advances every timer; a timer whose elapsed time reaches its interval gives
//   up one interval and notifies its listener with (key, nothing); a one-shot timer is removed
//   after the pass. A timer fires at most once per tick.
// - Listeners are objects (EventListener) known by identity: a set holds each one once. The bus
//   holds them weakly: a listener that was dropped is skipped and forgotten, so a closed screen
//   is never called. A function listener is made with EventListener::make and lives as long as
//   the caller keeps the returned pointer.
// - The tick starts with the first registration (or startUp) and runs until stop or reset.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace engine {
class Scheduler;
}

namespace game {

using json = nlohmann::json;

class EventListener {
 public:
  virtual ~EventListener() = default;
  // Called with the event name (or timer key) and the data (nothing for a timer).
  virtual void onUpdateEvent(const std::string& name, const json& data) = 0;

  // A listener that calls `fn`.
  static std::shared_ptr<EventListener> make(std::function<void(const std::string&, const json&)> fn);
};

using EventListenerPtr = std::shared_ptr<EventListener>;

class EventDispatcher {
 public:
  // The bus ticks on `scheduler` while started.
  explicit EventDispatcher(engine::Scheduler& scheduler);
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The period of the bus's tick, in seconds.
  static constexpr float kTickInterval = 0.0167f;

  // Creates (or replaces) the timer under key with elapsed 0 and starts the tick. A missing
  // listener logs "?? nobody care about <key>" and changes nothing.
  void registerTimeEvent(const std::string& key, double interval, const EventListenerPtr& listener,
                         bool loop = false);
  // Adds the listener to the event's set (once) and starts the tick.
  void registerEvent(const std::string& name, const EventListenerPtr& listener);
  // Removes every timer of the listener and the listener from every event's set.
  void unRegisterAllEvent(const EventListenerPtr& listener);
  // Removes the timer whose key is name (whatever its listener) and the listener from the set
  // of the event name.
  void unRegisterEvent(const std::string& name, const EventListenerPtr& listener);
  // Queues the event (nothing given: an empty table). Does not start the tick.
  void dipatchEvent(const std::string& name, json data = json::object());

  void startUp();
  // Ends the tick; the queue, the sets and the timers stay.
  void stop();
  // Empties the queue, the sets and the timers, then stops.
  void reset();
  bool isRunning() const { return tickId_ != 0; }

  // One tick of the bus (the scheduler calls it; tests may too).
  void tick(float dt);

 private:
  struct Event {
    std::string name;
    json data;
  };
  struct Timer {
    bool loop = false;
    double elapsed = 0;
    double interval = 0;
    std::weak_ptr<EventListener> listener;
    uint64_t serial = 0;
  };
  using ListenerSet = std::vector<std::weak_ptr<EventListener>>;

  static void notify(const std::weak_ptr<EventListener>& listener, const std::string& name,
                     const json& data);
  bool isListening(const std::string& name, const EventListener* l) const;

  engine::Scheduler& scheduler_;
  engine::TimerId tickId_ = 0;
  std::deque<Event> queue_;  // oldest first
  std::map<std::string, ListenerSet, std::less<>> sets_;
  std::map<std::string, Timer, std::less<>> timers_;
  uint64_t nextSerial_ = 1;
  // Reused by tick so a pass over the timers allocates nothing once warmed up.
  std::vector<std::pair<std::string, uint64_t>> pass_;
  std::vector<std::weak_ptr<EventListener>> delivering_;
};

}  // namespace game
