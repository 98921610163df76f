// Timers stepped once per frame by the director.
//
// Timing of one timer (interval i, delay d, repeat r):
// - It is first considered in the frame after the one it was created in: a timer created during
//   a frame (from any callback) never fires in that frame.
// - Each frame adds the frame's dt to the timer's accumulated time. With a delay, the first call
//   happens in the first frame where the accumulated time reaches d (the delay is then taken
//   off the accumulated time); after that, or without a delay:
//   - i == 0: one call every frame;
//   - i > 0: at most one call per frame, in each frame where the accumulated time reaches i;
//     i is then subtracted, so the calls keep the interval's rate on average even when frames
//     are a little shorter or longer than i. A backlog of more than one interval (a long
//     frame) is dropped rather than replayed.
// - The callback gets the time elapsed since its previous call (since its creation for the
//   first call), so the values it receives add up to the real elapsed time.
// - It is called r + 1 times (kRepeatForever: until unscheduled), then removed.
// - A callback may schedule and unschedule anything, itself included; an unscheduled timer
//   never fires again, even later in the same frame.
//
// Owners: node timers live in their node (Node::schedule) and run while the node is running and
// not paused; other timers belong to an owner key (any pointer, or none) held here. Order within
// a frame: the ActionManager first, then the timer lists in the order they became active, each
// list's timers in the order they were created.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class ActionManager;

// The timers of one owner.
class TimerList {
 public:
  explicit TimerList(Node* node = nullptr) : node_(node) {}
  ~TimerList();
  TimerList(const TimerList&) = delete;
  TimerList& operator=(const TimerList&) = delete;

  // `firstFrame`: the first scheduler frame in which the timer may fire.
  void add(TimerId id, std::function<void(float)> fn, float interval, unsigned repeat, float delay,
           uint64_t firstFrame);
  bool remove(TimerId id);
  void clear();
  bool contains(TimerId id) const;
  bool empty() const { return live_ == 0; }
  void tick(float dt, uint64_t frame);

 private:
  friend class Scheduler;
  friend class Node;
  struct Timer {
    TimerId id;
    std::function<void(float)> fn;
    double interval;
    double delay;
    double accumulated = 0;
    double sinceLastCall = 0;
    uint64_t firstFrame;
    unsigned callsLeft;  // ignored when forever
    bool forever;
    bool delaying;
    bool removed = false;
  };
  void markRemoved(Timer& t);
  void compact();

  std::vector<std::unique_ptr<Timer>> timers_;
  Node* node_;
  Scheduler* scheduler_ = nullptr;  // where the list is registered, if anywhere
  size_t slot_ = 0;
  size_t live_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The action manager stepped at the start of every update.
  void setActionManager(ActionManager* actions) { actions_ = actions; }

  // A timer of an owner key (null for an ownerless timer). Ids are unique in this scheduler.
  TimerId schedule(const void* owner, std::function<void(float)> fn, float interval,
                   unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
  // An ownerless timer, repeating until unscheduled, as the game's script entries are.
  TimerId schedule(std::function<void(float)> fn, float interval, bool paused = false) {
    return schedule(nullptr, std::move(fn), interval, kRepeatForever, 0, paused);
  }
  void unschedule(TimerId id);
  bool isScheduled(TimerId id) const;
  void unscheduleAllForTarget(const void* owner);
  // Pausing an owner key holds all its timers (their time does not accumulate).
  void pauseTarget(const void* owner);
  void resumeTarget(const void* owner);
  bool isTargetPaused(const void* owner) const;
  // Drops every owner-key timer (node timers stay with their nodes).
  void unscheduleAll();

  // One frame: actions, then timers.
  void update(float dt);
  // The number of the frame being (or last) updated; the first update is frame 1.
  uint64_t frame() const { return frame_; }
  bool isUpdating() const { return updating_; }

 private:
  friend class Node;
  friend class TimerList;
  struct Owner {
    std::unique_ptr<TimerList> timers = std::make_unique<TimerList>();
    bool paused = false;
  };
  void activate(TimerList& list);
  void deactivate(TimerList& list);
  void refresh(const void* owner, Owner& o);
  void compactActive();
  Owner* ownerOf(TimerId id);
  void dropEmptyOwners();

  ActionManager* actions_ = nullptr;
  std::vector<TimerList*> active_;  // null slots are removed lists, compacted after updates
  std::unordered_map<const void*, Owner> owners_;
  bool ownersDirty_ = false;  // some owner entry may have no timers left
  TimerId nextId_ = 1;
  uint64_t frame_ = 0;
  bool updating_ = false;
  bool activeDirty_ = false;
};

}  // namespace engine
