/*
 * Turns font names into font files and keeps the opened results for reuse. A name is resolved
 * through shipped files, the alias table and the default, and the resulting face plus a size
 * selects an open SDL_ttf font. Bitmap fonts take a separate path: the .fnt text is parsed line by
 * line, its pages are loaded through the texture cache, and the finished font is shared by
 * pointer. SDL_ttf is started at the first need of a TrueType font and shut down by the
 * destructor.
 */
#include "engine/render/font_cache.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"
#include "engine/render/resource_path.h"
#include "engine/render/texture_cache.h"
#include "rc_paths.h"

namespace engine {

namespace {

bool isFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An absolute path is taken as it is or refused, with no search elsewhere; an empty result means
// that no file was found.
std::string fontFilePath(const std::string& file) {
  if (file.empty()) return {};
  if (file.front() == '/') return isFile(file) ? file : std::string();
  std::string system = std::string(RC_FONT_DIR) + "/" + file;
  if (isFile(system)) return system;
  return resolveResourcePath(file);
}

// The comparison is case-sensitive, with ".TTF" as the one capital form accepted.
bool hasFontEnding(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".TTF";
}

// The white space that separates a .fnt line's tag and fields: spaces and tabs alike (font
// tools write either).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The tag of a .fnt line ("char", "kerning", ...): its first word.
std::string_view fntTag(const std::string& line) {
  // The returned view points into `line`, so it must not be used after the next getline()
  // overwrites that string.
  size_t i = 0, n = line.size();
  while (i < n && isBlank(line[i])) ++i;
  size_t start = i;
  while (i < n && !isBlank(line[i])) ++i;
  return std::string_view(line).substr(start, i - start);
}

// key=value pairs of one .fnt line (after its tag); values may be quoted.
void fntPairs(const std::string& line, std::unordered_map<std::string, std::string>& out) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n && isBlank(line[i])) ++i;
  while (i < n && !isBlank(line[i])) ++i;  // the line's tag
  // For example, char id=65 name="a b" yields id -> 65 and name -> a b, the quotes removed.
  while (i < n) {
    while (i < n && isBlank(line[i])) ++i;
    size_t k = i;
    while (i < n && line[i] != '=' && !isBlank(line[i])) ++i;
    std::string key = line.substr(k, i - k);
    // A word without '=' is dropped; i already stands behind it, so the loop still advances.
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      size_t e = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line. i then becomes n + 1, which ends the loop
      // because the tests on it are i < n.
      if (e == std::string::npos) e = n;
      value = line.substr(i + 1, e - i - 1);
      i = e + 1;
    } else {
      size_t v = i;
      while (i < n && !isBlank(line[i])) ++i;
      value = line.substr(v, i - v);
    }
    out[key] = value;
  }
}

// A missing field reads as 0, as does text that strtof cannot convert, so a char line without a
// page field lands on page 0.
float num(const std::unordered_map<std::string, std::string>& kv, const char* key) {
  auto it = kv.find(key);
  return it == kv.end() ? 0.f : std::strtof(it->second.c_str(), nullptr);
}

// A whole number of a field within [0, limit], or nothing (a fraction, a negative, a value past
// the limit, an infinity or nan): checked before any cast, as a cast of those is undefined.
std::optional<uint32_t> boundedId(const std::unordered_map<std::string, std::string>& kv,
                                  const char* key, uint32_t limit) {
  // num() yields a float, which is exact for whole numbers up to 16777216, well above the largest
  // limit passed here (0x10FFFF). The negated test also refuses nan, since comparisons with nan
  // are false.
  double v = num(kv, key);
  if (!(v >= 0 && v <= double(limit)) || v != std::floor(v)) return std::nullopt;
  return uint32_t(v);
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each adds six bits: E4 B8 AD gives
// 4, then 0x138, then 0x4E2D. On a bad or cut-off sequence only one byte is consumed, so decoding
// picks up again at the next one; E4 B8 at the end of the text gives two U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 0x6) { cp = c & 0x1f; extra = 1; }
    else if ((c >> 4) == 0xe) { cp = c & 0x0f; extra = 2; }
    else if ((c >> 3) == 0x1e) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xfffd); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= n || (s[i + size_t(k)] >> 6) != 0x2) { ok = false; break; }
      cp = (cp << 6) | (s[i + size_t(k)] & 0x3f);
    }
    if (!ok) { out.push_back(0xfffd); ++i; continue; }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

std::shared_ptr<BMFont> BMFont::parse(const std::string& text,
                                      const std::function<TexturePtr(const std::string&)>& loadPage,
                                      std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<BMFont> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  auto font = std::make_shared<BMFont>();
  std::istringstream in(text);
  std::string line;
  std::unordered_map<std::string, std::string> kv;
  bool sawCommon = false;
  while (std::getline(in, line)) {
    const std::string_view tag = fntTag(line);
    if (tag == "char") {
      fntPairs(line, kv);
      Glyph g;
      g.rect = {num(kv, "x"), num(kv, "y"), num(kv, "width"), num(kv, "height")};
      g.xOffset = num(kv, "xoffset");
      g.yOffset = num(kv, "yoffset");
      g.xAdvance = num(kv, "xadvance");
      // A page past the font's pages reads as page 0 (below), as does one that is no id.
      g.page = int(boundedId(kv, "page", kBMFontMaxPages - 1).value_or(0));
      auto id = boundedId(kv, "id", kBMFontMaxCharId);
      if (!id) continue;
      // A later char line with the same id replaces the earlier glyph.
      font->glyphs[*id] = g;
    } else if (tag == "kerning") {
      fntPairs(line, kv);
      auto first = boundedId(kv, "first", kBMFontMaxCharId);
      auto second = boundedId(kv, "second", kBMFontMaxCharId);
      if (!first || !second) continue;
      // The key must be packed just as kerningAmount() packs it, first code in the high 32 bits.
      font->kerning[(uint64_t(*first) << 32) | *second] = num(kv, "amount");
    } else if (tag == "info") {
      fntPairs(line, kv);
      font->face = kv["face"];
      font->size = num(kv, "size");
    } else if (tag == "common") {
      fntPairs(line, kv);
      font->lineHeight = num(kv, "lineHeight");
      font->base = num(kv, "base");
      sawCommon = true;
    } else if (tag == "page") {
      fntPairs(line, kv);
      // The id is checked before the resize below, so a huge id cannot grow the list. Pages may
      // come in any order; ids not yet seen stay null.
      auto id = boundedId(kv, "id", kBMFontMaxPages - 1);
      if (!id) return fail("a page id that is not a whole number below " + std::to_string(kBMFontMaxPages));
      TexturePtr t = loadPage(kv["file"]);
      if (!t) return fail("its page " + kv["file"] + " does not load");
      if (font->pages.size() <= *id) font->pages.resize(*id + 1);
      font->pages[*id] = std::move(t);
    }
  }
  if (!sawCommon) return fail("no common line");
  if (font->pages.empty()) return fail("no page");
  // A font without a glyph draws nothing: a file whose char lines did not read (or that has
  // none) is no font.
  if (font->glyphs.empty()) return fail("no glyph");
  // This has to wait until the whole text is read, because char lines may stand before the page
  // lines they refer to.
  for (auto& [code, g] : font->glyphs)
    if (g.page < 0 || size_t(g.page) >= font->pages.size() || !font->pages[size_t(g.page)])
      g.page = 0;
  return font;
}

FontCache::FontCache(const std::string& aliasFile) {
  // Set before the table is read, so that the early returns below leave this default in place.
  default_.file = fontFilePath("wqy-microhei.ttc");
  std::string path = resolveResourcePath(aliasFile);
  if (path.empty() && isFile(aliasFile)) path = aliasFile;
  if (path.empty()) return;
  std::ifstream f(path);
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    logFmt("FontCache: cannot parse {}", path);
    return;
  }
  auto faceOf = [](const nlohmann::json& e) {
    FontFace face;
    if (!e.is_object()) return face;
    face.file = fontFilePath(e.value("file", std::string()));
    face.bold = e.value("bold", false);
    face.index = e.value("index", 0);
    return face;
  };
  if (j.contains("default")) {
    FontFace d = faceOf(j["default"]);
    // An entry whose file is not found is ignored: here the built-in default stays, and below the
    // alias is not added, so its name can still fall through to the default.
    if (!d.file.empty()) default_ = d;
  }
  if (j.contains("fonts") && j["fonts"].is_object())
    for (auto& [name, e] : j["fonts"].items()) {
      FontFace face = faceOf(e);
      if (!face.file.empty()) aliases_[name] = face;
    }
}

FontCache::~FontCache() {
  // The fonts must be closed while SDL_ttf is still running, hence before TTF_Quit().
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

FontCache& FontCache::shared() { return SharedInstance<FontCache>::get(); }

void FontCache::resetShared() { SharedInstance<FontCache>::clear(); }

FontFace FontCache::resolve(const std::string& name) const {
  auto memo = resolved_.find(name);
  if (memo != resolved_.end()) return memo->second;
  FontFace face = default_;
  std::string shipped = hasFontEnding(name) ? resolveResourcePath(name) : std::string();
  if (!shipped.empty()) {
    face = FontFace{shipped, 0, false};
  } else if (auto it = aliases_.find(name); it != aliases_.end()) {
    face = it->second;
  } else if (hasFontEnding(name)) {
    if (auto base = aliases_.find(name.substr(0, name.find_last_of('.'))); base != aliases_.end())
      face = base->second;
  }
  // The fallback to the default is remembered too, so a font file that appears later is not
  // noticed for a name already asked for.
  resolved_.emplace(name, face);
  return face;
}

TTF_Font* FontCache::ttf(const std::string& fontName, int size) {
  if (size < 1) size = 1;
  FontFace face = resolve(fontName);
  if (face.file.empty()) return nullptr;
  // Keyed by the resolved face, so two names for one file share a font: "/f/a.ttc#0#24#false".
  // Bold is part of the key because the style is set on the open font itself.
  std::string key = fmt::format("{}#{}#{}#{}", face.file, face.index, size, face.bold);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  if (!ttfReady_) {
    // After a failure ttfReady_ stays false, so the next call tries again.
    if (TTF_Init() != 0) {
      logFmt("FontCache: TTF_Init failed: {}", TTF_GetError());
      return nullptr;
    }
    ttfReady_ = true;
  }
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
  if (!font) {
    logFmt("FontCache: cannot open {}: {}", face.file, TTF_GetError());
    return nullptr;
  }
  if (face.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // The cache keeps ownership until its destructor; callers must not close the font.
  open_.emplace(key, font);
  return font;
}

BMFontPtr FontCache::bmfont(const std::string& fntFile) {
  // Only successes are stored; a missing or malformed font is tried and logged again on each call.
  auto it = bmfonts_.find(fntFile);
  if (it != bmfonts_.end()) return it->second;
  std::string full = resolveResourcePath(fntFile);
  if (full.empty()) {
    logFmt("FontCache: bitmap font not found: {}", fntFile);
    return nullptr;
  }
  std::ifstream f(full, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  // Page names are relative to the .fnt file's folder: "a/b/x.fnt" gives "a/b/". Without a slash,
  // npos + 1 wraps to 0 and the folder is empty.
  std::string dir = full.substr(0, full.find_last_of('/') + 1);
  std::string error;
  auto font = BMFont::parse(
      text.str(), [&](const std::string& page) { return TextureCache::shared().addImage(dir + page); }, &error);
  if (!font) {
    logFmt("FontCache: malformed bitmap font {}: {}", full, error);
    return nullptr;
  }
  bmfonts_.emplace(fntFile, font);
  return font;
}

}  // namespace engine
