// The data of a Tiled TMX map (orthogonal): map size in tiles, tile size, tilesets and tile
// layers. Tile layers inside <group>s (nested too) are read in document order, each taking its
// groups' offsets (added), opacity (multiplied) and visibility (all must be visible). Layer data may be XML tiles, CSV, or base64: uncompressed, or compressed with zlib or
// gzip (the tile-map editor's usual formats), inflated through zlib into no more than the
// layer's cells x 4 bytes (a stream that inflates past that is refused). Other compressions
// (zstd) are refused.
//
// A tileset is either one image cut into tiles (its columns and tile count from the file, else
// from the image's size: from the <image>'s width and height, or, where the file leaves them
// out, from the picture itself once the map's node has loaded it, `fitImageSize`), or an image
// collection: one picture per tile (<tile id="..."><image .../></tile>), each drawn whole or, where
// the tile names a sub-rectangle (<tile id x y width height>), only that part of it. Columns and
// rows that follow from an image's size are counted as the editor cuts them: the margin is left
// once, at the top-left ((width - margin + spacing) / (tile width + spacing)).
//
// An infinite map (infinite="1") keeps its layers' tiles in chunks placed anywhere on an
// unbounded grid, at negative coordinates too. It is read into the smallest rectangle that holds
// every chunk of every layer: the map's size is that rectangle's, each layer fills it, and the
// chunks are placed at their coordinates less the rectangle's top-left (`chunkOrigin`). Each
// layer stores only the rectangle its own chunks span, at its place in the map (a layer without
// chunks stores nothing). The rectangle is held to the same limits as a fixed map.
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
// Cells of all layers of a map together (16 MB of GIDs), and tile layers of a map: many small
// or empty layers cost no more than a few large ones.
inline constexpr int kTmxMaxMapCells = 1 << 22;
inline constexpr int kTmxMaxLayers = 1 << 10;
// Pixels a layer is displaced by (its offset and its groups' together), either way.
inline constexpr float kTmxMaxOffsetPixels = float(1 << 24);
// Pixels of a tile's width or height, of a tileset's spacing or margin, and of its tile offset
// either way.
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
  // <tileoffset>: pixels right and down that every tile of the set is drawn displaced by.
  int tileOffsetX = 0, tileOffsetY = 0;

  // The pictures of an image-collection tileset (empty for a tileset of one image), by local
  // id, ascending; ids may have gaps.
  struct TileImage {
    uint32_t id = 0;
    std::string image;  // resolved like `image`
    int width = 0, height = 0;  // 0 x 0: the file does not say
    // The part of the picture the tile shows (x, y from its top-left); 0 x 0: all of it.
    int partX = 0, partY = 0, partWidth = 0, partHeight = 0;
  };
  std::vector<TileImage> tileImages;
  bool isImageCollection() const { return !tileImages.empty(); }
  // The picture of a local id in an image collection, else nullptr.
  const TileImage* tileImage(uint32_t localId) const;

  // Pixel rectangle (x, y from the image's top-left) of the tile with this local id: in an image
  // collection its part of its picture, else the whole picture (nothing for an id without one);
  // all zero for an id past kTmxMaxTilesetTiles.
  struct PixelRect { int x, y, w, h; };
  PixelRect tileRect(uint32_t localId) const;

  // Takes the real size of the tileset's image (or, with `tileImage`, of that tile's picture)
  // where the file gave none, and the columns and tile count that follow from it where the
  // file gave none either. A size out of kTmxMaxImagePixels is not taken.
  void fitImageSize(int width, int height, TileImage* tileImage = nullptr);
};

struct TmxLayer {
  std::string name;
  // The cells the layer stores: `width` x `height` tiles from the map's cell (column, row). A
  // fixed map's layer stores all of itself from (0, 0); an infinite map's the rectangle its
  // chunks span (0 x 0 for a layer without chunks). Every other cell of the map is empty.
  int column = 0, row = 0;
  int width = 0, height = 0;
  // With its groups' looks taken in.
  bool visible = true;
  float opacity = 1.0f;           // 0..1
  float offsetX = 0, offsetY = 0;  // pixels right and down
  // Raw GIDs (flip bits included) of the stored cells, row by row from the top-left.
  std::vector<uint32_t> gids;

  // The GID (flip bits removed) at the map's cell (column, row), rows counted from the top; 0
  // when empty or outside the stored cells.
  uint32_t tileGIDAt(int atColumn, int atRow) const { return rawGIDAt(atColumn, atRow) & ~kTmxFlipMask; }
  uint32_t rawGIDAt(int atColumn, int atRow) const {
    const int64_t c = int64_t(atColumn) - column, r = int64_t(atRow) - row;
    if (c < 0 || r < 0 || c >= width || r >= height) return 0;
    return gids[static_cast<size_t>(r) * width + static_cast<size_t>(c)];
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
  std::vector<TmxLayer> layers;       // tile layers, groups' included, in drawing order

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
