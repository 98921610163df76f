#include "host/ui/tmx_map_data.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/loose.h"

namespace host {
namespace {

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string joinPath(const std::string& dir, const char* rel) {
  if (!rel) return {};
  if (dir.empty() || rel[0] == '/') return rel;
  std::string out = dir + "/" + rel;
  // Fold "x/../" so that paths stay comparable.
  size_t pos;
  while ((pos = out.find("/../")) != std::string::npos && pos > 0) {
    size_t prev = out.rfind('/', pos - 1);
    size_t start = prev == std::string::npos ? 0 : prev + 1;
    if (out.compare(start, pos - start, "..") == 0) break;
    out.erase(start, pos + 4 - start);
  }
  return out;
}

// A number attribute, read as the game reads loose numbers; nothing when absent or no number.
std::optional<double> numberAttr(const tinyxml2::XMLElement* e, const char* name) {
  const char* text = e->Attribute(name);
  if (!text) return std::nullopt;
  return engine::loose::toNumber(std::string_view(text));
}

// A whole-number attribute: `def` when absent, no number or past the int range (each caller
// then holds it to its field's own range).
int intAttr(const tinyxml2::XMLElement* e, const char* name, int def = 0) {
  const std::optional<double> value = numberAttr(e, name);
  return value ? engine::loose::wholeInt(*value, def) : def;
}

bool setError(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return false;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Columns and tile count that follow from the image's size, where the file gives none. The
// editor cuts tiles from the margin at the top-left while a whole tile fits: the right and
// bottom edges need no margin of their own.
void deriveGrid(TmxTileset& ts) {
  if (ts.isImageCollection()) return;
  if (ts.columns <= 0 && ts.tileWidth > 0 && ts.imageWidth > 0) {
    ts.columns = std::max(0, (ts.imageWidth - ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
  }
  if (ts.tileCount <= 0 && ts.columns > 0 && ts.tileHeight > 0 && ts.imageHeight > 0) {
    int rows = std::max(0, (ts.imageHeight - ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing));
    ts.tileCount = static_cast<int>(std::clamp<int64_t>(int64_t(rows) * ts.columns, 0, kTmxMaxTilesetTiles));
  }
}

// The pictures of an image-collection tileset: every <tile> with an <image>, by id. False (with
// the reason) for an id or size out of the limits.
bool readTileImages(const tinyxml2::XMLElement* ts, const std::string& dir, TmxTileset& out,
                    std::string* error) {
  for (auto* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
    const tinyxml2::XMLElement* img = t->FirstChildElement("image");
    if (!img) continue;  // a tile of a one-image set with properties or animation of its own
    if (out.tileImages.size() >= static_cast<size_t>(kTmxMaxTilesetTiles))
      return setError(error, "tileset " + out.name + " has too many tiles");
    const int64_t id = t->Int64Attribute("id", -1);
    TmxTileset::TileImage ti;
    ti.image = joinPath(dir, img->Attribute("source"));
    ti.width = intAttr(img, "width");
    ti.height = intAttr(img, "height");
    ti.partX = intAttr(t, "x");
    ti.partY = intAttr(t, "y");
    ti.partWidth = intAttr(t, "width");
    ti.partHeight = intAttr(t, "height");
    bool sizes = true;
    for (int v : {ti.width, ti.height, ti.partX, ti.partY, ti.partWidth, ti.partHeight})
      sizes = sizes && within(v, 0, kTmxMaxImagePixels);
    if (id < 0 || id >= kTmxMaxTilesetTiles || !sizes)
      return setError(error, "tileset " + out.name + " has a tile picture out of range");
    ti.id = static_cast<uint32_t>(id);
    out.tileImages.push_back(std::move(ti));
  }
  // By id; of two pictures with one id the first stands.
  std::stable_sort(out.tileImages.begin(), out.tileImages.end(),
                   [](const auto& a, const auto& b) { return a.id < b.id; });
  out.tileImages.erase(std::unique(out.tileImages.begin(), out.tileImages.end(),
                                   [](const auto& a, const auto& b) { return a.id == b.id; }),
                       out.tileImages.end());
  // Every id up to the last picture's belongs to the set, whatever tilecount says (ids of
  // removed tiles leave gaps).
  if (!out.tileImages.empty())
    out.tileCount = std::max(out.tileCount, static_cast<int>(out.tileImages.back().id) + 1);
  return true;
}

// Reads a <tileset> element's own attributes and image (not the "source" reference). False
// (with the reason) when a size is out of the limits.
bool readTilesetBody(const tinyxml2::XMLElement* ts, const std::string& dir, TmxTileset& out,
                     std::string* error) {
  if (const char* n = ts->Attribute("name")) out.name = n;
  out.tileWidth = intAttr(ts, "tilewidth");
  out.tileHeight = intAttr(ts, "tileheight");
  out.spacing = intAttr(ts, "spacing");
  out.margin = intAttr(ts, "margin");
  out.tileCount = intAttr(ts, "tilecount");
  out.columns = intAttr(ts, "columns");
  if (auto* img = ts->FirstChildElement("image")) {
    out.image = joinPath(dir, img->Attribute("source"));
    out.imageWidth = intAttr(img, "width");
    out.imageHeight = intAttr(img, "height");
  }
  if (auto* offset = ts->FirstChildElement("tileoffset")) {
    out.tileOffsetX = intAttr(offset, "x");
    out.tileOffsetY = intAttr(offset, "y");
  }
  if (!within(out.tileWidth, 1, kTmxMaxTilePixels) || !within(out.tileHeight, 1, kTmxMaxTilePixels))
    return setError(error, "tileset " + out.name + " without a usable tile size");
  if (!within(out.spacing, 0, kTmxMaxTilePixels) || !within(out.margin, 0, kTmxMaxTilePixels) ||
      !within(out.imageWidth, 0, kTmxMaxImagePixels) ||
      !within(out.imageHeight, 0, kTmxMaxImagePixels) ||
      !within(out.tileCount, 0, kTmxMaxTilesetTiles) ||
      !within(out.columns, 0, kTmxMaxTilesetTiles) ||
      !within(out.tileOffsetX, -kTmxMaxTilePixels, kTmxMaxTilePixels) ||
      !within(out.tileOffsetY, -kTmxMaxTilePixels, kTmxMaxTilePixels))
    return setError(error, "tileset " + out.name + " has sizes out of range");
  if (out.image.empty() && !readTileImages(ts, dir, out, error)) return false;
  deriveGrid(out);
  return true;
}

bool parseCsv(const char* text, size_t expected, std::vector<uint32_t>& out, std::string* error) {
  out.clear();
  out.reserve(expected);
  const char* p = text ? text : "";
  const char* end = p + std::char_traits<char>::length(p);
  while (p < end) {
    while (p < end && (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    if (p >= end) break;
    uint32_t v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) return setError(error, "bad CSV tile data");
    out.push_back(v);
    p = next;
  }
  if (out.size() != expected) return setError(error, "CSV tile data has the wrong number of tiles");
  return true;
}

// The `count` GIDs of a layer's <data> (or of one <chunk> of it, which holds its tiles the way
// its <data> says: XML tiles, CSV, or base64, plain or compressed).
bool decodeTiles(const tinyxml2::XMLElement* data, const tinyxml2::XMLElement* holder, size_t count,
                 const std::string& layerName, std::vector<uint32_t>& gids, std::string* error) {
  const char* encoding = data->Attribute("encoding");
  const std::string_view compression = data->Attribute("compression") ? data->Attribute("compression") : "";
  if (!compression.empty()) {
    if (compression != "zlib" && compression != "gzip")
      return setError(error, "compressed layer data (" + std::string(compression) + ") is not supported");
    if (!encoding || std::string_view(encoding) != "base64")
      return setError(error, "compressed layer data that is not base64");
  }
  if (!encoding) {
    // Plain XML: one <tile gid="..."/> per cell.
    gids.assign(count, 0);
    size_t i = 0;
    for (auto* t = holder->FirstChildElement("tile"); t && i < count; t = t->NextSiblingElement("tile")) {
      gids[i++] = t->UnsignedAttribute("gid", 0);
    }
    if (i != count) return setError(error, "XML tile data has the wrong number of tiles");
    return true;
  }
  std::string_view enc(encoding);
  if (enc == "csv") return parseCsv(holder->GetText(), count, gids, error);
  if (enc == "base64") {
    auto bytes = decodeBase64(holder->GetText() ? holder->GetText() : "");
    if (!bytes) return setError(error, "bad base64 tile data");
    if (!compression.empty()) {
      std::string why;
      bytes = inflateBounded(*bytes, compression == "gzip" ? Deflated::Gzip : Deflated::Zlib, count * 4, &why);
      if (!bytes) return setError(error, "layer " + layerName + ": compressed tile data " + why);
    }
    if (bytes->size() != count * 4) return setError(error, "base64 tile data has the wrong size");
    gids.resize(count);
    const uint8_t* b = bytes->data();
    for (size_t i = 0; i < count; ++i, b += 4) {
      gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
  }
  return setError(error, std::string("unknown layer encoding ") + encoding);
}

// What a layer takes from the groups around it: their offsets added, their opacities
// multiplied, visible only when every one of them is.
struct LayerLook {
  bool visible = true;
  double opacity = 1.0;
  double offsetX = 0, offsetY = 0;
};

// The look of a <layer> or <group> inside its parent's. False (with the reason) for an offset
// past kTmxMaxOffsetPixels.
bool readLook(const tinyxml2::XMLElement* e, const LayerLook& parent, LayerLook& out, std::string* error) {
  out.visible = parent.visible && intAttr(e, "visible", 1) != 0;
  out.opacity = parent.opacity * std::clamp(numberAttr(e, "opacity").value_or(1.0), 0.0, 1.0);
  out.offsetX = parent.offsetX + numberAttr(e, "offsetx").value_or(0.0);
  out.offsetY = parent.offsetY + numberAttr(e, "offsety").value_or(0.0);
  if (!(std::abs(out.offsetX) <= kTmxMaxOffsetPixels) || !(std::abs(out.offsetY) <= kTmxMaxOffsetPixels)) {
    const char* name = e->Attribute("name");
    return setError(error, std::string(e->Name()) + (name ? std::string(" ") + name : "") + " has an offset out of range");
  }
  return true;
}

// Adds a layer's cells (an infinite map's: its chunks') to what the map's layers hold so far.
bool countCells(int64_t& mapCells, int64_t cells, const std::string& layerName, std::string* error) {
  mapCells += cells;
  if (mapCells > kTmxMaxMapCells)
    return setError(error, "layer " + layerName + ": the map's layers together are too large");
  return true;
}

bool parseLayer(const tinyxml2::XMLElement* le, TmxLayer& layer, int64_t& mapCells, std::string* error) {
  layer.width = intAttr(le, "width");
  layer.height = intAttr(le, "height");
  if (layer.width <= 0 || layer.height <= 0) return setError(error, "layer without a size");
  if (layer.width > kTmxMaxSideTiles || layer.height > kTmxMaxSideTiles ||
      static_cast<int64_t>(layer.width) * layer.height > kTmxMaxLayerCells)
    return setError(error, "layer " + layer.name + " is too large");
  size_t count = static_cast<size_t>(layer.width) * layer.height;
  if (!countCells(mapCells, static_cast<int64_t>(count), layer.name, error)) return false;
  auto* data = le->FirstChildElement("data");
  if (!data) return setError(error, "layer " + layer.name + " has no data");
  if (data->FirstChildElement("chunk"))
    return setError(error, "layer " + layer.name + " keeps its tiles in chunks, as only an infinite map does");
  return decodeTiles(data, data, count, layer.name, layer.gids, error);
}

// One chunk of an infinite map's layer: its place on the editor's grid and its GIDs.
struct Chunk {
  int64_t x = 0, y = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> gids;
};

// The chunks of an infinite map's layer. A layer's chunks hold at most kTmxMaxLayerCells cells
// between them, as the layer they make up may, and count towards the map's kTmxMaxMapCells.
bool parseChunks(const tinyxml2::XMLElement* le, const TmxLayer& layer, std::vector<Chunk>& chunks,
                 int64_t& mapCells, std::string* error) {
  auto* data = le->FirstChildElement("data");
  if (!data) return setError(error, "layer " + layer.name + " has no data");
  int64_t cells = 0;
  for (auto* c = data->FirstChildElement("chunk"); c; c = c->NextSiblingElement("chunk")) {
    Chunk chunk;
    chunk.x = c->Int64Attribute("x", 0);
    chunk.y = c->Int64Attribute("y", 0);
    chunk.width = intAttr(c, "width");
    chunk.height = intAttr(c, "height");
    if (!within(chunk.width, 1, kTmxMaxSideTiles) || !within(chunk.height, 1, kTmxMaxSideTiles) ||
        std::abs(chunk.x) > INT32_MAX || std::abs(chunk.y) > INT32_MAX)
      return setError(error, "infinite map: a chunk of layer " + layer.name + " has a size or place out of range");
    cells += int64_t(chunk.width) * chunk.height;
    if (cells > kTmxMaxLayerCells)
      return setError(error, "infinite map: the chunks of layer " + layer.name + " are too large");
    if (!countCells(mapCells, int64_t(chunk.width) * chunk.height, layer.name, error)) return false;
    if (!decodeTiles(data, c, size_t(chunk.width) * chunk.height, layer.name, chunk.gids, error)) {
      if (error) *error = "infinite map: a chunk of layer " + layer.name + ": " + *error;
      return false;
    }
    chunks.push_back(std::move(chunk));
  }
  return true;
}

// The rectangle a set of chunks spans, on the editor's grid.
struct Span {
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  void add(const Chunk& c) {
    left = std::min(left, c.x);
    top = std::min(top, c.y);
    right = std::max(right, c.x + c.width);
    bottom = std::max(bottom, c.y + c.height);
  }
  bool empty() const { return left == INT64_MAX; }
  int64_t width() const { return right - left; }
  int64_t height() const { return bottom - top; }
};

// Lays the chunks of an infinite map's layers out: the map takes the rectangle that holds every
// chunk, and each layer stores the rectangle its own chunks span, at its place in the map's (a
// layer without chunks stores nothing). The stored cells of all layers together are held to
// kTmxMaxMapCells.
bool placeChunks(TmxMapData& out, const std::vector<std::vector<Chunk>>& chunksOf, std::string* error) {
  Span all;
  std::vector<Span> spans(chunksOf.size());
  for (size_t i = 0; i < chunksOf.size(); ++i)
    for (const Chunk& c : chunksOf[i]) {
      spans[i].add(c);
      all.add(c);
    }
  if (all.empty()) all = {0, 0, out.width, out.height};  // no chunk anywhere: the size it names
  const int64_t width = all.width(), height = all.height();
  if (width < 1 || height < 1 || width > kTmxMaxSideTiles || height > kTmxMaxSideTiles ||
      width * height > kTmxMaxLayerCells)
    return setError(error, "infinite map: its chunks span " + std::to_string(width) + " x " +
                               std::to_string(height) + " tiles, more than a map may");
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.chunkOriginColumn = static_cast<int>(all.left);
  out.chunkOriginRow = static_cast<int>(all.top);
  int64_t stored = 0;
  for (size_t i = 0; i < out.layers.size(); ++i) {
    const Span& span = spans[i];
    if (span.empty()) continue;
    TmxLayer& layer = out.layers[i];
    const int64_t w = span.width(), h = span.height();  // within the map's sides
    stored += w * h;
    if (w * h > kTmxMaxLayerCells || stored > kTmxMaxMapCells)
      return setError(error, "infinite map: the chunks of layer " + layer.name + " span " + std::to_string(w) +
                                 " x " + std::to_string(h) + " tiles, more than the map's layers may");
    layer.column = static_cast<int>(span.left - all.left);
    layer.row = static_cast<int>(span.top - all.top);
    layer.width = static_cast<int>(w);
    layer.height = static_cast<int>(h);
    layer.gids.assign(static_cast<size_t>(w * h), 0);
    for (const Chunk& c : chunksOf[i]) {
      for (int row = 0; row < c.height; ++row) {
        const size_t to = static_cast<size_t>((c.y - span.top + row) * w + (c.x - span.left));
        std::copy_n(c.gids.begin() + static_cast<ptrdiff_t>(row) * c.width, c.width,
                    layer.gids.begin() + static_cast<ptrdiff_t>(to));
      }
    }
  }
  return true;
}

// The tile layers of a map as they are read: with an infinite map's chunks by layer, and the
// cells they hold so far.
struct LayerReading {
  TmxMapData& out;
  std::vector<std::vector<Chunk>> chunksOf;
  int64_t cells = 0;
};

// The tile layers among an element's children, those of groups (nested too, as deep as the XML
// reader allows) in document order, each with its groups' look.
bool readLayers(const tinyxml2::XMLElement* parent, const LayerLook& parentLook, LayerReading& reading,
                std::string* error) {
  for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string_view tag(e->Name());
    // Object groups, image layers and properties are not used by the game.
    if (tag != "layer" && tag != "group") continue;
    LayerLook look;
    if (!readLook(e, parentLook, look, error)) return false;
    if (tag == "group") {
      if (!readLayers(e, look, reading, error)) return false;
      continue;
    }
    if (reading.out.layers.size() >= static_cast<size_t>(kTmxMaxLayers))
      return setError(error, "the map has more than " + std::to_string(kTmxMaxLayers) + " tile layers");
    TmxLayer layer;
    if (const char* n = e->Attribute("name")) layer.name = n;
    layer.visible = look.visible;
    layer.opacity = static_cast<float>(look.opacity);
    layer.offsetX = static_cast<float>(look.offsetX);
    layer.offsetY = static_cast<float>(look.offsetY);
    const bool read = reading.out.infinite
                          ? parseChunks(e, layer, reading.chunksOf.emplace_back(), reading.cells, error)
                          : parseLayer(e, layer, reading.cells, error);
    if (!read) return false;
    reading.out.layers.push_back(std::move(layer));
  }
  return true;
}

}  // namespace

const TmxTileset::TileImage* TmxTileset::tileImage(uint32_t localId) const {
  auto it = std::lower_bound(tileImages.begin(), tileImages.end(), localId,
                             [](const TileImage& t, uint32_t id) { return t.id < id; });
  return it != tileImages.end() && it->id == localId ? &*it : nullptr;
}

TmxTileset::PixelRect TmxTileset::tileRect(uint32_t localId) const {
  if (localId >= static_cast<uint32_t>(kTmxMaxTilesetTiles)) return {0, 0, 0, 0};
  if (isImageCollection()) {
    const TileImage* ti = tileImage(localId);
    if (!ti) return {0, 0, 0, 0};
    // A part's missing width or height is the picture's; a picture whose size is still unknown
    // stands in the tile's own size.
    const int w = ti->partWidth > 0 ? ti->partWidth : ti->width > 0 ? ti->width : tileWidth;
    const int h = ti->partHeight > 0 ? ti->partHeight : ti->height > 0 ? ti->height : tileHeight;
    return {ti->partX, ti->partY, w, h};
  }
  int cols = std::max(1, columns);
  int col = static_cast<int>(localId % cols), row = static_cast<int>(localId / cols);
  return {margin + col * (tileWidth + spacing), margin + row * (tileHeight + spacing), tileWidth,
          tileHeight};
}

void TmxTileset::fitImageSize(int width, int height, TileImage* picture) {
  if (!within(width, 1, kTmxMaxImagePixels) || !within(height, 1, kTmxMaxImagePixels)) return;
  if (picture) {
    if (picture->width <= 0 && picture->height <= 0) {
      picture->width = width;
      picture->height = height;
    }
    return;
  }
  if (imageWidth <= 0 && imageHeight <= 0) {
    imageWidth = width;
    imageHeight = height;
  }
  deriveGrid(*this);
}

const TmxLayer* TmxMapData::layer(std::string_view name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

const TmxTileset* TmxMapData::tilesetFor(uint32_t gid) const {
  gid &= ~kTmxFlipMask;
  if (gid == 0) return nullptr;
  // tilesets are sorted by firstGid: the last one starting at or below the GID.
  auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                             [](uint32_t g, const TmxTileset& t) { return g < t.firstGid; });
  if (it == tilesets.begin()) return nullptr;
  --it;
  const uint32_t tiles = it->tileCount > 0 ? static_cast<uint32_t>(it->tileCount) : kTmxMaxTilesetTiles;
  if (gid - it->firstGid >= tiles) return nullptr;
  return &*it;
}

std::optional<TmxMapData> parseTmx(std::string_view xml, const TmxParseOptions& opts, std::string* error) {
  auto read = opts.readFile ? opts.readFile : &readWholeFile;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    setError(error, std::string("bad XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : ""));
    return std::nullopt;
  }
  auto* map = doc.FirstChildElement("map");
  if (!map) {
    setError(error, "no <map> element");
    return std::nullopt;
  }
  if (const char* o = map->Attribute("orientation"); o && std::string_view(o) != "orthogonal") {
    setError(error, std::string("unsupported orientation ") + o);
    return std::nullopt;
  }
  TmxMapData out;
  out.width = intAttr(map, "width");
  out.height = intAttr(map, "height");
  out.tileWidth = intAttr(map, "tilewidth");
  out.tileHeight = intAttr(map, "tileheight");
  out.infinite = intAttr(map, "infinite") != 0;
  // An infinite map's size comes from its chunks; the one it names stands only when it has none.
  const int leastSide = out.infinite ? 0 : 1;
  if (out.width < leastSide || out.height < leastSide || out.tileWidth <= 0 || out.tileHeight <= 0) {
    setError(error, "map without a size");
    return std::nullopt;
  }
  if (out.width > kTmxMaxSideTiles || out.height > kTmxMaxSideTiles ||
      out.tileWidth > kTmxMaxTilePixels || out.tileHeight > kTmxMaxTilePixels) {
    setError(error, "map is too large");
    return std::nullopt;
  }
  for (auto* e = map->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
    TmxTileset ts;
    ts.firstGid = e->UnsignedAttribute("firstgid", 1);
    if (const char* src = e->Attribute("source")) {
      std::string path = joinPath(opts.baseDir, src);
      auto text = read(path);
      tinyxml2::XMLDocument tsx;
      if (!text || tsx.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS ||
          !tsx.FirstChildElement("tileset")) {
        setError(error, "cannot read tileset " + path);
        return std::nullopt;
      }
      if (!readTilesetBody(tsx.FirstChildElement("tileset"), dirOf(path), ts, error))
        return std::nullopt;
    } else if (!readTilesetBody(e, opts.baseDir, ts, error)) {
      return std::nullopt;
    }
    out.tilesets.push_back(std::move(ts));
  }
  LayerReading reading{out, {}, 0};
  if (!readLayers(map, LayerLook{}, reading, error)) return std::nullopt;
  if (out.infinite && !placeChunks(out, reading.chunksOf, error)) return std::nullopt;
  std::stable_sort(out.tilesets.begin(), out.tilesets.end(),
                   [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
  return out;
}

std::optional<TmxMapData> loadTmxFile(const std::string& path, std::string* error) {
  auto text = readWholeFile(path);
  if (!text) {
    setError(error, "cannot read " + path);
    return std::nullopt;
  }
  TmxParseOptions opts;
  opts.baseDir = dirOf(path);
  return parseTmx(*text, opts, error);
}

}  // namespace host
