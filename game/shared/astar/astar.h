// A* search over the eight neighbours of a grid cell (`astar`), as the town walks its robot.
//
// findpath(grid, heuristic) searches from the grid's start cell to its end cell and gives the
// path from the end back to the start: the end cell first, the start cell last. Steps cost 1
// straight and 1.4 diagonally (times the entered cell's costMultiplier); a diagonal step needs
// both cells beside it free, so paths never cut a blocked corner. Neighbours are visited column
// by column, rows upwards within a column. The open list is a binary heap on f (ties go to the
// lower h, then to the cell opened first), so one search costs O(n log n) in the cells it
// reaches.
//
// A blocked start is replaced by the first walkable cell on the way from the start's side of
// the box spanned by start and end towards its lowest corner (see checkpoint()). The estimate
// need not be admissible (Manhattan with diagonal steps is not): the search takes the first
// path on which the end cell leaves the open list.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/shared/astar/agrid.h"
#include "game/shared/extern.h"

namespace game {

// A cell of a found path.
struct PathStep {
  int x = 0;
  int y = 0;
  bool operator==(const PathStep&) const = default;
};
using GridPath = std::vector<PathStep>;

class astar {
 public:
  RC_CLASS_NAME(astar);

  enum Heuristic { kManhattan = 1, kEuclidian = 2, kDiagonal = 3 };
  static constexpr double straightCost = 1.0;
  static constexpr double diagCost = 1.4;

  // The path from the end cell back to the start cell, or nothing: no start or end cell, equal
  // cells, a blocked start with no walkable replacement, or no way through. Heuristic 1
  // Manhattan, 2 Euclidean, 3 diagonal, any other number an estimate of 0.
  std::optional<GridPath> findpath(astargrid& grid, int heuristicType = kManhattan);

  // Open / closed in the last search.
  bool isOpen(const GridNode& node) const;
  bool isClose(const GridNode& node) const;

  // The estimate from a cell to the end cell of the search, by the heuristic type.
  double heuristic(const GridNode& node) const;
  double manhattan(const GridNode& node) const;
  double euclidian(const GridNode& node) const;
  double diagonal(const GridNode& node) const;

  // Cells expanded by the last search (for diagnostics and the benchmark).
  size_t expandedCount() const { return expanded_; }

 private:
  enum : uint8_t { kNone = 0, kOpen = 1, kClosed = 2 };
  struct CellState {
    uint32_t search = 0;  // the search that wrote this entry; older entries read as kNone
    uint8_t list = kNone;
    int heapIndex = -1;
    uint32_t openedAt = 0;  // order of opening, the last tie-break
  };

  bool search();
  GridPath buildpath() const;
  // The start itself when walkable; for a blocked start the first walkable cell of the box
  // spanned by start and end, walking from next to its largest corner diagonally and then
  // straight towards its smallest corner; null when there is none.
  GridNode* checkpoint(GridNode* start) const;

  CellState& state(const GridNode& node);
  uint8_t listOf(const GridNode& node) const;
  bool before(const GridNode* a, const GridNode* b) const;
  void heapPush(GridNode* node);
  GridNode* heapPop();
  void heapUp(int index);
  void heapDown(int index);

  astargrid* grid_ = nullptr;
  GridNode* startNode_ = nullptr;
  GridNode* endNode_ = nullptr;
  int heuristicType_ = kManhattan;
  std::vector<GridNode*> open_;  // binary heap, lowest f first
  std::vector<CellState> states_;  // by cell index of the grid
  uint32_t searchId_ = 0;
  uint32_t opened_ = 0;
  size_t expanded_ = 0;
};

}  // namespace game
