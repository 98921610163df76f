#include "host/ui/state_machine.h"

#include <fmt/format.h>

namespace host {

const char* toString(FsmResult r) {
  switch (r) {
    case FsmResult::Succeeded: return "succeeded";
    case FsmResult::NoTransition: return "no transition";
    case FsmResult::Cancelled: return "cancelled";
    case FsmResult::Pending: return "pending";
    case FsmResult::InvalidTransition: return "invalid transition";
    case FsmResult::PendingTransition: return "pending transition";
    case FsmResult::UnknownEvent: return "unknown event";
  }
  return "?";
}

struct FsmTransition::Core {
  std::string current;
  // event name -> (from state -> to state); "*" as from matches any state.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> events;
  std::map<std::string, StateMachine::BeforeFn, std::less<>> before;
  std::map<std::string, StateMachine::LeaveFn, std::less<>> leave;
  std::map<std::string, StateMachine::EnterFn, std::less<>> enter;
  std::map<std::string, StateMachine::AfterFn, std::less<>> after;
  StateMachine::ErrorFn error;

  // The held transition: its event and a serial that tells stale handles apart.
  bool held = false;
  FsmEvent heldEvent;
  uint64_t serial = 0;

  const std::string* target(const std::string& event) const {
    auto e = events.find(event);
    if (e == events.end()) return nullptr;
    auto t = e->second.find(current);
    if (t == e->second.end()) t = e->second.find(StateMachine::kAnyState);
    return t == e->second.end() ? nullptr : &t->second;
  }

  // Callbacks are copied before the call so that a callback may replace itself.
  bool runBefore(const FsmEvent& ev) {
    auto it = before.find(ev.name);
    if (it == before.end() || !it->second) return true;
    auto fn = it->second;
    return fn(ev);
  }
  FsmLeave runLeave(const FsmEvent& ev) {
    auto it = leave.find(ev.from);
    if (it == leave.end() || !it->second) return FsmLeave::Go;
    auto fn = it->second;
    return fn(ev);
  }
  void runEnter(const FsmEvent& ev) {
    auto it = enter.find(ev.to);
    if (it == enter.end() || !it->second) return;
    auto fn = it->second;
    fn(ev);
  }
  void runAfter(const FsmEvent& ev) {
    auto it = after.find(ev.name);
    if (it == after.end() || !it->second) return;
    auto fn = it->second;
    fn(ev);
  }
  FsmResult fail(const FsmEvent& ev, FsmResult r, const std::string& msg) {
    if (error) {
      auto fn = error;
      fn(ev, r, msg);
    }
    return r;
  }

  // Finishes the held transition (the state becomes its to-state). Returns false when nothing
  // with this serial is held.
  bool complete(uint64_t s) {
    if (!held || s != serial) return false;
    held = false;
    ++serial;
    FsmEvent ev = std::move(heldEvent);
    current = ev.to;
    runEnter(ev);
    runAfter(ev);
    return true;
  }
  void drop(uint64_t s) {
    if (!held || s != serial) return;
    held = false;
    ++serial;
    FsmEvent ev = std::move(heldEvent);
    runAfter(ev);
  }
};

FsmResult FsmTransition::operator()() const {
  auto core = core_.lock();
  // Keep the core alive while callbacks run, even if one of them destroys the machine.
  if (!core || !core->complete(serial_)) return FsmResult::InvalidTransition;
  return FsmResult::Succeeded;
}

void FsmTransition::cancel() const {
  if (auto core = core_.lock()) core->drop(serial_);
}

bool FsmTransition::valid() const {
  auto core = core_.lock();
  return core && core->held && core->serial == serial_;
}

StateMachine::StateMachine(std::string initial) : core_(std::make_shared<FsmTransition::Core>()) {
  core_->current = std::move(initial);
}

StateMachine::~StateMachine() = default;

void StateMachine::addEvent(const FsmEventDef& def) {
  auto& map = core_->events[def.name];
  if (def.from.empty()) {
    map[std::string(kAnyState)] = def.to;
    return;
  }
  for (const auto& f : def.from) map[f] = def.to;
}

void StateMachine::addEvents(const std::vector<FsmEventDef>& defs) {
  for (const auto& d : defs) addEvent(d);
}

void StateMachine::onBefore(const std::string& event, BeforeFn fn) { core_->before[event] = std::move(fn); }
void StateMachine::onLeave(const std::string& state, LeaveFn fn) { core_->leave[state] = std::move(fn); }
void StateMachine::onEnter(const std::string& state, EnterFn fn) { core_->enter[state] = std::move(fn); }
void StateMachine::onAfter(const std::string& event, AfterFn fn) { core_->after[event] = std::move(fn); }
void StateMachine::onError(ErrorFn fn) { core_->error = std::move(fn); }

const std::string& StateMachine::current() const { return core_->current; }

bool StateMachine::hasEvent(const std::string& event) const {
  return core_->events.find(event) != core_->events.end();
}

bool StateMachine::can(const std::string& event) const {
  return !core_->held && core_->target(event) != nullptr;
}

bool StateMachine::inTransition() const { return core_->held; }

FsmTransition StateMachine::transition() const {
  if (!core_->held) return {};
  return FsmTransition(core_, core_->serial);
}

void StateMachine::cancelTransition() {
  if (core_->held) core_->drop(core_->serial);
}

void StateMachine::setState(const std::string& state) {
  if (core_->held) {
    core_->held = false;
    ++core_->serial;
  }
  core_->current = state;
}

FsmResult StateMachine::fire(const std::string& event) {
  auto core = core_;  // callbacks may destroy the machine
  FsmEvent ev{event, core->current, {}};
  if (!hasEvent(event)) {
    return core->fail(ev, FsmResult::UnknownEvent, fmt::format("unknown event {}", event));
  }
  if (core->held) {
    return core->fail(ev, FsmResult::PendingTransition,
                      fmt::format("event {} inappropriate because transition {} did not complete",
                                  event, core->heldEvent.name));
  }
  const std::string* to = core->target(event);
  if (!to) {
    return core->fail(ev, FsmResult::InvalidTransition,
                      fmt::format("event {} inappropriate in current state {}", event, core->current));
  }
  ev.to = *to;

  if (!core->runBefore(ev)) return FsmResult::Cancelled;
  if (ev.from == ev.to) {
    core->runAfter(ev);
    return FsmResult::NoTransition;
  }

  // Mark the transition as held while "leave" runs, so that the callback can take the handle
  // (and even complete it at once) and no other event slips in meanwhile.
  core->held = true;
  core->heldEvent = ev;
  uint64_t serial = core->serial;
  FsmLeave leave = core->runLeave(ev);
  if (!core->held || core->serial != serial) {
    // The callback already completed or dropped the transition itself.
    return core->current == ev.to ? FsmResult::Succeeded : FsmResult::Cancelled;
  }
  switch (leave) {
    case FsmLeave::Cancel:
      core->held = false;
      ++core->serial;
      return FsmResult::Cancelled;
    case FsmLeave::Hold:
      return FsmResult::Pending;
    case FsmLeave::Go:
      core->complete(serial);
      return FsmResult::Succeeded;
  }
  return FsmResult::Succeeded;
}

}  // namespace host
