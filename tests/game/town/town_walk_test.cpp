// The town map's rules on a tiny map: the cell classes, the path query in walking order, the
// tap rules, the repeat-tap gate and the facing sectors (the town's tutorial rules are rows of
// the tutorial chain, tests/game/guide/guide_chain_test.cpp).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/town/town_walk.h"
#include "host/ui/tmx_map_data.h"

namespace {

using game::GridPath;
using game::PathStep;
namespace town = game::town;

// 8 x 6 cells; rows from the top. (0, 5) is a walkable pocket closed off by blocked cells;
// (3, 3) blocks the diagonal between (2, 3) and (3, 2).
constexpr const char* kTinyMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="8" height="6" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="event" tilewidth="32" tileheight="32" tilecount="100" columns="10">
  <image source="event.png" width="320" height="320"/>
 </tileset>
 <layer id="1" name="event" width="8" height="6" visible="0">
  <data encoding="csv">
1,1,1,1,1,1,1,1,
1,0,0,1,45,45,45,1,
1,0,1,1,25,5,25,1,
1,1,1,0,1,1,1,1,
0,0,1,0,1,84,2,1,
1,0,1,0,1,1,1,1
</data>
 </layer>
</map>)";

class TinyTown : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<host::TmxMapData> map = host::parseTmx(kTinyMap, {}, &error);
    ASSERT_TRUE(map) << error;
    const host::TmxLayer* layer = map->layer("event");
    ASSERT_TRUE(layer);
    events = *layer;
    std::vector<std::pair<int, int>> blocked;
    for (int x = 0; x < 8; ++x) {
      for (int y = 0; y < 6; ++y) {
        if (town::isBlocked(event(x, y))) blocked.emplace_back(x, y);
      }
    }
    ways.initWay(8, 6, blocked);
  }
  int event(int x, int y) const { return static_cast<int>(events.tileGIDAt(x, y)); }
  bool walkable(PathStep s) const { return !town::isBlocked(event(s.x - 1, s.y - 1)); }

  host::TmxLayer events;
  town::TownWays ways;
};

TEST(TownCells, EventNumbersGiveWalkableAndBuilding) {
  struct Case {
    int event;
    bool blocked;
    std::optional<int> building;
    int opacity;
  };
  for (const Case& c : {Case{0, true, std::nullopt, 255}, Case{1, false, std::nullopt, 255},
                        Case{2, false, std::nullopt, 50}, Case{3, false, 3, 255}, Case{19, false, 19, 255},
                        Case{23, false, 3, 255}, Case{39, false, 19, 255}, Case{40, true, 0, 255},
                        Case{45, true, 5, 255}, Case{83, true, 3, 255}, Case{84, true, std::nullopt, 255},
                        Case{200, true, std::nullopt, 255}}) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(town::isBlocked(c.event), c.blocked);
    EXPECT_EQ(town::buildingOf(c.event), c.building);
    EXPECT_EQ(town::opacityOn(c.event), c.opacity);
  }
}

TEST_F(TinyTown, TheFixtureCellsReadAsDrawn) {
  EXPECT_EQ(event(0, 0), 1);
  EXPECT_EQ(event(5, 2), 5);
  EXPECT_EQ(event(4, 1), 45);
  EXPECT_EQ(event(5, 4), 84);
  EXPECT_EQ(event(6, 4), 2);
}

TEST_F(TinyTown, PathsComeInWalkingOrderFromOriginToDestination) {
  std::optional<GridPath> path = ways.findWay({0, 0}, {3, 0});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (GridPath{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // Round the blocked building to the entrance of building 5: every step walkable, ends right.
  path = ways.findWay({7, 0}, {5, 2});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->front(), (PathStep{8, 1}));
  EXPECT_EQ(path->back(), (PathStep{6, 3}));
  for (const PathStep& s : *path) EXPECT_TRUE(walkable(s)) << s.x << "," << s.y;
}

TEST_F(TinyTown, NoDiagonalPastABlockedSide) {
  // (2, 3) -> (3, 2) diagonally would pass the blocked (3, 3): the path goes round by (2, 2).
  std::optional<GridPath> path = ways.findWay({2, 3}, {3, 2});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (GridPath{{3, 4}, {3, 3}, {4, 3}}));
  for (size_t i = 1; i < path->size(); ++i) {
    const PathStep a = (*path)[i - 1], b = (*path)[i];
    if (a.x != b.x && a.y != b.y) {
      EXPECT_TRUE(walkable({a.x, b.y}) && walkable({b.x, a.y})) << "corner cut at " << a.x << "," << a.y;
    }
  }
}

TEST_F(TinyTown, ABlockedDestinationIsReplacedAndTheRestGiveNothing) {
  // The blocked building cell (5, 1): the finder walks to a walkable cell of its choice.
  std::optional<GridPath> path = ways.findWay({7, 0}, {5, 1});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->front(), (PathStep{8, 1}));
  EXPECT_TRUE(walkable(path->back()));
  EXPECT_NE(path->back(), (PathStep{6, 2}));
  // Equal cells, a closed pocket, a blocked origin, a cell off the map.
  EXPECT_FALSE(ways.findWay({2, 2}, {2, 2}));
  EXPECT_FALSE(ways.findWay({4, 3}, {0, 5}));
  EXPECT_FALSE(ways.findWay({1, 1}, {0, 0}));
  EXPECT_FALSE(ways.findWay({0, 0}, {9, 9}));
  // A second build of the grid keeps the first (the grid is built once per town).
  ways.initWay(2, 2, {});
  EXPECT_TRUE(ways.findWay({0, 0}, {7, 5}));
}

TEST(TownTaps, EventAndTargetDecideTheWalk) {
  using K = town::TapDecision::Kind;
  struct Case {
    int event;
    std::optional<int> current;
    bool entrance;  // main_city has the new target's field
    bool cancel;
    std::optional<int> target;
    K kind;
    bool store;
  };
  const Case cases[] = {
      {1, std::nullopt, true, true, std::nullopt, K::kWalkToCell, true},
      {0, std::nullopt, true, true, std::nullopt, K::kWalkToCell, false},  // empty cell: walk, no store
      {2, 5, true, true, std::nullopt, K::kWalkToCell, true},
      {5, 5, true, false, 5, K::kWalkToCell, true},  // the entrance itself: walk onto it
      {8, std::nullopt, false, true, 8, K::kWalkToCell, true},  // whatever main_city says
      {45, std::nullopt, true, true, 5, K::kGoToBuilding, false},
      {23, 5, true, true, 3, K::kGoToBuilding, false},  // another building's ground cancels
      {25, 5, true, false, 5, K::kGoToBuilding, false},
      {45, 5, false, false, 5, K::kNothing, false},  // no entrance: nothing moves
      {22, std::nullopt, true, true, 2, K::kNothing, false},  // building number not above 2
      {40, 0, true, false, 0, K::kNothing, false},
      {84, 4, true, false, std::nullopt, K::kNothing, false},  // 84 mod 20 is the target: no cancel
      {90, 3, true, true, std::nullopt, K::kNothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("event " + std::to_string(c.event));
    const town::TapDecision d = town::decideTap(c.event, c.current, [&](int) { return c.entrance; });
    EXPECT_EQ(d.cancelQuestWalk, c.cancel);
    EXPECT_EQ(d.target, c.target);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.storeTappedCell, c.store);
  }
}

TEST(TownTaps, ARepeatTapWaitsForTheFourthOrLastMoveAndADragIsNoTap) {
  town::TapGate gate;
  EXPECT_FALSE(gate.began({100, 100}));
  EXPECT_TRUE(gate.began({105, 105})) << "squared distance 50";
  EXPECT_TRUE(gate.began({105, 105}));
  EXPECT_FALSE(gate.began({115, 105})) << "squared distance 100 is no repeat";
  gate.release();
  EXPECT_FALSE(gate.began({115, 105}));

  struct Step {
    int step;
    size_t cells;
    bool releases;
  };
  for (const Step& s : {Step{1, 10, false}, Step{3, 10, false}, Step{4, 10, true}, Step{9, 10, true},
                        Step{1, 2, true}, Step{2, 3, true}, Step{1, 3, false}}) {
    EXPECT_EQ(town::stepReleasesTap(s.step, s.cells), s.releases) << s.step << " of " << s.cells;
  }
  EXPECT_FALSE(town::TapGate::isDrag({0, 0}, {10, -10}));
  EXPECT_TRUE(town::TapGate::isDrag({0, 0}, {10.5f, 0}));
  EXPECT_TRUE(town::TapGate::isDrag({0, 0}, {0, -11}));
}

TEST(TownFacing, AnglesFallIntoSectorsAndBoundariesGoCounterClockwise) {
  struct Case {
    double degrees;
    int code;
    const char* section;
    bool mirrored;
  };
  const Case cases[] = {
      {0, 2, "pao3", false},      {22.4, 2, "pao3", false},   {22.5, 3, "pao1", true},   {45, 3, "pao1", true},
      {67.5, 4, "pao2", false},   {90, 4, "pao2", false},     {112.5, 5, "pao1", false}, {157.4, 5, "pao1", false},
      {157.5, 6, "pao3", true},   {180, 6, "pao3", true},     {202.5, 7, "pao4", true},  {247.5, 8, "pao5", false},
      {270, 8, "pao5", false},    {292.5, 1, "pao4", false},  {315, 1, "pao4", false},   {337.5, 2, "pao3", false},
      {-22.5, 2, "pao3", false},  {-90, 8, "pao5", false},    {382.5, 3, "pao1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(town::directionOfAngle(c.degrees), c.code);
    std::optional<town::Facing> f = town::facingOf(c.code);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->running, c.section);
    EXPECT_EQ(f->mirrored, c.mirrored);
    EXPECT_EQ(town::standingOf(f->running), "daiji" + std::string(f->running.substr(3)));
  }
  // Vectors: straight up is north, straight down south; grid steps count rows downwards.
  EXPECT_EQ(town::directionOf(0, 5), 4);
  EXPECT_EQ(town::directionOf(0, -5), 8);
  EXPECT_EQ(town::directionOf(-3, 0), 6);
  EXPECT_EQ(town::directionOf(1, -1), 1);
  EXPECT_EQ(town::directionOf(0, 0), town::kNoDirection);
  EXPECT_EQ(town::directionOfStep({3, 3}, {4, 2}), 3) << "up-right on the grid is north-east";
  EXPECT_EQ(town::directionOfStep({3, 3}, {3, 4}), 8);
  EXPECT_FALSE(town::facingOf(town::kNoDirection));
  EXPECT_EQ(town::standingOf("impact"), "impact");
}

}  // namespace
