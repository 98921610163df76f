#include "engine/platform/loose.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::loose {

std::string numberText(double value) {
  // "%.14g" prints integers below 1e14 as plain digits; the integer path avoids printf for
  // the common case of integral ids.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e14) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, end);
  }
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%.14g", value);
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::optional<std::string> idText(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
      return numberText(static_cast<double>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
      return numberText(static_cast<double>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
      return numberText(value.get<double>());
    case nlohmann::json::value_t::boolean:
      return std::string(value.get<bool>() ? "true" : "false");
    default:
      return std::nullopt;
  }
}

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value strtod gives a well-formed decimal (no sign) that from_chars found out of range:
// infinity when its magnitude is above the doubles, zero when below. Which of the two is told
// by the decimal exponent of its first significant digit, which is far from 0 either way.
double beyondRange(std::string_view body) {
  std::int64_t digitsBefore = 0;  // significant digits before the point
  std::int64_t zerosAfter = 0;    // zeros after the point before the first significant digit
  bool significant = false, afterPoint = false;
  std::size_t i = 0;
  for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
    const char c = body[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c != '0' || significant) {
      if (!significant && afterPoint) {
        significant = true;
      } else if (!afterPoint) {
        significant = true;
        ++digitsBefore;
      }
    } else if (afterPoint) {
      ++zerosAfter;
    }
  }
  std::int64_t exponent = 0;
  if (i < body.size()) {
    bool negative = false;
    std::size_t k = i + 1;
    if (k < body.size() && (body[k] == '+' || body[k] == '-')) negative = body[k++] == '-';
    for (; k < body.size(); ++k) exponent = std::min<std::int64_t>(exponent * 10 + (body[k] - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  const std::int64_t magnitude = (digitsBefore > 0 ? digitsBefore : -zerosAfter) + exponent;
  return magnitude > 0 ? HUGE_VAL : 0.0;
}
}  // namespace

std::optional<double> toNumber(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  bool negative = false;
  if (text[b] == '+' || text[b] == '-') {
    negative = text[b] == '-';
    ++b;
  }
  std::string_view body = text.substr(b, e - b);
  if (body.empty()) return std::nullopt;
  double value = 0;
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    for (char c : body.substr(2)) {
      int d = hexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
  } else {
    // from_chars would also take "inf" and "nan", which are no numbers for the game.
    if (!(body[0] == '.' || (body[0] >= '0' && body[0] <= '9'))) return std::nullopt;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ptr != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
      value = beyondRange(body);
    } else if (ec != std::errc()) {
      return std::nullopt;
    }
  }
  return negative ? -value : value;
}

std::optional<double> toNumber(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return toNumber(std::string_view(value.get_ref<const std::string&>()));
  return std::nullopt;
}

const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const nlohmann::json& field(const nlohmann::json& object, std::string_view key) {
  static const nlohmann::json kNothing;  // immutable: the shared "absent" value
  const nlohmann::json* found = find(object, key);
  return found ? *found : kNothing;
}

std::int64_t wholeNumber(double value, std::int64_t fallback) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value >= -kLimit && value < kLimit)) return fallback;  // nan fails both
  return static_cast<std::int64_t>(value);
}

int wholeInt(double value, int fallback) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return fallback;
  return static_cast<int>(value);
}

int wholeInt(double value, int fallback, int lo, int hi) {
  // Truncated first, then held to the range: 8.5 is position 8, while 4.5 (4) is below 5..8 and
  // -0.5 (0) above -10..-1. Nan fails both tests.
  const double whole = std::trunc(value);
  if (!(whole >= lo && whole <= hi)) return fallback;
  return static_cast<int>(whole);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace engine::loose
