// A finite-state machine with named events, asynchronous (held) transitions and four kinds of
// callbacks.
//
// An event names the states it may fire from (a list, or "*" for any state) and the state it
// leads to. Firing it runs, in this order:
//   1. the "before" callback of the event, which may cancel it (return false);
//   2. when the event leads to the state it starts from, only the "after" callback (NoTransition);
//   3. the "leave" callback of the current state, which may let the transition go on, cancel it,
//      or hold it: the event then returns Pending with the state unchanged, and the handle
//      (`transition()`) completes it when called or drops it with `cancel()`;
//   4. the state changes, then the "enter" callback of the new state and the "after" callback
//      of the event run.
// While a transition is held every event is refused (`can` is false, `fire` gives
// PendingTransition). Dropping a held transition keeps the state and still runs the "after"
// callback of the event, so an after-step can see (with `can`) that its event did not happen.
//
// Errors are result codes: an unknown event or one that is not valid from the current state
// changes nothing and is reported to the caller (and to the optional error callback).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class StateMachine;

// The event being fired, as the callbacks see it.
struct FsmEvent {
  std::string name;
  std::string from;
  std::string to;
};

enum class FsmResult {
  Succeeded,          // the state changed
  NoTransition,       // the event leads to the current state; only "after" ran
  Cancelled,          // a "before" or "leave" callback cancelled it
  Pending,            // the "leave" callback holds the transition
  InvalidTransition,  // the event is not valid from the current state
  PendingTransition,  // refused: an earlier transition is still held
  UnknownEvent,       // no event of that name
};

const char* toString(FsmResult r);

// What a "leave" callback decides.
enum class FsmLeave { Go, Hold, Cancel };

// Handle of a held transition. Copies refer to the same transition; once it has been completed
// or dropped (or the machine is gone) every call does nothing.
class FsmTransition {
 public:
  FsmTransition() = default;
  // Completes the transition: Succeeded, or InvalidTransition for a handle that no longer
  // refers to the held transition.
  FsmResult operator()() const;
  // Drops the transition: the state stays and the event's "after" callback runs.
  void cancel() const;
  // True while this handle refers to the transition being held.
  bool valid() const;
  explicit operator bool() const { return valid(); }

 private:
  friend class StateMachine;
  struct Core;
  FsmTransition(std::weak_ptr<Core> core, uint64_t serial) : core_(std::move(core)), serial_(serial) {}
  std::weak_ptr<Core> core_;
  uint64_t serial_ = 0;
};

struct FsmEventDef {
  std::string name;
  std::vector<std::string> from;  // {"*"} for any state
  std::string to;
};

class StateMachine {
 public:
  static constexpr std::string_view kAnyState = "*";
  static constexpr std::string_view kNoState = "none";

  using BeforeFn = std::function<bool(const FsmEvent&)>;
  using LeaveFn = std::function<FsmLeave(const FsmEvent&)>;
  using EnterFn = std::function<void(const FsmEvent&)>;
  using AfterFn = std::function<void(const FsmEvent&)>;
  using ErrorFn = std::function<void(const FsmEvent&, FsmResult, const std::string& message)>;

  // Starts in `initial` ("none" by default); no callback runs for the initial state.
  explicit StateMachine(std::string initial = std::string(kNoState));
  ~StateMachine();
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Adds an event; an event added again under the same name adds more from-states to it
  // (each with its own to-state).
  void addEvent(const FsmEventDef& def);
  void addEvents(const std::vector<FsmEventDef>& defs);

  void onBefore(const std::string& event, BeforeFn fn);
  void onLeave(const std::string& state, LeaveFn fn);
  void onEnter(const std::string& state, EnterFn fn);
  void onAfter(const std::string& event, AfterFn fn);
  void onError(ErrorFn fn);

  FsmResult fire(const std::string& event);

  const std::string& current() const;
  bool is(std::string_view state) const { return current() == state; }
  // The event is valid from the current state and no transition is held.
  bool can(const std::string& event) const;
  bool cannot(const std::string& event) const { return !can(event); }
  bool hasEvent(const std::string& event) const;
  bool inTransition() const;
  // The held transition, or an empty handle.
  FsmTransition transition() const;
  // Drops the held transition, if any (as `transition().cancel()`).
  void cancelTransition();
  // Sets the state without firing anything and drops a held transition without callbacks.
  void setState(const std::string& state);

 private:
  friend class FsmTransition;
  std::shared_ptr<FsmTransition::Core> core_;
};

}  // namespace host
