// The walkable grid of the town map (`astargrid`): columns x rows cells, each walkable or
// blocked, with the start and end cells of the next search.
//
// Coordinates count from 1 (column x, row y). Cells live in one block indexed by column, then
// row. A grid made with share() uses the same cells with its own start and end, so each search
// can pick its own endpoints on the map's one grid; the scores a search leaves in the cells are
// overwritten by the next search as it reaches them.
#pragma once
#include <memory>
#include <vector>

#include "game/shared/extern.h"

namespace game {

// One cell of the grid.
struct GridNode {
  int x = 0;
  int y = 0;
  double f = 0;  // estimated total cost through this cell
  double g = 0;  // cost from the search start
  double h = 0;  // estimated cost to the search end
  bool walkable = true;
  double costMultiplier = 1;  // factor on the cost of stepping into this cell
  GridNode* parent = nullptr;  // the cell the last search reached this one from
};

// A 0-based tile coordinate, as the tile map gives them.
struct TileCoord {
  int x = 0;
  int y = 0;
};

class astargrid {
 public:
  RC_CLASS_NAME(astargrid);

  astargrid() = default;

  // Builds columns x rows walkable cells, then blocks cell (x + 1, y + 1) for every 0-based
  // tile {x, y} of the list. Tiles outside the grid are skipped.
  void init(int numCols, int numRows, const std::vector<TileCoord>& blocked = {});
  // Makes every cell walkable again.
  void reset();

  // The cell at (x, y), or null outside the grid.
  GridNode* getNode(int x, int y) const;
  // Picks the search's end / start cell (null when outside the grid).
  void setEndNode(int x, int y) { endNode_ = getNode(x, y); }
  void setStartNode(int x, int y) { startNode_ = getNode(x, y); }
  // Marks a cell walkable or blocked; nothing outside the grid.
  void setWalkAble(int x, int y, bool walkable);
  GridNode* getEndNode() const { return endNode_; }
  GridNode* getStartNode() const { return startNode_; }
  int getNumCols() const { return numCols_; }
  int getNumRows() const { return numRows_; }

  // A grid over the same cells, without a start or end.
  astargrid share() const;

  // The position of a cell in the cell block (column-major), for per-search bookkeeping.
  int indexOf(const GridNode& node) const { return (node.x - 1) * numRows_ + (node.y - 1); }
  int cellCount() const { return numCols_ * numRows_; }

 private:
  int numCols_ = 0;
  int numRows_ = 0;
  std::shared_ptr<std::vector<GridNode>> nodes_;
  GridNode* startNode_ = nullptr;
  GridNode* endNode_ = nullptr;
};

}  // namespace game
