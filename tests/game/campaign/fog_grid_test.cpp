// The fog grid's arithmetic: sizes, cell centres and tags, grid positions, corner values and gid,
// the edge of the grid, and the lifts around a point and along a line.
#include <gtest/gtest.h>

#include "game/campaign/fog_grid.h"

namespace {

using game::campaign::FogGrid;

TEST(FogGrid, SizesCentresTagsAndPositions) {
  FogGrid grid(400, 200);
  EXPECT_EQ(grid.columns(), 11);
  EXPECT_EQ(grid.rows(), 6);
  EXPECT_EQ(FogGrid::cellCentre(1, 1), (std::pair<float, float>{20, 20}));
  EXPECT_EQ(FogGrid::cellCentre(3, 2), (std::pair<float, float>{100, 60}));
  EXPECT_EQ(grid.tag(1, 1), 1);
  EXPECT_EQ(grid.tag(3, 2), 14);
  EXPECT_EQ(FogGrid::position(100, 100), (std::pair<int, int>{4, 4}));
  EXPECT_EQ(FogGrid::position(0, 0), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(FogGrid::position(41, 80), (std::pair<int, int>{3, 3}));
}

TEST(FogGrid, AVertexLightsOneCornerOfEachCellAroundIt) {
  FogGrid grid(400, 200);
  grid.lightVertex(3, 3);
  EXPECT_EQ(grid.gid(3, 3), 4);
  EXPECT_EQ(grid.gid(4, 3), 8);
  EXPECT_EQ(grid.gid(4, 2), 2);
  EXPECT_EQ(grid.gid(3, 2), 1);
  // Lighting again changes nothing; a neighbour vertex adds its own corners.
  grid.lightVertex(3, 3);
  EXPECT_EQ(grid.gid(3, 3), 4);
  grid.lightVertex(2, 3);  // corner 2 of (3, 3)
  EXPECT_EQ(grid.gid(3, 3), 12);
  // At the grid's edge the cells outside are skipped.
  EXPECT_EQ(grid.lightVertex(11, 1).size(), 1u) << "only corner 4 of (11, 1) lies inside";
  for (const auto& [tag, cell] : grid.cells()) EXPECT_LE(cell.gid, 15);
}

TEST(FogGrid, LiftsAroundAPointAndAlongALine) {
  FogGrid grid(1000, 640);
  grid.liftAround(100, 100);  // position (4, 4): vertices (4,4), (3,4), (3,5), (4,5)
  EXPECT_EQ(grid.gid(4, 4), 4 + 8 + 2 + 1) << "the cell inside the four vertices is clear";
  EXPECT_EQ(grid.liftLine(100, 100, 110, 110).size(), 0u) << "the start's own position lifts nothing";
  FogGrid line(1000, 640);
  const size_t changed = line.liftLine(100, 100, 100, 500).size();
  EXPECT_GT(changed, 0u);
  // From (4, 4) to (4, 14): ten steps, each position lifted.
  for (int r = 5; r <= 14; ++r) EXPECT_EQ(line.gid(4, r), 15) << "row " << r;
  EXPECT_EQ(line.gid(4, 4), 2 + 1) << "only the corners the next position lights: the start itself is not lifted";
}

}  // namespace
