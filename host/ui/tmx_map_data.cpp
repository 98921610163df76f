#include "host/ui/tmx_map_data.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

int intAttr(const tinyxml2::XMLElement* e, const char* name, int def = 0) {
  return e->IntAttribute(name, def);
}

bool setError(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return false;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Columns and tile count that follow from the image's size, where the file gives none.
void deriveGrid(TmxTileset& ts) {
  if (ts.isImageCollection()) return;
  if (ts.columns <= 0 && ts.tileWidth > 0 && ts.imageWidth > 0) {
    ts.columns = std::max(0, (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
  }
  if (ts.tileCount <= 0 && ts.columns > 0 && ts.tileHeight > 0 && ts.imageHeight > 0) {
    int rows = (ts.imageHeight - 2 * ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing);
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
    if (id < 0 || id >= kTmxMaxTilesetTiles || !within(ti.width, 0, kTmxMaxImagePixels) ||
        !within(ti.height, 0, kTmxMaxImagePixels))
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
  if (!within(out.tileWidth, 1, kTmxMaxTilePixels) || !within(out.tileHeight, 1, kTmxMaxTilePixels))
    return setError(error, "tileset " + out.name + " without a usable tile size");
  if (!within(out.spacing, 0, kTmxMaxTilePixels) || !within(out.margin, 0, kTmxMaxTilePixels) ||
      !within(out.imageWidth, 0, kTmxMaxImagePixels) ||
      !within(out.imageHeight, 0, kTmxMaxImagePixels) ||
      !within(out.tileCount, 0, kTmxMaxTilesetTiles) ||
      !within(out.columns, 0, kTmxMaxTilesetTiles))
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

void readLayerLook(const tinyxml2::XMLElement* le, TmxLayer& layer) {
  if (const char* n = le->Attribute("name")) layer.name = n;
  layer.visible = intAttr(le, "visible", 1) != 0;
  layer.opacity = le->FloatAttribute("opacity", 1.0f);
}

bool parseLayer(const tinyxml2::XMLElement* le, TmxLayer& layer, std::string* error) {
  readLayerLook(le, layer);
  layer.width = intAttr(le, "width");
  layer.height = intAttr(le, "height");
  if (layer.width <= 0 || layer.height <= 0) return setError(error, "layer without a size");
  if (layer.width > kTmxMaxSideTiles || layer.height > kTmxMaxSideTiles ||
      static_cast<int64_t>(layer.width) * layer.height > kTmxMaxLayerCells)
    return setError(error, "layer " + layer.name + " is too large");
  size_t count = static_cast<size_t>(layer.width) * layer.height;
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
// between them, as the layer they make up may.
bool parseChunks(const tinyxml2::XMLElement* le, const TmxLayer& layer, std::vector<Chunk>& chunks,
                 std::string* error) {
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
    if (!decodeTiles(data, c, size_t(chunk.width) * chunk.height, layer.name, chunk.gids, error)) {
      if (error) *error = "infinite map: a chunk of layer " + layer.name + ": " + *error;
      return false;
    }
    chunks.push_back(std::move(chunk));
  }
  return true;
}

// Lays the chunks of an infinite map's layers into the rectangle that holds them all: the map
// and every layer take its size, and each chunk goes to its place less the rectangle's top-left.
bool placeChunks(TmxMapData& out, const std::vector<std::vector<Chunk>>& chunksOf, std::string* error) {
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (const auto& chunks : chunksOf)
    for (const Chunk& c : chunks) {
      left = std::min(left, c.x);
      top = std::min(top, c.y);
      right = std::max(right, c.x + c.width);
      bottom = std::max(bottom, c.y + c.height);
    }
  if (left == INT64_MAX) {
    // No chunk anywhere: the map keeps the size it names, every layer empty.
    left = top = 0;
    right = out.width;
    bottom = out.height;
  }
  const int64_t width = right - left, height = bottom - top;
  if (width < 1 || height < 1 || width > kTmxMaxSideTiles || height > kTmxMaxSideTiles ||
      width * height > kTmxMaxLayerCells)
    return setError(error, "infinite map: its chunks span " + std::to_string(width) + " x " +
                               std::to_string(height) + " tiles, more than a map may");
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.chunkOriginColumn = static_cast<int>(left);
  out.chunkOriginRow = static_cast<int>(top);
  for (size_t i = 0; i < out.layers.size(); ++i) {
    TmxLayer& layer = out.layers[i];
    layer.width = out.width;
    layer.height = out.height;
    layer.gids.assign(static_cast<size_t>(width * height), 0);
    for (const Chunk& c : chunksOf[i]) {
      for (int row = 0; row < c.height; ++row) {
        const size_t to = static_cast<size_t>((c.y - top + row) * width + (c.x - left));
        std::copy_n(c.gids.begin() + static_cast<ptrdiff_t>(row) * c.width, c.width,
                    layer.gids.begin() + static_cast<ptrdiff_t>(to));
      }
    }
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
    // A picture whose size is still unknown stands in the tile's own size.
    return {0, 0, ti->width > 0 ? ti->width : tileWidth, ti->height > 0 ? ti->height : tileHeight};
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
  std::vector<std::vector<Chunk>> chunksOf;  // an infinite map's, by layer
  for (auto* e = map->FirstChildElement(); e; e = e->NextSiblingElement()) {
    std::string_view tag(e->Name());
    if (tag == "tileset") {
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
    } else if (tag == "layer" && out.infinite) {
      TmxLayer layer;
      readLayerLook(e, layer);
      if (!parseChunks(e, layer, chunksOf.emplace_back(), error)) return std::nullopt;
      out.layers.push_back(std::move(layer));
    } else if (tag == "layer") {
      TmxLayer layer;
      if (!parseLayer(e, layer, error)) return std::nullopt;
      out.layers.push_back(std::move(layer));
    }
    // Object groups, image layers and properties are not used by the game.
  }
  if (out.infinite && !placeChunks(out, chunksOf, error)) return std::nullopt;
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
