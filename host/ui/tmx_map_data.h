// The data of a Tiled TMX map (orthogonal): map size in tiles, tile size, tilesets and tile
// layers. Layer data may be XML tiles, CSV, or base64: uncompressed, or compressed with zlib or
// gzip (the tile-map editor's usual formats), inflated through zlib into no more than the
// layer's cells x 4 bytes (a stream that inflates past that is refused). Other compressions
// (zstd) are refused.
//
// A tileset is either one image cut into tiles (its columns and tile count from the file, else
// from the image's size: from the <image>'s width and height, or, where the file leaves them
// out, from the picture itself once the map's node has loaded it, `fitImageSize`), or an image
// collection: one picture per tile (<tile id="..."><image .../></tile>), each drawn whole.
//
// An infinite map (infinite="1") keeps its layers' tiles in chunks placed anywhere on an
// unbounded grid, at negative coordinates too. It is read into the smallest rectangle that holds
// every chunk of every layer: the map's size is that rectangle's, each layer fills it, and the
// chunks are placed at their coordinates less the rectangle's top-left (`chunkOrigin`). The
// rectangle is held to the same limits as a fixed map.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/compression/compressed_bytes.h"

namespace host {

// The three flip bits Tiled stores in the top of a GID.
inline constexpr uint32_t kTmxFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kTmxFlipVertical = 0x40000000u;
inline constexpr uint32_t kTmxFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kTmxFlipMask = kTmxFlipHorizontal | kTmxFlipVertical | kTmxFlipDiagonal;

// Limits on what a map may claim, checked before anything is allocated or multiplied, so a
// small file cannot ask for gigabytes or overflow the pixel arithmetic. The game's own maps are
// a few dozen tiles a side with tiles under 256 pixels.
// Tiles along one side of a map or layer.
inline constexpr int kTmxMaxSideTiles = 4096;
// Cells of one layer (width x height); a compressed layer inflates into at most its own
// cells x 4 bytes, so at most 4 MB.
inline constexpr int kTmxMaxLayerCells = 1 << 20;
// Pixels of a tile's width or height, and of a tileset's spacing or margin.
inline constexpr int kTmxMaxTilePixels = 4096;
// Pixels along one side of a tileset image.
inline constexpr int kTmxMaxImagePixels = 1 << 16;
// Tiles of one tileset; a GID past its set's first GID by this much (or by its tile count) is no
// tile of it.
inline constexpr int kTmxMaxTilesetTiles = 1 << 16;

struct TmxTileset {
  uint32_t firstGid = 1;
  std::string name;
  int tileWidth = 0, tileHeight = 0;
  int spacing = 0, margin = 0;
  int tileCount = 0, columns = 0;
  std::string image;  // path of the image, resolved against the map's (or .tsx's) folder
  int imageWidth = 0, imageHeight = 0;  // 0 x 0: the file does not say

  // The pictures of an image-collection tileset (empty for a tileset of one image), by local
  // id, ascending; ids may have gaps.
  struct TileImage {
    uint32_t id = 0;
    std::string image;  // resolved like `image`
    int width = 0, height = 0;  // 0 x 0: the file does not say
  };
  std::vector<TileImage> tileImages;
  bool isImageCollection() const { return !tileImages.empty(); }
  // The picture of a local id in an image collection, else nullptr.
  const TileImage* tileImage(uint32_t localId) const;

  // Pixel rectangle (x, y from the image's top-left) of the tile with this local id: in an image
  // collection the whole of its picture (nothing for an id without one); all zero for an id
  // past kTmxMaxTilesetTiles.
  struct PixelRect { int x, y, w, h; };
  PixelRect tileRect(uint32_t localId) const;

  // Takes the real size of the tileset's image (or, with `tileImage`, of that tile's picture)
  // where the file gave none, and the columns and tile count that follow from it where the
  // file gave none either. A size out of kTmxMaxImagePixels is not taken.
  void fitImageSize(int width, int height, TileImage* tileImage = nullptr);
};

struct TmxLayer {
  std::string name;
  int width = 0, height = 0;  // in tiles
  bool visible = true;
  float opacity = 1.0f;
  // Raw GIDs (flip bits included), row by row from the top-left.
  std::vector<uint32_t> gids;

  // The GID (flip bits removed) at (column, row), rows counted from the top; 0 when empty or
  // outside the layer.
  uint32_t tileGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    return gids[static_cast<size_t>(row) * width + column] & ~kTmxFlipMask;
  }
  uint32_t rawGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    return gids[static_cast<size_t>(row) * width + column];
  }
};

struct TmxMapData {
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // in pixels (= design points)
  // An infinite map: the editor's coordinates (column, row) of the map's top-left cell, the
  // top-left of the rectangle its chunks fill. (0, 0) for a fixed map.
  bool infinite = false;
  int chunkOriginColumn = 0, chunkOriginRow = 0;
  std::vector<TmxTileset> tilesets;   // ordered by firstGid
  std::vector<TmxLayer> layers;       // in drawing order

  const TmxLayer* layer(std::string_view name) const;
  // The tileset a GID (flip bits ignored) belongs to; nullptr for 0 or an unknown GID.
  const TmxTileset* tilesetFor(uint32_t gid) const;
};

// Parses TMX text. `baseDir` resolves the relative paths of images and external tilesets
// (".tsx", read through `readFile`). On failure returns nothing and puts the reason in `error`.
struct TmxParseOptions {
  std::string baseDir;
  // Reads an external tileset file by full path; nothing when it cannot be read.
  std::optional<std::string> (*readFile)(const std::string& path) = nullptr;
};
std::optional<TmxMapData> parseTmx(std::string_view xml, const TmxParseOptions& opts,
                                   std::string* error = nullptr);

// Reads and parses a TMX file from disk (paths resolved against its folder).
std::optional<TmxMapData> loadTmxFile(const std::string& path, std::string* error = nullptr);

}  // namespace host
