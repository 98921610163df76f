// The nesting bound of JSON decoding and the whole-number reading of floating values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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

}  // namespace
