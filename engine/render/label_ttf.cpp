/*
 * Renders TrueType text into one texture and draws it as a quad. The setters store a bounded value
 * and rebuild at once: the text is split at line ends, wrapped if a width is set, measured, and
 * blitted line by line onto a transparent canvas that becomes the texture. The text is rendered
 * white so that the node's colour can tint it through the vertices at draw time. Without a font or
 * a canvas there is no texture, and drawing does nothing.
 */
#include "engine/render/label_ttf.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font_cache.h"
#include "engine/render/sprite.h"

namespace engine {

// nan needs its own test, as std::clamp would pass it through.
float boundedLabelFontSize(float size) {
  if (std::isnan(size)) return 12;
  return std::clamp(size, 1.0f, kLabelMaxFontSize);
}

namespace {

// Two triangles over corners given as bottom-left, bottom-right, top-left, top-right; draw() must
// list its vertices in that order.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// Bounding the sides here keeps the later casts to int in range.
float boundedSide(float side) {
  if (std::isnan(side)) return 0;
  return std::clamp(side, 0.0f, float(kLabelMaxCanvasSide));
}

Size boundedDimensions(Size d) { return {boundedSide(d.width), boundedSide(d.height)}; }

// Length in bytes of the UTF-8 character starting with byte c.
size_t charLength(unsigned char c) {
  // A stray continuation byte counts as one byte long, so scans over malformed text still advance.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xe) return 3;
  if ((c >> 3) == 0x1e) return 4;
  return 1;
}

uint32_t codePoint(const std::string& s, size_t i, size_t len) {
  auto c = static_cast<unsigned char>(s[i]);
  if (len == 1) return c;
  // The mask strips the length bits of the lead byte: for len 3, 0xff >> 4 leaves the low four
  // bits.
  uint32_t cp = c & (0xff >> (len + 1));
  for (size_t k = 1; k < len && i + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  return cp;
}

// Characters that break like CJK ideographs: a line may end after any of them.
bool breaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

int textWidth(TTF_Font* font, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// Greedy wrapping of one paragraph (no line ends) into lines no wider than maxWidth.
void wrapParagraph(TTF_Font* font, const std::string& p, int maxWidth,
                   std::vector<std::string>& out) {
  // `pending` holds the spaces after a word until the next token is known to fit; at a line break
  // or the paragraph's end they are dropped. With maxWidth 100 and widths 60, 5 and 50, the sum is
  // 115, so the first word is pushed alone and the second starts a new line without the space.
  std::string line, pending;
  int lineW = 0, pendingW = 0;
  bool start = true;  // spaces before the first word are kept
  auto pushLine = [&] {
    out.push_back(line);
    line.clear();
    lineW = 0;
    start = false;
  };
  // Starts a line with a token, breaking it by characters when it is wider than a line.
  auto placeFirst = [&](const std::string& tok, int tw) {
    if (tw <= maxWidth) {
      line += tok;
      lineW += tw;
      return;
    }
    for (size_t i = 0; i < tok.size();) {
      size_t len = std::min(charLength(static_cast<unsigned char>(tok[i])), tok.size() - i);
      std::string ch = tok.substr(i, len);
      int cw = textWidth(font, ch);
      // The test for an empty line lets a character wider than maxWidth still take a line of its
      // own, instead of pushing an empty one before it.
      if (!line.empty() && lineW + cw > maxWidth) pushLine();
      line += ch;
      lineW += cw;
      i += len;
    }
  };
  size_t i = 0;
  while (i < p.size()) {
    size_t len = std::min(charLength(static_cast<unsigned char>(p[i])), p.size() - i);
    uint32_t cp = codePoint(p, i, len);
    if (cp == ' ' || cp == '\t') {
      std::string sp = p.substr(i, len);
      if (line.empty() && start) {
        line += sp;
        lineW += textWidth(font, sp);
      } else if (!line.empty()) {
        pending += sp;
        pendingW += textWidth(font, sp);
      }
      i += len;
      continue;
    }
    // The next token: one CJK character, or a run of other non-space characters.
    size_t end = i + len;
    if (!breaksAnywhere(cp)) {
      while (end < p.size()) {
        size_t l = std::min(charLength(static_cast<unsigned char>(p[end])), p.size() - end);
        uint32_t c = codePoint(p, end, l);
        // Stopping at a CJK character allows a break between a Latin word and the ideograph behind
        // it, without a space.
        if (c == ' ' || c == '\t' || breaksAnywhere(c)) break;
        end += l;
      }
    }
    std::string tok = p.substr(i, end - i);
    int tw = textWidth(font, tok);
    if (!line.empty() && lineW + pendingW + tw <= maxWidth) {
      line += pending;
      line += tok;
      lineW += pendingW + tw;
    } else {
      if (!line.empty()) pushLine();
      placeFirst(tok, tw);
    }
    pending.clear();
    pendingW = 0;
    i = end;
  }
  // Also reached for an empty paragraph, so a blank line in the text keeps its height.
  out.push_back(line);
}

}  // namespace

LabelTTF::LabelTTF() { setAnchorPoint({0.5f, 0.5f}); }

LabelTTFPtr LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions, TextHAlignment h, TextVAlignment v) {
  auto l = std::make_shared<LabelTTF>();
  l->text_ = text;
  l->fontName_ = fontName;
  l->fontSize_ = boundedLabelFontSize(fontSize);
  l->dimensions_ = boundedDimensions(dimensions);
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->relayout();
  return l;
}

void LabelTTF::setString(const std::string& text) {
  // built_ is false until the first layout, so a value equal to the initial one still builds the
  // label then.
  if (built_ && text == text_) return;
  text_ = text;
  relayout();
}

void LabelTTF::setFontName(const std::string& name) {
  if (built_ && name == fontName_) return;
  fontName_ = name;
  relayout();
}

void LabelTTF::setFontSize(float size) {
  // Bounded before the comparison: with the size at 1, asking for 0 changes nothing and skips the
  // layout.
  size = boundedLabelFontSize(size);
  if (built_ && size == fontSize_) return;
  fontSize_ = size;
  relayout();
}

void LabelTTF::setDimensions(Size dimensions) {
  dimensions = boundedDimensions(dimensions);
  if (built_ && dimensions == dimensions_) return;
  dimensions_ = dimensions;
  relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
  if (built_ && a == hAlign_) return;
  hAlign_ = a;
  relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
  if (built_ && a == vAlign_) return;
  vAlign_ = a;
  relayout();
}

void LabelTTF::relayout() {
  built_ = true;
  lines_.clear();
  TTF_Font* font = FontCache::shared().ttf(fontName_, int(std::lround(fontSize_)));
  if (!font) {
    // With no font, the label shows nothing but keeps the size it was given.
    texture_.reset();
    setContentSize(dimensions_);
    return;
  }
  int maxWidth = int(dimensions_.width);
  if (!text_.empty()) {
    size_t start = 0;
    while (true) {
      size_t nl = text_.find('\n', start);
      std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      // Drops the '\r' of a "\r\n" ending. A final line end yields one more empty line: "a\n"
      // gives "a" and "".
      if (!para.empty() && para.back() == '\r') para.pop_back();
      if (maxWidth > 0)
        wrapParagraph(font, para, maxWidth, lines_);
      else
        lines_.push_back(para);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  int lineSkip = TTF_FontLineSkip(font);
  int textH = int(lines_.size()) * lineSkip;
  std::vector<int> widths(lines_.size());
  int widest = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    widths[i] = textWidth(font, lines_[i]);
    widest = std::max(widest, widths[i]);
  }
  // A side given as 0 means fit to the text: the widest line, or the line count times the line
  // skip.
  int w = dimensions_.width > 0 ? int(dimensions_.width) : widest;
  int h = dimensions_.height > 0 ? int(dimensions_.height) : textH;
  w = std::min(w, kLabelMaxCanvasSide);
  h = std::min(h, kLabelMaxCanvasSide);
  // The product is taken in 64 bits so it cannot overflow. The width is kept and the height cut,
  // so lines past the canvas are lost rather than scaled.
  if (w > 0 && int64_t(w) * h > kLabelMaxCanvasPixels) h = kLabelMaxCanvasPixels / w;
  setContentSize({float(w), float(h)});
  if (w <= 0 || h <= 0) {
    texture_.reset();
    return;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) {
    texture_.reset();
    return;
  }
  SDL_FillRect(canvas, nullptr, 0);
  int y0 = 0;
  // Text taller than the canvas gives a negative y0, and the blit clips it: centred text loses
  // both ends, bottom-aligned text its first lines. If it fits, h = 100 and textH = 60 start at
  // 20.
  if (vAlign_ == TextVAlignment::Center) y0 = (h - textH) / 2;
  if (vAlign_ == TextVAlignment::Bottom) y0 = h - textH;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].empty()) continue;
    SDL_Surface* ls = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!ls) continue;
    int x = 0;
    if (hAlign_ == TextHAlignment::Center) x = (w - widths[i]) / 2;
    if (hAlign_ == TextHAlignment::Right) x = w - widths[i];
    SDL_Rect at{x, y0 + int(i) * lineSkip, ls->w, ls->h};
    SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(ls, nullptr, canvas, &at);
    SDL_FreeSurface(ls);
  }
  // The glyphs are white: blending onto the transparent canvas darkened their edges, so put the
  // colour back and keep the coverage in alpha.
  for (int y = 0; y < h; ++y) {
    // Rows are stepped in bytes by the pitch, which may be more than four times the width.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch);
    for (int x = 0; x < w; ++x) row[x] |= 0x00ffffffu;
  }
  if (texture_)
    texture_->replaceSurface(canvas);
  else
    texture_ = std::make_shared<Texture>(canvas);
}

void LabelTTF::draw(Renderer& renderer, const DrawState& state) {
  if (!texture_ || state.opacity == 0) return;
  Size s = getContentSize();
  const AffineTransform& t = state.transform;
  Color4B c = vertexColor(state);
  // The surface's first row is the top of the text while node y runs upwards, so the bottom
  // corners take texture v = 1.
  Vertex v[4] = {{t.apply({0, 0}), {0, 1}, c},
                 {t.apply({s.width, 0}), {1, 1}, c},
                 {t.apply({0, s.height}), {0, 0}, c},
                 {t.apply({s.width, s.height}), {1, 0}, c}};
  renderer.drawTriangles(texture_.get(), v, 4, kQuadIndices, 6, getBlendFunc(), state.grey);
}

}  // namespace engine
