/*
 * Lays out bitmap-font text as child sprites. Each change that matters runs the whole layout
 * again: the text is decoded, glyphs are placed on left-aligned lines while the line widths are
 * measured, and then the sprites are moved by the alignment shift. Sprites are kept between
 * layouts and only added or removed at the end of the list. Without a font the layout does
 * nothing.
 */
#include "engine/render/label_bmfont.h"

#include <algorithm>

namespace engine {

LabelBMFont::LabelBMFont() {
  setAnchorPoint({0.5f, 0.5f});
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
}

LabelBMFontPtr LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                   TextHAlignment alignment) {
  auto l = std::make_shared<LabelBMFont>();
  l->text_ = text;
  l->alignment_ = alignment;
  // Text and alignment are stored first because this call does the layout.
  if (!l->setFntFile(fntFile)) return nullptr;
  return l;
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
  BMFontPtr font = FontCache::shared().bmfont(fntFile);
  if (!font) return false;
  fntFile_ = fntFile;
  font_ = std::move(font);
  relayout();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_ && font_) return;
  text_ = text;
  relayout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
  alignment_ = alignment;
  relayout();
}

void LabelBMFont::setLetterSpacing(float spacing) {
  spacing_ = spacing;
  relayout();
}

void LabelBMFont::relayout() {
  if (!font_) return;
  const BMFont& f = *font_;
  std::vector<uint32_t> codes = decodeUtf8(text_);
  int lineCount = 1;
  for (uint32_t c : codes)
    if (c == '\n') ++lineCount;
  const float lh = f.lineHeight;
  const float totalH = lh * float(lineCount);

  // Pass 1: each glyph's position on its line, and each line's width.
  struct Placed { const BMFont::Glyph* g; float x, y; int line; };
  std::vector<Placed> placed;
  placed.reserve(codes.size());
  std::vector<float> lineWidth(size_t(lineCount), 0.f);
  float x = 0;
  int line = 0;
  uint32_t prev = 0;
  bool lineHasGlyph = false;
  for (uint32_t c : codes) {
    if (c == '\n') {
      ++line;
      x = 0;
      prev = 0;
      lineHasGlyph = false;
      continue;
    }
    const BMFont::Glyph* g = f.glyph(c);
    // A skipped character leaves x and prev alone, so its neighbours are kerned and spaced as if
    // adjacent.
    if (!g) continue;
    // Added before each glyph but a line's first, so line widths carry no trailing spacing.
    if (lineHasGlyph) x += spacing_;
    float kern = prev ? f.kerningAmount(prev, c) : 0;
    float top = totalH - float(line) * lh;  // the line's top edge
    placed.push_back({g, x + kern + g->xOffset + g->rect.size.width / 2,
                      top - g->yOffset - g->rect.size.height / 2, line});
    x += g->xAdvance + kern;
    lineWidth[size_t(line)] = std::max(lineWidth[size_t(line)], x);
    prev = c;
    lineHasGlyph = true;
  }
  float width = 0;
  for (float w : lineWidth) width = std::max(width, w);

  // Pass 2: the glyph sprites, reusing the ones made for the previous text.
  while (glyphs_.size() > placed.size()) {
    removeChild(glyphs_.back().get(), true);
    glyphs_.pop_back();
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    float shift = 0;
    if (alignment_ == TextHAlignment::Center) shift = (width - lineWidth[size_t(p.line)]) / 2;
    if (alignment_ == TextHAlignment::Right) shift = width - lineWidth[size_t(p.line)];
    SpritePtr s;
    if (i < glyphs_.size()) {
      s = glyphs_[i];
    } else {
      s = Sprite::create();
      glyphs_.push_back(s);
      addChild(s, 0, int(i));
    }
    const TexturePtr& page = f.pages[size_t(p.g->page)];
    if (s->getTexture() != page) s->setTexture(page);
    s->setTextureRect(p.g->rect);
    s->setPosition({p.x + shift, p.y});
  }
  setContentSize({width, codes.empty() ? 0.f : totalH});
}

}  // namespace engine
