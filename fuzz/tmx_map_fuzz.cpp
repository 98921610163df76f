// A TMX tile map (XML, its layers as XML tiles, CSV, or base64 plain or compressed with zlib or
// gzip) through the map parser, with every cell's tile looked up the way the map node draws it.
#include "fuzz/fuzz_support.h"
#include "host/ui/tmx_map_data.h"

namespace {
std::optional<std::string> noFile(const std::string&) { return std::nullopt; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::TmxParseOptions opts;
  opts.baseDir = "maps";
  opts.readFile = noFile;
  std::string error;
  std::optional<host::TmxMapData> map = host::parseTmx(rc_fuzz::text(data, size), opts, &error);
  if (!map) return 0;
  for (const host::TmxLayer& layer : map->layers) {
    for (int row = 0; row < layer.height; ++row) {
      for (int column = 0; column < layer.width; ++column) {
        const uint32_t gid = layer.tileGIDAt(column, row);
        if (const host::TmxTileset* set = map->tilesetFor(gid)) (void)set->tileRect(gid - set->firstGid);
      }
    }
  }
  (void)host::decodeBase64(rc_fuzz::text(data, size));
  return 0;
}
