// Sizes a map claims are checked before they are believed: no allocation from an unchecked
// width x height, no pixel arithmetic that can overflow, no division by a spacing that cancels
// the tile size.
#include <gtest/gtest.h>

#include <string>

#include "host/ui/tmx_map_data.h"
#include "rc_paths.h"
#include "tests/host/ui/packed_bytes_support.h"

namespace host {
namespace {

std::string mapOf(const std::string& tileset, const std::string& layer, const std::string& mapSize = "width=\"2\" height=\"1\"") {
  return "<map orientation=\"orthogonal\" " + mapSize + " tilewidth=\"16\" tileheight=\"16\">" +
         tileset + layer + "</map>";
}

const std::string kTileset =
    "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\"><image source=\"t.png\" width=\"64\" height=\"32\"/></tileset>";
const std::string kLayer = "<layer name=\"l\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>";

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A layer of 1024 x 1024 empty cells, compressed into a few kilobytes.
const std::string kMegaLayer =
    "<layer name=\"big\" width=\"1024\" height=\"1024\"><data encoding=\"base64\" compression=\"zlib\">" +
    test::base64Of(test::zlibOf(std::string(4 << 20, '\0'))) + "</data></layer>";
const std::string kTinyLayer = "<layer name=\"tiny\" width=\"1\" height=\"1\"><data encoding=\"csv\">0</data></layer>";
const std::string kMegaMap = "width=\"1024\" height=\"1024\"";

TEST(TmxMapLimits, SizesOutOfTheLimitsAreRefusedBeforeUse) {
  struct Case {
    const char* label;
    std::string xml;
    const char* error;  // nullptr: parses
  };
  const Case cases[] = {
      {"a small map", mapOf(kTileset, kLayer), nullptr},
      {"a layer of 10^10 cells in a hundred bytes",
       mapOf("", "<layer name=\"l\" width=\"100000\" height=\"100000\"><data encoding=\"csv\">1</data></layer>"),
       "too large"},
      {"a layer of more cells than the limit",
       mapOf("", "<layer name=\"l\" width=\"2048\" height=\"1024\"><data encoding=\"csv\">1</data></layer>"),
       "too large"},
      {"a map wider than the limit", mapOf("", "", "width=\"5000\" height=\"1\""), "map is too large"},
      {"spacing that cancels the tile width",
       mapOf("<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" spacing=\"-16\"><image source=\"t.png\" width=\"64\" height=\"64\"/></tileset>", kLayer),
       "out of range"},
      {"a negative margin",
       mapOf("<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" margin=\"-3\"/>", kLayer), "out of range"},
      {"tiles wider than the limit",
       mapOf("<tileset firstgid=\"1\" tilewidth=\"100000\" tileheight=\"16\"/>", kLayer), "tile size"},
      {"a tile count past the limit",
       mapOf("<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"100000000\"/>", kLayer),
       "out of range"},
      // The cells of all layers count together, and so do the layers.
      {"four layers of the largest size", mapOf("", repeated(kMegaLayer, 4), kMegaMap), nullptr},
      {"a fifth of them", mapOf("", repeated(kMegaLayer, 5), kMegaMap), "layer big: the map's layers together are too large"},
      {"the largest number of layers", mapOf("", repeated(kTinyLayer, kTmxMaxLayers)), nullptr},
      {"one more, inside a group",
       mapOf("", repeated(kTinyLayer, kTmxMaxLayers - 1) + "<group><group>" + kTinyLayer + kTinyLayer + "</group></group>"),
       "more than 1024 tile layers"},
      {"a layer offset past the limit", mapOf("", "<layer name=\"l\" offsetx=\"1e30\"/>"), "layer l has an offset out of range"},
      {"an infinite offset", mapOf("", "<group name=\"g\" offsety=\"-1e400\">" + kLayer + "</group>"),
       "group g has an offset out of range"},
      {"group offsets past the limit together",
       mapOf("", "<group offsetx=\"10000000\"><group offsetx=\"10000000\">" + kLayer + "</group></group>"),
       "group has an offset out of range"},
      {"a tile offset past the limit",
       mapOf("<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\"><tileoffset x=\"0\" y=\"5000\"/></tileset>", kLayer),
       "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    auto map = parseTmx(c.xml, {}, &error);
    if (c.error == nullptr) {
      EXPECT_TRUE(map) << error;
    } else {
      EXPECT_FALSE(map);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// An infinite map costs what its layers' chunks span: 200 layers without a chunk beside one whose
// chunks span 1024 x 1024 tiles store that one layer's cells; eight empty layers whose chunks
// each span as much are refused, as their cells together pass the map's limit.
TEST(TmxMapLimits, InfiniteMapLayersCostTheirChunks) {
  const std::string fixtures = std::string(RC_TEST_DIR) + "/fixtures";
  std::string error;
  auto map = loadTmxFile(fixtures + "/infinite_chunkless_layers.tmx", &error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->width, 1024);
  EXPECT_EQ(map->height, 1024);
  ASSERT_EQ(map->layers.size(), 201u);
  size_t cells = 0;
  for (const TmxLayer& layer : map->layers) cells += layer.gids.size();
  EXPECT_EQ(cells, 1024u * 1024u);
  EXPECT_EQ(map->layers[0].width, 1024);
  EXPECT_EQ(map->layers[200].width, 0);

  EXPECT_FALSE(loadTmxFile(fixtures + "/infinite_empty_layers.tmx", &error));
  EXPECT_NE(error.find("infinite map: the chunks of layer empty 5 span 1024 x 1024 tiles, more than the map's layers may"),
            std::string::npos)
      << error;
}

TEST(TmxMapLimits, TileIdsOfASetWithoutTileCountStayInPixelRange) {
  // No image and no tile count: nothing says how many tiles the set has.
  std::string error;
  auto map = parseTmx(
      mapOf("<tileset firstgid=\"1\" tilewidth=\"4096\" tileheight=\"4096\" spacing=\"4096\"/>",
            "<layer name=\"l\" width=\"2\" height=\"1\"><data encoding=\"csv\">536870911,65536</data></layer>"),
      {}, &error);
  ASSERT_TRUE(map) << error;
  const TmxLayer& layer = map->layers[0];
  // A GID far past any real tile belongs to no set; one within the limit does, and its rectangle
  // is computed without overflow.
  EXPECT_EQ(map->tilesetFor(layer.tileGIDAt(0, 0)), nullptr);
  const TmxTileset* set = map->tilesetFor(layer.tileGIDAt(1, 0));
  ASSERT_NE(set, nullptr);
  const TmxTileset::PixelRect r = set->tileRect(layer.tileGIDAt(1, 0) - set->firstGid);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 65535 * 8192);
  EXPECT_EQ(r.w, 4096);
  const TmxTileset::PixelRect none = set->tileRect(536870910);
  EXPECT_EQ(none.w, 0);
  EXPECT_EQ(none.h, 0);
}

}  // namespace
}  // namespace host
