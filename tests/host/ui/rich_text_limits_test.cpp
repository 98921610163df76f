// The markup parse is linear in its input whatever the tags do: many spans left open, many
// stray closing tags over a deep stack, and "[" without any "]". The parse's own count of its
// work is bounded by the input's length (a quadratic parse does some 100000 times more), so the
// check does not hang on the machine's speed or load.
#include <gtest/gtest.h>

#include <string>

#include "host/ui/rich_text_markup.h"

namespace host {
namespace {

TEST(RichTextLimits, HostileMarkupParsesInLinearTime) {
  constexpr int kSpans = 100000;
  std::string unclosed;
  for (int i = 0; i < kSpans; ++i) unclosed += "[size=" + std::to_string(i % 9999 + 1) + "]a";
  std::string strayCloses;
  for (int i = 0; i < kSpans; ++i) strayCloses += "[size=3]";
  strayCloses += "x";
  for (int i = 0; i < kSpans; ++i) strayCloses += "[/color]";
  const std::string noEnd(4 * kSpans, '[');

  struct Case {
    const char* label;
    const std::string* text;
    size_t runs;
    size_t lastRunBytes;
  };
  const Case cases[] = {
      // Every letter has a size other than the one before it.
      {"spans never closed", &unclosed, kSpans, 1},
      // The closing tags match no open span: they stay text, in the size of the open spans.
      {"stray closing tags over deep nesting", &strayCloses, 1, 1 + 8 * kSpans},
      {"brackets without an end", &noEnd, 1, 4 * kSpans},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RichTextParseWork work;
    std::vector<RichTextRun> runs = parseRichTextMarkup(*c.text, &work);
    ASSERT_EQ(runs.size(), c.runs);
    EXPECT_EQ(runs.back().text.size(), c.lastRunBytes);
    EXPECT_GE(work.units, c.text->size()) << "every byte is looked at";
    EXPECT_LE(work.units, kRichTextWorkPerByte * c.text->size());
  }
}

}  // namespace
}  // namespace host
