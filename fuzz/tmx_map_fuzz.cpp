// A TMX tile map (XML, its layers as XML tiles, CSV, or base64 plain or compressed with zlib or
// gzip, in nested groups too; fixed or infinite, its tilesets one image or an image collection
// with parts of pictures) through the map
// parser, with every cell's tile looked up the way the map node draws it, again once each
// image's size is taken from a picture (as the node does where the file leaves it out), and
// through the map's node itself (its images missing), drawn.
#include <memory>

#include "engine/render/null_renderer.h"
#include "fuzz/fuzz_support.h"
#include "host/ui/tmx_map_data.h"
#include "host/ui/tmx_tiled_map.h"

namespace {
std::optional<std::string> noFile(const std::string&) { return std::nullopt; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  host::TmxParseOptions opts;
  opts.baseDir = "maps";
  opts.readFile = noFile;
  std::string error;
  std::optional<host::TmxMapData> map = host::parseTmx(rc_fuzz::text(data, size), opts, &error);
  (void)host::decodeBase64(rc_fuzz::text(data, size));
  if (!map) return 0;
  if (map->width < 1 || map->height < 1 || map->width > host::kTmxMaxSideTiles || map->height > host::kTmxMaxSideTiles)
    __builtin_trap();
  size_t cells = 0;
  for (const host::TmxLayer& layer : map->layers) cells += layer.gids.size();
  if (map->layers.size() > size_t(host::kTmxMaxLayers) || cells > size_t(host::kTmxMaxMapCells)) __builtin_trap();
  auto lookUp = [](const host::TmxMapData& m) {
    for (const host::TmxLayer& layer : m.layers) {
      if (layer.gids.size() != size_t(layer.width) * size_t(layer.height)) __builtin_trap();
      // An infinite map's layer stores a rectangle inside the map.
      if (m.infinite && layer.width > 0 &&
          (layer.column < 0 || layer.row < 0 || layer.column + layer.width > m.width || layer.row + layer.height > m.height))
        __builtin_trap();
      for (int row = layer.row; row < layer.row + layer.height; ++row) {
        for (int column = layer.column; column < layer.column + layer.width; ++column) {
          const uint32_t gid = layer.tileGIDAt(column, row);
          if (const host::TmxTileset* set = m.tilesetFor(gid)) (void)set->tileRect(gid - set->firstGid);
        }
      }
    }
  };
  lookUp(*map);
  host::TmxMapData fitted = *map;
  for (host::TmxTileset& set : fitted.tilesets) {
    set.fitImageSize(100, 70);
    for (auto& picture : set.tileImages) set.fitImageSize(24, 40, &picture);
  }
  lookUp(fitted);
  // The node over the map, every image missing (drawn from the sizes the file gives); for maps
  // of up to 64K stored cells in all, as a node keeps four vertices a cell.
  if (cells > (size_t(1) << 16)) return 0;
  if (auto node = host::TMXTiledMap::createWithData(std::make_shared<const host::TmxMapData>(std::move(*map)))) {
    engine::NullRenderer renderer;
    for (const auto& child : node->getChildren()) child->draw(renderer, engine::DrawState{});
  }
  return 0;
}
