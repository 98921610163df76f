// A TrueType label: text in a font of the alias table at a pixel size, laid out in lines (the
// text's own line ends, and wrapping at the dimensions' width: CJK text breaks between any two
// characters, other text between words), aligned horizontally and vertically inside the
// dimensions. Dimensions (0, 0) fit the text; a width with height 0 grows with the text.
// The text is rendered in white once per change and tinted by the node's colour when drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class LabelTTF;
using LabelTTFPtr = std::shared_ptr<LabelTTF>;

class LabelTTF : public Node {
 public:
  static LabelTTFPtr create(const std::string& text = "", const std::string& fontName = "",
                            float fontSize = 12, Size dimensions = {},
                            TextHAlignment hAlignment = TextHAlignment::Center,
                            TextVAlignment vAlignment = TextVAlignment::Top);
  LabelTTF();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setDimensions(Size dimensions);
  Size getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment a);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlignment a);
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  // The laid-out lines of the current text.
  const std::vector<std::string>& lines() const { return lines_; }
  const TexturePtr& getTexture() const { return texture_; }

  void draw(Renderer& renderer, const DrawState& state) override;

 private:
  void relayout();

  std::string text_, fontName_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Center;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  std::vector<std::string> lines_;
  TexturePtr texture_;
  bool built_ = false;
};

}  // namespace engine
