// The typed-name rule: the code points of text a name box could hold, nothing for anything else.
#include <gtest/gtest.h>

#include "realm/request/names.h"

namespace {

using realm::request_names::refusal;
using realm::request_names::typed_length;

// An empty text has a length, 0, while text no one could type has none. The optional keeps the two
// apart, and the comparison below treats them as different.
TEST(RequestNames, TypedTextCountsItsCodePointsAnythingElseIsNoName) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::size_t> length;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xe9"
  // "ab" must not be read as one escape. Text with a NUL needs its size given, as it would
  // otherwise end there. Length counts code points, so four Chinese characters are 4 and not 12
  // bytes.
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII with blanks and signs", "A b&=%~", 7},
      {"two-byte", "\xc3\xa9t\xc3\xa9", 3},
      {"three-byte", "雷霆战士", 4},
      {"four-byte", "\xf0\x9f\x98\x80", 1},
      {"the last code point", "\xf4\x8f\xbf\xbf", 1},
      {"U+00A0, just past the C1 controls, between letters", "a\xc2\xa0" "b", 3},
      {"a letter with an emoji's variation selector", "\xe2\x9d\xa4\xef\xb8\x8f", 2},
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
      {"bytes ff fe", "a\xff\xfe", std::nullopt},
      // Names others see show as what they are.
      {"a blank alone", " ", std::nullopt},
      {"blanks of other widths alone", "\xe3\x80\x80\xc2\xa0\xe2\x80\x83", std::nullopt},
      {"three zero-width spaces", "\xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b", std::nullopt},
      {"a zero-width space inside a name", "a\xe2\x80\x8b" "b", std::nullopt},
      {"a right-to-left override", "abc\xe2\x80\xae" "def", std::nullopt},
      {"a right-to-left mark", "\xe2\x80\x8f" "a", std::nullopt},
      {"a left-to-right isolate", "\xe2\x81\xa6" "a", std::nullopt},
      {"a byte-order mark", "\xef\xbb\xbf" "a", std::nullopt},
      {"a Hangul filler alone", "\xe3\x85\xa4", std::nullopt},
      {"a tag character", "a\xf3\xa0\x80\xa1", std::nullopt},
      {"a variation selector alone", "\xef\xb8\x8f", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_length(c.text), c.length) << c.what;
  }
}

// A name is refused when empty, of a character the rule refuses, or past its limit in code
// points (not bytes).
TEST(RequestNames, ARefusalSaysWhyANameCannotBeOne) {
  struct Case {
    const char* what;
    std::string name;
    const char* status;  // nullptr: a name
  };
  // The limit lies between the second and third rows: ten code points pass although they take 30
  // bytes, eleven are too long. The blank shows that a name can be non-empty and still be refused,
  // with the status for characters and not the one for empty names.
  const Case cases[] = {
      {"empty", "", "error_name_empty"},
      {"ten code points of three bytes", "雷霆战士雷霆战士雷霆", nullptr},
      {"eleven code points", "雷霆战士雷霆战士雷霆战", "error_name_long"},
      {"60,000 characters", std::string(60000, 'a'), "error_name_long"},
      {"control bytes", std::string("a\x07\0\nb", 5), "error_name_char"},
      {"a blank", " ", "error_name_char"},
      {"a right-to-left override", "\xe2\x80\xae" "abc", "error_name_char"},
  };
  for (const Case& c : cases) {
    // refusal() gives nothing for an acceptable name, so a false result here means success.
    const auto refused = refusal(c.name);
    if (!c.status) {
      EXPECT_FALSE(refused) << c.what;
    } else {
      // Fatal, since the next line reads the status through refused, which must not be empty then.
      ASSERT_TRUE(refused) << c.what;
      EXPECT_EQ(refused->status, c.status) << c.what;
    }
  }
}

}  // namespace
