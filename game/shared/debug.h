// Development logging of the game: `cclog`, `cclog2`, `cclogbytag`, `dump_obj`, `print_table`,
// `print_rect` and the assertion `ccassert`.
//
// Everything goes to the engine's console log (engine/platform/log.h), one line per call unless
// a value spans lines. Nothing in the game depends on what is logged. Values are json (the game's one value
// type); "nothing" is a null json. Numbers print the way the game's original runtime printed
// them (40, not 40.0; 127.5), see valueText().
#pragma once
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "host/base/util_json.h"

namespace game {

using json = nlohmann::json;

// Writes one line to the engine's console log.
void logLine(std::string_view line);

// The text form of a value: strings as they are, numbers as the runtime printed them, true and
// false, "nil" for nothing, and a compact JSON text for tables.
std::string valueText(const json& v);
std::string numberText(double v);

namespace detail {
inline void appendText(std::string& out, std::string_view s) { out += s; }
inline void appendText(std::string& out, const char* s) { out += s ? s : "nil"; }
inline void appendText(std::string& out, const std::string& s) { out += s; }
inline void appendText(std::string& out, bool b) { out += b ? "true" : "false"; }
inline void appendText(std::string& out, const json& v) { out += valueText(v); }
inline void appendText(std::string& out, std::nullptr_t) { out += "nil"; }
template <class T>
  requires std::is_arithmetic_v<T>
inline void appendText(std::string& out, T v) {
  if constexpr (std::is_integral_v<T>) {
    fmt::format_to(std::back_inserter(out), "{}", v);
  } else {
    out += numberText(static_cast<double>(v));
  }
}
}  // namespace detail

// Prints every argument as text, separated by tabs, then a line end. It does not format: a
// format string and its arguments are printed side by side.
template <class... A>
void cclog(const A&... args) {
  std::string line;
  bool first = true;
  ((line += first ? "" : "\t", first = false, detail::appendText(line, args)), ...);
  logLine(line);
}

// Prints the tag, " : " and the other arguments as one line.
template <class... A>
void cclogbytag(std::string_view tag, const A&... args) {
  std::string line(tag);
  line += " : ";
  bool first = true;
  ((line += first ? "" : "\t", first = false, detail::appendText(line, args)), ...);
  logLine(line);
}

// One value with a tag: nothing prints "----- var is nil <tag>" and then "<tag> === nil"; a
// table prints tag + "===" + its dump; anything else tag + " === " + its text.
void cclog2(const json& value, std::string_view tag = "var");
// A native JSON node prints tag + " === " + its JSON text.
void cclog2(const host::util_json& node, std::string_view tag = "var");

// The dump text of a value (see the .cpp for the layout): keys of one table padded to the
// widest, nested tables indented one level deeper, texts quoted and escaped.
std::string dump_obj(const json& value, std::string_view name = {}, std::string_view indent = "  ",
                     int depth = 1);

// Prints a table entry by entry, nested tables as "key = {" ... "},".
void print_table(const json& t, int level = 0);

// Prints the tag and "( x, y, w, h)" with six decimals, or the tag and "this rect is nil".
void print_rect(const engine::Rect* rect, std::string_view tag = "");

// The assertion switch; on in this build. Only `ccassert` reads it.
inline constexpr bool debug = true;

// While `debug` is on, a false condition throws std::logic_error carrying the message.
void ccassert(bool condition, std::string_view message);

}  // namespace game
