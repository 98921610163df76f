// Runtime helpers used everywhere (`util`): tables, texts, numbers, URL encoding and files.
//
// Tables are json values. Lists count from 1 where the game counts: `table_index` of a list gives
// the 1-based position. The file helpers go through the engine's file utilities, so they see the
// same search paths as everything else.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class FileUtils;
}

namespace game::util {

using json = nlohmann::json;

// The key of the first entry of `t` whose value equals `value`, in the table's traversal order:
// a 1-based position for a list, the member name for an object; 0 when there is none.
json table_index(const json& t, const json& value);

// The number of entries of a table; anything that is not a table counts as 1.
size_t table_len(const json& t);

// A deep copy (json values are trees, so a copy is always deep).
inline json table_copy(const json& t) { return t; }
inline json table_new(const json& t) { return t; }

// Empties the list part of `t` in place (the holders keep the same object); nothing for a
// missing table.
void removeTabelAll(json* t);

// `x` limited to [low, high].
double clamp(double x, double low, double high);

// Rounds to a whole number away from zero: the ceiling for a positive value, the floor otherwise.
double my_ceil(double x);

// Prints a value, or every entry of a table recursively (nested tables four blanks deeper per
// level), each line with the type names of key and value: "[string] name = [number] 3". A
// development aid.
void printf(const json& value, int indent = 0);

// Splits at every occurrence of a one-character separator; empty pieces stay, so "a\nb\n" gives
// "a", "b", "".
std::vector<std::string> stringSplit(std::string_view text, char separator);
inline std::vector<std::string> string_cut(std::string_view text, char separator) {
  return stringSplit(text, separator);
}

// Every line break becomes CR LF, then every byte that is not an ASCII letter, digit or blank
// becomes "%XX" (upper-case hex), then every blank becomes "+".
std::string url_encode(std::string_view text);

// The reverse of url_encode: "+" becomes a blank, "%" with two hexadecimal digits (either case)
// becomes that byte, then CR LF becomes a line break. A "%" without two hex digits stays.
std::string url_decode(std::string_view text);

// Fills a pattern with "%d" (a whole number), "%s" (a text) and "%%", in argument order, the
// way the game fills the format rows of its text table.
std::string formatText(std::string_view pattern, const std::vector<json>& args);

// File helpers over the engine's file utilities.
class Files {
 public:
  explicit Files(engine::FileUtils& files) : files_(files) {}
  // Whether the path can be opened for reading (resolved over the search paths).
  bool fileIsExist(const std::string& path) const;
  // The whole file as text, or nothing (nullopt) when it cannot be read.
  std::optional<std::string> readFile(const std::string& path) const;
  // Replaces the file with the text (atomically); false when it cannot be written.
  bool writeFile(const std::string& path, std::string_view text) const;
  // Reads the file block by block (`size` bytes, each completed to the end of its line) and
  // gives the blocks joined, each ending in one line end (a last line without one gets one);
  // logs the numbers of lines, words and characters. "" when the file cannot be opened.
  std::string readFileByBuff(const std::string& path, std::size_t size = 8192) const;
  // Write one line per value of `list` (a list, or the values of a map in walk order), each
  // value as a quoted text followed by a comma, and replace the file atomically.
  // saveStringTable frames the lines as a script table that is declared and returned;
  // saveConfigTable as a bare brace list. Quotes, backslashes and line breaks inside a value
  // are escaped, so a value cannot break the frame. False when the file cannot be written
  // (saveStringTable logs "--- saveStringTable can not open file").
  bool saveStringTable(const std::string& path, const json& list) const;
  bool saveConfigTable(const std::string& path, const json& list) const;

 private:
  engine::FileUtils& files_;
};

}  // namespace game::util
