/*
 * Reads whole numbers from request text and turns bad fields into refusals. Numbers fetches a
 * field with value_of, parses it with whole_text and, on failure, records the name through fail;
 * refusal() then reports it, so it must be checked after the last read.
 */
#include "realm/request/params.h"

#include <cmath>

#include "engine/platform/loose.h"

namespace realm::request_params {

std::optional<long long> whole_text(std::string_view text, long long min, long long max) {
  const std::optional<double> value = engine::loose::toNumber(text);
  if (!value || !std::isfinite(*value) || *value != std::trunc(*value)) return std::nullopt;
  // Compared as doubles first: a value past the 64-bit range has no whole number to cast to.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (*value >= kLimit || *value < -kLimit) return std::nullopt;
  if (*value < static_cast<double>(min) || *value > static_cast<double>(max)) return std::nullopt;
  const long long whole = engine::loose::wholeNumber(*value);
  // Checked again as integers because a large bound can round up as a double: a max of
  // 9007199254740995 becomes 9007199254740996, which would let that value through above.
  if (whole < min || whole > max) return std::nullopt;
  return whole;
}

Reply bad_param(std::string_view field) {
  return Reply::error(std::string(kBadParam), "参数错误：" + std::string(field));
}

std::optional<Reply> twice_refusal(const Request& request) {
  const Params& params = request.params;
  for (auto it = params.begin(); it != params.end();) {
    // Equal keys sit side by side in the map, so each run is compared with its first value and
    // then skipped whole.
    auto last = params.upper_bound(it->first);
    for (auto other = std::next(it); other != last; ++other) {
      if (other->second != it->second) return bad_param(it->first);
    }
    it = last;
  }
  return std::nullopt;
}

std::optional<std::string> Numbers::value_of(std::string_view name) {
  auto [first, last] = request_.params.equal_range(name);
  if (first == last) return std::nullopt;
  for (auto it = std::next(first); it != last; ++it) {
    // A text that cannot parse as a number, so whole() fails the field instead of treating it as
    // absent.
    if (it->second != first->second) return std::string("\x01");  // two values: no number
  }
  return first->second;
}

long long Numbers::fail(std::string_view name, long long min) {
  if (bad_.empty()) bad_ = name;
  return min;
}

long long Numbers::whole(std::string_view name, long long min, long long max) {
  const std::optional<std::string> text = value_of(name);
  if (!text) return fail(name, min);
  const std::optional<long long> value = whole_text(*text, min, max);
  return value ? *value : fail(name, min);
}

long long Numbers::whole_or(std::string_view name, long long min, long long max, long long fallback) {
  // Only absence gives the fallback; a field sent empty goes on to whole() and is refused.
  if (!request_.has(name)) return fallback;
  return whole(name, min, max);
}

std::optional<Reply> Numbers::refusal() const {
  if (bad_.empty()) return std::nullopt;
  return bad_param(bad_);
}

}  // namespace realm::request_params
