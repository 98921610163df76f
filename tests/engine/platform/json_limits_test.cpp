// The nesting bound of JSON decoding and the whole-number reading of floating values: the
// fallback outside a type, the reading into a field's own range, text past the doubles, and the
// saturated sums of outside values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/platform/json.h"
#include "engine/platform/loose.h"

namespace {

std::string nested(int depth, char open, char close) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonLimits, TextNestedPastTheBoundIsRefused) {
  const int max = engine::kJsonMaxDepth;
  struct Case {
    const char* label;
    std::string text;
    bool within;
  };
  const Case cases[] = {
      {"arrays at the bound", nested(max, '[', ']'), true},
      {"arrays past the bound", nested(max + 1, '[', ']'), false},
      {"objects and arrays mixed past the bound",
       std::string(max / 2 + 1, '[') + "{\"a\":" + std::string(max / 2, '[') + std::string(max / 2, ']') + "}" +
           std::string(max / 2 + 1, ']'),
       false},
      {"brackets inside a string do not count", "[\"" + std::string(3 * max, '[') + "\"]", true},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(3 * max, '{') + "\"]", true},
      {"a long flat document", [] {
         std::string t = "[";
         for (int i = 0; i < 50000; ++i) t += "[1],";
         return t + "1]";
       }(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(engine::jsonDepthWithin(c.text), c.within);
    EXPECT_EQ(engine::jsonDecode(c.text).has_value(), c.within);
  }
  // A reply of a few hundred kilobytes of brackets is refused, not walked.
  EXPECT_FALSE(engine::jsonDecode(nested(200000, '[', ']')));
}

TEST(JsonLimits, WholeNumbersOfFloatingValuesStayInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::int64_t whole;
    int narrow;
  };
  const Case cases[] = {
      {40.0, 40, 40},
      {-127.9, -127, -127},
      {1e300, 0, 0},
      {-1e300, 0, 0},
      {nan, 0, 0},
      {inf, 0, 0},
      {9.2233720368547758e18, 0, 0},  // 2^63: one past the largest 64-bit value
      {-9.2233720368547758e18, std::numeric_limits<std::int64_t>::min(), 0},
      {3e9, 3000000000, 0},
      {2147483647.5, 2147483647, 2147483647},
      {-2147483648.5, -2147483648, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(engine::loose::wholeNumber(c.value), c.whole);
    EXPECT_EQ(engine::loose::wholeInt(c.value), c.narrow);
  }
}

TEST(JsonLimits, AWholeNumberOutOfRangeReadsAsTheFieldsFallback) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::int64_t whole;
    int narrow;
  };
  // Each with the fallback 7: only a value without an integer of the type reads as it.
  const Case cases[] = {
      {1e300, 7, 7},
      {-inf, 7, 7},
      {std::numeric_limits<double>::quiet_NaN(), 7, 7},
      {-2147483649.0, -2147483649, 7},
      {2147483648.0, 2147483648, 7},
      {2147483647.0, 2147483647, 2147483647},
      {-2147483648.0, -2147483648, -2147483647 - 1},
      {0.0, 0, 0},
      {-0.5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(engine::loose::wholeNumber(c.value, 7), c.whole);
    EXPECT_EQ(engine::loose::wholeInt(c.value, 7), c.narrow);
  }
}

// The numbers that arithmetic meets after the rule: a field read into its own range leaves no
// room for an overflow of what is computed from it; text past the doubles reads as Lua's
// tonumber gives it (the C library's strtod), and then as the fallback of an integer read.
TEST(JsonLimits, OutsideNumbersReadIntoTheirOwnRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Read {
    const char* label;
    double value;
    int fallback, lo, hi;
    int read;
  };
  const Read reads[] = {
      {"a position in 0..8", 8, -1, 0, 8, 8},
      {"a position past 8", 9, -1, 0, 8, -1},
      {"a position truncated into range", 8.9, -1, 0, 8, 8},
      {"a position of 2147483647", 2147483647.0, -1, 0, 8, -1},
      {"a position of -2147483648", -2147483648.0, -1, 0, 8, -1},
      {"a position below 0", -0.5, -1, 0, 8, 0},
      {"a position of -1", -1, -1, 0, 8, -1},
      {"a level of 1e300", 1e300, 100, 0, 100, 100},
      {"a level of nan", std::numeric_limits<double>::quiet_NaN(), 3, 0, 100, 3},
      {"a count at the int top", 2147483647.0, 0, 0, kMax, kMax},
      {"a count past the int top", 2147483648.0, 0, 0, kMax, 0},
      {"the whole int range", -2147483648.0, 5, kMin, kMax, kMin},
      // Truncated before the range is tested: a fraction just outside is no value of it.
      {"4.5 truncated below 5..8", 4.5, -1, 5, 8, -1},
      {"the bottom of 5..8", 5, -1, 5, 8, 5},
      {"-0.5 truncated above -10..-1", -0.5, 7, -10, -1, 7},
      {"-1.9 truncated to the top of -10..-1", -1.9, 7, -10, -1, -1},
      {"-10.9 truncated to the bottom of -10..-1", -10.9, 7, -10, -1, -10},
      {"-11 below -10..-1", -11, 7, -10, -1, 7},
      {"0.5 truncated below a count from 1", 0.5, -1, 1, 10000, -1},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.label);
    const int n = engine::loose::wholeInt(r.value, r.fallback, r.lo, r.hi);
    EXPECT_EQ(n, r.read);
  }
  // Whatever it is given, the read is the truncated value where that lies in the range, else the
  // fallback: never a value outside lo..hi.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [lo, hi] : {std::pair{5, 8}, {-10, -1}, {0, 8}, {1, 10000}, {kMin, kMin + 2}, {kMax - 2, kMax}}) {
    for (double base : {double(lo), double(hi)}) {
      for (double step = -2.5; step <= 2.5; step += 0.25) {
        const double v = base + step;
        const int n = engine::loose::wholeInt(v, -77, lo, hi);
        const double whole = std::trunc(v);
        SCOPED_TRACE(testing::Message() << v << " in " << lo << ".." << hi);
        EXPECT_EQ(n, whole >= lo && whole <= hi ? int(whole) : -77);
      }
    }
    for (double v : {inf, -inf, nan}) EXPECT_EQ(engine::loose::wholeInt(v, -77, lo, hi), -77) << v;
  }
  struct Text {
    const char* text;
    double value;
    int narrow;  // wholeInt with the fallback 7
  };
  const Text texts[] = {
      {"1e400", inf, 7},       {"-1e400", -inf, 7},       {"1e-400", 0, 0},          {"-1e-400", -0.0, 0},
      {"123.45e307", inf, 7},  {"0.000001e-320", 0, 0},   {"1e99999999999999999999", inf, 7},
      {" 2e308 ", inf, 7},     {"0.2e309", inf, 7},       {"2147483647", 2147483647.0, kMax},
      {"-2147483648", -2147483648.0, kMin},               {"2147483648", 2147483648.0, 7},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    const std::optional<double> n = engine::loose::toNumber(std::string_view(t.text));
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, t.value);
    EXPECT_EQ(std::signbit(*n), std::signbit(t.value));
    EXPECT_EQ(engine::loose::wholeInt(*n, 7), t.narrow);
    EXPECT_EQ(engine::loose::wholeNumber(*n, 7), std::isinf(t.value) ? 7 : static_cast<std::int64_t>(t.value));
  }
  EXPECT_EQ(engine::loose::toNumber(std::string_view("1e400x")), std::nullopt);
  EXPECT_EQ(engine::loose::toNumber(nlohmann::json("-1e400")), -inf);
  const std::int64_t top = std::numeric_limits<std::int64_t>::max(), bottom = std::numeric_limits<std::int64_t>::min();
  struct Sum {
    std::int64_t a, b, sum;
  };
  const Sum sums[] = {
      {2, 3, 5},
      {top - 1, 1, top},
      {7600000000000000000, 7600000000000000000, top},  // two cards of a reply's 7.6e18
      {top, top, top},
      {bottom, -1, bottom},
      {bottom, top, -1},
      {-7600000000000000000, -7600000000000000000, bottom},
  };
  for (const Sum& s : sums) {
    SCOPED_TRACE(testing::Message() << s.a << " + " << s.b);
    EXPECT_EQ(engine::loose::saturatingAdd(s.a, s.b), s.sum);
    EXPECT_EQ(engine::loose::saturatingAdd(s.b, s.a), s.sum);
  }
}

// No text is no JSON, whether the view points at an empty string or at nothing.
TEST(JsonLimits, NoTextDecodesToNothing) {
  EXPECT_EQ(engine::jsonDecode(std::string_view()), std::nullopt);
  EXPECT_EQ(engine::jsonDecode(std::string_view("")), std::nullopt);
  EXPECT_EQ(engine::jsonDecode(std::string_view("\"\"")), nlohmann::json(""));
}

}  // namespace
