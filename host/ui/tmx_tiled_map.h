// A Tiled TMX map as a node: one child layer node per tile layer (those inside groups too, in
// document order; named and found by the layer's name), drawn with the tilesets' images. The
// map's content size is its size in tiles times the tile size; its lower-left corner is the
// node's origin, and tiles are addressed (column, row) with rows counted from the top, as Tiled
// counts them. A layer node covers the map, placed at the layer's offset; each tile stands on
// its cell's lower-left corner, displaced by its tileset's tile offset, and may reach past the
// cell (tiles larger than the map's cells): a layer draws every tile that reaches into view.
//
// The map's node loads every image its tilesets name (one per one-image tileset, one per tile
// of an image collection); where the file leaves an image's size out, the picture's own size
// cuts it into tiles (TmxTileset::fitImageSize). A layer draws one batch per image.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/texture.h"
#include "host/ui/tmx_map_data.h"

namespace host {

// The images of a map's tilesets, in the order `imageSlot` numbers them: each one-image tileset
// one slot, each picture of an image collection one, tileset by tileset.
struct TmxImageSlots {
  std::vector<size_t> firstOfTileset;  // the first slot of each tileset
  size_t count = 0;
  explicit TmxImageSlots(const TmxMapData& map);
  // The slot of a tile (local id) of a tileset; npos for a collection's id without a picture.
  size_t slotOf(const TmxMapData& map, size_t tileset, uint32_t localId) const;
  static constexpr size_t npos = static_cast<size_t>(-1);
};

class TMXLayer : public engine::Node {
 public:
  // `textures`: the map's images by slot (TmxImageSlots); null where one is missing.
  TMXLayer(std::shared_ptr<const TmxMapData> map, size_t layerIndex,
           std::vector<engine::TexturePtr> textures);

  const std::string& getLayerName() const { return layer().name; }
  // Size in tiles (the map's), tile size in points.
  engine::Size getLayerSize() const { return {float(map_->width), float(map_->height)}; }
  engine::Size getMapTileSize() const { return {float(map_->tileWidth), float(map_->tileHeight)}; }
  // The GID at (column, row), rows from the top; 0 for an empty cell or a point outside.
  uint32_t tileGIDAt(int column, int row) const { return layer().tileGIDAt(column, row); }
  uint32_t tileGIDAt(engine::Vec2 tileCoord) const {
    return tileGIDAt(static_cast<int>(tileCoord.x), static_cast<int>(tileCoord.y));
  }
  // The lower-left corner of a tile in the layer's space.
  engine::Vec2 positionAt(int column, int row) const;
  const TmxLayer& layer() const { return map_->layers[index_]; }

  void draw(engine::Renderer& renderer, const engine::DrawState& state) override;

  // How many tiles the last draw sent (tests and benchmarks look at culling with it).
  size_t lastDrawnTiles() const { return lastDrawn_; }

 private:
  struct Batch {
    engine::TexturePtr texture;
    std::vector<engine::Vertex> vertices;  // 4 per tile, positions in layer space
    std::vector<engine::Vertex> world;     // transformed copy, reused every frame
    std::vector<int> indices;              // rebuilt every frame for the visible tiles
  };
  void build(const std::vector<engine::TexturePtr>& textures);

  std::shared_ptr<const TmxMapData> map_;
  size_t index_;
  std::vector<Batch> batches_;  // one per image the layer's tiles use
  // Per stored cell: the batch holding it (-1 for empty) and its first vertex there.
  std::vector<int> cellBatch_;
  std::vector<int> cellVertex_;
  // How far the layer's tiles reach past their cells, in points, on each side.
  struct Reach {
    float left = 0, right = 0, down = 0, up = 0;
  } reach_;
  size_t lastDrawn_ = 0;
};

class TMXTiledMap : public engine::Node {
 public:
  // Loads a .tmx file by resource name; null (and a log line) when it cannot be read.
  static std::shared_ptr<TMXTiledMap> create(const std::string& file);
  static std::shared_ptr<TMXTiledMap> createWithData(std::shared_ptr<const TmxMapData> data);

  // Use createWithData: the layers join the map as children there.
  explicit TMXTiledMap(std::shared_ptr<const TmxMapData> data);

  // Size in tiles and tile size in points.
  engine::Size getMapSize() const { return {float(data_->width), float(data_->height)}; }
  engine::Size getTileSize() const { return {float(data_->tileWidth), float(data_->tileHeight)}; }
  std::shared_ptr<TMXLayer> getLayer(std::string_view name) const;
  const TmxMapData& data() const { return *data_; }

 private:
  std::shared_ptr<const TmxMapData> data_;
  std::vector<std::shared_ptr<TMXLayer>> layers_;
};

}  // namespace host
