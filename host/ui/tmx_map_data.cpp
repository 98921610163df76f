#include "host/ui/tmx_map_data.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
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
  if (out.columns <= 0 && out.tileWidth > 0 && out.imageWidth > 0) {
    out.columns = (out.imageWidth - 2 * out.margin + out.spacing) / (out.tileWidth + out.spacing);
  }
  if (out.tileCount <= 0 && out.columns > 0 && out.tileHeight > 0 && out.imageHeight > 0) {
    int rows = (out.imageHeight - 2 * out.margin + out.spacing) / (out.tileHeight + out.spacing);
    out.tileCount = static_cast<int>(std::clamp<int64_t>(int64_t(rows) * out.columns, 0, kTmxMaxTilesetTiles));
  }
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

// Inflates a layer's zlib or gzip stream into at most `limit` bytes (its cells x 4): a stream
// that would inflate past that, is cut short or is corrupt gives nothing and the reason. The
// limit is what bounds the work, so a small file cannot inflate to gigabytes.
std::optional<std::vector<uint8_t>> inflateTiles(const std::vector<uint8_t>& in, bool gzip, size_t limit,
                                                 std::string* why) {
  z_stream z{};
  // 15: the largest window; +16: a gzip header and trailer instead of zlib's.
  if (inflateInit2(&z, gzip ? 15 + 16 : 15) != Z_OK) {
    *why = "cannot start zlib";
    return std::nullopt;
  }
  std::vector<uint8_t> out(limit);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  bool past = false;
  if (rc == Z_BUF_ERROR && z.avail_out == 0) {
    // The layer's bytes are all there: one byte more tells a stream that goes on from one whose
    // end (or check value) is still to come.
    uint8_t more = 0;
    z.next_out = &more;
    z.avail_out = 1;
    rc = inflate(&z, Z_FINISH);
    past = z.avail_out == 0;
  }
  const std::string message = z.msg ? std::string(" (") + z.msg + ")" : std::string();
  inflateEnd(&z);
  if (rc == Z_STREAM_END && !past) {
    out.resize(produced);
    return out;
  }
  if (past) {
    *why = "compressed tile data inflates past its " + std::to_string(limit) + " bytes";
  } else if (rc == Z_BUF_ERROR) {
    *why = "compressed tile data is cut short";
  } else {
    *why = "bad compressed tile data" + message;
  }
  return std::nullopt;
}

bool parseLayer(const tinyxml2::XMLElement* le, TmxLayer& layer, std::string* error) {
  if (const char* n = le->Attribute("name")) layer.name = n;
  layer.width = intAttr(le, "width");
  layer.height = intAttr(le, "height");
  layer.visible = intAttr(le, "visible", 1) != 0;
  layer.opacity = le->FloatAttribute("opacity", 1.0f);
  if (layer.width <= 0 || layer.height <= 0) return setError(error, "layer without a size");
  if (layer.width > kTmxMaxSideTiles || layer.height > kTmxMaxSideTiles ||
      static_cast<int64_t>(layer.width) * layer.height > kTmxMaxLayerCells)
    return setError(error, "layer " + layer.name + " is too large");
  size_t count = static_cast<size_t>(layer.width) * layer.height;
  auto* data = le->FirstChildElement("data");
  if (!data) return setError(error, "layer " + layer.name + " has no data");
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
    layer.gids.assign(count, 0);
    size_t i = 0;
    for (auto* t = data->FirstChildElement("tile"); t && i < count; t = t->NextSiblingElement("tile")) {
      layer.gids[i++] = t->UnsignedAttribute("gid", 0);
    }
    if (i != count) return setError(error, "XML tile data has the wrong number of tiles");
    return true;
  }
  std::string_view enc(encoding);
  if (enc == "csv") return parseCsv(data->GetText(), count, layer.gids, error);
  if (enc == "base64") {
    auto bytes = decodeBase64(data->GetText() ? data->GetText() : "");
    if (!bytes) return setError(error, "bad base64 tile data");
    if (!compression.empty()) {
      std::string why;
      bytes = inflateTiles(*bytes, compression == "gzip", count * 4, &why);
      if (!bytes) return setError(error, "layer " + layer.name + ": " + why);
    }
    if (bytes->size() != count * 4) return setError(error, "base64 tile data has the wrong size");
    layer.gids.resize(count);
    const uint8_t* b = bytes->data();
    for (size_t i = 0; i < count; ++i, b += 4) {
      layer.gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
  }
  return setError(error, std::string("unknown layer encoding ") + encoding);
}

}  // namespace

TmxTileset::PixelRect TmxTileset::tileRect(uint32_t localId) const {
  if (localId >= static_cast<uint32_t>(kTmxMaxTilesetTiles)) return {0, 0, 0, 0};
  int cols = std::max(1, columns);
  int col = static_cast<int>(localId % cols), row = static_cast<int>(localId / cols);
  return {margin + col * (tileWidth + spacing), margin + row * (tileHeight + spacing), tileWidth,
          tileHeight};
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

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    if (padding) return std::nullopt;  // data after padding
    int v = value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  return out;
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
  if (out.width <= 0 || out.height <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0) {
    setError(error, "map without a size");
    return std::nullopt;
  }
  if (out.width > kTmxMaxSideTiles || out.height > kTmxMaxSideTiles ||
      out.tileWidth > kTmxMaxTilePixels || out.tileHeight > kTmxMaxTilePixels) {
    setError(error, "map is too large");
    return std::nullopt;
  }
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
    } else if (tag == "layer") {
      TmxLayer layer;
      if (!parseLayer(e, layer, error)) return std::nullopt;
      out.layers.push_back(std::move(layer));
    }
    // Object groups, image layers and properties are not used by the game.
  }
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
