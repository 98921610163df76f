// Internal to engine/core: the actions and timers a node owns, and its place in the director's
// ActionManager and Scheduler while it runs.
#pragma once
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"

namespace engine {

struct Node::Tasks {
  explicit Tasks(Node* node) : timers(node) {}

  // Running actions in start order. While a step loop runs (depth > 0) dropped actions leave
  // a null slot and wait in `dropped`, so the action being stepped stays alive.
  std::vector<ActionPtr> actions;
  std::vector<ActionPtr> dropped;
  size_t liveActions = 0;
  int actionDepth = 0;
  ActionManager* actionManager = nullptr;  // where the node is active, if anywhere
  size_t actionSlot = 0;

  TimerList timers;
  TimerId nextTimerId = 1;
  TimerId updateTimer = 0;
};

}  // namespace engine
