// Bitmap-font generator: renders the glyphs of a TrueType font into one PNG page per font and
// writes the AngelCode text description (.fnt) beside it, for every bitmap font the art
// manifest lists.
//
// Usage: rc_bmfont_gen <manifest.json> <font.ttf|ttc> <output folder>
//
// Manifest entries (res/art/manifest.json, key "bitmap_fonts"):
//   "font/comm_literal.fnt": {
//     "size": 22,                  // pixel size of the TrueType face
//     "color": "#ffffff",          // glyph colour
//     "outline": 1,                // optional outline width in pixels (0: none)
//     "outline_color": "#202020",  // optional outline colour
//     "chars": ["ascii", "gb2312"],// character sets: "ascii" (32..126), "digits" (0-9 + - / % x),
//                                  // "gb2312" (the GB2312 symbols and level-1 hanzi)
//     "extra": "万亿"              // optional further characters
//   }
// The page is "<fnt base name>.png" beside the .fnt. Glyphs are cropped to their ink, so the
// offsets in the .fnt place them on the line (base = the font's ascent).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/gen_common.h"

namespace {

using nlohmann::json;

// A missing key, a non-string value, or a string that is not seven characters starting with "#"
// gives the fallback, so a bad colour never stops a font. "#d03030" parses to 0xd03030 and its
// bytes split into 208, 48, 48; alpha is fixed at 255.
SDL_Color parseColour(const json& e, const char* key, SDL_Color fallback) {
  if (!e.contains(key) || !e[key].is_string()) return fallback;
  std::string c = e[key].get<std::string>();
  if (c.size() != 7 || c[0] != '#') return fallback;
  unsigned long rgb = std::strtoul(c.c_str() + 1, nullptr, 16);
  return SDL_Color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

// Decodes UTF-8 by the lead byte's high bits. "万" is E4 B8 87: E4 means three bytes and leaves 4,
// then 0x38 and 0x07 are shifted in six bits at a time, giving 0x4E07. A stray continuation byte
// comes out as a code of its own, and a sequence cut off at the end yields the bits read so far.
std::vector<uint32_t> utf8ToCodes(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    uint32_t cp = len == 1 ? c : c & (0xff >> (len + 1));
    for (int k = 1; k < len && i + size_t(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

// GB2312 rows 0xA1-0xA9 (punctuation, full-width forms, kana, ...) and 0xB0-0xD7 (the 3755
// level-1 hanzi), converted to code points through iconv.
void addGb2312(std::set<uint32_t>& out) {
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  if (cd == iconv_t(-1)) {
    std::fprintf(stderr, "rc_bmfont_gen: no GB2312 converter; hanzi skipped\n");
    return;
  }
  auto row = [&](int hi) {
    for (int lo = 0xA1; lo <= 0xFE; ++lo) {
      char in[2] = {char(hi), char(lo)};
      uint32_t cp = 0;
      char* ip = in;
      char* op = reinterpret_cast<char*>(&cp);
      size_t il = 2, ol = 4;
      // The call with null buffers puts the converter back in its initial state, so a pair that
      // failed cannot affect the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Cells with no character make iconv fail and are passed over, such as the last five of row
      // 0xD7 (40 rows of 94 cells hold 3755 hanzi). ol == 0 means that all four bytes of cp were
      // written.
      if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && ol == 0 && cp > 0x7f) out.insert(cp);
    }
  };
  for (int hi = 0xA1; hi <= 0xA9; ++hi) row(hi);
  for (int hi = 0xB0; hi <= 0xD7; ++hi) row(hi);
  iconv_close(cd);
}

// One glyph from rendering to the .fnt line. It holds a plain pointer, so copies share the
// surface, and writeFont frees it once the page is drawn.
struct Glyph {
  uint32_t code = 0;
  SDL_Surface* image = nullptr;  // cropped; null for a glyph without ink (space)
  int xoff = 0, yoff = 0, advance = 0;
};

// The ink bounds of a surface (alpha > 0); false when it has none.
bool inkBounds(SDL_Surface* s, SDL_Rect& r) {
  // The bounds start inverted, so x1 stays -1 when no pixel has ink. The surface must be ARGB8888,
  // since the test below takes alpha from the top byte of each 32-bit pixel.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
      }
  }
  SDL_UnlockSurface(s);
  if (x1 < 0) return false;
  // Both ends are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
  r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return true;
}

bool writeFont(const std::string& fntName, const json& e, const std::string& fontFile,
               const std::string& outDir) {
  int size = e.value("size", 24);
  int outline = e.value("outline", 0);
  SDL_Color colour = parseColour(e, "color", {255, 255, 255, 255});
  SDL_Color outlineColour = parseColour(e, "outline_color", {32, 32, 32, 255});
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), size);
  // The outline is a setting of the face, so a second face carries it and the first keeps giving
  // plain fills and metrics.
  TTF_Font* outer = outline > 0 ? TTF_OpenFont(fontFile.c_str(), size) : nullptr;
  if (!font || (outline > 0 && !outer)) {
    std::fprintf(stderr, "rc_bmfont_gen: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
    return false;
  }
  if (outer) TTF_SetFontOutline(outer, outline);

  // The set merges characters that several sets share, and its order makes the .fnt list codes
  // ascending.
  std::set<uint32_t> codes;
  std::vector<std::string> sets;
  // Without a "chars" array the font gets ascii; an empty array adds no set and leaves just the
  // "extra" characters.
  if (e.contains("chars") && e["chars"].is_array())
    for (auto& s : e["chars"]) sets.push_back(s.get<std::string>());
  else
    sets.push_back("ascii");
  for (const std::string& s : sets) {
    if (s == "ascii")
      for (uint32_t c = 32; c < 127; ++c) codes.insert(c);
    else if (s == "digits")
      for (char c : std::string(" 0123456789+-/%x:.,")) codes.insert(uint32_t(c));
    else if (s == "gb2312")
      addGb2312(codes);
  }
  for (uint32_t c : utf8ToCodes(e.value("extra", std::string()))) codes.insert(c);

  std::vector<Glyph> glyphs;
  for (uint32_t code : codes) {
    // Characters the face lacks are dropped here, so they get no line in the .fnt and are not
    // counted.
    if (!TTF_GlyphIsProvided32(font, code)) continue;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    Glyph g;
    g.code = code;
    g.advance = advance;
    SDL_Surface* fill = TTF_RenderGlyph32_Blended(font, code, colour);
    if (!fill) continue;
    SDL_Surface* img = fill;
    int shift = 0;
    // The outlined glyph is the lower layer and the fill is blended over it, moved in by the
    // outline width on both axes. If the outlined render fails, the plain fill is used and shift
    // stays 0.
    if (outer) {
      SDL_Surface* back = TTF_RenderGlyph32_Blended(outer, code, outlineColour);
      if (back) {
        SDL_Surface* both = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(back);
        SDL_Rect at{outline, outline, fill->w, fill->h};
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(fill, nullptr, both, &at);
        SDL_FreeSurface(fill);
        img = both;
        shift = outline;
      }
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    SDL_Rect ink;
    if (argb && inkBounds(argb, ink)) {
      g.image = artgen::newSurface(ink.w, ink.h);
      // With blending off the pixels are copied with their alpha; blending onto the empty surface
      // would darken the soft edges.
      SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(argb, &ink, g.image, nullptr);
      // Offsets count from the fill's origin, not the outlined surface's: with outline 1, ink
      // starting at column 0 gives xoff -1.
      g.xoff = ink.x - shift;
      g.yoff = ink.y - shift;
    }
    if (argb) SDL_FreeSurface(argb);
    // A glyph without ink is kept too, because a space still needs its advance.
    glyphs.push_back(g);
  }

  std::vector<artgen::PackItem> items;
  long area = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (!glyphs[i].image) continue;
    artgen::PackItem it;
    it.w = glyphs[i].image->w;
    it.h = glyphs[i].image->h;
    // The id is the index into glyphs, which differs from the item's own index once a glyph
    // without ink has been skipped.
    it.id = i;
    area += long(it.w + 2) * long(it.h + 2);
    items.push_back(it);
  }
  // The width doubles until a square of it would hold the padded area, up to 2048: an area of
  // 10000 passes 64 (4096) and stops at 128 (16384). The height is whatever the packer then uses.
  int binW = 64;
  while (binW < 2048 && long(binW) * long(binW) < area) binW *= 2;
  int binH = artgen::packShelves(items, binW, 2);
  SDL_Surface* page = artgen::newSurface(binW, binH);
  // Indexed like glyphs, so those without an image keep a zero rectangle and are written with
  // width and height 0.
  std::vector<SDL_Rect> where(glyphs.size(), SDL_Rect{0, 0, 0, 0});
  for (const auto& it : items) {
    SDL_Rect at{it.x, it.y, it.w, it.h};
    SDL_SetSurfaceBlendMode(glyphs[it.id].image, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyphs[it.id].image, nullptr, page, &at);
    where[it.id] = at;
  }

  std::string base = artgen::shortName(fntName);
  std::string dir = std::filesystem::path(fntName).parent_path().string();
  std::string prefix = outDir + "/" + (dir.empty() ? "" : dir + "/");
  std::ostringstream fnt;
  fnt << "info face=\"" << (TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : "font")
      << "\" size=" << size << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
      << "aa=1 padding=0,0,0,0 spacing=2,2 outline=" << outline << "\n";
  // The outline widens the line on both sides, so lineHeight grows by twice its width and base by
  // once.
  fnt << "common lineHeight=" << TTF_FontLineSkip(font) + 2 * outline
      << " base=" << TTF_FontAscent(font) + outline << " scaleW=" << binW << " scaleH=" << binH
      << " pages=1 packed=0\n";
  fnt << "page id=0 file=\"" << base << ".png\"\n";
  fnt << "chars count=" << glyphs.size() << "\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    fnt << "char id=" << g.code << " x=" << where[i].x << " y=" << where[i].y
        << " width=" << where[i].w << " height=" << where[i].h << " xoffset=" << g.xoff
        << " yoffset=" << g.yoff << " xadvance=" << g.advance << " page=0 chnl=15\n";
  }

  bool ok = artgen::savePng(page, prefix + base + ".png");
  SDL_FreeSurface(page);
  for (Glyph& g : glyphs)
    if (g.image) SDL_FreeSurface(g.image);
  TTF_CloseFont(font);
  if (outer) TTF_CloseFont(outer);
  artgen::ensureParent(prefix + base + ".fnt");
  std::ofstream out(prefix + base + ".fnt", std::ios::binary);
  out << fnt.str();
  if (!ok || !out) std::fprintf(stderr, "rc_bmfont_gen: cannot write %s\n", fntName.c_str());
  return ok && bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  json manifest;
  if (int code = artgen::startRun("rc_bmfont_gen", argc, argv, manifest)) return code;
  bool ok = true;
  int count = 0;
  if (manifest.contains("bitmap_fonts"))
    for (auto& [name, e] : manifest["bitmap_fonts"].items()) {
      if (name.starts_with("//")) continue;
      // writeFont stands before the && so that it runs even after an earlier font failed; one
      // failure still makes the exit code 1.
      ok = writeFont(name, e, argv[2], argv[3]) && ok;
      ++count;
    }
  TTF_Quit();
  std::printf("rc_bmfont_gen: %d bitmap fonts into %s\n", count, argv[3]);
  return ok ? 0 : 1;
}
