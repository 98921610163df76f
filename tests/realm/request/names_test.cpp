// The typed-name rule: the code points of text a name box could hold, nothing for anything else.
#include <gtest/gtest.h>

#include "realm/request/names.h"

namespace {

using realm::request_names::typed_length;

TEST(RequestNames, TypedTextCountsItsCodePointsAnythingElseIsNoName) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::size_t> length;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII with blanks and signs", "A b&=%~", 7},
      {"two-byte", "\xc3\xa9t\xc3\xa9", 3},
      {"three-byte", "雷霆战士", 4},
      {"four-byte", "\xf0\x9f\x98\x80", 1},
      {"the last code point", "\xf4\x8f\xbf\xbf", 1},
      {"U+00A0, just past the C1 controls", "\xc2\xa0", 1},
      {"NUL", std::string("a\0b", 3), std::nullopt},
      {"a line end", "a\r\nb", std::nullopt},
      {"a tab", "\t", std::nullopt},
      {"DEL", "\x7f", std::nullopt},
      {"a C1 control (U+0085)", "\xc2\x85", std::nullopt},
      {"U+009F", "\xc2\x9f", std::nullopt},
      {"a lone continuation byte", "\x80", std::nullopt},
      {"a two-byte lead at the end", "a\xc3", std::nullopt},
      {"a three-byte sequence cut", "\xe9\x9b", std::nullopt},
      {"a lead followed by ASCII", "\xe9" "ab", std::nullopt},
      {"overlong NUL", "\xc0\x80", std::nullopt},
      {"overlong three-byte", "\xe0\x80\xaf", std::nullopt},
      {"overlong four-byte", "\xf0\x80\x80\xaf", std::nullopt},
      {"a surrogate", "\xed\xb2\x80", std::nullopt},
      {"past U+10FFFF", "\xf4\x90\x80\x80", std::nullopt},
      {"a five-byte lead", "\xf8\x88\x80\x80\x80", std::nullopt},
      {"0xFF", "\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_length(c.text), c.length) << c.what;
  }
}

}  // namespace
