// The town's tutorial plans by reached step (see town_guide_plan.h).
#include "game/town/town_guide_plan.h"

namespace game::town {

namespace {

// Both ends are inclusive, so a row for a single step repeats its number.
struct Row {
  int from, to;
  GuidePlan plan;
};

// Leaves `sequence` empty, so the plan ends in a plain pointer.
GuidePlan show(int board, int drama, int pointer, std::string_view target) {
  GuidePlan p;
  p.board = board;
  p.drama = drama;
  p.pointer = pointer;
  p.pointerTarget = target;
  return p;
}

// Leaves `pointer` at kNoStep; the pointer of such a plan is the one inside the sequence.
GuidePlan sequence(int board, int drama, GuideSequence s) {
  GuidePlan p;
  p.board = board;
  p.drama = drama;
  p.sequence = s;
  return p;
}

// The ranges ascend without overlapping, so a step matches one row at most; keep that when adding
// rows. Sequence values follow the field order of GuideSequence, with the board last: {100, 101,
// 103, "btn_pve", 102} plays drama 101, shows board 102 and points with step 103.
const Row kRows[] = {
    {0, 1, GuidePlan{.rename = true}},
    {3, 3, [] {
       // Same plan as step 4 plus the stored step, which sequence() has no parameter for.
       GuidePlan p = sequence(98, 99, {100, 101, 103, "btn_pve", 102});
       p.sendFirst = 4;
       return p;
     }()},
    {4, 4, sequence(98, 99, {100, 101, 103, "btn_pve", 102})},
    {101, 101, show(102, kNoStep, 103, "btn_pve")},
    {109, 109, sequence(199, 200, {201, 202, 204, "btn_shop", 203})},
    {201, 201, show(203, kNoStep, 204, "btn_shop")},
    {207, 305, show(300, 302, 303, "btn_formation")},
    {306, 399, sequence(397, 398, {399, 400, 402, "guide_node", kNoStep})},
    {505, 602, sequence(600, 601, {602, 603, 605, "btn_formation", 604})},
    {705, 800, sequence(800, 801, {802, 803, 805, "guide_node", 804})},
    {801, 801, show(804, kNoStep, 805, "guide_node")},
    // The board and the sequence's dialogue are both step 904 here.
    {820, 900, sequence(901, 902, {903, 904, 1001, "btn_formation", 904})},
    {1006, 1103, sequence(1100, 1101, {1102, 1103, 1105, "guide_node", 1104})},
    {1114, 1200, show(kNoStep, 1200, 1201, "main_reward_btn")},
    {1204, 1300, show(1299, 1300, 1301, "btn_merge")},
    {1305, 1400, show(1399, 1400, 1401, "btn_formation")},
    {1404, 1503, sequence(1500, 1501, {1502, 1503, 1505, "guide_node", 1504})},
    {1514, 1599, sequence(1600, 1602, {1603, 1604, 1606, "guide_node", 1605})},
};

}  // namespace

std::optional<GuidePlan> townGuidePlan(int reached) {
  // Step 850 falls in 820 to 900, while 810 lies between two rows and gets no plan.
  for (const Row& r : kRows) {
    if (reached >= r.from && reached <= r.to) return r.plan;
  }
  return std::nullopt;
}

}  // namespace game::town
