#include "host/ui/tmx_map_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include "rc_paths.h"
#include "tests/host/ui/packed_bytes_support.h"

namespace host {
namespace {

const std::string kFixtures = std::string(RC_TEST_DIR) + "/fixtures";

using test::gzipOf;
using test::zlibOf;
std::string base64(const std::string& bytes) { return test::base64Of(bytes); }

TEST(TmxMapData, ReadsSizesTilesetsAndLayersOfTheFixture) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/small.tmx", &error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->width, 4);
  EXPECT_EQ(map->height, 3);
  EXPECT_EQ(map->tileWidth, 32);
  EXPECT_EQ(map->tileHeight, 32);

  ASSERT_EQ(map->tilesets.size(), 2u);
  const auto& ground = map->tilesets[0];
  EXPECT_EQ(ground.firstGid, 1u);
  EXPECT_EQ(ground.image, kFixtures + "/tiles/ground.png");
  EXPECT_EQ(ground.columns, 4);
  // margin 1, spacing 2: tile 5 (second row, second column) starts at (1 + 34, 1 + 34).
  auto r = ground.tileRect(5);
  EXPECT_EQ(r.x, 35);
  EXPECT_EQ(r.y, 35);
  EXPECT_EQ(r.w, 32);
  // The external tileset is read from its .tsx beside the map.
  const auto& events = map->tilesets[1];
  EXPECT_EQ(events.name, "events");
  EXPECT_EQ(events.firstGid, 9u);
  EXPECT_EQ(events.tileCount, 100);
  EXPECT_EQ(events.image, kFixtures + "/tiles/events.png");

  ASSERT_EQ(map->layers.size(), 2u);
  EXPECT_EQ(map->layer("ground"), &map->layers[0]);
  EXPECT_EQ(map->layer("event"), &map->layers[1]);
  EXPECT_EQ(map->layer("missing"), nullptr);
  EXPECT_FALSE(map->layers[1].visible);
  EXPECT_FLOAT_EQ(map->layers[1].opacity, 0.5f);
}

TEST(TmxMapData, GidAtColumnAndRowCountsRowsFromTheTop) {
  auto map = loadTmxFile(kFixtures + "/small.tmx");
  ASSERT_TRUE(map);
  const TmxLayer& event = *map->layer("event");   // CSV data
  const TmxLayer& ground = *map->layer("ground");  // base64 data
  struct Case {
    const TmxLayer* layer;
    int col, row;
    uint32_t gid;
  };
  for (const Case& c : std::vector<Case>{
           {&event, 0, 0, 0}, {&event, 1, 0, 1}, {&event, 3, 0, 3},     // top row
           {&event, 0, 1, 20}, {&event, 1, 1, 40}, {&event, 2, 1, 84},  // middle row
           {&event, 0, 2, 3}, {&event, 1, 2, 19}, {&event, 3, 2, 0},    // bottom row
           {&event, 4, 0, 0}, {&event, -1, 1, 0}, {&event, 0, 3, 0},    // outside
           {&ground, 3, 0, 4}, {&ground, 0, 1, 5}, {&ground, 3, 2, 3},
           {&ground, 0, 2, 1},  // stored with the horizontal flip bit
       }) {
    SCOPED_TRACE(testing::Message() << c.layer->name << " (" << c.col << ", " << c.row << ")");
    EXPECT_EQ(c.layer->tileGIDAt(c.col, c.row), c.gid);
  }
  EXPECT_EQ(ground.rawGIDAt(0, 2), 1u | kTmxFlipHorizontal);
}

TEST(TmxMapData, TilesetForGid) {
  auto map = loadTmxFile(kFixtures + "/small.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->tilesetFor(0), nullptr);
  EXPECT_EQ(map->tilesetFor(1), &map->tilesets[0]);
  EXPECT_EQ(map->tilesetFor(8), &map->tilesets[0]);
  EXPECT_EQ(map->tilesetFor(9), &map->tilesets[1]);
  EXPECT_EQ(map->tilesetFor(108), &map->tilesets[1]);
  EXPECT_EQ(map->tilesetFor(109), nullptr);
  EXPECT_EQ(map->tilesetFor(1 | kTmxFlipVertical), &map->tilesets[0]);
}

TEST(TmxMapData, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    std::string xml;
    const char* reason;
  };
  auto mapWith = [](const std::string& attrs, const std::string& data) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<layer name=\"l\" width=\"2\" height=\"1\"><data " + attrs + ">" + data +
           "</data></layer></map>";
  };
  for (const Case& c : std::vector<Case>{
           {"not xml", "<map", "bad XML"},
           {"no map", "<tileset/>", "no <map>"},
           {"isometric",
            "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>",
            "orientation"},
           {"no size", "<map orientation=\"orthogonal\"/>", "size"},
           {"short csv", mapWith("encoding=\"csv\"", "1"), "number of tiles"},
           {"bad csv", mapWith("encoding=\"csv\"", "1,x"), "bad CSV"},
           {"short base64", mapWith("encoding=\"base64\"", "AQAAAA=="), "wrong size"},
           {"bad base64", mapWith("encoding=\"base64\"", "A*AA"), "bad base64"},
           {"zstd", mapWith("encoding=\"base64\" compression=\"zstd\"", "AAAA"), "(zstd) is not supported"},
           {"compressed csv", mapWith("encoding=\"csv\" compression=\"zlib\"", "1,2"), "not base64"},
           {"not zlib", mapWith("encoding=\"base64\" compression=\"zlib\"", "AQAAAAIAAAA="), "tile data is corrupt"},
           {"gzip as zlib", mapWith("encoding=\"base64\" compression=\"zlib\"", "H4sIAAAAAAACA2NkYGBgAmIAfBeBAwgAAAA="),
            "tile data is corrupt"},
           {"chunks in a fixed map", mapWith("encoding=\"csv\"", "<chunk x=\"0\" y=\"0\" width=\"2\" height=\"1\">1,2</chunk>"),
            "only an infinite map"},
           {"cut short", mapWith("encoding=\"base64\" compression=\"zlib\"", "eNpjZGBgYAJiAAA="), "cut short"},
           {"inflates short", mapWith("encoding=\"base64\" compression=\"zlib\"", "eNpjZGBgAAAACAAC"), "wrong size"},
           {"inflates long", mapWith("encoding=\"base64\" compression=\"gzip\"", base64(gzipOf(std::string(12, 'x')))),
            "inflates past its 8 bytes"},
       }) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parseTmx(c.xml, {}, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(loadTmxFile(kFixtures + "/missing.tmx", &error));
}

// The tile-map editor's usual layer formats: base64 with zlib or with gzip. The fixtures are
// small.tmx with its two layers compressed, one each way.
TEST(TmxMapData, CompressedLayersReadAsTheirPlainForm) {
  auto plain = loadTmxFile(kFixtures + "/small.tmx");
  ASSERT_TRUE(plain);
  for (const char* file : {"/zlib.tmx", "/gzip.tmx"}) {
    SCOPED_TRACE(file);
    std::string error;
    auto map = loadTmxFile(kFixtures + file, &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->layers.size(), plain->layers.size());
    for (size_t i = 0; i < map->layers.size(); ++i) EXPECT_EQ(map->layers[i].gids, plain->layers[i].gids);
  }
}

// A small file may not inflate past its layer's cells x 4 bytes: a megabyte of zeros behind a
// 1 x 1 layer (4 bytes) is refused without being inflated further.
TEST(TmxMapData, CompressedLayerIsBoundedByItsCells) {
  const std::string bomb = base64(zlibOf(std::string(1 << 20, '\0')));
  ASSERT_LT(bomb.size(), 2000u);
  std::string error;
  EXPECT_FALSE(parseTmx("<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                        "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"zlib\">" +
                            bomb + "</data></layer></map>",
                        {}, &error));
  EXPECT_NE(error.find("inflates past its 4 bytes"), std::string::npos) << error;
  // The same stream fits a layer of exactly its size.
  auto fits = parseTmx("<map orientation=\"orthogonal\" width=\"512\" height=\"512\" tilewidth=\"8\" tileheight=\"8\">"
                       "<layer name=\"l\" width=\"512\" height=\"512\"><data encoding=\"base64\" compression=\"zlib\">" +
                           bomb + "</data></layer></map>",
                       {}, &error);
  ASSERT_TRUE(fits) << error;
  EXPECT_EQ(fits->layers[0].gids.size(), 512u * 512u);
}

// An infinite map (4 x 4 chunks at negative places too, one layer CSV, one zlib) is read into
// the rectangle its chunks span, (-4, -4) to (8, 8): each chunk lands at its place less (-4, -4).
// Each layer stores only the rectangle of its own chunks: "ground" (-4, -4) to (8, 4), "top"
// (0, 4) to (4, 8).
TEST(TmxMapData, InfiniteMapIsReadIntoTheRectangleOfItsChunks) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/infinite.tmx", &error);
  ASSERT_TRUE(map) << error;
  EXPECT_TRUE(map->infinite);
  EXPECT_EQ(map->width, 12);
  EXPECT_EQ(map->height, 12);
  EXPECT_EQ(map->chunkOriginColumn, -4);
  EXPECT_EQ(map->chunkOriginRow, -4);
  ASSERT_EQ(map->layers.size(), 2u);
  const TmxLayer& ground = *map->layer("ground");
  const TmxLayer& top = *map->layer("top");
  struct Stored {
    const TmxLayer* layer;
    int column, row, width, height;
  };
  for (const Stored& s : std::vector<Stored>{{&ground, 0, 0, 12, 8}, {&top, 4, 8, 4, 4}}) {
    SCOPED_TRACE(s.layer->name);
    EXPECT_EQ(s.layer->column, s.column);
    EXPECT_EQ(s.layer->row, s.row);
    EXPECT_EQ(s.layer->width, s.width);
    EXPECT_EQ(s.layer->height, s.height);
    EXPECT_EQ(s.layer->gids.size(), size_t(s.width * s.height));
  }
  struct Case {
    const TmxLayer* layer;
    int col, row;
    uint32_t gid;
  };
  for (const Case& c : std::vector<Case>{
           {&ground, 0, 4, 1}, {&ground, 3, 4, 4}, {&ground, 0, 7, 13}, {&ground, 3, 7, 16},  // chunk (-4, 0)
           {&ground, 11, 0, 21}, {&ground, 8, 3, 22},                                          // chunk (4, -4)
           {&top, 4, 8, 31}, {&top, 7, 11, 32},                                                // chunk (0, 4)
           {&ground, 4, 4, 0}, {&ground, 0, 0, 0}, {&top, 0, 4, 0}, {&top, 11, 11, 0},        // between chunks
           {&ground, 0, 8, 0}, {&top, 3, 8, 0}, {&top, 4, 7, 0}, {&top, 8, 8, 0},            // past a layer's own
       }) {
    SCOPED_TRACE(testing::Message() << c.layer->name << " (" << c.col << ", " << c.row << ")");
    EXPECT_EQ(c.layer->tileGIDAt(c.col, c.row), c.gid);
  }

  // What an infinite map cannot be read as is refused as one.
  auto infinite = [](const std::string& chunks) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\" infinite=\"1\">"
           "<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">" + chunks + "</data></layer></map>";
  };
  struct Refused {
    const char* name;
    std::string xml;
    const char* reason;
  };
  for (const Refused& c : std::vector<Refused>{
           {"chunks far apart", infinite("<chunk x=\"-3000\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"
                                         "<chunk x=\"3000\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"),
            "infinite map: its chunks span 6001 x 1 tiles"},
           {"a short chunk", infinite("<chunk x=\"0\" y=\"0\" width=\"2\" height=\"1\">1</chunk>"),
            "infinite map: a chunk of layer l: CSV tile data has the wrong number of tiles"},
           {"a chunk without a size", infinite("<chunk x=\"0\" y=\"0\">1</chunk>"), "infinite map: a chunk of layer l has a size"},
           {"chunks at both ends of int", infinite("<chunk x=\"2147483647\" y=\"0\" width=\"2\" height=\"1\">1,2</chunk>"
                                                   "<chunk x=\"-2147483647\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"),
            "infinite map: its chunks span 4294967296 x 1 tiles"},
           {"a chunk past int", infinite("<chunk x=\"9000000000\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"),
            "has a size or place out of range"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(parseTmx(c.xml, {}, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // An infinite map without a chunk keeps the size it names, its layers empty and storing
  // nothing.
  auto empty = parseTmx(infinite(""), {}, &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->width, 2);
  EXPECT_EQ(empty->layers[0].width, 0);
  EXPECT_TRUE(empty->layers[0].gids.empty());
  EXPECT_EQ(empty->layers[0].tileGIDAt(0, 0), 0u);
}

// An image-collection tileset: one picture per tile id (ids with gaps), each tile the whole of
// its picture; GIDs up to the last picture's id belong to the set.
TEST(TmxMapData, ImageCollectionTilesetHasAPicturePerTile) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/image_collection.tmx", &error);
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->tilesets.size(), 1u);
  const TmxTileset& things = map->tilesets[0];
  ASSERT_TRUE(things.isImageCollection());
  ASSERT_EQ(things.tileImages.size(), 2u);
  EXPECT_EQ(things.tileImage(0)->image, kFixtures + "/tiles/tree.png");
  EXPECT_EQ(things.tileImage(3)->image, kFixtures + "/tiles/rock.png");
  EXPECT_EQ(things.tileImage(1), nullptr);
  EXPECT_EQ(things.tileCount, 4);
  EXPECT_EQ(map->tilesetFor(4), &things);
  EXPECT_EQ(map->tilesetFor(5), nullptr);
  auto tree = things.tileRect(0);
  EXPECT_EQ(tree.x, 0);
  EXPECT_EQ(tree.w, 24);
  EXPECT_EQ(tree.h, 40);
  EXPECT_EQ(things.tileRect(2).w, 0) << "an id without a picture";
  // The rock's size is not in the file: the tileset's tile size stands in until the picture is
  // loaded, whose size it then takes.
  EXPECT_EQ(things.tileRect(3).w, 24);
  TmxTileset fitted = things;
  fitted.fitImageSize(16, 16, &fitted.tileImages[1]);
  EXPECT_EQ(fitted.tileRect(3).w, 16);
  fitted.fitImageSize(99, 99, &fitted.tileImages[0]);
  EXPECT_EQ(fitted.tileRect(0).w, 24) << "a size the file gives stands";
}

// A tileset image without width and height: columns and tile count come from the picture's
// real size once it is known, cut as the editor cuts (margin 1, spacing 2, tiles of 32: a
// 136 x 70 picture holds 4 x 2 tiles, and so does a 135 x 69 one, as the last column and row
// need no margin after them; one pixel narrower holds 3 x 2).
TEST(TmxMapData, ImageWithoutSizeTakesThePicturesSize) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/no_image_size.tmx", &error);
  ASSERT_TRUE(map) << error;
  TmxTileset sheet = map->tilesets[0];
  EXPECT_EQ(sheet.columns, 0);
  EXPECT_EQ(sheet.tileCount, 0);
  struct Cut {
    int width, height, columns, tiles;
  };
  for (const Cut& c : std::vector<Cut>{{135, 69, 4, 8}, {134, 69, 3, 6}, {135, 66, 4, 4}, {33, 33, 1, 1}, {32, 32, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TmxTileset cut = sheet;
    cut.fitImageSize(c.width, c.height);
    EXPECT_EQ(cut.columns, c.columns);
    EXPECT_EQ(cut.tileCount, c.tiles);
  }
  sheet.fitImageSize(136, 70);
  EXPECT_EQ(sheet.imageWidth, 136);
  EXPECT_EQ(sheet.columns, 4);
  EXPECT_EQ(sheet.tileCount, 8);
  auto r = sheet.tileRect(5);
  EXPECT_EQ(r.x, 35);
  EXPECT_EQ(r.y, 35);
  // A size out of the limits is not taken.
  TmxTileset huge = map->tilesets[0];
  huge.fitImageSize(kTmxMaxImagePixels + 1, 10);
  EXPECT_EQ(huge.columns, 0);
}

// Tile layers inside groups (nested, between an object group and an image layer) are read in
// document order; each takes its groups' offsets added, their opacities multiplied and is
// hidden when one of them is.
TEST(TmxMapData, GroupLayersAreReadInDocumentOrderWithTheirGroupsLook) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/groups.tmx", &error);
  ASSERT_TRUE(map) << error;
  struct Look {
    const char* name;
    float offsetX, offsetY, opacity;
    bool visible;
  };
  const Look looks[] = {
      {"floor", 2, 1, 1, true},            // the map's own
      {"walls", 10, -4, 0.25f, true},      // in "houses"
      {"roof", 10.5f, -1, 0.5f, false},    // in "roofs" (hidden) in "houses"
      {"chimneys", 9, -4, 0.5f, true},     // in "houses", after "roofs"
      {"props", 0, 0, 1, true},            // the map's own, after the image layer
  };
  ASSERT_EQ(map->layers.size(), std::size(looks));
  for (size_t i = 0; i < std::size(looks); ++i) {
    const Look& want = looks[i];
    const TmxLayer& layer = map->layers[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(layer.name, want.name);
    EXPECT_FLOAT_EQ(layer.offsetX, want.offsetX);
    EXPECT_FLOAT_EQ(layer.offsetY, want.offsetY);
    EXPECT_FLOAT_EQ(layer.opacity, want.opacity);
    EXPECT_EQ(layer.visible, want.visible);
  }
  EXPECT_EQ(map->layer("walls")->tileGIDAt(1, 0), 9u);
  EXPECT_EQ(map->layer("roof")->tileGIDAt(1, 0), 17u);
  EXPECT_EQ(map->tilesets[1].tileOffsetX, 3);
  EXPECT_EQ(map->tilesets[1].tileOffsetY, -5);
  EXPECT_EQ(map->tilesets[0].tileOffsetX, 0);
}

// A tileset that states no columns (nor tile count) is cut as the editor cuts it: from the
// margin at the top-left while a whole tile fits, with no margin after the last column or row.
// "edge" (margin 4, 196 x 52) holds 12 x 3 tiles of 16; "spaced" (margin 3, spacing 2, 91 x 37)
// 5 x 2.
TEST(TmxMapData, ColumnsOfATilesetWithoutThemAreCutAsTheEditorCuts) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/margin_no_columns.tmx", &error);
  ASSERT_TRUE(map) << error;
  const TmxTileset& edge = map->tilesets[0];
  const TmxTileset& spaced = map->tilesets[1];
  EXPECT_EQ(edge.columns, 12);
  EXPECT_EQ(edge.tileCount, 36);
  EXPECT_EQ(spaced.columns, 5);
  EXPECT_EQ(spaced.tileCount, 10);
  struct Case {
    uint32_t gid;
    const TmxTileset* set;  // nullptr: past the set's tiles
    int x, y;
  };
  for (const Case& c : std::vector<Case>{
           {1, &edge, 4, 4}, {12, &edge, 180, 4}, {13, &edge, 4, 20}, {36, &edge, 180, 36}, {37, nullptr, 0, 0},
           {101, &spaced, 3, 3}, {105, &spaced, 75, 3}, {106, &spaced, 3, 21}, {110, &spaced, 75, 21},
           {111, nullptr, 0, 0}}) {
    SCOPED_TRACE(c.gid);
    const TmxTileset* set = map->tilesetFor(c.gid);
    EXPECT_EQ(set, c.set);
    if (!set || !c.set) continue;
    const TmxTileset::PixelRect r = set->tileRect(c.gid - set->firstGid);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, 16);
    EXPECT_EQ(r.h, 16);
  }
}

// Collection tiles that name a part of their picture (<tile id x y width height>) are that part:
// two parts of one 64 x 64 picture, and a part that gives no y (0).
TEST(TmxMapData, CollectionTilesAreThePartOfThePictureTheyName) {
  std::string error;
  auto map = loadTmxFile(kFixtures + "/collection_parts.tmx", &error);
  ASSERT_TRUE(map) << error;
  const TmxTileset& forest = map->tilesets[0];
  struct Case {
    uint32_t id;
    int x, y, w, h;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0, 32, 48}, {1, 32, 16, 32, 16}, {2, 50, 0, 50, 50}}) {
    SCOPED_TRACE(c.id);
    const TmxTileset::PixelRect r = forest.tileRect(c.id);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
  }
  // A part without a width or height takes the picture's; out of the picture limits it is
  // refused.
  const std::string part = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                           "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"><tile id=\"0\" ";
  auto picture = parseTmx(part + "x=\"5\" y=\"6\"><image source=\"p.png\" width=\"40\" height=\"30\"/></tile></tileset></map>", {}, &error);
  ASSERT_TRUE(picture) << error;
  const TmxTileset::PixelRect r = picture->tilesets[0].tileRect(0);
  EXPECT_EQ(r.x, 5);
  EXPECT_EQ(r.y, 6);
  EXPECT_EQ(r.w, 40);
  EXPECT_EQ(r.h, 30);
  EXPECT_FALSE(parseTmx(part + "width=\"-1\"><image source=\"p.png\"/></tile></tileset></map>", {}, &error));
  EXPECT_NE(error.find("tile picture out of range"), std::string::npos) << error;
}

TEST(TmxMapData, PlainXmlTileData) {
  auto map = parseTmx(
      "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
      "<layer name=\"l\" width=\"2\" height=\"2\"><data>"
      "<tile gid=\"7\"/><tile/><tile gid=\"2\"/><tile gid=\"9\"/></data></layer></map>",
      {});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->layers[0].tileGIDAt(0, 0), 7u);
  EXPECT_EQ(map->layers[0].tileGIDAt(1, 0), 0u);
  EXPECT_EQ(map->layers[0].tileGIDAt(0, 1), 2u);
  EXPECT_EQ(map->layers[0].tileGIDAt(1, 1), 9u);
}

TEST(Base64, DecodesWithAndWithoutPadding) {
  struct Case {
    std::string in;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{{"", ""}, {"TQ==", "M"}, {"TWE=", "Ma"}, {"TWFu", "Man"},
                                          {" TW\nFu TQ== ", "ManM"}}) {
    auto bytes = decodeBase64(c.in);
    ASSERT_TRUE(bytes) << c.in;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.out) << c.in;
  }
  EXPECT_FALSE(decodeBase64("TQ==TQ"));
  EXPECT_FALSE(decodeBase64("T-Q"));
}

}  // namespace
}  // namespace host
