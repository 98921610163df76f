/*
 * Checks how rich labels turn markup into styled pieces and lay them out. The string is split at
 * its colour and size tags, and each piece has its own text, style, line number and child label.
 * The tests compare those pieces with the size of the whole label. Expected positions come from
 * measuring a single character first, so they do not depend on the font's metrics.
 */
#include "host/ui/rich_label.h"

#include <gtest/gtest.h>

#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

// The tag ff00ff00 gives alpha first, then red, green and blue; Color4B has alpha last.
const engine::Color4B kGreen{0, 255, 0, 255};

TEST(RichLabelTTF, SizeSpanAroundColourSpanStylesOnlyItsText) {
  auto l = RichLabelTTF::create("共[size=30][color=ff00ff00]12[/color][/size]次", "Arial-BoldMT", 10);
  // Set after the label is built: it recolours the pieces without a colour tag and leaves the
  // tagged one green.
  l->setColor({221, 221, 192});
  const auto& p = l->pieces();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].text, "共");
  EXPECT_FLOAT_EQ(p[0].fontSize, 10);
  EXPECT_EQ(p[0].label->getColor(), (engine::Color3B{221, 221, 192}));
  EXPECT_EQ(p[1].text, "12");
  EXPECT_FLOAT_EQ(p[1].fontSize, 30);
  EXPECT_EQ(p[1].color, kGreen);
  EXPECT_EQ(p[1].label->getColor(), (engine::Color3B{0, 255, 0}));
  EXPECT_FLOAT_EQ(p[1].label->getFontSize(), 30);
  EXPECT_EQ(p[2].text, "次");
  EXPECT_EQ(p[2].label->getColor(), (engine::Color3B{221, 221, 192}));
  // One line, laid out left to right; the tall piece sets the line's height.
  EXPECT_EQ(l->lineCount(), 1u);
  EXPECT_LT(p[0].label->getPositionX(), p[1].label->getPositionX());
  EXPECT_LT(p[1].label->getPositionX(), p[2].label->getPositionX());
  EXPECT_GE(l->getContentSize().height, p[1].label->getContentSize().height);
  float widths = 0;
  for (const auto& piece : p) widths += piece.label->getContentSize().width;
  // The pieces stand side by side without gaps, so their widths add up to the label's; 2 units are
  // allowed for rounding.
  EXPECT_NEAR(l->getContentSize().width, widths, 2);
}

TEST(RichLabelTTF, GreyInEitherCaseAndMalformedTagsAsText) {
  auto lower = RichLabelTTF::create("[color=ff8a8a8a]链[/color]", "", 12);
  auto upper = RichLabelTTF::create("[color=ff8A8A8A]链[/color]", "", 12);
  ASSERT_EQ(lower->pieces().size(), 1u);
  ASSERT_EQ(upper->pieces().size(), 1u);
  EXPECT_EQ(lower->pieces()[0].label->getColor(), (engine::Color3B{0x8A, 0x8A, 0x8A}));
  EXPECT_EQ(lower->pieces()[0].label->getColor(), upper->pieces()[0].label->getColor());

  // Six hex digits are not the eight a colour needs. The opening tag stays text, and so does the
  // closing tag, which then has nothing to close.
  auto bad = RichLabelTTF::create("[color=ff00ff]x[/color]", "", 12);
  ASSERT_EQ(bad->pieces().size(), 1u);
  EXPECT_EQ(bad->pieces()[0].text, "[color=ff00ff]x[/color]");
  EXPECT_FALSE(bad->pieces()[0].color);
}

TEST(RichLabelTTF, WrapsAtTheWidthAndGrowsInHeight) {
  auto one = RichLabelTTF::create("中", "", 20);
  float ch = one->getContentSize().width;
  float lineH = one->getContentSize().height;
  ASSERT_GT(ch, 0);
  // Room for two characters and a half: six characters make three lines.
  auto l = RichLabelTTF::create("中文[color=ff00ff00]中文[/color]中文", "", 20, {ch * 2.5f, 0},
                                engine::TextHAlignment::Left);
  EXPECT_EQ(l->lineCount(), 3u);
  EXPECT_FLOAT_EQ(l->getContentSize().width, ch * 2.5f);
  EXPECT_FLOAT_EQ(l->getContentSize().height, lineH * 3);
  // Each line starts at the left; the green span is line 2.
  for (const auto& p : l->pieces()) {
    EXPECT_EQ(p.color.has_value(), p.line == 1) << p.text;
    EXPECT_FLOAT_EQ(p.label->getPositionX(), 0) << p.text;
  }
  // Latin text breaks between words.
  auto words = RichLabelTTF::create("aaaa bbbb", "", 20);
  float full = words->getContentSize().width;
  // At 0.7 of the full width one word fits but not both. The space at the break belongs to neither
  // piece.
  auto wrapped = RichLabelTTF::create("aaaa bbbb", "", 20, {full * 0.7f, 0}, engine::TextHAlignment::Left);
  ASSERT_EQ(wrapped->lineCount(), 2u);
  EXPECT_EQ(wrapped->pieces()[0].text, "aaaa");
  EXPECT_EQ(wrapped->pieces()[1].text, "bbbb");
}

TEST(RichLabelTTF, AlignmentInsideTheDimensions) {
  auto one = RichLabelTTF::create("中", "", 20);
  float w = one->getContentSize().width, h = one->getContentSize().height;
  struct Case {
    engine::TextHAlignment ha;
    engine::TextVAlignment va;
    float x, top;  // where the piece's line box starts (x) and ends (top)
  };
  // The y axis points up, so the top of the box is 100. A centred line ends half its height above
  // 50, and one at the bottom ends at its own height h.
  for (const Case& c : std::vector<Case>{
           {engine::TextHAlignment::Left, engine::TextVAlignment::Top, 0, 100},
           {engine::TextHAlignment::Center, engine::TextVAlignment::Center, (200 - w) / 2, 50 + h / 2},
           {engine::TextHAlignment::Right, engine::TextVAlignment::Bottom, 200 - w, h},
       }) {
    auto l = RichLabelTTF::create("中", "", 20, {200, 100}, c.ha, c.va);
    ASSERT_EQ(l->pieces().size(), 1u);
    const auto& label = l->pieces()[0].label;
    EXPECT_NEAR(label->getPositionX(), c.x, 0.5);
    EXPECT_NEAR(label->getPositionY() + label->getContentSize().height, c.top, 0.5);
    EXPECT_EQ(l->getContentSize(), engine::Size(200, 100));
  }
}

TEST(RichLabelTTF, SetStringAndSetColorRelayout) {
  auto l = RichLabelTTF::create("[color=ffff0000](等级不足)[/color]", "", 12);
  ASSERT_EQ(l->pieces().size(), 1u);
  // Holding the old label keeps it alive after the text changes, so its missing parent can be
  // checked below.
  auto first = l->pieces()[0].label;
  l->setString("任务[color=ffffdc00](可领取)[/color]");
  ASSERT_EQ(l->pieces().size(), 2u);
  EXPECT_EQ(first->getParent(), nullptr);
  // One child for each new piece: nothing of the old text is left behind.
  EXPECT_EQ(l->getChildrenCount(), 2u);
  l->setColor({10, 20, 30});
  EXPECT_EQ(l->pieces()[0].label->getColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(l->pieces()[1].label->getColor(), (engine::Color3B{0xff, 0xdc, 0x00}));
  // Empty text leaves no pieces and a size of zero, not the height of one blank line.
  l->setString("");
  EXPECT_TRUE(l->pieces().empty());
  EXPECT_EQ(l->getContentSize(), engine::Size(0, 0));
  // Found again by tag and cast back.
  auto parent = engine::Node::create();
  l->setTag(3);
  parent->addChild(l);
  EXPECT_EQ(std::dynamic_pointer_cast<RichLabelTTF>(parent->getChildByTag(3)), l);
}

}  // namespace
}  // namespace host
