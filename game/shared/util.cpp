/*
 * Implements the helpers for json tables, texts and files. The free functions keep no state
 * between calls; Files holds a reference to the engine's file utilities, which must outlive it.
 * Most file methods pass straight through to those utilities, while readFileByBuff only resolves
 * the path there and then reads with the C library. Both save methods build the whole text in
 * memory through tableLines and appendQuoted before a single write.
 */
#include "game/shared/util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/loose.h"
#include "game/shared/debug.h"

namespace game::util {

// The result is a number for a list and a string for an object, so a member named "0" (text) still
// differs from the 0 (number) that means not found.
json table_index(const json& t, const json& value) {
  if (t.is_array()) {
    int64_t i = 1;
    for (const auto& v : t) {
      if (v == value) return i;
      ++i;
    }
  } else if (t.is_object()) {
    for (auto it = t.begin(); it != t.end(); ++it) {
      if (it.value() == value) return it.key();
    }
  }
  return 0;
}

size_t table_len(const json& t) {
  if (t.is_array() || t.is_object()) return t.size();
  return 1;
}

// Objects are left as they are: only an array is cleared.
void removeTabelAll(json* t) {
  if (t && t->is_array()) t->clear();
}

double clamp(double x, double low, double high) {
  if (x < low) return low;
  if (x > high) return high;
  return x;
}

// 2.1 gives 3 and -2.1 gives -3; 0 stays 0.
double my_ceil(double x) { return x > 0 ? std::ceil(x) : std::floor(x); }

namespace {

// The runtime's type name of a value.
const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
    case json::value_t::discarded:
      return "nil";
    case json::value_t::boolean:
      return "boolean";
    case json::value_t::string:
      return "string";
    case json::value_t::object:
    case json::value_t::array:
      return "table";
    // Signed, unsigned and floating numbers are separate json types and all land here.
    default:
      return "number";
  }
}

void printEntries(const json& t, int indent) {
  // A negative indent is raised to 0 before the cast, since as an unsigned size it would become a
  // huge length.
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)) * 4, ' ');
  auto line = [&](const json& key, const char* keyType, const json& v) {
    if (v.is_object() || v.is_array()) {
      logLine(fmt::format("{}[{}] {} = [table]", pad, keyType, valueText(key)));
      printEntries(v, indent + 1);
    } else {
      logLine(fmt::format("{}[{}] {} = [{}] {}", pad, keyType, valueText(key), typeName(v),
                          valueText(v)));
    }
  };
  if (t.is_object()) {
    for (auto it = t.begin(); it != t.end(); ++it) line(json(it.key()), "string", it.value());
  } else {
    // List positions are printed from 1, matching what table_index returns.
    int64_t i = 1;
    for (const auto& v : t) line(json(i++), "number", v);
  }
}

}  // namespace

void printf(const json& value, int indent) {
  if (value.is_object() || value.is_array()) {
    printEntries(value, indent);
    return;
  }
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)) * 4, ' ');
  logLine(fmt::format("{}[{}] {}", pad, typeName(value), valueText(value)));
}

std::vector<std::string> stringSplit(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is a piece too, so an empty text gives one empty piece,
      // and "a,,b" split at "," gives "a", "", "b".
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string url_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Bytes are taken as unsigned so that the shift below yields an index from 0 to 15 even above
  // 127: byte 0xE5 becomes "%E5".
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "%0D%0A";
    } else if (c == ' ') {
      out += '+';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string url_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      // The test is on the raw character, before any decoding, so "%2B" gives a real plus sign and
      // not a blank.
      c = ' ';
    } else if (c == '%' && i + 2 < text.size()) {
      const int high = engine::loose::hexDigit(text[i + 1]);
      const int low = engine::loose::hexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // For "%41" the digits 4 and 1 give 65, the letter A. The index then skips both digits, so
        // a decoded byte is never read again as the start of another escape.
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
    }
    // CR LF becomes a line break, whether either byte was written as it is or encoded.
    if (c == '\n' && !out.empty() && out.back() == '\r') {
      // The line break replaces the carriage return already written. Only one is taken back, so a
      // text holding CR LF survives a round trip: url_encode makes it "%0D%0D%0A", which decodes
      // to CR LF again.
      out.back() = '\n';
    } else {
      out += c;
    }
  }
  return out;
}

std::string formatText(std::string_view pattern, const std::vector<json>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // A lone "%" at the very end is kept as text, so "5%" comes out unchanged.
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    char k = pattern[++i];
    if (k == '%') {
      out += '%';
    } else if (k == 'd' || k == 's') {
      // A placeholder beyond the last argument reads as null and is still counted; surplus
      // arguments are ignored.
      const json& a = next < args.size() ? args[next] : json();
      ++next;
      // A "%d" whose argument is not a number is filled like "%s", with its text.
      if (k == 'd' && a.is_number()) {
        out += fmt::format("{}", engine::loose::wholeNumber(a.get<double>()));
      } else {
        out += valueText(a);
      }
    } else {
      // An unknown letter after "%" is copied through with its sign and uses up no argument.
      out += '%';
      out += k;
    }
  }
  return out;
}

bool Files::fileIsExist(const std::string& path) const { return files_.isFileExist(path); }

std::optional<std::string> Files::readFile(const std::string& path) const {
  return files_.readText(path);
}

bool Files::writeFile(const std::string& path, std::string_view text) const {
  return files_.writeText(path, text);
}

std::string Files::readFileByBuff(const std::string& path, std::size_t size) const {
  const std::string full = files_.fullPathForFilename(path);
  if (full.empty()) return {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(full.c_str(), "rb"),
                                                        &std::fclose);
  if (!file) return {};
  std::string out, block;
  std::size_t lines = 0, words = 0, chars = 0;
  bool inWord = false;
  for (;;) {
    block.resize(size);
    // The block shrinks to the bytes really read, so an empty block means the end of the file or a
    // failed read.
    block.resize(std::fread(block.data(), 1, size, file.get()));
    // With size 4 and the text "abcdef", line end, "gh", the first read gives "abcd" and the loop
    // below adds "ef" and the line end. The second gives "gh", which gets a line end of its own,
    // and the third finds nothing and stops. The log then counts 2 lines, 2 words and 10
    // characters, the added line end included.
    if (block.empty() || block.back() != '\n') {
      // Complete the block to the end of its line (the line end is taken too).
      int c;
      while ((c = std::getc(file.get())) != EOF && c != '\n') block += static_cast<char>(c);
      // Reaching the end with text in hand is not yet the finish: that last line must still be
      // closed, counted and appended, and the next round leaves the loop.
      if (c == EOF && block.empty()) break;
      block += '\n';
    }
    chars += block.size();
    for (char ch : block) {
      const bool space = std::isspace(static_cast<unsigned char>(ch)) != 0;
      if (ch == '\n') ++lines;
      // A word is counted at its first character, when a non-space follows a space or the start of
      // the file.
      if (!space && !inWord) ++words;
      inWord = !space;
    }
    out += block;
  }
  logLine(fmt::format("readFileByBuff {}: {} lines, {} words, {} characters", path, lines, words,
                      chars));
  return out;
}

namespace {

// One value of a saved table: its text in double quotes, escaped so that it stays one literal.
void appendQuoted(std::string& out, const json& value) {
  const std::string text = valueText(value);
  out += '"';
  // Each source character is escaped once in a single pass, so the backslashes added for quotes
  // are not themselves doubled.
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  out += "\",\n";
}

std::string tableLines(const json& list) {
  std::string out;
  if (list.is_array() || list.is_object()) {
    // Iterating an object gives its values only, so the member names are not saved. A value that
    // is no table yields no lines, and the saved file holds an empty frame.
    for (const json& v : list) appendQuoted(out, v);
  }
  return out;
}

}  // namespace

bool Files::saveStringTable(const std::string& path, const json& list) const {
  std::string text = "local data = {\n";
  text += tableLines(list);
  text += "}\nreturn data\n";
  if (!files_.writeText(path, text)) {
    logLine("--- saveStringTable can not open file");
    return false;
  }
  return true;
}

bool Files::saveConfigTable(const std::string& path, const json& list) const {
  std::string text = "{\n";
  text += tableLines(list);
  text += "}\n";
  return files_.writeText(path, text);
}

}  // namespace game::util
