/*
 * Lays out text with inline markup as a set of child labels, one for each stretch of a line that
 * shares a style. The markup parser turns the string into styled runs; relayout cuts these into
 * units, fills lines with them, joins neighbouring units into pieces and places a label for each
 * piece. Changing the text, font, box or alignment rebuilds every child label, while a colour
 * change only retints the existing ones. Measuring goes through the shared font cache, at sizes
 * rounded to whole numbers.
 */
#include "host/ui/rich_label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/font_cache.h"
#include "host/ui/utf8.h"

namespace host {
namespace {

// Characters a line may break before and after: the CJK blocks (ideographs, kana, hangul,
// full-width forms and punctuation).
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Font {
  TTF_Font* ttf = nullptr;
  int ascent = 0;
  int lineSkip = 0;
};

// Without a font, the rounded size stands in for both metrics, so lines keep a height although
// widthOf then gives 0 for all text.
Font fontFor(const std::string& name, float size) {
  Font f;
  f.ttf = engine::FontCache::shared().ttf(name, static_cast<int>(std::lround(size)));
  if (f.ttf) {
    f.ascent = TTF_FontAscent(f.ttf);
    f.lineSkip = TTF_FontLineSkip(f.ttf);
  } else {
    f.lineSkip = static_cast<int>(std::lround(size));
    f.ascent = f.lineSkip;
  }
  return f;
}

// The view is copied because TTF_SizeUTF8 needs a terminated string and a view into a run has no
// terminator at its end. Text that cannot be measured counts as 0 wide.
float widthOf(const Font& f, std::string_view text) {
  if (!f.ttf || text.empty()) return 0;
  std::string s(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f.ttf, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// A piece of text that is laid out whole: a word, a space, one CJK character, or a line end.
struct Unit {
  // Index into the runs, and so into the fonts and sizes worked out per run. The text beside it is
  // a view, not a copy, so the runs must stay unchanged while units are in use.
  size_t run;
  std::string_view text;
  float width;
  bool space;
  bool lineEnd;
};

}  // namespace

std::shared_ptr<RichLabelTTF> RichLabelTTF::create(const std::string& text, const std::string& fontName,
                                                   float fontSize) {
  auto l = std::make_shared<RichLabelTTF>();
  l->fontName_ = fontName;
  l->fontSize_ = fontSize;
  l->setString(text);
  return l;
}

std::shared_ptr<RichLabelTTF> RichLabelTTF::create(const std::string& text, const std::string& fontName,
                                                   float fontSize, engine::Size dimensions,
                                                   engine::TextHAlignment hAlignment) {
  return create(text, fontName, fontSize, dimensions, hAlignment, engine::TextVAlignment::Top);
}

std::shared_ptr<RichLabelTTF> RichLabelTTF::create(const std::string& text, const std::string& fontName,
                                                   float fontSize, engine::Size dimensions,
                                                   engine::TextHAlignment hAlignment,
                                                   engine::TextVAlignment vAlignment) {
  // The fields are filled in directly, not through the setters, so that setString at the end does
  // the only layout, with all of them in place.
  auto l = std::make_shared<RichLabelTTF>();
  l->fontName_ = fontName;
  l->fontSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = hAlignment;
  l->vAlign_ = vAlignment;
  l->setString(text);
  return l;
}

RichLabelTTF::RichLabelTTF() {
  setAnchorPoint({0.5f, 0.5f});
  // Span colours are the spans' own: the label's colour tints only unmarked text.
  setCascadeColorEnabled(false);
}

void RichLabelTTF::setString(const std::string& text) {
  text_ = text;
  runs_ = parseRichTextMarkup(text_);
  relayout();
}

void RichLabelTTF::setFontName(const std::string& name) {
  fontName_ = name;
  relayout();
}

void RichLabelTTF::setFontSize(float size) {
  fontSize_ = size;
  relayout();
}

void RichLabelTTF::setDimensions(engine::Size dimensions) {
  dimensions_ = dimensions;
  relayout();
}

void RichLabelTTF::setHorizontalAlignment(engine::TextHAlignment a) {
  hAlign_ = a;
  relayout();
}

void RichLabelTTF::setVerticalAlignment(engine::TextVAlignment a) {
  vAlign_ = a;
  relayout();
}

// Colour does not affect measurements, so no relayout is needed. Pieces with a colour from the
// markup keep it.
void RichLabelTTF::setColor(engine::Color3B color) {
  engine::Node::setColor(color);
  for (auto& p : pieces_)
    if (!p.color) p.label->setColor(color);
}

void RichLabelTTF::relayout() {
  // The old labels are reached through the pieces, so they must be detached before the list is
  // cleared.
  for (auto& p : pieces_) removeChild(p.label, true);
  pieces_.clear();

  // Fonts by run, then the units of every run.
  std::vector<Font> fonts(runs_.size());
  std::vector<float> sizes(runs_.size());
  for (size_t r = 0; r < runs_.size(); ++r) {
    sizes[r] = engine::boundedLabelFontSize(runs_[r].size ? static_cast<float>(*runs_[r].size) : fontSize_);
    fonts[r] = fontFor(fontName_, sizes[r]);
  }
  std::vector<Unit> units;
  for (size_t r = 0; r < runs_.size(); ++r) {
    std::string_view s = runs_[r].text;
    size_t i = 0;
    while (i < s.size()) {
      size_t next = utf8::next(s, i);
      char32_t c = utf8::decode(s, i);
      if (c == '\n') {
        units.push_back({r, s.substr(i, next - i), 0, false, true});
        i = next;
        continue;
      }
      // Carriage returns are dropped, so "\r\n" gives a single line end.
      if (c == '\r') {
        i = next;
        continue;
      }
      if (c == ' ' || c == '\t' || breaksAnywhere(c)) {
        auto t = s.substr(i, next - i);
        units.push_back({r, t, widthOf(fonts[r], t), c == ' ' || c == '\t', false});
        i = next;
        continue;
      }
      // A word: up to the next space, line end or CJK character.
      size_t end = next;
      // The scan stops at the end of the run, so a word whose style changes midway becomes two
      // units, and a line may break between them.
      while (end < s.size()) {
        char32_t d = utf8::decode(s, end);
        if (d == ' ' || d == '\t' || d == '\n' || d == '\r' || breaksAnywhere(d)) break;
        end = utf8::next(s, end);
      }
      auto t = s.substr(i, end - i);
      units.push_back({r, t, widthOf(fonts[r], t), false, false});
      i = end;
    }
  }

  // Lines of units, greedily filled up to the width.
  float maxWidth = dimensions_.width > 0 ? dimensions_.width : std::numeric_limits<float>::infinity();
  std::vector<std::vector<Unit>> lines(1);
  float lineWidth = 0;
  // Trailing spaces go before the line is closed, so they do not shift centred or right-aligned
  // text.
  auto newLine = [&] {
    while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
    lines.emplace_back();
    lineWidth = 0;
  };
  for (const Unit& u : units) {
    if (u.lineEnd) {
      newLine();
      continue;
    }
    // Leading spaces survive only on the first line; they are also dropped after a line end in the
    // text.
    if (u.space && lines.back().empty() && lines.size() > 1) continue;  // no space at a wrap
    if (lineWidth + u.width > maxWidth && !lines.back().empty()) {
      newLine();
      if (u.space) continue;
    }
    // The line is empty here, since the check above has already wrapped if it held anything. With
    // a width of 50 and characters 20 wide, "abcde" becomes "ab", "cd" and "e", and later units
    // continue after "e".
    if (u.width > maxWidth && !u.space) {
      // A word wider than a line is cut between characters.
      std::string_view t = u.text;
      size_t start = 0, i = 0;
      while (i < t.size()) {
        size_t next = utf8::next(t, i);
        float w = widthOf(fonts[u.run], t.substr(start, next - start));
        // The second condition holds once the piece has a character before this one, so a single
        // character wider than the line still gets placed and the loop moves on. After a cut, the
        // same character is measured again on the new line.
        if (lineWidth + w > maxWidth && next - start > next - i) {
          auto piece = t.substr(start, i - start);
          lines.back().push_back({u.run, piece, widthOf(fonts[u.run], piece), false, false});
          newLine();
          start = i;
          continue;
        }
        i = next;
      }
      auto rest = t.substr(start);
      float w = widthOf(fonts[u.run], rest);
      lines.back().push_back({u.run, rest, w, false, false});
      lineWidth += w;
      continue;
    }
    lines.back().push_back(u);
    lineWidth += u.width;
  }
  while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();

  // Pieces: neighbouring units of one run in a line become one label.
  struct LineBox {
    float width = 0;
    int ascent = 0;
    int height = 0;
    size_t first = 0, count = 0;
  };
  std::vector<LineBox> boxes(lines.size());
  Font base = fontFor(fontName_, engine::boundedLabelFontSize(fontSize_));
  std::vector<float> pieceWidths;
  for (size_t li = 0; li < lines.size(); ++li) {
    LineBox& box = boxes[li];
    box.first = pieces_.size();
    const auto& line = lines[li];
    for (size_t k = 0; k < line.size();) {
      size_t run = line[k].run;
      // Units of a line are consecutive pieces of the text, so they can be joined by extent.
      const char* begin = line[k].text.data();
      const char* end = begin + line[k].text.size();
      size_t j = k + 1;
      // Comparing addresses keeps apart units with a dropped carriage return between them, which
      // joining by extent would bring back.
      while (j < line.size() && line[j].run == run && line[j].text.data() == end) {
        end += line[j].text.size();
        ++j;
      }
      std::string text(begin, end);
      // The joined text is measured afresh, as kerning can make it differ from the sum of its
      // units.
      float w = widthOf(fonts[run], text);
      pieces_.push_back({text, sizes[run], runs_[run].color, static_cast<int>(li), nullptr});
      pieceWidths.push_back(w);
      box.width += w;
      box.ascent = std::max(box.ascent, fonts[run].ascent);
      box.height = std::max(box.height, fonts[run].lineSkip);
      k = j;
    }
    box.count = pieces_.size() - box.first;
    // A blank line has no piece to take a height from, so it uses the label's own font.
    if (box.count == 0) {
      box.ascent = base.ascent;
      box.height = base.lineSkip;
    }
  }
  // A text that is empty has no lines at all.
  if (pieces_.empty() && lines.size() == 1) boxes.clear();
  lineCount_ = boxes.size();

  float textHeight = 0, widest = 0;
  for (const auto& b : boxes) {
    textHeight += static_cast<float>(b.height);
    widest = std::max(widest, b.width);
  }
  engine::Size size{dimensions_.width > 0 ? dimensions_.width : std::ceil(widest),
                    dimensions_.height > 0 ? dimensions_.height : textHeight};
  setContentSize(size);

  // Upper edge of the next line, with y growing upwards. For a box 100 high and text 40 high, it
  // starts at 100 for top, 70 for centre and 40 for bottom.
  float top = size.height;
  if (dimensions_.height > 0) {
    if (vAlign_ == engine::TextVAlignment::Center) top = size.height - (size.height - textHeight) / 2;
    else if (vAlign_ == engine::TextVAlignment::Bottom) top = textHeight;
  }
  for (const auto& b : boxes) {
    float x = 0;
    if (hAlign_ == engine::TextHAlignment::Center) x = (size.width - b.width) / 2;
    else if (hAlign_ == engine::TextHAlignment::Right) x = size.width - b.width;
    // Pieces of different sizes share the baseline set by the line's largest ascent. With ascents
    // of 20 and 12 it lies 20 below the top, and the smaller piece, if its line skip is 15, has
    // its bottom edge 3 below that.
    float baseline = top - static_cast<float>(b.ascent);
    for (size_t p = b.first; p < b.first + b.count; ++p) {
      Piece& piece = pieces_[p];
      Font f = fontFor(fontName_, piece.fontSize);
      auto label = engine::LabelTTF::create(piece.text, fontName_, piece.fontSize, {}, engine::TextHAlignment::Left);
      label->setAnchorPoint({0, 0});
      // The label's line box has the baseline `ascent` below its top.
      label->setPosition(x, baseline - static_cast<float>(f.lineSkip - f.ascent));
      if (piece.color) {
        label->setColor({piece.color->r, piece.color->g, piece.color->b});
        label->setOpacity(piece.color->a);
      } else {
        label->setColor(getColor());
      }
      addChild(label);
      piece.label = label;
      x += pieceWidths[p];
    }
    top -= static_cast<float>(b.height);
  }
}

}  // namespace host
