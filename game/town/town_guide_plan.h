// The town's part of the tutorial chain: for the step the player has reached, what the town
// plays (`checkGuide` of the town's map view runs the plan).
//
// A plan is: the rename pop (steps 0 and 1), or a task board first (or none), a step stored on
// the server before that board (step 3 stores 4), a story dialogue (or none), and then either a
// pointer on a button of the interface layer or a drama-then-pointer sequence (a, b, c, target,
// d): when the row of step a names a building ("npc_id"), the campaign button waits to walk the
// avatar there first, then dialogue b plays, board d shows and pointer c points at the target;
// without one the dialogue, board and pointer follow at once. Ranges include both ends; steps
// not in the table (-1, 2, 5..100, ...) do nothing.
#pragma once
#include <optional>
#include <string_view>

namespace game::town {

inline constexpr int kNoStep = -1;

struct GuideSequence {
  int a = kNoStep;  // the step whose row may name a building to walk to; pointed at first
  int drama = kNoStep;
  int pointer = kNoStep;
  std::string_view target;
  int board = kNoStep;  // kNoStep: none
};

struct GuidePlan {
  bool rename = false;
  int board = kNoStep;
  int sendFirst = kNoStep;
  int drama = kNoStep;
  // After the dialogue (or at once without one): a pointer, or a sequence.
  int pointer = kNoStep;
  std::string_view pointerTarget;
  std::optional<GuideSequence> sequence;
};

// The plan of a reached step; nothing for a step the town plays no part in.
std::optional<GuidePlan> townGuidePlan(int reached);

}  // namespace game::town
