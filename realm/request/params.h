// `request/params`: the one rule by which the realm reads a number of a request.
//
// A number parameter is good when its text is a number by the game's loose rule
// (engine::loose::toNumber: blanks around, a sign, decimals, exponents, "0x" hex), that number
// is whole, and it lies in the field's range [min, max]; it is then a long long. Anything else
// (absent where required, empty, words, "1.5", "nan", 9223372036854775807 for a field of 0..99,
// a field sent twice with two values) is bad, and a method with a bad number is refused with
// status kBadParam and the message "参数错误：<field>", before it changes anything.
//
// A field sent twice with two values is refused so for every field, numbers and texts alike
// (`twice_refusal`): the realm answers such a request with that refusal before any handler
// sees it (realm/rules/tokens.h), so no handler takes one of the two values. The same value
// sent twice is one value.
//
// How a handler uses it: it reads every number it takes through one `Numbers` first, checks
// the refusal once, and only then looks at the player:
//
//   Reply stage_end(const Request& request, Player& player) {
//     request_params::Numbers n(request);
//     const long long chapter = n.whole("chapter", 1, 9999);
//     const long long step = n.whole("stage_step", 0, 99);
//     const bool won = n.flag("is_win");
//     const long long page = n.whole_or("page", 0, 99, 0);  // an optional field
//     if (auto refused = n.refusal()) return *refused;
//     ... // chapter, step, won and page are good here
//   }
//
// A read after a bad one still gives a value in its range (min), so the code between the reads
// and the check never sees an out-of-range number. A number used as a key (a chapter id, a
// stage id) is spelt afterwards by `key_text` (std::to_string of the value), so " 102" and
// "102.0" reach the same record as "102". A number inside a compound parameter ("1_2_3") is
// read with `whole_text`, under the same rule.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "realm/types.h"

namespace realm::request_params {

inline constexpr std::string_view kBadParam = "error_param";

// The number of a text under the rule, or nothing.
std::optional<long long> whole_text(std::string_view text, long long min, long long max);

// The refusal of a bad field: kBadParam, "参数错误：<field>".
Reply bad_param(std::string_view field);

// The refusal of the first field (by name) the request sends twice with two values; nothing
// when every field has one value.
std::optional<Reply> twice_refusal(const Request& request);

// A number as the key of a record or a config row.
inline std::string key_text(long long value) { return std::to_string(value); }

class Numbers {
 public:
  explicit Numbers(const Request& request) : request_(request) {}

  // A required field in [min, max].
  long long whole(std::string_view name, long long min, long long max);
  // An optional field: `fallback` when absent; a present field must be good.
  long long whole_or(std::string_view name, long long min, long long max, long long fallback);
  // A 0/1 field (required).
  bool flag(std::string_view name) { return whole(name, 0, 1) == 1; }
  // The refusal of the first bad field read so far; nothing while every field was good.
  std::optional<Reply> refusal() const;
  bool good() const { return bad_.empty(); }

 private:
  // The field's one value, nothing when absent; a field sent twice with two values is bad.
  std::optional<std::string> value_of(std::string_view name);
  long long fail(std::string_view name, long long min);

  const Request& request_;
  std::string bad_;  // the first bad field's name
};

}  // namespace realm::request_params
