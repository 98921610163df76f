// Sizes and numbers from data that once asked for huge canvases or had no integer value: font
// sizes and label dimensions are bounded, an atlas format that is no small whole number is
// refused and a frame with geometry out of range is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace engine;

class DataLimitsTest : public rtest::RenderTest {};

TEST_F(DataLimitsTest, LabelFontSizesAndCanvasesStayBounded) {
  struct Case {
    float fontSize;
    Size dimensions;
    float expectedFontSize;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Sizes above the limit, infinity included, are cut down to it, and -5 is raised to 1. NaN
  // compares false with everything, so plain clamping cannot place it; it becomes 12. Font size
  // and dimensions are bounded separately: a box of 1e9 by 1e9 leaves the size at 20.
  const Case cases[] = {
      {20, {}, 20},
      {1e30f, {}, kLabelMaxFontSize},
      {inf, {}, kLabelMaxFontSize},
      {nan, {}, 12},
      {-5, {}, 1},
      {20, {1e9f, 1e9f}, 20},
      {20, {inf, nan}, 20},
      {1e9f, {100000, 0}, kLabelMaxFontSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.fontSize << " dimensions " << c.dimensions.width
                                    << " x " << c.dimensions.height);
    auto label = LabelTTF::create("界限 limits\n第二行", "Helvetica", c.fontSize, c.dimensions);
    EXPECT_EQ(label->getFontSize(), c.expectedFontSize);
    const Size d = label->getDimensions();
    // Comparisons with NaN are false, so this also fails if a NaN dimension gets through.
    EXPECT_TRUE(d.width >= 0 && d.width <= kLabelMaxCanvasSide) << d.width;
    EXPECT_TRUE(d.height >= 0 && d.height <= kLabelMaxCanvasSide) << d.height;
    ASSERT_TRUE(label->getTexture());
    const int w = label->getTexture()->pixelsWide(), h = label->getTexture()->pixelsHigh();
    EXPECT_LE(w, kLabelMaxCanvasSide);
    EXPECT_LE(h, kLabelMaxCanvasSide);
    // Bounded sides do not by themselves bound the area, so the pixel count has its own limit. The
    // product is formed in 64 bits to keep it from overflowing int.
    EXPECT_LE(int64_t(w) * h, kLabelMaxCanvasPixels);
  }
  // A setter takes the same bounds.
  auto label = LabelTTF::create("x", "Helvetica", 20);
  label->setFontSize(1e39f);
  EXPECT_EQ(label->getFontSize(), kLabelMaxFontSize);
}

TEST_F(DataLimitsTest, AtlasFormatMustBeASmallWholeNumberAndFramesInRange) {
  rtest::writePng(path("sheets/limits.png"), 8, 8, [](int, int) { return 0xffffffffu; });
  // Builds a sheet of two frames: ok.png is the same in every case, far.png takes the given
  // rectangle. The format comes with its own tags, so a case can also vary the plist type.
  auto plist = [](const std::string& format, const std::string& rect) {
    return "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict>"
           "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
           "<key>far.png</key><dict><key>frame</key><string>" + rect + "</string></dict>"
           "</dict><key>metadata</key><dict><key>format</key>" + format +
           "<key>textureFileName</key><string>limits.png</string></dict></dict></plist>";
  };
  // The two flags are separate because the failures differ in reach: a bad format refuses the
  // whole sheet, a bad rectangle loses just that frame.
  struct Case {
    const char* label;
    std::string format;
    std::string farRect;
    bool loads;
    bool farKept;
  };
  // In the good case far.png ends exactly at the edge of the 8 x 8 image. Formats -1 and 4 are
  // whole numbers and still refused, so the range counts too. A size of 1e30 fits a float but no
  // int, while 1e39 is beyond float as well.
  const Case cases[] = {
      {"format 2", "<integer>2</integer>", "{{4,4},{4,4}}", true, true},
      {"format 1e10", "<real>1e10</real>", "{{4,4},{4,4}}", false, false},
      {"format nan", "<string>nan</string>", "{{4,4},{4,4}}", false, false},
      {"format -1", "<integer>-1</integer>", "{{4,4},{4,4}}", false, false},
      {"format 4", "<integer>4</integer>", "{{4,4},{4,4}}", false, false},
      {"frame at 1e39", "<integer>2</integer>", "{{1e39,0},{4,4}}", true, false},
      {"frame of size 1e30", "<integer>1</integer>", "{{0,0},{4,1e30}}", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rtest::writeText(path("sheets/limits.plist"), plist(c.format, c.farRect));
    // A new cache for each case, so frames loaded by an earlier one cannot satisfy the checks.
    SpriteFrameCache cache;
    EXPECT_EQ(cache.addSpriteFramesWithFile("sheets/limits.plist"), c.loads);
    EXPECT_EQ(cache.hasSpriteFrame("ok.png"), c.loads);
    EXPECT_EQ(cache.hasSpriteFrame("far.png"), c.farKept);
  }
}

}  // namespace
