/*
 * Checks two kinds of text label. LabelTTF wraps UTF-8 text and renders it into one texture, while
 * LabelBMFont places one child sprite per glyph from a .fnt file. Expected TTF widths are measured
 * with the same cached font the labels use, so they hold whatever its metrics are; expected bitmap
 * positions are worked out by hand from a tiny font the fixture writes. Fonts stay in the shared
 * FontCache between loads, so a test that rewrites a font file under the same name has to purge it
 * first.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "tests/engine/render/render_test_util.h"
#include "rc_paths.h"

namespace {

using namespace engine;

class LabelTest : public rtest::RenderTest {};

// Measures with the cached font of that name and size, so an expected width includes whatever
// style the name resolves to.
int widthOf(const std::string& font, int size, const std::string& s) {
  int w = 0, h = 0;
  TTF_SizeUTF8(FontCache::shared().ttf(font, size), s.c_str(), &w, &h);
  return w;
}

TEST_F(LabelTest, FontAliasesMapGameNamesAndUnknownNamesFallBack) {
  FontCache& fonts = FontCache::shared();
  FontFace plain = fonts.resolve("Helvetica");
  EXPECT_EQ(plain.file, std::string(RC_FONT_DIR) + "/wqy-microhei.ttc");
  EXPECT_FALSE(plain.bold);
  // The same bold face is found with an underscore or a hyphen in its name, and with or without
  // the .ttf ending.
  EXPECT_TRUE(fonts.resolve("Arial_BoldMT").bold);
  EXPECT_TRUE(fonts.resolve("Arial-BoldMT").bold);
  EXPECT_TRUE(fonts.resolve("customTTF/FZZongYi-M05S").bold);
  EXPECT_TRUE(fonts.resolve("customTTF/FZZongYi-M05S.ttf").bold);
  FontFace unknown = fonts.resolve("NoSuchFont");
  EXPECT_EQ(unknown.file, plain.file);
  EXPECT_FALSE(unknown.bold);
  // A TTF_Font carries its style as state, so a bold and a plain face cannot share one. Asking
  // again for the same face and size must return the pointer already opened.
  EXPECT_NE(fonts.ttf("Helvetica", 20), fonts.ttf("Arial_BoldMT", 20));
  EXPECT_EQ(fonts.ttf("Helvetica", 20), fonts.ttf("Helvetica", 20));
}

TEST_F(LabelTest, FittedLabelIsOneLinePerLineEnd) {
  // Without dimensions the label takes the size of its text: the width of the widest line and one
  // line height per line.
  auto one = LabelTTF::create("战斗开始", "Helvetica", 20);
  EXPECT_EQ(one->lines().size(), 1u);
  EXPECT_EQ(one->getContentSize().width, float(widthOf("Helvetica", 20, "战斗开始")));
  EXPECT_GT(one->getContentSize().height, 15);
  auto two = LabelTTF::create("第一行\n第二行更长", "Helvetica", 20);
  ASSERT_EQ(two->lines().size(), 2u);
  EXPECT_EQ(two->lines()[1], "第二行更长");
  EXPECT_EQ(two->getContentSize().width, float(widthOf("Helvetica", 20, "第二行更长")));
  EXPECT_EQ(two->getContentSize().height, 2 * one->getContentSize().height);
  EXPECT_EQ(LabelTTF::create("", "Helvetica", 20)->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, CjkTextWrapsByCharacterWithinTheDimensions) {
  // The text has no spaces, so line breaks must fall between characters. Each of these takes three
  // bytes in UTF-8, and a break inside one would spoil both lines.
  const std::string text = "恭喜您获得了新的机器人英雄，请前往编队界面查看它的属性与技能";
  // The width is fixed at 120 and a height of 0 lets the label grow with its lines.
  auto label = LabelTTF::create(text, "Helvetica", 20, Size(120, 0), TextHAlignment::Left);
  ASSERT_GT(label->lines().size(), 2u);
  std::string joined;
  for (const std::string& l : label->lines()) {
    EXPECT_LE(widthOf("Helvetica", 20, l), 120) << l;
    joined += l;
  }
  EXPECT_EQ(joined, text) << "every character kept, in order";
  // Greedy: each line but the last is full (its next character would not fit).
  const auto& lines = label->lines();
  // Writing i + 1 < size() leaves out the last line, which may be short, and avoids the unsigned
  // wrap-around that size() - 1 would have on an empty list.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string next = lines[i + 1].substr(0, 3);  // one CJK character in UTF-8
    EXPECT_GT(widthOf("Helvetica", 20, lines[i] + next), 120) << lines[i];
  }
  Size s = label->getContentSize();
  // The content is as wide as the requested box, not as wide as the longest line.
  EXPECT_EQ(s.width, 120);
  EXPECT_EQ(s.height, float(lines.size()) * float(TTF_FontLineSkip(FontCache::shared().ttf("Helvetica", 20))));
  ASSERT_TRUE(label->getTexture());
  EXPECT_EQ(label->getTexture()->contentSize(), s);
}

TEST_F(LabelTest, LatinTextWrapsBetweenWordsAndBreaksOverlongWords) {
  auto label = LabelTTF::create("alpha beta gamma delta epsilon", "Helvetica", 20, Size(110, 0));
  for (const std::string& l : label->lines()) {
    EXPECT_LE(widthOf("Helvetica", 20, l), 110) << l;
    // The space at a line break is dropped, so it must not turn up at the end of one line or the
    // start of the next.
    EXPECT_TRUE(l.front() != ' ' && l.back() != ' ') << "'" << l << "'";
    // Every piece of a line is a whole word.
    size_t start = 0;
    // Walks the line from space to space. In "alpha beta" the first space is at 5, giving "alpha";
    // the next search starts at 6, finds none and takes the rest, "beta". Two spaces in a row
    // would yield an empty piece and fail.
    while (start <= l.size()) {
      size_t sp = l.find(' ', start);
      std::string piece = l.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
      EXPECT_TRUE(piece == "alpha" || piece == "beta" || piece == "gamma" || piece == "delta" ||
                  piece == "epsilon") << "'" << piece << "' in '" << l << "'";
      if (sp == std::string::npos) break;
      start = sp + 1;
    }
  }
  EXPECT_GT(label->lines().size(), 2u);
  // No line of 60 pixels holds this word and it has no spaces, so it is broken between characters,
  // again without losing any.
  auto longWord = LabelTTF::create("Supercalifragilistic", "Helvetica", 20, Size(60, 0));
  ASSERT_GT(longWord->lines().size(), 1u);
  std::string joined;
  for (const std::string& l : longWord->lines()) {
    EXPECT_LE(widthOf("Helvetica", 20, l), 60);
    joined += l;
  }
  EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(LabelTest, BoxedLabelAlignsTextAndRendersOnlyOnChange) {
  auto label = LabelTTF::create("确定", "Helvetica", 20, Size(200, 80), TextHAlignment::Right,
                                TextVAlignment::Bottom);
  EXPECT_EQ(label->getContentSize(), Size(200, 80));
  SDL_Surface* s = label->getTexture()->surface();
  auto alphaAt = [&](int x, int y) {
    // The pitch is the length of a row in bytes, so dividing by 4 turns the row offset into 32-bit
    // pixels. Alpha is the top byte of a pixel.
    return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24;
  };
  // Ink only in the bottom-right part of the box.
  int inkLeft = 200, inkTop = 80;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x)
      if (alphaAt(x, y)) {
        inkLeft = std::min(inkLeft, x);
        inkTop = std::min(inkTop, y);
      }
  // Right-aligned text starts at the box width less the text width, with 2 pixels of slack. Row 0
  // is the top of the surface, so ink from row 40 on lies in the lower half.
  EXPECT_GE(inkLeft, 200 - widthOf("Helvetica", 20, "确定") - 2);
  EXPECT_GE(inkTop, 40);

  // The version stands for the rendered pixels, so an unchanged number after the setters shows
  // that the texture was left alone.
  uint32_t version = label->getTexture()->version();
  label->setString("确定");
  label->setColor(colors::red);
  EXPECT_EQ(label->getTexture()->version(), version) << "same text, colour: no re-render";
  label->setString("取消");
  EXPECT_NE(label->getTexture()->version(), version);
}

// A bitmap font with known metrics: 'A' (10 px wide, advance 12), 'B' (8 px, advance 9), a
// kerning of -3 between A and B, line height 20.
const char* kFnt =
    "info face=\"t\" size=16\n"
    "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
    "page id=0 file=\"t.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0\n"
    "char id=66 x=12 y=0 width=8 height=14 xoffset=0 yoffset=2 xadvance=9 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-3\n";

class BMFontTest : public rtest::RenderTest {
 protected:
  // The override replaces the base set-up, so it has to call it itself. The image goes into the
  // same folder as the .fnt, which names its page simply as t.png.
  void SetUp() override {
    RenderTest::SetUp();
    rtest::writePng(path("f/t.png"), 32, 32, [](int, int) { return 0xffffffffu; });
    rtest::writeText(path("f/t.fnt"), kFnt);
  }
};

TEST_F(BMFontTest, GlyphsAreChildSpritesPlacedByTheFontMetrics) {
  auto label = LabelBMFont::create("AAB", "f/t.fnt");
  ASSERT_TRUE(label);
  ASSERT_EQ(label->getChildrenCount(), 3u);
  auto& g = label->glyphs();
  // x: pen + xoffset + width / 2; the kerning moves B left and shortens the line.
  EXPECT_EQ(g[0]->getPosition(), Vec2(1 + 5, 20 - 2 - 7));
  EXPECT_EQ(g[1]->getPosition(), Vec2(12 + 1 + 5, 11));
  EXPECT_EQ(g[2]->getPosition(), Vec2(24 - 3 + 0 + 4, 11));
  EXPECT_EQ(g[2]->getTextureRect(), Rect(12, 0, 8, 14));
  // Each glyph adds its advance, not its width, and the kerning takes 3 off: 12 + 12 - 3 + 9 = 30.
  EXPECT_EQ(label->getContentSize(), Size(12 + 12 - 3 + 9, 20));

  // Glyphs recolour one by one; the label's colour multiplies in.
  g[2]->setColor(colors::green);
  rtest::RecordingRenderer r;
  label->setColor(Color3B{255, 0, 255});
  label->visit(r, DrawState{});
  ASSERT_EQ(r.calls.size(), 3u);
  // Colours multiply channel by channel: a white glyph takes the label's magenta, and green times
  // magenta leaves black.
  EXPECT_EQ(r.calls[0].vertices[0].color, (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(r.calls[2].vertices[0].color, (Color4B{0, 0, 0, 255}));
}

TEST_F(BMFontTest, LetterSpacingAddsAdvanceBetweenCharacters) {
  struct Case { float spacing; float width; float lastX; };
  // Width of "ABA" without spacing: 12 - 3 + 9 + 12 = 30; the last A's centre at 18 + 1 + 5.
  const Case cases[] = {{0, 30, 24}, {-2, 26, 20}, {3, 36, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    auto label = LabelBMFont::create("ABA", "f/t.fnt");
    label->setLetterSpacing(c.spacing);
    EXPECT_EQ(label->getContentSize().width, c.width);
    EXPECT_EQ(label->glyphs()[2]->getPositionX(), c.lastX);
  }
}

TEST_F(BMFontTest, SetStringRelaysGlyphsAndLinesAlign) {
  auto label = LabelBMFont::create("AB", "f/t.fnt", TextHAlignment::Center);
  SpritePtr first = label->glyphs()[0];
  label->setString("B\nAAB");
  // The line end takes no sprite, so five characters make four children.
  ASSERT_EQ(label->getChildrenCount(), 4u);
  EXPECT_EQ(label->glyphs()[0], first) << "glyph sprites are reused";
  EXPECT_EQ(label->getContentSize(), Size(30, 40));
  // Line 1 ("B", 9 wide) is centred over the 30 wide second line and sits one line higher.
  EXPECT_EQ(label->glyphs()[0]->getPosition(), Vec2((30 - 9) / 2.f + 4, 40 - 2 - 7));
  // The second line is the widest and so starts at x = 0: xoffset 1 plus half the width 5 makes 6.
  EXPECT_EQ(label->glyphs()[1]->getPosition(), Vec2(6, 20 - 2 - 7));
  // A shorter text must also remove the sprites it no longer needs: four children drop to one, and
  // "?" adds none.
  label->setString("A?");
  EXPECT_EQ(label->getChildrenCount(), 1u) << "characters the font lacks are skipped";
  EXPECT_EQ(LabelBMFont::create("x", "f/missing.fnt"), nullptr);
}

// Ids from the file are checked before they are cast: a char or kerning id that is no code
// point skips its line, and a page id past kBMFontMaxPages refuses the font (page id=1000000000
// once grew the page list to 16 GB).
TEST(BMFontParse, IdsAreBoundedBeforeTheyAreCast) {
  int pagesLoaded = 0;
  // Stands in for image loading, so the parser runs without files and the number of pages it asked
  // for can be checked.
  auto page = [&](const std::string&) {
    ++pagesLoaded;
    return std::make_shared<Texture>(4, 4);
  };
  const std::string head = "common lineHeight=20 base=16\npage id=0 file=\"t.png\"\n";
  // The bad ids fail for different reasons: inf, nan and 1e30 have no int value, -1 is negative,
  // 65.5 is not whole, and 1114112 is one past the last Unicode code point. The last two chars
  // have good ids and a useless page number, which costs them only the page: they fall back to
  // page 0.
  auto font = BMFont::parse(head +
                                "char id=inf x=1\nchar id=-1 x=1\nchar id=nan x=1\n"
                                "char id=1e30 x=1\nchar id=1114112 x=1\nchar id=65.5 x=1\n"
                                "char id=1114111 x=1 page=inf\nchar id=66 page=1e30\n"
                                "kerning first=inf second=66 amount=1\n"
                                "kerning first=65 second=-5 amount=1\n"
                                "kerning first=65 second=66 amount=-3\n",
                            page);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphs.size(), 2u) << "only the code points 1114111 and 66";
  EXPECT_EQ(font->glyph(kBMFontMaxCharId)->page, 0);
  EXPECT_EQ(font->glyph(66)->page, 0);
  // The pair 65 and 66 is kept although 65 has no glyph in this font, so kerning is not checked
  // against the glyph list.
  EXPECT_EQ(font->kerning.size(), 1u);
  EXPECT_EQ(font->kerningAmount(65, 66), -3);

  for (const char* pageLine : {"page id=1000000000 file=\"t.png\"\n", "page id=inf file=\"t.png\"\n",
                               "page id=-1 file=\"t.png\"\n", "page id=64 file=\"t.png\"\n"}) {
    pagesLoaded = 0;
    // A bad page id costs the whole font, unlike a bad char id, which costs only its line.
    EXPECT_EQ(BMFont::parse(std::string("common lineHeight=20\n") + pageLine, page), nullptr) << pageLine;
    EXPECT_EQ(pagesLoaded, 0) << "the page is refused before it loads";
  }
  auto last = BMFont::parse(std::string("common lineHeight=20\npage id=") +
                                std::to_string(kBMFontMaxPages - 1) + " file=\"t.png\"\nchar id=65\n",
                            page);
  ASSERT_TRUE(last);
  // Pages are indexed by id. The highest allowed id alone makes the list kBMFontMaxPages long,
  // though no lower page was written.
  EXPECT_EQ(last->pages.size(), size_t(kBMFontMaxPages));
}

// One font tool separates the fields (and the tag) with tabs: the font reads as the one with
// spaces does, glyphs, kerning, pages and all.
TEST_F(BMFontTest, TabsSeparateFieldsAsSpacesDo) {
  // No quoted value in the font contains a space, so replacing them all touches separators only.
  std::string tabbed = kFnt;
  for (char& c : tabbed)
    if (c == ' ') c = '\t';
  // A line may mix the two, and start with white space.
  tabbed += " char id=67 \tx=20\ty=0 width=4\theight=14 xoffset=0 yoffset=2 xadvance=5 page=0\r\n";
  // The file has its own name, so the cache cannot answer with the font read from spaces, and it
  // shares the folder so that t.png is still found.
  rtest::writeText(path("f/tabs.fnt"), tabbed);
  BMFontPtr font = FontCache::shared().bmfont("f/tabs.fnt");
  ASSERT_TRUE(font);
  // Three glyphs from the tabbed text and the one added line, whose carriage return must not spoil
  // its last field.
  EXPECT_EQ(font->glyphs.size(), 4u);
  EXPECT_EQ(font->face, "t");
  EXPECT_EQ(font->lineHeight, 20);
  ASSERT_TRUE(font->glyph(66));
  EXPECT_EQ(font->glyph(66)->rect, Rect(12, 0, 8, 14));
  EXPECT_EQ(font->glyph(67)->xAdvance, 5);
  EXPECT_EQ(font->kerningAmount(65, 66), -3);
  auto label = LabelBMFont::create("AAB", "f/tabs.fnt");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), Size(12 + 12 - 3 + 9, 20));
}

// A font with no glyph (none written, or none that reads) is refused, and the log says why.
TEST_F(BMFontTest, FontWithoutGlyphsIsRefused) {
  std::vector<std::string> logged;
  // The line arrives as a view that does not own its text, so it is copied into a string to be
  // read after the call.
  setLogSink([&](std::string_view line) { logged.emplace_back(line); });
  const std::string head = "info face=\"t\" size=16\ncommon lineHeight=20 base=16\npage id=0 file=\"t.png\"\n";
  // The first body writes no glyph at all; the second announces one whose id is refused, which has
  // to end the same way.
  for (const std::string& body : {std::string("chars count=0\n"), std::string("chars count=1\nchar id=-1 x=0\n")}) {
    SCOPED_TRACE(body);
    logged.clear();
    rtest::writeText(path("f/empty.fnt"), head + body);
    // Both bodies are written to the same path, so the cache is emptied to make sure the file is
    // read again.
    FontCache::shared().purgeBMFonts();
    EXPECT_EQ(FontCache::shared().bmfont("f/empty.fnt"), nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("malformed bitmap font"), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find("no glyph"), std::string::npos) << logged.back();
  }
  setLogSink(nullptr);
  std::string error;
  auto page = [](const std::string&) { return std::make_shared<Texture>(4, 4); };
  // Without a common line the font is refused even though it has a glyph, and the reason comes
  // back through the error argument.
  EXPECT_EQ(BMFont::parse("page id=0 file=\"t.png\"\nchar id=65\n", page, &error), nullptr);
  EXPECT_EQ(error, "no common line");
}

TEST_F(BMFontTest, GeneratedFontCarriesChineseGlyphs) {
  FileUtils::resetShared();  // the shipped and generated resources only
  auto label = LabelBMFont::create("第3天", "font/comm_literal.fnt");
  ASSERT_TRUE(label);
  // A character the font lacks would be skipped, so three children show that the digit and both
  // Chinese characters have glyphs.
  EXPECT_EQ(label->getChildrenCount(), 3u);
  EXPECT_GT(label->getContentSize().width, 30);
}

}  // namespace
