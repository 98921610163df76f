// The record number rule: which values of a player record or a config row are numbers and
// whole numbers, and what a hostile value (1e300, "12abc", true, an object) falls back to.
#include <limits>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "realm/record/numbers.h"

namespace {

namespace rn = realm::record_numbers;
using nlohmann::json;

// number_if and whole_if report an unusable value as nullopt, while number and whole put the
// caller's fallback in its place. The table runs the same value through all four, so the two forms
// cannot drift apart.
TEST(RecordNumbers, HostileValuesFallBackGoodOnesAreRead) {
  struct Case {
    const char* what;
    json value;
    std::optional<double> number;
    std::optional<long long> whole;
  };
  // Doubles and text must lie strictly between -2^63 and 2^63. That is why -2^63 as a double is
  // refused here, although the same value as a JSON integer is read in the next test. Booleans are
  // refused too, even though C++ would convert them to 1 and 0.
  const Case cases[] = {
      {"an integer", 42, 42, 42},
      {"a negative integer", -7, -7, -7},
      {"a decimal truncates toward zero", 2.9, 2.9, 2},
      {"a negative decimal too", -2.9, -2.9, -2},
      {"numeric text", "15", 15, 15},
      {"blanks around", " 7 ", 7, 7},
      {"hex text", "0x10", 16, 16},
      {"an exponent", "1e3", 1000, 1000},
      {"1e300", 1e300, std::nullopt, std::nullopt},
      {"-1e300", -1e300, std::nullopt, std::nullopt},
      {"1e300 as text", "1e300", std::nullopt, std::nullopt},
      {"2^63 as a JSON integer", json(9223372036854775808ULL), std::nullopt, std::nullopt},
      {"2^63 as text", "9223372036854775808", std::nullopt, std::nullopt},
      {"-2^63 as a double", -9223372036854775808.0, std::nullopt, std::nullopt},
      {"a digit then words", "12abc", std::nullopt, std::nullopt},
      {"words", "garbage", std::nullopt, std::nullopt},
      {"empty text", "", std::nullopt, std::nullopt},
      {"inf", "inf", std::nullopt, std::nullopt},
      {"nan", "nan", std::nullopt, std::nullopt},
      {"an infinity", json(std::numeric_limits<double>::infinity()), std::nullopt, std::nullopt},
      {"true", true, std::nullopt, std::nullopt},
      {"false", false, std::nullopt, std::nullopt},
      {"null", nullptr, std::nullopt, std::nullopt},
      {"an object", {{"level", 3}}, std::nullopt, std::nullopt},
      {"an array", json::array({3}), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rn::number_if(c.value), c.number) << c.what;
    EXPECT_EQ(rn::whole_if(c.value), c.whole) << c.what;
    // No row has -5 as its own value, so a -5 here can only be the fallback.
    EXPECT_EQ(rn::number(c.value, -5), c.number.value_or(-5)) << c.what << ": the field's fallback";
    EXPECT_EQ(rn::whole(c.value, -5), c.whole.value_or(-5)) << c.what << ": the field's fallback";
  }
}

TEST(RecordNumbers, IntegersAreTakenExactly) {
  // Past 2^53 a double no longer holds every integer: a JSON integer is read as it stands.
  EXPECT_EQ(rn::whole(json(9223372036854775807LL)), 9223372036854775807LL);
  // Written as a subtraction because 9223372036854775808 does not fit a long long, and the minus
  // sign would be applied only after the literal.
  EXPECT_EQ(rn::whole(json(-9223372036854775807LL - 1)), -9223372036854775807LL - 1);
  // This is 2^53 + 1. A detour through double would round it to 9007199254740992.
  EXPECT_EQ(rn::whole(json(9007199254740993LL)), 9007199254740993LL);
  EXPECT_EQ(rn::whole(json(9223372036854775807ULL)), 9223372036854775807LL) << "unsigned within the range";
}

TEST(RecordNumbers, AnIntFallsBackOutsideTheIntRange) {
  struct Case {
    json value;
    int expected;  // fallback -5
  };
  // Both ends of the int range are tried with their neighbours: 2147483647 is kept, 2147483648
  // falls back. 1e10 is a good whole number but too big for an int, so it must fall back and not
  // wrap around.
  const Case cases[] = {
      {42, 42}, {2.9, 2}, {"7", 7}, {2147483647, 2147483647}, {-2147483648LL, -2147483647 - 1},
      {2147483648LL, -5}, {-2147483649LL, -5}, {1e10, -5}, {1e300, -5}, {"garbage", -5}, {true, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(rn::whole_int(c.value, -5), c.expected) << c.value.dump();
}

}  // namespace
