// Grid path finding (astargrid, astar) and Bezier sampling (BezierCurve3, and the older copy
// of the widget folder).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/shared/BezierCurve3.h"
#include "game/shared/astar/agrid.h"
#include "game/shared/astar/astar.h"
#include "game/widget/BezierCurve3.h"
#include "tests/support/helpers.h"

namespace {

using game::astar;
using game::astargrid;
using game::BezierPoint;
using game::BezierPoints;
using game::GridPath;
using game::PathStep;
using game::TileCoord;

// One search and its expected outcome; an empty path means that the search gives nothing.
struct PathCase {
  const char* what;
  int cols, rows;
  std::vector<PathStep> blocked;  // 1-based cells
  PathStep start, end;
  std::optional<GridPath> path;   // end cell first
};

// Grid and finder are built anew for each case, so no case sees the marks of another. setWalkAble
// counts cells from 1, unlike the tile list of init, which counts from 0.
std::optional<GridPath> search(const PathCase& c, int heuristic = 1) {
  astargrid grid;
  grid.init(c.cols, c.rows);
  for (PathStep b : c.blocked) grid.setWalkAble(b.x, b.y, false);
  grid.setStartNode(c.start.x, c.start.y);
  grid.setEndNode(c.end.x, c.end.y);
  astar finder;
  return finder.findpath(grid, heuristic);
}

TEST(AStarTest, PathsOnSmallGridsRunFromTheEndBackToTheStart) {
  // Going from (1,1) to (2,2) past a blocked (2,1) takes the detour over (1,2), because a diagonal
  // step may not brush a blocked cell. A start equal to the end gives nothing instead of a path of
  // one cell, and the same holds when a blocked start is replaced by the end. The first
  // replacement has the distances as its coordinates: (5,5) to (1,1) is 4 and 4, so (4,4); (1,1)
  // to (4,2) is 3 and 1, so (3,1).
  const PathCase cases[] = {
      {"free 3x3", 3, 3, {}, {1, 1}, {3, 3}, GridPath{{3, 3}, {2, 2}, {1, 1}}},
      {"no corner cutting past a blocked cell", 3, 3, {{2, 1}}, {1, 1}, {2, 2},
       GridPath{{2, 2}, {1, 2}, {1, 1}}},
      {"around a wall, the left column is visited first", 3, 3, {{2, 2}}, {2, 1}, {2, 3},
       GridPath{{2, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}}},
      {"same cell", 3, 3, {}, {2, 2}, {2, 2}, std::nullopt},
      {"blocked end", 4, 4, {{4, 4}}, {1, 1}, {4, 4}, std::nullopt},
      {"walled off", 4, 4, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}, {1, 1}, {4, 4}, std::nullopt},
      // A blocked start is replaced by the first walkable cell of (4,4), (3,3), (2,2), (1,1).
      {"blocked start, next cell free", 5, 5, {{5, 5}}, {5, 5}, {1, 1},
       GridPath{{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"blocked start, two cells blocked", 5, 5, {{5, 5}, {4, 4}}, {5, 5}, {1, 1},
       GridPath{{1, 1}, {2, 2}, {3, 3}}},
      {"blocked start, the replacement is the end", 5, 5, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}, {5, 5},
       {1, 1}, std::nullopt},
      // From (1,1) towards (4,2) the candidates are (3,1), (2,1), (1,1).
      {"blocked start, first candidate", 4, 2, {{1, 1}}, {1, 1}, {4, 2}, GridPath{{4, 2}, {3, 1}}},
      {"blocked start, second candidate", 4, 2, {{1, 1}, {3, 1}}, {1, 1}, {4, 2},
       GridPath{{4, 2}, {3, 2}, {2, 2}, {2, 1}}},
      {"blocked start, no candidate", 4, 2, {{1, 1}, {3, 1}, {2, 1}}, {1, 1}, {4, 2}, std::nullopt},
  };
  for (const PathCase& c : cases) {
    // Comparing the optionals covers both outcomes: nullopt equals only nullopt, and two paths
    // must match cell by cell.
    EXPECT_EQ(search(c), c.path) << c.what;
  }
}

TEST(AStarTest, ASearchWithoutAWayThroughLogsAndGivesNothing) {
  rc_test::LogCapture log;
  // The three blocked cells fill column 2, which cuts the start off from the end. The last field
  // is not read by search.
  EXPECT_EQ(search({"walled", 3, 3, {{2, 1}, {2, 2}, {2, 3}}, {1, 1}, {3, 3}, {}}), std::nullopt);
  EXPECT_EQ(log.count("no path found"), 1);
}

TEST(AStarTest, StepsCostMoreThroughExpensiveCellsAndDiagonalsCost14) {
  astargrid grid;
  grid.init(3, 3);
  // The multiplier sits on the node, so it can be set only after init has made the nodes. It
  // applies to the step into the cell: 1 x 5 + 1 = 6 for the straight line.
  grid.getNode(2, 2)->costMultiplier = 5;
  grid.setStartNode(1, 2);
  grid.setEndNode(3, 2);
  astar finder;
  // Two diagonal steps (2.8) beat the straight line through the costly middle (6); of the two
  // equal detours the lower row is visited first.
  EXPECT_EQ(finder.findpath(grid), (GridPath{{3, 2}, {2, 1}, {1, 2}}));
  // The nodes keep their costs after the search, so the 1.4 + 1.4 of the path can be read from the
  // end cell.
  EXPECT_DOUBLE_EQ(grid.getNode(3, 2)->g, 2.8);
  // A closed cell has been expanded and an open one only reached. (3,3) is neither: its neighbours
  // (2,3) and (2,2) were not expanded before the end was found.
  EXPECT_TRUE(finder.isClose(*grid.getNode(1, 2)));
  EXPECT_TRUE(finder.isOpen(*grid.getNode(1, 1)));
  EXPECT_FALSE(finder.isOpen(*grid.getNode(3, 3)));
  EXPECT_FALSE(finder.isClose(*grid.getNode(3, 3)));
}

TEST(AStarTest, EstimatesByHeuristicType) {
  astargrid grid;
  grid.init(10, 10);
  grid.setStartNode(1, 1);
  grid.setEndNode(4, 5);
  astar finder;
  // The estimates take just a cell. The end they measure to and the type that heuristic() uses
  // come from the latest findpath, so a search has to run first.
  ASSERT_TRUE(finder.findpath(grid, 1));
  const game::GridNode& from = *grid.getNode(1, 1);  // dx 3, dy 4
  EXPECT_DOUBLE_EQ(finder.manhattan(from), 7);
  EXPECT_DOUBLE_EQ(finder.euclidian(from), 5);
  // The diagonal estimate takes the shorter distance in steps of 1.4 and the rest straight: 3 x
  // 1.4 + (4 - 3) = 5.2.
  EXPECT_DOUBLE_EQ(finder.diagonal(from), 1.4 * 3 + 1);
  EXPECT_DOUBLE_EQ(finder.heuristic(from), 7);
  // Type 9 is unknown and estimates 0. The search then goes by the cost so far alone and still
  // finds a path.
  for (int type : {2, 3, 9}) {
    ASSERT_TRUE(finder.findpath(grid, type)) << type;
    const double expected = type == 2 ? 5 : type == 3 ? 5.2 : 0;
    EXPECT_DOUBLE_EQ(finder.heuristic(from), expected) << type;
    // Any estimate finds a path from the end back to the start.
    auto path = finder.findpath(grid, type);
    EXPECT_EQ(path->front(), (PathStep{4, 5}));
    EXPECT_EQ(path->back(), (PathStep{1, 1}));
  }
}

TEST(AStarTest, InitBlocksZeroBasedTilesAndResetFreesThem) {
  astargrid grid;
  // Tiles count from 0 and cells from 1, so tile (0,1) blocks cell (1,2). A tile outside the grid
  // is ignored.
  grid.init(3, 2, {TileCoord{0, 1}, TileCoord{7, 7}});  // the second lies outside the grid
  EXPECT_EQ(grid.getNumCols(), 3);
  EXPECT_EQ(grid.getNumRows(), 2);
  for (int x = 1; x <= 3; ++x) {
    for (int y = 1; y <= 2; ++y) {
      ASSERT_NE(grid.getNode(x, y), nullptr);
      EXPECT_EQ(grid.getNode(x, y)->walkable, !(x == 1 && y == 2)) << x << "," << y;
      EXPECT_EQ(grid.getNode(x, y)->x, x);
      EXPECT_EQ(grid.getNode(x, y)->y, y);
    }
  }
  // Outside the grid getNode gives null, and column 0 is already outside.
  EXPECT_EQ(grid.getNode(0, 1), nullptr);
  EXPECT_EQ(grid.getNode(4, 1), nullptr);
  grid.reset();
  EXPECT_TRUE(grid.getNode(1, 2)->walkable);
  // A search whose start or end lies outside the grid has no cells to go by.
  grid.setStartNode(1, 1);
  grid.setEndNode(9, 9);
  EXPECT_EQ(grid.getEndNode(), nullptr);
  astar finder;
  EXPECT_EQ(finder.findpath(grid), std::nullopt);
}

// Searches leave costs and marks on the cells. Shared cells carry those into the next search, so
// each result is compared with one from a new grid and a new finder.
TEST(AStarTest, SearchesOnSharedCellsIgnoreWhatEarlierSearchesLeft) {
  astargrid map;
  // The tiles block column 6 in rows 1 to 9, so each trip has to pass through rows 10 to 12.
  map.init(12, 12, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}});
  astar finder;
  auto fresh = [&](PathStep start, PathStep end) {
    astargrid grid;
    grid.init(12, 12, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}});
    grid.setStartNode(start.x, start.y);
    grid.setEndNode(end.x, end.y);
    return astar().findpath(grid);
  };
  // The last trip repeats the first, so the same search runs once on untouched cells and once
  // after three others.
  const std::pair<PathStep, PathStep> trips[] = {
      {{1, 1}, {12, 1}}, {{12, 12}, {2, 3}}, {{3, 9}, {11, 2}}, {{1, 1}, {12, 1}}};
  for (auto [start, end] : trips) {
    // share() gives a grid with endpoints of its own on the cells of the map, so walls are set up
    // once for many searches.
    astargrid walk = map.share();
    walk.setStartNode(start.x, start.y);
    walk.setEndNode(end.x, end.y);
    EXPECT_EQ(map.getStartNode(), nullptr);  // the map's own endpoints are untouched
    // The one finder serves all the trips, so whatever it keeps between searches is put to the
    // test too.
    auto path = finder.findpath(walk);
    ASSERT_TRUE(path);
    EXPECT_EQ(path, fresh(start, end));
  }
}

// ---- Bezier sampling ---------------------------------------------------------------------------

const BezierPoints kArch = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

// The sizes are compared first so that the loop stays within both lists. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void expectPoints(const BezierPoints& got, const BezierPoints& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " #" << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " #" << i;
  }
}

TEST(BezierTest, OneSegmentIsSampledAfterItsStartUpToItsEnd) {
  namespace B = game::BezierCurve3;
  // The parameter moves in steps of 1 / (n - 1) and the start itself is left out. With n 3 the
  // samples are at 0.5 and 1.
  expectPoints(B::ComputeBezierByOneGroup(kArch, 3), {{5, 7.5}, {10, 0}}, "n 3");
  expectPoints(B::ComputeBezierByOneGroup(kArch), {{10, 0}}, "n 2 (default)");
  // The step is 1 / 1.5, so the second sample would lie at 1.33, past the end. One point remains
  // and the end point is not reached.
  expectPoints(B::ComputeBezierByOneGroup(kArch, 2.5), {B::PointOnCubicBezier(kArch, 1 / 1.5)}, "n 2.5");
  expectPoints(B::ComputeBezierByOneGroup(kArch, 1.5), {}, "n 1.5");
  // Here n - 1 is 0 and there is no step to take, so the result is empty.
  expectPoints(B::ComputeBezierByOneGroup(kArch, 1), {}, "n 1");
  expectPoints(B::ComputeBezierByOneGroup({{0, 0}, {0, 10}, {10, 10}}, 5), {}, "three points");
  EXPECT_EQ(B::ComputeBezierByOneGroup(kArch, 30).size(), 29u);
  // The tower map's fractional count: distance x 0.04; a route shorter than 50 gets no dot.
  EXPECT_EQ(B::ComputeBezierByOneGroup(kArch, 49 * 0.04).size(), 0u);
  EXPECT_EQ(B::ComputeBezierByOneGroup(kArch, 300 * 0.04).size(), 11u);
}

TEST(BezierTest, PointsFollowThePowerFormOfTheCurve) {
  namespace B = game::BezierCurve3;
  EXPECT_EQ(B::PointOnCubicBezier(kArch, 0), (BezierPoint{0, 0}));
  EXPECT_EQ(B::PointOnCubicBezier(kArch, 1), (BezierPoint{10, 0}));
  const BezierPoint q = B::PointOnCubicBezier({{1, 2}, {3, 8}, {7, -4}, {9, 5}}, 0.25);
  // The Bernstein form is written out here as an independent check. It rounds differently from the
  // power form, hence the small tolerance.
  const auto cubic = [](double p0, double p1, double p2, double p3, double t) {
    return (1 - t) * (1 - t) * (1 - t) * p0 + 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 +
           t * t * t * p3;
  };
  EXPECT_NEAR(q.x, cubic(1, 3, 7, 9, 0.25), 1e-12);
  EXPECT_NEAR(q.y, cubic(2, 8, -4, 5, 0.25), 1e-12);
  EXPECT_DOUBLE_EQ(B::Length({3, 4}), 5);
  EXPECT_DOUBLE_EQ(B::LengthSq({3, 4}), 25);
}

TEST(BezierTest, ChainsShareEndPointsAndGroupsAreDisjoint) {
  namespace B = game::BezierCurve3;
  // Each further segment adds three points to the first four, so seven points make two segments.
  // With n 5 each gives 4 samples, 8 in all.
  const BezierPoints seven = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}};
  auto chain = B::ComputeBezierByTogetherPoint(seven, 5);
  ASSERT_EQ(chain.size(), 8u);
  EXPECT_EQ(chain[3], (BezierPoint{10, 0}));  // the shared fourth point ends the first segment
  EXPECT_EQ(chain[7], (BezierPoint{20, 0}));
  // The fifth point does not complete a second segment and is dropped, leaving the 4 samples of
  // the first.
  EXPECT_EQ(B::ComputeBezierByTogetherPoint(BezierPoints(seven.begin(), seven.begin() + 5), 5).size(), 4u);
  EXPECT_EQ(B::ComputeBezierByTogetherPoint(BezierPoints(seven.begin(), seven.begin() + 3), 5).size(), 0u);
  const BezierPoints two = {{1, 2}, {3, 4}};
  // Two points come back unchanged, whereas three give an empty list.
  EXPECT_EQ(B::ComputeBezierByTogetherPoint(two, 5), two);
  EXPECT_EQ(B::ComputeBezierByTogetherPoint(kArch, 30).size(), 29u);  // the test page

  BezierPoints eight = seven;
  eight.push_back({30, 0});
  // Groups share no point, so eight points make two curves, the second starting at (10, -10). With
  // n 3 each adds 2 samples.
  auto groups = B::ComputeBezierBy4PointGroup(eight, 3);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[1], (BezierPoint{10, 0}));
  EXPECT_EQ(groups[3], (BezierPoint{30, 0}));
  EXPECT_EQ(B::ComputeBezierBy4PointGroup(seven, 3).size(), 2u);  // three points left over
  EXPECT_EQ(B::ComputeBezierBy4PointGroup(two, 3), two);
}

TEST(BezierTest, TheWidgetCopySamplesByAStep) {
  namespace W = game::widget::BezierCurve3;
  namespace B = game::BezierCurve3;
  // This copy takes the number of samples and the step of the parameter separately, and by default
  // that is 2 samples 0.1 apart. The curve is therefore followed to its end only when the count
  // times the step is 1.
  expectPoints(W::ComputeBezierByOneGroup(kArch), {B::PointOnCubicBezier(kArch, 0.1), B::PointOnCubicBezier(kArch, 0.2)},
               "defaults");
  expectPoints(W::ComputeBezierByOneGroup(kArch, 4, 0.25),
               {B::PointOnCubicBezier(kArch, 0.25), B::PointOnCubicBezier(kArch, 0.5),
                B::PointOnCubicBezier(kArch, 0.75), B::PointOnCubicBezier(kArch, 1)},
               "four steps of 0.25");
  expectPoints(W::ComputeBezierByOneGroup({{0, 0}, {1, 1}, {2, 2}}), {}, "three points");
  const BezierPoints seven = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}};
  // The second argument is the step here, not a point count: 0.5 samples each segment at 0.5 and
  // 1, so entries 1 and 3 are the segment ends.
  auto chain = W::ComputeBezierByTogetherPoint(seven, 0.5);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[1], (BezierPoint{10, 0}));
  EXPECT_EQ(chain[3], (BezierPoint{20, 0}));
  EXPECT_EQ(W::ComputeBezierBy4PointGroup(kArch, 0.5).size(), 2u);
}

}  // namespace
