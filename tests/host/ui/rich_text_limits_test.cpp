// The markup parse is linear in its input whatever the tags do: many spans left open, many
// stray closing tags over a deep stack, and "[" without any "]".
#include <gtest/gtest.h>

#include <chrono>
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
    const auto start = std::chrono::steady_clock::now();
    std::vector<RichTextRun> runs = parseRichTextMarkup(*c.text);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(runs.size(), c.runs);
    EXPECT_EQ(runs.back().text.size(), c.lastRunBytes);
    // Linear work is milliseconds here; the quadratic parse took tens of seconds.
    EXPECT_LT(std::chrono::duration<double>(took).count(), 2.0);
  }
}

}  // namespace
}  // namespace host
