/*
 * Turns points on a layer into grid positions and records which cell corners are lit there.
 * Lifting a line steps through positions, lifting a position lights four vertices, and each vertex
 * sets one corner in up to four cells. The cells persist across calls, while each call returns the
 * tags it touched.
 */
#include "game/campaign/fog_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game::campaign {

// One more than covers the layer: a width of 100 gives ceil(2.5) + 1 = 4 columns, with centres at
// 20, 60, 100 and 140.
FogGrid::FogGrid(float width, float height)
    : columns_(static_cast<int>(std::ceil(width / kFogCell)) + 1), rows_(static_cast<int>(std::ceil(height / kFogCell)) + 1) {}

std::pair<float, float> FogGrid::cellCentre(int c, int r) { return {20 + kFogCell * (c - 1), 20 + kFogCell * (r - 1)}; }

std::pair<int, int> FogGrid::position(float x, float y) {
  return {static_cast<int>(std::ceil(x / kFogCell)) + 1, static_cast<int>(std::ceil(y / kFogCell)) + 1};
}

int FogGrid::gid(int c, int r) const {
  auto it = cells_.find(tag(c, r));
  return it == cells_.end() ? 0 : it->second.gid;
}

void FogGrid::setCorner(int c, int r, int corner, int value, std::vector<int>& changed) {
  if (c < 1 || r < 1 || c > columns_ || r > rows_) return;
  Cell& cell = cells_[tag(c, r)];
  int& slot = cell.corners[static_cast<size_t>(corner - 1)];
  // Adding the difference keeps `gid` the sum of the four corners, so lighting a corner twice
  // counts once; all four lit give 2 + 8 + 1 + 4 = 15.
  cell.gid += value - slot;
  slot = value;
  changed.push_back(tag(c, r));
}

std::vector<int> FogGrid::lightVertex(int x, int y) {
  std::vector<int> changed;
  setCorner(x, y, 4, 4, changed);
  setCorner(x + 1, y, 2, 8, changed);
  setCorner(x + 1, y - 1, 1, 2, changed);
  setCorner(x, y - 1, 3, 1, changed);
  return changed;
}

std::vector<int> FogGrid::liftAround(float x, float y) {
  const auto [c, r] = position(x, y);
  std::vector<int> changed;
  for (const auto& [vx, vy] : {std::pair{c, r}, {c - 1, r}, {c - 1, r + 1}, {c, r + 1}}) {
    std::vector<int> part = lightVertex(vx, vy);
    changed.insert(changed.end(), part.begin(), part.end());
  }
  return changed;
}

std::vector<int> FogGrid::liftLine(float fromX, float fromY, float x, float y) {
  const auto [c0, r0] = position(fromX, fromY);
  const auto [c, r] = position(x, y);
  // Zero when both points share a position; the loop is then skipped, and with it the division by
  // `steps`.
  const int steps = std::max(std::abs(c - c0), std::abs(r - r0));
  std::vector<int> changed;
  for (int i = 1; i <= steps; ++i) {
    // Rounds up, so from (1, 1) to (4, 2) the steps are (2, 2), (3, 2) and (4, 2).
    const float px = static_cast<float>(std::ceil(c0 + static_cast<double>(i) * (c - c0) / steps));
    const float py = static_cast<float>(std::ceil(r0 + static_cast<double>(i) * (r - r0) / steps));
    // Lift the grid position itself: back to a point inside it.
    std::vector<int> part = liftAround((px - 1) * kFogCell, (py - 1) * kFogCell);
    changed.insert(changed.end(), part.begin(), part.end());
  }
  return changed;
}

}  // namespace game::campaign
