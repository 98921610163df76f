#include "host/ui/tmx_tiled_map.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/resource_path.h"
#include "engine/render/texture_cache.h"

namespace host {

TmxImageSlots::TmxImageSlots(const TmxMapData& map) {
  firstOfTileset.reserve(map.tilesets.size());
  for (const TmxTileset& ts : map.tilesets) {
    firstOfTileset.push_back(count);
    count += ts.isImageCollection() ? ts.tileImages.size() : 1;
  }
}

size_t TmxImageSlots::slotOf(const TmxMapData& map, size_t tileset, uint32_t localId) const {
  const TmxTileset& ts = map.tilesets[tileset];
  if (!ts.isImageCollection()) return firstOfTileset[tileset];
  const TmxTileset::TileImage* picture = ts.tileImage(localId);
  if (!picture) return npos;
  return firstOfTileset[tileset] + static_cast<size_t>(picture - ts.tileImages.data());
}

TMXLayer::TMXLayer(std::shared_ptr<const TmxMapData> map, size_t layerIndex,
                   std::vector<engine::TexturePtr> tilesetTextures)
    : map_(std::move(map)), index_(layerIndex) {
  const TmxLayer& l = layer();
  setName(l.name);
  setContentSize({float(map_->width * map_->tileWidth), float(map_->height * map_->tileHeight)});
  setPosition({l.offsetX, -l.offsetY});  // the file's offsets count down
  setVisible(l.visible);
  setOpacity(static_cast<uint8_t>(std::clamp(l.opacity, 0.f, 1.f) * 255.f + 0.5f));
  build(tilesetTextures);
}

engine::Vec2 TMXLayer::positionAt(int column, int row) const {
  return {float(column * map_->tileWidth), float((map_->height - 1 - row) * map_->tileHeight)};
}

void TMXLayer::build(const std::vector<engine::TexturePtr>& textures) {
  const TmxLayer& l = layer();
  size_t cells = static_cast<size_t>(l.width) * l.height;
  cellBatch_.assign(cells, -1);
  cellVertex_.assign(cells, 0);
  const TmxImageSlots slots(*map_);
  // The image slot of each cell's tile (-1: none drawn), then a batch for each slot in use, in
  // the slots' order.
  std::vector<int> batchOfSlot(slots.count, -1);
  for (size_t cell = 0; cell < cells; ++cell) {
    const uint32_t gid = l.gids[cell] & ~kTmxFlipMask;
    const TmxTileset* ts = map_->tilesetFor(gid);
    if (!ts) continue;
    const uint32_t localId = gid - ts->firstGid;
    const size_t slot = slots.slotOf(*map_, static_cast<size_t>(ts - map_->tilesets.data()), localId);
    if (slot == TmxImageSlots::npos) continue;  // an id of a collection that has no picture
    const auto rect = ts->tileRect(localId);
    if (rect.w <= 0 || rect.h <= 0) continue;
    cellBatch_[cell] = static_cast<int>(slot);
    batchOfSlot[slot] = 0;
  }
  for (size_t slot = 0; slot < slots.count; ++slot) {
    if (batchOfSlot[slot] < 0) continue;
    batchOfSlot[slot] = static_cast<int>(batches_.size());
    batches_.emplace_back().texture = slot < textures.size() ? textures[slot] : nullptr;
  }

  const int tw = map_->tileWidth, th = map_->tileHeight;
  reach_ = {};
  for (int row = 0; row < l.height; ++row) {
    for (int col = 0; col < l.width; ++col) {
      const size_t cell = static_cast<size_t>(row) * l.width + col;
      if (cellBatch_[cell] < 0) continue;
      const int bi = batchOfSlot[static_cast<size_t>(cellBatch_[cell])];
      cellBatch_[cell] = bi;
      Batch& b = batches_[static_cast<size_t>(bi)];
      const uint32_t raw = l.gids[cell];
      const TmxTileset* ts = map_->tilesetFor(raw);
      const uint32_t localId = (raw & ~kTmxFlipMask) - ts->firstGid;
      const auto rect = ts->tileRect(localId);
      // Without its texture, the size the file gives (a collection's tile: its picture's, else
      // as far as its part reaches).
      float texW, texH;
      if (b.texture) {
        texW = float(b.texture->pixelsWide());
        texH = float(b.texture->pixelsHigh());
      } else if (const TmxTileset::TileImage* picture = ts->tileImage(localId)) {
        texW = float(picture->width > 0 ? picture->width : rect.x + rect.w);
        texH = float(picture->height > 0 ? picture->height : rect.y + rect.h);
      } else {
        texW = float(std::max(1, ts->imageWidth));
        texH = float(std::max(1, ts->imageHeight));
      }
      // The tile's lower-left corner: its cell's, moved by the tileset's offset (right, down).
      const engine::Vec2 cellOrigin = positionAt(l.column + col, l.row + row);
      const engine::Vec2 origin{cellOrigin.x + float(ts->tileOffsetX), cellOrigin.y - float(ts->tileOffsetY)};
      reach_.left = std::max(reach_.left, float(-ts->tileOffsetX));
      reach_.right = std::max(reach_.right, float(ts->tileOffsetX + rect.w - tw));
      reach_.down = std::max(reach_.down, float(ts->tileOffsetY));
      reach_.up = std::max(reach_.up, float(rect.h - ts->tileOffsetY - th));
      cellVertex_[cell] = static_cast<int>(b.vertices.size());
      // Corners in drawing order: bottom-left, bottom-right, top-left, top-right. (dx, dy) is
      // the corner in image orientation (dy down); the flips map it back onto the source tile.
      static constexpr float corners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
      for (const auto& c : corners) {
        float dx = c[0], dy = c[1];
        if (raw & kTmxFlipVertical) dy = 1 - dy;
        if (raw & kTmxFlipHorizontal) dx = 1 - dx;
        if (raw & kTmxFlipDiagonal) std::swap(dx, dy);
        engine::Vertex v;
        v.pos = {origin.x + c[0] * rect.w, origin.y + (1 - c[1]) * rect.h};
        v.uv = {(rect.x + dx * rect.w) / texW, (rect.y + dy * rect.h) / texH};
        b.vertices.push_back(v);
      }
    }
  }
  for (Batch& b : batches_) {
    size_t quads = b.vertices.size() / 4;
    b.indices.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      int base = static_cast<int>(q * 4);
      int* ix = &b.indices[q * 6];
      ix[0] = base; ix[1] = base + 1; ix[2] = base + 2; ix[3] = base + 2; ix[4] = base + 1; ix[5] = base + 3;
    }
    b.world.reserve(b.vertices.size());
  }
}

namespace {

// floor(v) as a cell index, held well past any map's cells either way (a view far away, or
// degenerate, cannot overflow it); nan as below every map.
int cellFloor(float v) {
  constexpr float kFar = 1e9f;
  if (!(v > -kFar)) return -static_cast<int>(kFar);
  if (v > kFar) return static_cast<int>(kFar);
  return static_cast<int>(std::floor(v));
}

}  // namespace

void TMXLayer::draw(engine::Renderer& renderer, const engine::DrawState& state) {
  const TmxLayer& l = layer();
  lastDrawn_ = 0;
  if (l.width <= 0 || l.height <= 0) return;
  const float tw = float(map_->tileWidth), th = float(map_->tileHeight);

  // Only the cells whose tiles can reach the screen (the design area) are drawn: a tile stands
  // on its cell's lower-left corner and reaches past the cell by up to reach_ on each side.
  engine::Size design = renderer.designSize();
  engine::Rect visible =
      state.transform.inverted().applyRect(engine::Rect(0, 0, design.width, design.height));
  const int col0 = std::max(l.column, cellFloor((visible.minX() - reach_.right) / tw));
  const int col1 = std::min(l.column + l.width - 1, cellFloor((visible.maxX() + reach_.left) / tw));
  // Row r (from the top) spans y from (height-1-r)*th to (height-r)*th.
  const int lastRow = map_->height - 1;
  const int rowTop = std::max(l.row, lastRow - cellFloor((visible.maxY() + reach_.down) / th));
  const int rowBottom = std::min(l.row + l.height - 1, lastRow - cellFloor((visible.minY() - reach_.up) / th));
  if (col0 > col1 || rowTop > rowBottom) return;

  engine::Color4B col{state.color.r, state.color.g, state.color.b, state.opacity};
  for (Batch& b : batches_) b.world.clear();
  const auto& t = state.transform;
  for (int row = rowTop; row <= rowBottom; ++row) {
    const size_t base = static_cast<size_t>(row - l.row) * l.width;
    for (int c = col0; c <= col1; ++c) {
      const size_t cell = base + static_cast<size_t>(c - l.column);
      int bi = cellBatch_[cell];
      if (bi < 0) continue;
      Batch& b = batches_[static_cast<size_t>(bi)];
      const engine::Vertex* src = &b.vertices[static_cast<size_t>(cellVertex_[cell])];
      for (int k = 0; k < 4; ++k) b.world.push_back({t.apply(src[k].pos), src[k].uv, col});
      ++lastDrawn_;
    }
  }
  for (Batch& b : batches_) {
    if (b.world.empty()) continue;
    int quads = static_cast<int>(b.world.size() / 4);
    renderer.drawTriangles(b.texture.get(), b.world.data(), quads * 4, b.indices.data(), quads * 6,
                           getBlendFunc(), state.grey);
  }
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string& file) {
  std::string path = engine::resolveResourcePath(file);
  if (path.empty()) {
    engine::logFmt("TMXTiledMap: file not found: {}", file);
    return nullptr;
  }
  std::string error;
  auto data = loadTmxFile(path, &error);
  if (!data) {
    engine::logFmt("TMXTiledMap: cannot read {}: {}", file, error);
    return nullptr;
  }
  return createWithData(std::make_shared<const TmxMapData>(std::move(*data)));
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::createWithData(std::shared_ptr<const TmxMapData> data) {
  if (!data) return nullptr;
  auto map = std::make_shared<TMXTiledMap>(std::move(data));
  for (size_t i = 0; i < map->layers_.size(); ++i) map->addChild(map->layers_[i], static_cast<int>(i));
  return map;
}

namespace {

engine::TexturePtr loadTilesetImage(const std::string& image) {
  if (image.empty()) return nullptr;
  engine::TexturePtr tex = engine::TextureCache::shared().addImage(image);
  if (!tex) engine::logFmt("TMXTiledMap: tileset image missing: {}", image);
  return tex;
}

}  // namespace

TMXTiledMap::TMXTiledMap(std::shared_ptr<const TmxMapData> data) : data_(std::move(data)) {
  setContentSize({float(data_->width * data_->tileWidth), float(data_->height * data_->tileHeight)});
  // The images by slot; where the file leaves an image's size out, the loaded picture's size
  // is taken into a copy of the map's data (the tiles are cut from it).
  const TmxImageSlots slots(*data_);
  std::vector<engine::TexturePtr> textures;
  textures.reserve(slots.count);
  std::shared_ptr<TmxMapData> fitted;
  for (size_t i = 0; i < data_->tilesets.size(); ++i) {
    const TmxTileset& ts = data_->tilesets[i];
    auto fit = [&](const engine::TexturePtr& tex, int fileWidth, int fileHeight, size_t picture) {
      if (!tex || fileWidth > 0 || fileHeight > 0) return;
      if (!fitted) fitted = std::make_shared<TmxMapData>(*data_);
      TmxTileset& mine = fitted->tilesets[i];
      mine.fitImageSize(tex->pixelsWide(), tex->pixelsHigh(),
                        picture == TmxImageSlots::npos ? nullptr : &mine.tileImages[picture]);
    };
    if (!ts.isImageCollection()) {
      textures.push_back(loadTilesetImage(ts.image));
      fit(textures.back(), ts.imageWidth, ts.imageHeight, TmxImageSlots::npos);
      continue;
    }
    for (size_t k = 0; k < ts.tileImages.size(); ++k) {
      textures.push_back(loadTilesetImage(ts.tileImages[k].image));
      fit(textures.back(), ts.tileImages[k].width, ts.tileImages[k].height, k);
    }
  }
  if (fitted) data_ = std::move(fitted);
  for (size_t i = 0; i < data_->layers.size(); ++i) {
    auto layer = std::make_shared<TMXLayer>(data_, i, textures);
    layers_.push_back(layer);
  }
}

std::shared_ptr<TMXLayer> TMXTiledMap::getLayer(std::string_view name) const {
  for (const auto& l : layers_)
    if (l->getLayerName() == name) return l;
  return nullptr;
}

}  // namespace host
