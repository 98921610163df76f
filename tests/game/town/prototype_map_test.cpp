// The town-map prototype's own rules: only event id 1 walks, the touched and hero tiles, the
// clamp at the map's edges, cell and camera points, NPC points on the tile width, the NPC rows
// and their image names, and the prototype's grid (paths over id 1 only).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/town/prototype_map.h"
#include "game/ui/test_zhucheng/town_prototype.h"

namespace {

using game::GridPath;
using game::PathStep;
namespace town = game::town;
namespace proto = game::town::prototype;

proto::MapGeometry townGeometry() {
  proto::MapGeometry g;
  g.tileWidth = 80;
  g.tileHeight = 80;
  g.columns = 40;
  g.rows = 24;
  g.visible = {960, 640};
  return g;
}

TEST(PrototypeRules, OnlyEventOneIsWalkable) {
  for (int id : {0, 2, 3, 5, 23, 45, 84, -1}) EXPECT_FALSE(proto::canWalk(id)) << id;
  EXPECT_TRUE(proto::canWalk(1));
}

TEST(PrototypeRules, TouchAndHeroTiles) {
  const proto::MapGeometry g = townGeometry();
  struct Case {
    engine::Vec2 map, touch;
    town::Cell tile;
  };
  for (const Case& c : {Case{{0, 0}, {0, 0}, {0, 24}},         // the bottom edge is past the last row
                        Case{{0, 0}, {79, 1919}, {0, 0}},      // the top-left tile
                        Case{{-500, -700}, {100, 100}, {7, 14}},
                        Case{{-420, -280}, {480, 320}, {11, 16}},  // the screen's middle at the start
                        Case{{-2240, -1280}, {959, 1}, {39, 7}}}) {  // the map shows its top right
    SCOPED_TRACE(testing::Message() << c.touch.x << "," << c.touch.y);
    EXPECT_EQ(g.touchedTile(c.map, c.touch), c.tile);
  }
  EXPECT_EQ(g.heroTile(proto::kCharacterStart), (town::Cell{11, 16}));
  EXPECT_EQ(g.heroTile({40, 1880}), (town::Cell{0, 0}));
  EXPECT_EQ(g.heroTile({3199, 1}), (town::Cell{39, 23}));
}

TEST(PrototypeRules, TheMapPositionIsHeldInsideTheBorders) {
  const proto::MapGeometry g = townGeometry();  // 3200 x 1920 seen through 960 x 640
  struct Case {
    engine::Vec2 in, out;
  };
  for (const Case& c : {Case{{100, 50}, {0, 0}}, Case{{-5000, -5000}, {-2240, -1280}}, Case{{-300, -200}, {-300, -200}},
                        Case{{-2240, 0}, {-2240, 0}}, Case{{-2241, -1281}, {-2240, -1280}}, Case{{10, -3000}, {0, -1280}}}) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
    EXPECT_EQ(g.clamp(c.in), c.out);
  }
}

TEST(PrototypeRules, CellPointsCentresAndNpcPoints) {
  proto::MapGeometry g = townGeometry();
  EXPECT_EQ(g.cellPoint({1, 1}), (engine::Vec2{40, 1880}));
  EXPECT_EQ(g.cellPoint({16, 17}), (engine::Vec2{1240, 600}));
  // A middle cell is centred; a corner cell leaves the map at its border.
  EXPECT_EQ(g.cellCamera({20, 12}), (engine::Vec2{480 - 1560, 320 - 1000}));
  EXPECT_EQ(g.cellCamera({1, 1}), (engine::Vec2{0, -1280}));
  EXPECT_EQ(g.cellCamera({40, 24}), (engine::Vec2{-2240, 0}));
  // NPCs use the tile width on both axes, cells the tile height for rows.
  g.tileHeight = 40;
  EXPECT_EQ(g.npcPoint(2, 3), (engine::Vec2{120, 21 * 80 + 40}));
  EXPECT_EQ(g.cellPoint({2, 3}), (engine::Vec2{120, 21 * 40 + 20}));
}

TEST(PrototypeRules, NpcRowsAndImages) {
  const nlohmann::json mainCity = {
      {"1", {{"id", 1}, {"n3", {20, 10, 1, 10}}}},                 // the town's row: no NPC
      {"2", {{"npc_id", 9001}, {"npc_pos", {14, 15}}}},
      {"3", {{"npc_id", 0}, {"npc_pos", {1, 1}}}},
      {"4", {{"npc_id", "9002"}, {"npc_pos", {"11", 21}}}},
      {"5", {{"npc_id", "0"}, {"npc_pos", {2, 2}}}},
      {"6", {{"npc_id", 9003}}},                                     // no place
      {"7", {{"npc_id", 9004}, {"npc_pos", {3}}}}};
  const std::vector<proto::NpcEntry> npcs = proto::npcList(mainCity);
  ASSERT_EQ(npcs.size(), 2u);
  EXPECT_EQ(npcs[0].id, "9001");
  EXPECT_EQ(npcs[0].column, 14);
  EXPECT_EQ(npcs[0].row, 15);
  EXPECT_EQ(npcs[1].id, "9002");
  EXPECT_EQ(npcs[1].column, 11);
  EXPECT_EQ(npcs[1].row, 21);
  EXPECT_TRUE(proto::npcList(nlohmann::json::array()).empty());

  const nlohmann::json cityNpc = {{"9001", {{"resource", "npc_trader.png"}}},
                                  {"9002", {{"resource", "../../config/item.config"}}},
                                  {"9003", {{"resource", "sub/npc.png"}}},
                                  {"9004", {{"resource", ""}}},
                                  {"9005", {{"resource", "/etc/passwd"}}}};
  EXPECT_EQ(proto::npcImage(cityNpc, "9001"), "test_zhucheng_resource/npc_trader.png");
  for (const char* id : {"9002", "9003", "9004", "9005", "9999"}) EXPECT_EQ(proto::npcImage(cityNpc, id), "") << id;
}

// 6 x 5 tiles, rows from the top. Id 2 (live ground) blocks here; (4, 0) is a walkable pocket.
constexpr int kTiny[5][6] = {
    {1, 1, 1, 0, 1, 0},
    {1, 2, 1, 0, 0, 0},
    {1, 1, 0, 1, 1, 1},
    {1, 1, 1, 1, 1, 1},
    {3, 1, 1, 1, 1, 1},
};

class PrototypeGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    model.mapW = 6;
    model.mapH = 5;
    model.initGrid([](int x, int y) { return kTiny[y][x]; });
  }
  bool walkable(PathStep s) const { return kTiny[s.y - 1][s.x - 1] == 1; }
  game::ui::test_zhucheng::Model model;
};

TEST_F(PrototypeGrid, BlockedTilesAreEveryIdButOne) {
  std::vector<std::pair<int, int>> expected{{0, 4}, {1, 1}, {2, 2}, {3, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}};
  std::vector<std::pair<int, int>> got = model.blockTable;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

TEST_F(PrototypeGrid, PathsRunFromTheHeroOverWalkableTilesWithoutCuttingCorners) {
  // A diagonal: straight across the open bottom rows.
  std::optional<GridPath> path = model.findWay({2, 4}, {5, 2});
  ASSERT_TRUE(path);
  ASSERT_EQ(path->size(), 4u) << "two diagonal steps and one straight";
  int diagonals = 0;
  for (size_t i = 1; i < path->size(); ++i) diagonals += (*path)[i].x != (*path)[i - 1].x && (*path)[i].y != (*path)[i - 1].y;
  EXPECT_EQ(diagonals, 2);
  EXPECT_EQ(path->front(), (PathStep{3, 5})) << "the hero's cell first";
  EXPECT_EQ(path->back(), (PathStep{6, 3}));
  // Past the id-2 tile and the blocked (2, 2): every cell walks, no diagonal beside a blocked side.
  path = model.findWay({0, 0}, {1, 3});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->front(), (PathStep{1, 1}));
  EXPECT_EQ(path->back(), (PathStep{2, 4}));
  for (size_t i = 0; i < path->size(); ++i) {
    const PathStep b = (*path)[i];
    EXPECT_TRUE(walkable(b)) << b.x << "," << b.y;
    if (i == 0) continue;
    const PathStep a = (*path)[i - 1];
    EXPECT_LE(std::abs(a.x - b.x) + std::abs(a.y - b.y), 2);
    if (a.x != b.x && a.y != b.y) {
      EXPECT_TRUE(walkable({a.x, b.y}) && walkable({b.x, a.y})) << "corner cut at " << a.x << "," << a.y;
    }
  }
  // (0,0) -> (2,0) cannot go diagonally past (1,1) of id 2: it steps along the top row.
  path = model.findWay({0, 0}, {2, 0});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (GridPath{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(PrototypeGrid, NoPathToAPocketFromABlockedTileOrToItself) {
  EXPECT_FALSE(model.findWay({0, 0}, {4, 0})) << "the pocket is walled in";
  EXPECT_FALSE(model.findWay({1, 1}, {0, 0})) << "a hero on an id-2 tile";
  EXPECT_FALSE(model.findWay({0, 4}, {1, 4})) << "a hero on an entrance tile";
  EXPECT_FALSE(model.findWay({3, 3}, {3, 3}));
  game::ui::test_zhucheng::Model unbuilt;
  EXPECT_FALSE(unbuilt.findWay({0, 0}, {1, 0})) << "no grid yet";
}

}  // namespace
