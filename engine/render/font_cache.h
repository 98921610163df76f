// Fonts: the alias table mapping the font names the game uses to font files on this machine
// (res/fonts/fonts.json), the open TrueType faces by (file, size, bold), and parsed AngelCode
// bitmap fonts (.fnt, text format) with their page textures.
//
// fonts.json: {"default": {"file": F}, "fonts": {"<name>": {"file": F, "bold": bool,
// "index": n}, ...}}. A relative F is looked up in the system font folder, then as a resource.
// A font name is looked up as given, then without a ".ttf"/".ttc"/".otf" ending; a name that
// is itself a shipped font file wins over the table; anything unknown gets the default.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
  std::string file;  // full path
  int index = 0;     // face index in a collection (.ttc)
  bool bold = false;
};

// The bounds of a bitmap font file (BMFont::parse): page ids run from 0 below kBMFontMaxPages
// (the game's fonts have one page; a larger id is a malformed file, and the font is refused
// rather than its page list grown to the id), and char and kerning ids are code points up to
// kBMFontMaxCharId (a line with any other id, "inf" or "-1" among them, is skipped).
inline constexpr int kBMFontMaxPages = 64;
inline constexpr uint32_t kBMFontMaxCharId = 0x10FFFF;

// An AngelCode bitmap font.
struct BMFont {
  struct Glyph {
    Rect rect;  // in the page texture, pixels, top-left origin
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
  };
  std::string face;
  float size = 0;
  float lineHeight = 0;
  float base = 0;
  std::vector<TexturePtr> pages;
  std::unordered_map<uint32_t, Glyph> glyphs;
  std::unordered_map<uint64_t, float> kerning;  // (first << 32 | second) -> amount

  const Glyph* glyph(uint32_t code) const {
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
  }
  float kerningAmount(uint32_t first, uint32_t second) const {
    if (kerning.empty()) return 0;
    auto it = kerning.find((uint64_t(first) << 32) | second);
    return it == kerning.end() ? 0 : it->second;
  }
  // Parses the text form (a line's tag and fields separated by any white space, spaces or
  // tabs); pages are loaded by `loadPage(file name as written)`. Null, with the reason in
  // `error`, on a malformed file: no common line, no page, a page id that is not a whole number
  // below kBMFontMaxPages, a page that does not load, or no glyph.
  static std::shared_ptr<BMFont> parse(const std::string& text,
                                       const std::function<TexturePtr(const std::string&)>& loadPage,
                                       std::string* error = nullptr);
};
using BMFontPtr = std::shared_ptr<const BMFont>;

class FontCache {
 public:
  // Reads the alias table at `aliasFile` (a resource name or path; missing: defaults only).
  explicit FontCache(const std::string& aliasFile = "fonts/fonts.json");
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  static FontCache& shared();
  static void resetShared();

  FontFace resolve(const std::string& fontName) const;
  // The open face for a font name at a pixel size; null when no font file can be opened.
  TTF_Font* ttf(const std::string& fontName, int size);
  // A bitmap font by its .fnt resource name; null (and a log line) when missing or malformed.
  BMFontPtr bmfont(const std::string& fntFile);
  void purgeBMFonts() { bmfonts_.clear(); }

 private:
  FontFace default_;
  std::unordered_map<std::string, FontFace> aliases_;
  mutable std::unordered_map<std::string, FontFace> resolved_;  // name -> face, memo
  std::unordered_map<std::string, TTF_Font*> open_;
  std::unordered_map<std::string, BMFontPtr> bmfonts_;
  bool ttfReady_ = false;
};

// Code points of UTF-8 text (malformed bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
