// A TrueType label of RichTextMarkup: coloured and sized spans inside one text, laid out in
// lines (the text's own line ends, and wrapping at the dimensions' width: between any two CJK
// characters, between words otherwise), each line's runs on one baseline, aligned inside the
// dimensions. Dimensions (0, 0) fit the text; a width with height 0 grows with the text. The
// content size is known as soon as the text is set.
//
// Text outside spans takes the label's own colour (setColor) and font size; a span's colour and
// size replace them for its text (its alpha is the text's opacity). Each laid-out piece of text
// is a TrueType label child.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/label_ttf.h"
#include "host/ui/rich_text_markup.h"

namespace host {

class RichLabelTTF : public engine::Node {
 public:
  static std::shared_ptr<RichLabelTTF> create(const std::string& text, const std::string& fontName, float fontSize);
  static std::shared_ptr<RichLabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                              engine::Size dimensions, engine::TextHAlignment hAlignment);
  static std::shared_ptr<RichLabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                              engine::Size dimensions, engine::TextHAlignment hAlignment,
                                              engine::TextVAlignment vAlignment);
  RichLabelTTF();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setDimensions(engine::Size dimensions);
  engine::Size getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(engine::TextHAlignment a);
  void setVerticalAlignment(engine::TextVAlignment a);
  // The colour of text outside colour spans.
  void setColor(engine::Color3B color) override;

  // One laid-out piece: its text, size, colour (nothing: the label's colour) and its label.
  struct Piece {
    std::string text;
    float fontSize;
    std::optional<engine::Color4B> color;
    int line;
    engine::LabelTTFPtr label;
  };
  const std::vector<Piece>& pieces() const { return pieces_; }
  size_t lineCount() const { return lineCount_; }
  const std::vector<RichTextRun>& runs() const { return runs_; }

 private:
  void relayout();

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12;
  engine::Size dimensions_;
  engine::TextHAlignment hAlign_ = engine::TextHAlignment::Left;
  engine::TextVAlignment vAlign_ = engine::TextVAlignment::Top;
  std::vector<RichTextRun> runs_;
  std::vector<Piece> pieces_;
  size_t lineCount_ = 0;
};

}  // namespace host
