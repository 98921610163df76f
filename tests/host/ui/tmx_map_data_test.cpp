#include "host/ui/tmx_map_data.h"

#include <gtest/gtest.h>

#include <string>
#include "rc_paths.h"

namespace host {
namespace {

const std::string kFixtures = std::string(RC_TEST_DIR) + "/fixtures";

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
           {"gzip", mapWith("encoding=\"base64\" compression=\"gzip\"", "AAAA"), "compressed"},
       }) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parseTmx(c.xml, {}, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(loadTmxFile(kFixtures + "/zlib.tmx", &error));
  EXPECT_NE(error.find("zlib"), std::string::npos) << error;
  EXPECT_FALSE(loadTmxFile(kFixtures + "/missing.tmx", &error));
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
