// The game's loose-typing rules, in one place. Values from outside (replies, config tables,
// store records) are nlohmann::json; the game reads them the way the original Lua runtime did:
//  - an id is text; a number id becomes the text Lua prints for it ("%.14g": 40 -> "40",
//    40.0 -> "40", 127.5 -> "127.5", 1e15 -> "1e+15"), whether the JSON held it as an integer
//    or a floating value;
//  - numeric text converts to a number by Lua's tonumber rules (blanks around, hex "0x10",
//    exponents "1e3"); anything else gives nothing;
//  - an absent field is nothing (a null value), never an error;
//  - only nothing and false are false.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::loose {

// The text Lua 5.1 gives for a number (tostring / "%.14g").
std::string numberText(double value);

// Id text of a value: text as it stands, a number as numberText, true/false as "true"/"false";
// nothing for null, objects and arrays.
std::optional<std::string> idText(const nlohmann::json& value);

// The value of a hex digit (0-9, a-f, A-F), or -1 for any other character.
constexpr int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Lua's tonumber of a text: optional blanks around an optional sign and either a decimal number
// (digits, point, exponent) or "0x" and hex digits. "inf" and "nan" are not numbers here. A
// decimal past the double range reads as the C library's strtod gives it to Lua: "1e400" is
// infinity, "-1e400" minus infinity, "1e-400" zero (the integer reads below then take their
// fallback for the infinities).
std::optional<double> toNumber(std::string_view text);

// A number as it stands, numeric text converted as above; nothing for anything else.
std::optional<double> toNumber(const nlohmann::json& value);

// A number truncated toward zero to a whole one; `fallback` (the field's default, 0 unless
// given) for nan, infinities and values outside the 64-bit range (a reply's 1e300 has no
// integer value, and casting it would be undefined). Every double from outside becomes an
// integer through this rule or wholeInt, never through a cast.
std::int64_t wholeNumber(double value, std::int64_t fallback = 0);
// The same, narrowed to int: `fallback` outside the int range.
int wholeInt(double value, int fallback = 0);
// The same, read into the field's own range: `fallback` outside lo..hi (a team position 0..8, a
// level, a count). A field that takes part in arithmetic is read this way, so that nothing
// computed from it afterwards can overflow ("2147483647" + 1).
int wholeInt(double value, int fallback, int lo, int hi);
// The top of the int range, for a field bounded only below (a count, a tag: 0..kIntMax).
inline constexpr int kIntMax = std::numeric_limits<int>::max();

// A sum of 64-bit values from outside (combat values, amounts), saturated at the ends of the
// range instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

// Lua truthiness: false only for null (absent) and false; 0, "" and empty tables are true.
inline bool truthy(const nlohmann::json& value) {
  return !(value.is_null() || (value.is_boolean() && !value.get<bool>()));
}
inline bool truthy(const nlohmann::json* value) { return value != nullptr && truthy(*value); }

// The field `key` of an object, or nullptr when `object` is no object or lacks the key.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key);

// The field `key` of an object, or a null value when it is absent (like indexing a Lua table).
const nlohmann::json& field(const nlohmann::json& object, std::string_view key);

}  // namespace engine::loose
