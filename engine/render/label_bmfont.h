// A bitmap-font label (AngelCode .fnt): one child sprite per shown character, in text order, so
// callers can walk getChildren() and recolour glyphs one by one. Characters the font lacks are
// skipped. Letter spacing is extra advance between characters (negative tightens). Lines (the
// text's line ends) are aligned inside the width of the longest line.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/font_cache.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"

namespace engine {

class LabelBMFont;
using LabelBMFontPtr = std::shared_ptr<LabelBMFont>;

class LabelBMFont : public Node {
 public:
  // Null when the font file is missing or malformed.
  static LabelBMFontPtr create(const std::string& text, const std::string& fntFile,
                               TextHAlignment alignment = TextHAlignment::Left);
  LabelBMFont();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // False (label unchanged) when the font cannot be loaded.
  bool setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return fntFile_; }
  void setAlignment(TextHAlignment alignment);
  TextHAlignment getAlignment() const { return alignment_; }
  void setLetterSpacing(float spacing);
  float getLetterSpacing() const { return spacing_; }

  // The glyph sprites, as among the children.
  const std::vector<SpritePtr>& glyphs() const { return glyphs_; }
  const BMFontPtr& font() const { return font_; }

 private:
  void relayout();

  std::string text_, fntFile_;
  BMFontPtr font_;
  TextHAlignment alignment_ = TextHAlignment::Left;
  float spacing_ = 0;
  std::vector<SpritePtr> glyphs_;
};

}  // namespace engine
