/*
 * Checks the parser that turns text with [color=AARRGGBB] and [size=N] spans into a list of runs,
 * its companion that strips the markup, and the UTF-8 helpers. The parser tests compare whole run
 * lists, so where the text is split matters as much as the values each piece carries. An empty
 * colour or size in an expected run means that no span set it. A tag that cannot be read stays in
 * the text as ordinary characters.
 */
#include "host/ui/rich_text_markup.h"

#include <gtest/gtest.h>

#include "host/ui/utf8.h"

namespace host {
namespace {

using engine::Color4B;
using Runs = std::vector<RichTextRun>;

// The constants list red, green, blue, alpha, while the markup puts alpha first: ff8A8A8A becomes
// {0x8A, 0x8A, 0x8A, 0xff}.
const Color4B kGrey{0x8A, 0x8A, 0x8A, 0xff};
const Color4B kGreen{0, 0xff, 0, 0xff};
const Color4B kPurple{0xC6, 0x36, 0xF8, 0xff};

TEST(RichTextMarkup, SpansGiveColourAndSizeToTheirText) {
  struct Case {
    const char* name;
    std::string text;
    Runs runs;
  };
  // An inner span overrides only what it names, and the outer value returns when it closes: grey
  // a, purple b, grey c. Neighbouring text with the same look ends up in one run, which is why the
  // empty span yields "ab" and not two runs.
  for (const Case& c : std::vector<Case>{
           {"plain", "普通文本", {{"普通文本", {}, {}}}},
           {"empty", "", {}},
           {"colour in text",
            "a[color=ff00ff00]12[/color]b",
            {{"a", {}, {}}, {"12", kGreen, {}}, {"b", {}, {}}}},
           {"size outside colour",
            "x[size=30][color=ff00ff00]12[/color][/size]y",
            {{"x", {}, {}}, {"12", kGreen, 30}, {"y", {}, {}}}},
           {"text inside size around colour",
            "[size=22]抽[color=ffff7200]5[/color]次[/size]",
            {{"抽", {}, 22}, {"5", Color4B{0xff, 0x72, 0x00, 0xff}, 22}, {"次", {}, 22}}},
           {"colour inside colour",
            "[color=ff8A8A8A]a[color=ffC636F8]b[/color]c[/color]",
            {{"a", kGrey, {}}, {"b", kPurple, {}}, {"c", kGrey, {}}}},
           {"alpha first", "[color=80102030]t[/color]", {{"t", Color4B{0x10, 0x20, 0x30, 0x80}, {}}}},
           {"unclosed span runs to the end", "[color=ff00ff00]ab", {{"ab", kGreen, {}}}},
           {"empty span leaves nothing", "a[color=ff00ff00][/color]b", {{"ab", {}, {}}}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseRichTextMarkup(c.text), c.runs);
  }
}

TEST(RichTextMarkup, HexDigitsInEitherCaseGiveTheSameColour) {
  for (const char* text : {"[color=ff8A8A8A]x[/color]", "[color=ff8a8a8a]x[/color]",
                           "[color=FF8a8A8a]x[/color]"}) {
    SCOPED_TRACE(text);
    auto runs = parseRichTextMarkup(text);
    // Stops here on a wrong count, so that runs[0] is not read from an empty list.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color, kGrey);
  }
}

TEST(RichTextMarkup, MalformedTagsShowAsText) {
  struct Case {
    std::string text;
    Runs runs;
  };
  // A rejected opening tag opens no span, so the closing tag after it has nothing to close and
  // stays as text too. In the doubled bracket case the first "[" is text and the tag starts at the
  // second.
  for (const Case& c : std::vector<Case>{
           {"[color=ff00ff0]x[/color]", {{"[color=ff00ff0]x[/color]", {}, {}}}},  // 7 digits
           {"[color=ff00ff0g]x", {{"[color=ff00ff0g]x", {}, {}}}},                 // not hex
           {"[color=ff00ff000]x", {{"[color=ff00ff000]x", {}, {}}}},              // 9 digits
           {"[size=]x[size=1a]y[size=-3]", {{"[size=]x[size=1a]y[size=-3]", {}, {}}}},
           {"[colour=ff00ff00]x", {{"[colour=ff00ff00]x", {}, {}}}},
           {"a[/color]b", {{"a[/color]b", {}, {}}}},                 // nothing to close
           {"[b]粗体[/b]", {{"[b]粗体[/b]", {}, {}}}},                // unknown tags
           {"[color=ff00ff00", {{"[color=ff00ff00", {}, {}}}},       // no closing bracket
           {"[[color=ff00ff00]x[/color]]", {{"[", {}, {}}, {"x", kGreen, {}}, {"]", {}, {}}}},
           {"[size=22]a[/color]b[/size]", {{"a[/color]b", {}, 22}}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseRichTextMarkup(c.text), c.runs);
  }
}

TEST(RichTextMarkup, ClosingTagClosesItsSpanAndThoseInsideIt) {
  // The size span closes while a colour span opened inside it is still open.
  auto runs = parseRichTextMarkup("[size=30]a[color=ff00ff00]b[/size]c");
  EXPECT_EQ(runs, (Runs{{"a", {}, 30}, {"b", kGreen, 30}, {"c", {}, {}}}));
}

TEST(RichTextMarkup, StripKeepsOnlyTheText) {
  EXPECT_EQ(stripRichTextMarkup("[size=22][color=ffffdc00](可领取)[/color][/size] 任务"), "(可领取) 任务");
  // Stripping keeps an unmatched closing tag, in line with the parser, which shows it as text.
  EXPECT_EQ(stripRichTextMarkup("a[/size]b"), "a[/size]b");
}

TEST(Utf8, LengthPrefixAndPopBackCountCodePoints) {
  // Six code points of one to four bytes each, so counting bytes would give a different length,
  // and popBack has to remove the whole multi-byte emoji at once.
  std::string mixed = "ab中文é😀";
  EXPECT_EQ(utf8::length(mixed), 6u);
  EXPECT_EQ(utf8::prefix(mixed, 3), "ab中");
  EXPECT_EQ(utf8::prefix(mixed, 10), mixed);
  utf8::popBack(mixed);
  EXPECT_EQ(mixed, "ab中文é");
  utf8::popBack(mixed);
  EXPECT_EQ(mixed, "ab中文");
  EXPECT_EQ(utf8::decode("中", 0), U'中');
}

}  // namespace
}  // namespace host
