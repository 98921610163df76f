// Helpers shared by the placeholder-art and bitmap-font generators: folders, a shelf packer,
// flat colours derived from names, text drawn with SDL2_ttf, and the start of a run.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "tools/common/manifest_loader.h"

namespace artgen {

// The start of a generator run `<tool> <manifest.json> <font> <output folder>`: reads the
// manifest (with its manifest.d/ fragments) into `manifest` and initialises SDL2_ttf. Returns 0 when the run can go on, else
// what main returns (2 for a wrong call, 1 for a manifest that does not parse or a failed
// TTF_Init) after saying why on standard error.
inline int startRun(const char* tool, int argc, char** argv, nlohmann::json& manifest) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <manifest.json> <font> <output folder>\n", tool);
    return 2;
  }
  try {
    manifest = manifest::load(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, e.what());
    return 1;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "%s: TTF_Init: %s\n", tool, TTF_GetError());
    return 1;
  }
  return 0;
}

inline bool ensureParent(const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return !ec;
}

inline SDL_Surface* newSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// Writes the surface as an 8-bit RGBA PNG. Rows are stored unfiltered and deflated with a fast
// setting: the atlases are large and mostly flat, and this form decodes in a fifth of the time
// the default (filtered, strongly deflated) one takes, for a file twice its size. False (with
// SDL's error set) when the file cannot be written.
inline bool savePng(SDL_Surface* s, const std::string& path) {
  ensureParent(path);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  if (!rgba) return false;
  const std::size_t rowBytes = std::size_t(rgba->w) * 4;
  std::vector<unsigned char> raw((rowBytes + 1) * std::size_t(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    unsigned char* row = raw.data() + (rowBytes + 1) * std::size_t(y);
    row[0] = 0;  // filter: none
    std::memcpy(row + 1, static_cast<const unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch, rowBytes);
  }
  const std::uint32_t w = std::uint32_t(rgba->w), h = std::uint32_t(rgba->h);
  SDL_FreeSurface(rgba);
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 3) != Z_OK) {
    SDL_SetError("deflate failed");
    return false;
  }
  packed.resize(packedSize);
  std::string out = "\x89PNG\r\n\x1a\n";
  const auto put32 = [&out](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
  };
  const auto chunk = [&out, &put32](const char* type, const unsigned char* data, std::size_t size) {
    put32(std::uint32_t(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    put32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start))));
  };
  const unsigned char header[13] = {
      (unsigned char)(w >> 24), (unsigned char)(w >> 16), (unsigned char)(w >> 8), (unsigned char)w,
      (unsigned char)(h >> 24), (unsigned char)(h >> 16), (unsigned char)(h >> 8), (unsigned char)h,
      8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, adaptive filtering (rows say none), no interlace
  chunk("IHDR", header, sizeof header);
  chunk("IDAT", packed.data(), packed.size());
  chunk("IEND", nullptr, 0);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file.flush()) {
    SDL_SetError("cannot write %s", path.c_str());
    return false;
  }
  return true;
}

// Places rectangles on shelves, tallest first, in a bin of a fixed width; returns the height
// used. `w`/`h` in, `x`/`y` out.
struct PackItem {
  int w = 0, h = 0, x = 0, y = 0;
  size_t id = 0;
};

inline int packShelves(std::vector<PackItem>& items, int binWidth, int padding) {
  std::vector<PackItem*> order;
  for (auto& it : items) order.push_back(&it);
  std::stable_sort(order.begin(), order.end(),
                   [](const PackItem* a, const PackItem* b) { return a->h > b->h; });
  int x = padding, y = padding, shelfH = 0;
  for (PackItem* it : order) {
    if (x + it->w + padding > binWidth && x > padding) {
      y += shelfH + padding;
      x = padding;
      shelfH = 0;
    }
    it->x = x;
    it->y = y;
    x += it->w + padding;
    shelfH = std::max(shelfH, it->h);
  }
  return y + shelfH + padding;
}

// A stable flat colour for a name (FNV-1a hash to a hue; mid saturation and value).
inline SDL_Color colourFor(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  float hue = float(h % 360), s = 0.45f + float((h >> 9) % 30) / 100.f,
        v = 0.55f + float((h >> 17) % 30) / 100.f;
  float c = v * s, x = c * (1 - std::abs(std::fmod(hue / 60.f, 2.f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  int seg = int(hue / 60) % 6;
  if (seg == 0) { r = c; g = x; } else if (seg == 1) { r = x; g = c; }
  else if (seg == 2) { g = c; b = x; } else if (seg == 3) { g = x; b = c; }
  else if (seg == 4) { r = x; b = c; } else { r = c; b = x; }
  return SDL_Color{uint8_t((r + m) * 255), uint8_t((g + m) * 255), uint8_t((b + m) * 255), 255};
}

// Opened faces of the font file by size, kept for the whole run.
inline TTF_Font* fontAt(const std::string& file, int size) {
  static std::vector<std::pair<int, TTF_Font*>> open;
  for (auto& [sz, f] : open)
    if (sz == size) return f;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (f) open.emplace_back(size, f);
  return f;
}

// "a/b/star_small.png" -> ["star", "small"].
inline std::vector<std::string> nameTokens(const std::string& name) {
  std::string s = std::filesystem::path(name).filename().string();
  if (auto dot = s.find_last_of('.'); dot != std::string::npos) s.resize(dot);
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '_' || c == '-' || c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += char(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

inline bool oneOf(const std::string& t, std::initializer_list<const char*> set) {
  for (const char* s : set)
    if (t == s) return true;
  return false;
}

// A button state's last word: "n" (normal) 0, pressed or selected 1, disabled 2; -1 for none.
inline int stateOf(const std::string& t) {
  if (oneOf(t, {"n", "normal", "nor"})) return 0;
  if (oneOf(t, {"s", "h", "down", "sel", "select", "selected", "press", "pressed", "on", "highlighted"})) return 1;
  if (oneOf(t, {"d", "dis", "disable", "disabled", "off", "gray", "grey"})) return 2;
  return -1;
}

// The flat colour of a picture: from its name less a button state's last word, so a button's
// states share one colour, tinted by the state (pressed or selected darker, disabled grey).
inline SDL_Color panelColourFor(const std::string& name) {
  std::vector<std::string> tokens = nameTokens(name);
  int state = tokens.size() > 1 ? stateOf(tokens.back()) : -1;
  if (state >= 0) tokens.pop_back();
  std::string base;
  for (const auto& t : tokens) base += (base.empty() ? "" : "_") + t;
  SDL_Color c = colourFor(base.empty() ? name : base);
  if (state == 1) c = SDL_Color{uint8_t(c.r * 0.7f), uint8_t(c.g * 0.7f), uint8_t(c.b * 0.7f), 255};
  if (state == 2) {
    const uint8_t g = uint8_t((c.r * 299 + c.g * 587 + c.b * 114) / 1000 * 0.8f);
    c = SDL_Color{g, g, g, 255};
  }
  return c;
}

// The label a placeholder carries: only a picture that stands for a thing (a card, an item, an
// icon, a portrait, a skill, equipment) has one, short ("item 5", "head 1001", "card hadrune"); backgrounds,
// panels, cells, bars, buttons and marks (a lock, a claimed stamp) are plain shapes, so the texts
// laid on them read.
inline std::string labelFor(const std::string& name) {
  const std::vector<std::string> tokens = nameTokens(name);
  const std::string folder = std::filesystem::path(name).parent_path().filename().string();
  bool thing = oneOf(folder, {"item", "equip", "card", "humen", "head_icon", "skill_icon"});
  auto kindWord = [](const std::string& t) {
    return oneOf(t, {"icon", "item", "card", "head", "portrait", "equip", "skill", "humen", "leader",
                     "soldier", "combiner", "suipian", "material", "role", "hero", "captain", "buff"});
  };
  for (const auto& t : tokens) {
    if (oneOf(t, {"bg", "btn", "button", "bar", "cell", "frame", "frame1", "frame2", "frame3", "mask",
                  "progress", "progressbar", "slot", "banner", "panel", "pop", "title", "light",
                  "black", "transparent", "kuang", "xiaodi", "di", "line", "board", "tab", "menu",
                  "arrow", "point", "dot", "shadow", "xuetiao", "scroll", "select", "sel", "selected",
                  "quality", "pinzhi", "star", "text", "mark", "back", "base", "box", "plate", "add",
                  "annotate", "yilingqu", "lock", "locked"}))
      return "";
    if (kindWord(t)) thing = true;
  }
  if (!thing) return "";
  // The kind it is (its first kind word) and what tells it apart: "item 5", "card hadrune".
  std::string out, kind;
  for (const auto& t : tokens)
    if (kindWord(t) && t != "icon") {
      kind = t;
      break;
    }
  out = kind;
  for (const auto& t : tokens) {
    if (kindWord(t)) continue;
    if (!out.empty() && out.size() + 1 + t.size() > 14) break;
    out += (out.empty() ? "" : " ") + t;
  }
  if (out.empty()) out = tokens.empty() ? std::string() : tokens.front();
  return out.substr(0, 14);
}

// Draws a flat panel with a darker border and `label` (small, at most 12 px) centred on it,
// scaled down to fit. A picture whose real art is lettering (a result title, a menu entry's
// word) has the manifest's caption instead, `lettering` set: drawn large, about half the
// picture's height, scaled down to fit its width.
inline void drawPanel(SDL_Surface* dst, SDL_Rect r, SDL_Color col, const std::string& label,
                      const std::string& fontFile, bool lettering = false) {
  Uint32 border = SDL_MapRGBA(dst->format, col.r / 2, col.g / 2, col.b / 2, 255);
  Uint32 fill = SDL_MapRGBA(dst->format, col.r, col.g, col.b, 255);
  SDL_FillRect(dst, &r, border);
  int bw = (r.w >= 8 && r.h >= 8) ? 2 : 0;
  SDL_Rect in{r.x + bw, r.y + bw, r.w - 2 * bw, r.h - 2 * bw};
  SDL_FillRect(dst, &in, fill);
  if (label.empty() || r.w < 12 || r.h < 8) return;
  int size = lettering ? std::clamp(r.h / 2, 10, 48) : std::clamp(r.h / 4, 7, 12);
  for (int attempt = 0; attempt < 2; ++attempt) {
    TTF_Font* font = fontAt(fontFile, size);
    if (!font) return;
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, label.c_str(), &tw, &th);
    if (tw > r.w - 4 && attempt == 0 && size > 6) {
      size = std::max(6, int(float(size) * float(r.w - 4) / float(tw)));
      continue;
    }
    bool light = col.r * 299 + col.g * 587 + col.b * 114 > 140000;
    SDL_Color ink = light ? SDL_Color{20, 20, 20, 255} : SDL_Color{250, 250, 250, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), ink);
    if (!text) return;
    SDL_Rect at{r.x + (r.w - text->w) / 2, r.y + (r.h - text->h) / 2, text->w, text->h};
    SDL_Rect clip = in;
    SDL_SetClipRect(dst, &clip);
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, dst, &at);
    SDL_SetClipRect(dst, nullptr);
    SDL_FreeSurface(text);
    return;
  }
}

// Whether a picture is a foreground decoration ("stage_fg_1"): it is laid over a scene, so it
// is drawn as one and not as a panel.
inline bool isForeground(const std::string& name) {
  for (const auto& t : nameTokens(name))
    if (oneOf(t, {"fg", "foreground", "qianjing"})) return true;
  return false;
}

// Draws a foreground decoration: a low ridge of rounded hills along the bottom edge, at most two
// fifths of the height, the rest left transparent, so the scene behind it (a map, its stage
// blocks) shows above and between the hills.
inline void drawForeground(SDL_Surface* dst, SDL_Rect r, SDL_Color col) {
  const Uint32 fill = SDL_MapRGBA(dst->format, col.r / 2, col.g / 2, col.b / 2, 255);
  const int top = std::max(1, r.h * 2 / 5);
  const float hill = std::max(24.0f, float(r.w) / 5.0f);
  for (int x = 0; x < r.w; ++x) {
    const float phase = float(x) / hill * 3.14159265f;
    const float rise = 0.55f + 0.45f * std::fabs(std::sin(phase));
    const int h = std::clamp(int(float(top) * rise), 1, r.h);
    SDL_Rect column{r.x + x, r.y + r.h - h, 1, h};
    SDL_FillRect(dst, &column, fill);
  }
}

// "a/b/star_small.png" -> "star_small".
inline std::string shortName(const std::string& name) {
  std::string s = std::filesystem::path(name).filename().string();
  auto dot = s.find_last_of('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

}  // namespace artgen
