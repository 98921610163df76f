// The map node draws tiles where the tile-map editor draws them: layers of groups at their
// offsets, tiles displaced by their tileset's offset, tiles larger than a cell whenever they
// reach into view, the parts of collection pictures, an infinite map's layers at their cells.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/ui/tmx_tiled_map.h"
#include "rc_paths.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using test::Stage;

const std::string kFixtures = std::string(RC_TEST_DIR) + "/fixtures";

// A drawn tile as (left, bottom, right, top) in screen points, from its quad's corners.
using Box = std::tuple<float, float, float, float>;
Box boxOf(const engine::Vertex* quad) { return {quad[0].pos.x, quad[0].pos.y, quad[3].pos.x, quad[3].pos.y}; }

std::multiset<Box> drawnBoxes(const test::RecordingRenderer& renderer) {
  std::multiset<Box> out;
  for (const auto& d : renderer.draws)
    for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) out.insert(boxOf(&d.vertices[q]));
  return out;
}

// groups.tmx: "floor" at its own offset (2, 1), "walls" and "chimneys" at the offsets of the
// group "houses" (10, -4) and their own, "roof" hidden with its group, and "props" a tile of
// a tileset drawn 3 right and 5 up. Offsets count down, the screen up.
TEST(TMXTiledMapLayout, GroupLayersAndTileOffsetsDrawWhereTheEditorDrawsThem) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/groups.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  stage.frames(1);
  struct Want {
    const char* layer;
    bool visible;
    int opacity;
    Box first;  // its first tile drawn
  };
  const Want wants[] = {
      {"floor", true, 255, {2, 15, 18, 31}},      // the top-left cell, (0, 16) moved (2, -1)
      {"walls", true, 64, {26, 20, 42, 36}},      // cell (1, 0): (16, 16) moved (10, 4)
      {"roof", false, 128, {}},
      {"chimneys", true, 128, {41, 20, 57, 36}},  // cell (2, 0): (32, 16) moved (9, 4)
      {"props", true, 255, {3, 5, 19, 21}},       // cell (0, 1): (0, 0) moved (3, 5)
  };
  std::vector<Box> firsts;
  for (const auto& d : stage.renderer.draws) firsts.push_back(boxOf(d.vertices.data()));
  ASSERT_EQ(firsts.size(), 4u) << "one draw for each shown layer";
  size_t drawn = 0;
  for (const Want& want : wants) {
    SCOPED_TRACE(want.layer);
    auto layer = map->getLayer(want.layer);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->isVisible(), want.visible);
    EXPECT_EQ(layer->getOpacity(), want.opacity);
    if (!want.visible) continue;
    EXPECT_EQ(firsts[drawn++], want.first);
  }
  EXPECT_EQ(map->getLayer("floor")->lastDrawnTiles(), 6u);
  // The props tile is the set's first: the top-left 16 x 16 of the 136 x 70 sheet.
  const auto& props = stage.renderer.draws[3].vertices;
  EXPECT_NEAR(props[0].uv.y, 16.f / 70, 1e-6);
  EXPECT_NEAR(props[3].uv.x, 16.f / 136, 1e-6);
}

// tall_tiles.tmx: 8 x 8 cells of 20 x 10, filled with tiles of 64 x 34 that reach 44 right and
// 24 up past their cells, but for four cells of flat tiles (columns 4-5, rows 0-1). With the
// map at each place, exactly the tiles that reach into the 960 x 640 screen are drawn, with
// their rectangles, as worked out from the tile sizes alone.
TEST(TMXTiledMapLayout, TilesLargerThanTheirCellsAreDrawnWhenTheyReachIntoView) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/tall_tiles.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  const auto layer = map->getLayer("blocks");
  ASSERT_TRUE(layer);
  const engine::Vec2 places[] = {
      {0, 0},       // all of it in view
      {-70, -45},   // the left and bottom edges cut it: column 1 and row 2 from the bottom reach in
      {910, 625},   // the right and top edges cut it
      {-190, 0},    // only the last column's tiles reach in
      {-210, 0},    // nothing reaches in
      {0, -65},     // tiles of the fourth row from the bottom reach in, flat ones of the top rows
  };
  for (const engine::Vec2 at : places) {
    SCOPED_TRACE(testing::Message() << "map at (" << at.x << ", " << at.y << ")");
    map->setPosition(at);
    stage.frames(1);
    std::multiset<Box> reaching;
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool flat = row < 2 && (column == 4 || column == 5);
        const float left = at.x + column * 20.f, bottom = at.y + (7 - row) * 10.f;
        const Box box{left, bottom, left + (flat ? 20.f : 64.f), bottom + (flat ? 10.f : 34.f)};
        if (std::get<2>(box) > 0 && std::get<0>(box) < 960 && std::get<3>(box) > 0 && std::get<1>(box) < 640)
          reaching.insert(box);
      }
    }
    EXPECT_EQ(drawnBoxes(stage.renderer), reaching);
    EXPECT_EQ(layer->lastDrawnTiles(), reaching.size());
  }
}

// collection_parts.tmx: two tiles showing parts of one 64 x 64 picture (32 x 48 from its
// top-left, 32 x 16 from (32, 16)), and one the right half of a 100 x 50 picture that is not
// there (drawn from the sizes the file gives).
TEST(TMXTiledMapLayout, CollectionTilesDrawOnlyTheirPartOfThePicture) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/collection_parts.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  stage.frames(1);
  struct Want {
    Box box;
    engine::Vec2 uvBottomLeft, uvTopRight;
  };
  const Want wants[] = {
      {{0, 0, 32, 48}, {0, 0.75f}, {0.5f, 0}},
      {{16, 0, 48, 16}, {0.5f, 0.5f}, {1, 0.25f}},
      {{32, 0, 82, 50}, {0.5f, 1}, {1, 0}},
  };
  ASSERT_EQ(stage.renderer.draws.size(), std::size(wants));
  for (size_t i = 0; i < std::size(wants); ++i) {
    SCOPED_TRACE(i);
    const auto& v = stage.renderer.draws[i].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(boxOf(v.data()), wants[i].box);
    EXPECT_NEAR(v[0].uv.x, wants[i].uvBottomLeft.x, 1e-6);
    EXPECT_NEAR(v[0].uv.y, wants[i].uvBottomLeft.y, 1e-6);
    EXPECT_NEAR(v[3].uv.x, wants[i].uvTopRight.x, 1e-6);
    EXPECT_NEAR(v[3].uv.y, wants[i].uvTopRight.y, 1e-6);
  }
  EXPECT_EQ(stage.renderer.draws[2].texture, nullptr);
}

// margin_no_columns.tmx draws its tiles from the places the editor cuts them: GID 12 is the last
// of the first row of 12 (x 180 of 196), GID 110 the last of the second row of "spaced" (75, 21
// of 91 x 37); GIDs 37 and 111 are past their sets and draw nothing.
TEST(TMXTiledMapLayout, TilesetsWithoutColumnsDrawTheEditorsTiles) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/margin_no_columns.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  stage.frames(1);
  EXPECT_EQ(map->getLayer("ground")->lastDrawnTiles(), 8u);
  ASSERT_EQ(stage.renderer.draws.size(), 2u);
  const auto& edge = stage.renderer.draws[0].vertices;
  const auto& spaced = stage.renderer.draws[1].vertices;
  ASSERT_EQ(edge.size(), 16u);
  ASSERT_EQ(spaced.size(), 16u);
  // The second tile of each row; top-left corners (vertex 2) sample the tile's top-left.
  EXPECT_NEAR(edge[4 + 2].uv.x, 180.f / 196, 1e-6);
  EXPECT_NEAR(edge[4 + 2].uv.y, 4.f / 52, 1e-6);
  EXPECT_NEAR(edge[12 + 2].uv.x, 180.f / 196, 1e-6);
  EXPECT_NEAR(edge[12 + 2].uv.y, 36.f / 52, 1e-6);
  EXPECT_NEAR(spaced[12 + 2].uv.x, 75.f / 91, 1e-6);
  EXPECT_NEAR(spaced[12 + 2].uv.y, 21.f / 37, 1e-6);
}

// An infinite map's layer stores only its chunks' rectangle and draws it at its cells: "top"
// holds the chunk at (0, 4), cells (4, 8) to (7, 11) of the 12 x 12 map.
TEST(TMXTiledMapLayout, InfiniteMapLayersDrawAtTheirCells) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/infinite.tmx");
  ASSERT_TRUE(map);
  auto top = map->getLayer("top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->getLayerSize(), engine::Size(12, 12));
  stage.add(map);
  stage.frames(1);
  EXPECT_EQ(top->lastDrawnTiles(), 2u);
  EXPECT_EQ(map->getLayer("ground")->lastDrawnTiles(), 18u);
  std::multiset<Box> boxes = drawnBoxes(stage.renderer);
  // GID 31 at (4, 8): 16 x 16 from (64, (12 - 1 - 8) x 16); GID 32 at (7, 11).
  EXPECT_EQ(boxes.count(Box{64, 48, 80, 64}), 1u);
  EXPECT_EQ(boxes.count(Box{112, 0, 128, 16}), 1u);
  // Moved down by the layer's four rows, the layer is off screen and draws nothing.
  map->setPosition({0, -64});
  stage.frames(1);
  EXPECT_EQ(top->lastDrawnTiles(), 0u);
  EXPECT_GT(map->getLayer("ground")->lastDrawnTiles(), 0u);
}

}  // namespace
}  // namespace host
