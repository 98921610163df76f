#include "engine/platform/loose.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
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

}  // namespace engine::loose
