// The soldier pops' rules, free of screens: the ten pips of the refine degree gauge, and the
// attributes a soldier's step-up chain unlocks (the detail pop's list).
//
// Gauge: a soldier of refine level L (counting from 1) with cap C (`lv_limit`) shows pips 1 to
// L - 1 lit, L to C - 1 empty and C to 10 grey (a pip both below the level and above the cap is
// grey). A preview to level T makes pips L to T - 1 flash in the preview frame, in colour.
//
// Unlock walk: from the recipe's `original_id` (the soldier's own config id when the recipe has
// none) along `equip_step_up` (`end_equip_id`), at most 20 hops; a piece with three extra
// abilities or more unlocks its last one, listed unless the entry listed just before has the
// same attribute and value. An entry is reached when the soldier's quality is higher, or equal
// with its step at least the piece's. No recipe row, no start row or no next `equip` row ends
// the walk (an empty list when nothing was met).
#pragma once
#include <array>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::soldier {

using json = nlohmann::json;

inline constexpr int kGaugePips = 10;
// Levels are whole numbers 0..kLevelMax; the level tables end far below it.
inline constexpr int kLevelMax = 1000000;
inline constexpr int kUnlockWalkHops = 20;

struct PipState {
  bool visible = false;  // the fill shows
  bool grey = false;     // above the cap
  bool flashing = false; // previewed: the preview frame, flashing
  bool operator==(const PipState&) const = default;
};

// A level (or a level cap) from outside, read into 0..kLevelMax: 0 for any other number.
int wholeLevel(double value);

// Pips 1..10 (index 0..9) for a level and cap (both levels as wholeLevel reads them), with an
// optional preview target.
std::array<PipState, kGaugePips> gaugePips(int level, int cap, std::optional<int> preview = std::nullopt);

struct UnlockEntry {
  double quality = 0;
  json attr;  // [attribute id, value]
  double step = 0;
  bool isOpen = false;
};

struct SoldierKind {
  double cid = 0;
  double quality = 0;
  double step = 0;
};

std::vector<UnlockEntry> unlockWalk(const SoldierKind& soldier, const json& recipeTable,
                                    const json& stepUpTable, const json& equipTable);

}  // namespace game::soldier
