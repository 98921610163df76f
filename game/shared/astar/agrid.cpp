/*
 * Keeps the map's cells in one block, column after column, and finds them by coordinates counted
 * from 1. Grids made by share() hold the same block, so a cell blocked through one is blocked in
 * the others.
 */
#include "game/shared/astar/agrid.h"

namespace game {

void astargrid::init(int numCols, int numRows, const std::vector<TileCoord>& blocked) {
  numCols_ = numCols > 0 ? numCols : 0;
  numRows_ = numRows > 0 ? numRows : 0;
  // A new block, not a refill: grids shared earlier keep the old cells, and this grid's endpoints
  // must be cleared because they point into the old block.
  nodes_ = std::make_shared<std::vector<GridNode>>(static_cast<size_t>(numCols_) * numRows_);
  startNode_ = endNode_ = nullptr;
  auto& cells = *nodes_;
  for (int x = 1; x <= numCols_; ++x) {
    for (int y = 1; y <= numRows_; ++y) {
      GridNode& n = cells[static_cast<size_t>(x - 1) * numRows_ + (y - 1)];
      n.x = x;
      n.y = y;
    }
  }
  for (const TileCoord& t : blocked) setWalkAble(t.x + 1, t.y + 1, false);
}

void astargrid::reset() {
  if (!nodes_) return;
  // Only walkability is restored; scores, cost multipliers and the chosen endpoints stay.
  for (GridNode& n : *nodes_) n.walkable = true;
}

GridNode* astargrid::getNode(int x, int y) const {
  if (!nodes_ || x < 1 || y < 1 || x > numCols_ || y > numRows_) return nullptr;
  return &(*nodes_)[static_cast<size_t>(x - 1) * numRows_ + (y - 1)];
}

void astargrid::setWalkAble(int x, int y, bool walkable) {
  if (GridNode* n = getNode(x, y)) n->walkable = walkable;
}

astargrid astargrid::share() const {
  astargrid other;
  other.numCols_ = numCols_;
  other.numRows_ = numRows_;
  other.nodes_ = nodes_;
  return other;
}

}  // namespace game
