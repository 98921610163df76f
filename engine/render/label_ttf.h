// A TrueType label: text in a font of the alias table at a pixel size, laid out in lines (the
// text's own line ends, and wrapping at the dimensions' width: CJK text breaks between any two
// characters, other text between words), aligned horizontally and vertically inside the
// dimensions. Dimensions (0, 0) fit the text; a width with height 0 grows with the text.
// The text is rendered in white once per change and tinted by the node's colour when drawn.
//
// Sizes from data are bounded before they are used: the font size is clamped to
// [1, kLabelMaxFontSize] (a size that is no number gives the default 12), dimensions to
// [0, kLabelMaxCanvasSide] on each side, and the rendered canvas to kLabelMaxCanvasSide a side
// and kLabelMaxCanvasPixels in all (text past it is cut), so no label asks for a huge canvas.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace engine {

// The largest font size in pixels (the game's largest titles are under 80).
inline constexpr float kLabelMaxFontSize = 512;
// The largest side of a label's canvas in pixels, and the most pixels of one canvas (64 MB).
inline constexpr int kLabelMaxCanvasSide = 8192;
inline constexpr int kLabelMaxCanvasPixels = 4096 * 4096;

// A font size from data within those bounds.
float boundedLabelFontSize(float size);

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
