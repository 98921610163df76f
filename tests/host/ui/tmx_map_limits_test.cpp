// Sizes a map claims are checked before they are believed: no allocation from an unchecked
// width x height, no pixel arithmetic that can overflow, no division by a spacing that cancels
// the tile size.
#include <gtest/gtest.h>

#include <string>

#include "host/ui/tmx_map_data.h"

namespace host {
namespace {

std::string mapOf(const std::string& tileset, const std::string& layer, const std::string& mapSize = "width=\"2\" height=\"1\"") {
  return "<map orientation=\"orthogonal\" " + mapSize + " tilewidth=\"16\" tileheight=\"16\">" +
         tileset + layer + "</map>";
}

const std::string kTileset =
    "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\"><image source=\"t.png\" width=\"64\" height=\"32\"/></tileset>";
const std::string kLayer = "<layer name=\"l\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>";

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
