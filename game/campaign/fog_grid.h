// The fog grid of the unopened tower prototype: cells of 40 x 40 over a layer, each showing the
// frame "mask_cell_icon<gid>.png" for the corners of it that are lit. Lighting a grid vertex sets
// one corner in each of the four cells around it (corner 4 of (x, y) to 4, corner 2 of (x+1, y)
// to 8, corner 1 of (x+1, y-1) to 2, corner 3 of (x, y-1) to 1); cells outside the grid are
// skipped. A cell's record is made the first time one of its corners changes.
//
// Lifting around a point at grid position (c, r) lights (c, r), (c-1, r), (c-1, r+1), (c, r+1);
// lifting along a line from `from` lifts the positions stepped towards the point, the start
// itself excluded (a point in the start's own position lifts nothing).
#pragma once
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace game::campaign {

inline constexpr float kFogCell = 40;

class FogGrid {
 public:
  struct Cell {
    std::array<int, 4> corners{};  // corners 1..4
    int gid = 0;
  };

  FogGrid(float width, float height);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Cell (c, r), from 1 with row 1 at the bottom: its centre and its tag.
  static std::pair<float, float> cellCentre(int c, int r);
  int tag(int c, int r) const { return (r - 1) * columns_ + c; }
  // The grid position of a point.
  static std::pair<int, int> position(float x, float y);

  // Each call lists the tags whose gid changed, in order.
  std::vector<int> lightVertex(int x, int y);
  std::vector<int> liftAround(float x, float y);
  std::vector<int> liftLine(float fromX, float fromY, float x, float y);

  const std::map<int, Cell>& cells() const { return cells_; }
  int gid(int c, int r) const;

 private:
  void setCorner(int c, int r, int corner, int value, std::vector<int>& changed);
  int columns_, rows_;
  std::map<int, Cell> cells_;
};

}  // namespace game::campaign
