// The rules of the walkable town map, kept apart from its drawing so they can be tested
// headless: what a cell's event number means, the town's one walk grid with its path query,
// what a tap on the map decides, the repeat-tap gate, and which way a walker faces.
//
// Cells: (column, row), both from 0, rows from the top, as the tile map counts them. The grid
// and the paths count from 1 ((column + 1, row + 1)). An event number is the tile id of the
// cell in the map's layer "event": 0 blocked, 1 and 2 ground (2 draws a walker half hidden
// behind scenery), 3..19 a building's entrance, 20..39 a building's ground, 40..83 the building
// itself (blocked), 84 and above blocked scenery.
//
// Paths: `TownWays::findWay` searches from the destination to the origin with the toolkit's A*
// (Manhattan estimate, no corner cutting past a blocked side), so the path the finder builds
// back from its end comes out in walking order. A blocked destination is replaced by the
// finder's own walkable choice (or gives no path); a blocked origin gives none; equal cells give
// none. The grid is built once; a search leaves its scores in the cells it reaches and the next
// one overwrites them, so searches need no reset (they never overlap: one thread, each runs to
// completion inside the call).
//
// Facing: the angle to the next point (counter-clockwise from the right, y up) falls into one
// of eight 45° sectors centred on the compass directions; an angle exactly on a boundary belongs
// to the sector counter-clockwise of it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "game/shared/astar/agrid.h"
#include "game/shared/astar/astar.h"

namespace game::town {

inline constexpr int kEventGround = 1;
inline constexpr int kEventBehind = 2;  // ground where a walker is drawn at kBehindOpacity
inline constexpr int kEventFirstBuildingGround = 20;
inline constexpr int kEventFirstBuildingBody = 40;
inline constexpr int kEventFirstScenery = 84;
inline constexpr uint8_t kBehindOpacity = 50;

inline constexpr float kStepSeconds = 0.15f;    // one cell of a walk
inline constexpr float kTapRepeatSquared = 100;  // a tap this close to the last one is a repeat
inline constexpr float kDragLimit = 10;          // a move past this along x or y is a drag
inline constexpr float kPickSquared = 500;       // a touch this close to another player picks it
inline constexpr engine::Vec2 kNoTap{5000, 5000};
inline constexpr int kFallbackColumn = 26;  // the avatar's stored cell (from 1) without a stored one
inline constexpr int kFallbackRow = 18;
inline constexpr int kNoDirection = 10;

struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

// Blocked: event number 0 or at least 40.
bool isBlocked(int event);
// The building a cell belongs to: 3..19 itself, 20..83 the number mod 20; none otherwise.
std::optional<int> buildingOf(int event);
// The opacity of a walker standing on a cell of that event number.
uint8_t opacityOn(int event);

class TownWays {
 public:
  // Builds the grid of columns x rows cells with these cells (from 0) blocked; only the first
  // call of a town's life builds it, later calls keep the grid.
  void initWay(int columns, int rows, const std::vector<std::pair<int, int>>& blocked);
  bool ready() const { return built_; }
  // The path from `from` to `to` (cells from 0), as cells from 1 in walking order, both ends
  // included; nothing for equal cells, no grid, or no way.
  std::optional<GridPath> findWay(Cell from, Cell to);
  // Cells the last search expanded (the benchmark reads it).
  size_t lastExpanded() const { return finder_.expandedCount(); }

 private:
  astargrid grid_;
  astar finder_;
  bool built_ = false;
};

// What a tap proper on a cell of event number `event` does, given the target building held
// before the tap. `hasEntrance(k)` says whether `main_city` has the field of building k.
struct TapDecision {
  enum Kind { kNothing, kWalkToCell, kGoToBuilding };
  bool cancelQuestWalk = false;      // the tap leaves the quest's building
  std::optional<int> target;         // the new target building (none clears it)
  Kind kind = kNothing;
  bool storeTappedCell = false;      // kWalkToCell: the tapped cell becomes the stored position
};
TapDecision decideTap(int event, std::optional<int> currentTarget, const std::function<bool(int)>& hasEntrance);

// The repeat-tap gate and drag rule of one touch at a time.
class TapGate {
 public:
  // A touch began at `at`: true when it lies within 10 of the last tap point (it will be
  // ignored). `at` becomes the last tap point.
  bool began(engine::Vec2 at);
  // The touch moved to `at` from where it began: true once it went more than 10 along x or y.
  static bool isDrag(engine::Vec2 start, engine::Vec2 at);
  // A walk released the gate: a tap at the same point counts again.
  void release() { last_ = kNoTap; }
  engine::Vec2 last() const { return last_; }

 private:
  engine::Vec2 last_ = kNoTap;
};

// Whether the step call with counter `step` (from 1) of a walk along `cells` cells releases the
// tap gate: when the next cell is the last one, or from the fourth move on.
bool stepReleasesTap(int step, size_t cells);

// The direction code 1..8 of a vector (kNoDirection for a zero vector) and of an angle in
// degrees (counter-clockwise from the right, any range).
int directionOf(double dx, double dy);
int directionOfAngle(double degrees);
// The direction of a grid step from cell a to cell b (rows counted downwards).
int directionOfStep(PathStep a, PathStep b);

struct Facing {
  std::string_view running;   // "pao1".."pao5"
  std::string_view standing;  // the matching "daiji" section
  bool mirrored = false;
};
// The sections of a direction code; nothing for kNoDirection or an unknown code.
std::optional<Facing> facingOf(int direction);
// The standing section of a running one ("pao3" -> "daiji3"); other names stay as they are.
std::string standingOf(std::string_view section);

}  // namespace game::town
