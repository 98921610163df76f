/*
 * Turns loose JSON values into bounded numbers: number_if is the gate for doubles, whole_if adds
 * an exact path for JSON integers, and the fallback forms wrap these two.
 */
#include "realm/record/numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/loose.h"

namespace realm::record_numbers {

std::optional<double> number_if(const json& value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  const std::optional<double> n = engine::loose::toNumber(value);
  if (!n || !(std::fabs(*n) < kLimit)) return std::nullopt;  // nan and infinities fail too
  return n;
}

double number(const json& value, double fallback) { return number_if(value).value_or(fallback); }

std::optional<long long> whole_if(const json& value) {
  // Unsigned values are tested first because is_number_integer() is true for them too, and
  // get<long long>() would turn 9223372036854775808 into a negative number.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
    return static_cast<long long>(u);
  }
  // Skipping the double keeps every digit: 9223372036854775807 would round to 2^63 there and be
  // refused by number_if.
  if (value.is_number_integer()) return value.get<long long>();
  const std::optional<double> n = number_if(value);
  if (!n) return std::nullopt;
  return engine::loose::wholeNumber(*n);  // in its range here
}

long long whole(const json& value, long long fallback) { return whole_if(value).value_or(fallback); }

int whole_int(const json& value, int fallback) {
  const std::optional<double> n = number_if(value);
  return n ? engine::loose::wholeInt(*n, fallback) : fallback;
}

long long saturating_add(long long a, long long b) { return engine::loose::saturatingAdd(a, b); }

long long saturating_mul(long long a, long long b) {
  long long out = 0;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  // Overflow means neither factor is zero, so the signs alone pick the end: 2^62 times -4 gives
  // the minimum.
  return (a < 0) == (b < 0) ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

}  // namespace realm::record_numbers
