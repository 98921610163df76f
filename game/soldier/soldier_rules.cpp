/*
 * Computes two independent things from its arguments alone: the look of the ten gauge pips and the
 * list of attributes a soldier's step-up chain unlocks. The gauge is filled from level and cap
 * first, then a preview overwrites the pips it covers. The walk starts at the recipe row and
 * alternates between two tables, one naming the next piece and one describing it. Lookups that
 * find nothing end the walk, leaving whatever was gathered so far.
 */
#include "game/soldier/soldier_rules.h"

#include <algorithm>
#include <string>

#include "engine/platform/loose.h"
#include "game/soldier/workshop_rules.h"

namespace game::soldier {

namespace loose = engine::loose;

int wholeLevel(double value) { return loose::wholeInt(value, 0, 0, kLevelMax); }

std::array<PipState, kGaugePips> gaugePips(int level, int cap, std::optional<int> preview) {
  std::array<PipState, kGaugePips> pips{};
  const int lit = level - 1;
  const int open = cap - 1;
  for (int k = 1; k <= kGaugePips; ++k) {
    PipState& p = pips[static_cast<size_t>(k - 1)];
    p.visible = k <= lit || k > open;
    p.grey = k > open;
  }
  if (preview) {
    // Pips past the tenth show nothing, so the walk stops there.
    const int last = std::min(*preview, kGaugePips + 1);
    // Starting at level + 1 makes the first flashing pip the one right after the lit ones. With
    // level 3, cap 5 and preview 6, pips 1 and 2 are lit, 3 to 5 flash, and pip 5 loses the grey
    // it got above.
    for (int j = level + 1; j <= last; ++j) {
      const int k = j - 1;
      // Level 0 gives k = 0 on the first pass, which has no pip.
      if (k < 1 || k > kGaugePips) continue;
      pips[static_cast<size_t>(k - 1)] = PipState{true, false, true};
    }
  }
  return pips;
}

std::vector<UnlockEntry> unlockWalk(const SoldierKind& soldier, const json& recipes, const json& stepUps,
                                    const json& equips) {
  std::vector<UnlockEntry> out;
  const json* recipe = loose::find(recipes, recipeKeyOfSoldier(soldier.cid));
  if (!recipe) return out;
  std::string current = loose::idText(loose::field(*recipe, "original_id")).value_or(loose::numberText(soldier.cid));
  if (!loose::find(stepUps, current)) return out;
  // The hop limit also ends the walk when step-up rows lead back to each other.
  for (int hop = 0; hop < kUnlockWalkHops; ++hop) {
    const json* stepUp = loose::find(stepUps, current);
    if (!stepUp) break;
    const std::string next = loose::idText(loose::field(*stepUp, "end_equip_id")).value_or("");
    const json* row = next.empty() ? nullptr : loose::find(equips, next);
    if (!row) break;
    const json& extra = loose::field(*row, "extra_ability");
    if (extra.is_array() && extra.size() >= 3) {
      const json& a = extra.back();
      // Only the entry listed last is compared, so attributes A, B, A give three entries. Two
      // values that both fail to read as numbers count as equal.
      const bool repeat = !out.empty() && out.back().attr.is_array() && a.is_array() && out.back().attr.size() >= 2 &&
                          a.size() >= 2 && loose::toNumber(out.back().attr[0]) == loose::toNumber(a[0]) &&
                          loose::toNumber(out.back().attr[1]) == loose::toNumber(a[1]);
      if (!repeat) {
        UnlockEntry e;
        e.quality = loose::toNumber(loose::field(*row, "quality")).value_or(0);
        e.step = loose::toNumber(loose::field(*row, "step")).value_or(0);
        e.attr = a;
        // Quality outweighs step: a soldier of quality 3, step 2 has reached a piece of quality 2,
        // step 9, but not one of quality 3, step 3.
        e.isOpen = soldier.quality > e.quality || (soldier.quality == e.quality && soldier.step >= e.step);
        out.push_back(std::move(e));
      }
    }
    current = next;
  }
  return out;
}

}  // namespace game::soldier
