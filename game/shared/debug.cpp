/*
 * Turns json values into readable text and sends it to the engine's console log. valueText gives
 * the one-line form of a value, and the two table printers build on it: dump_obj returns one
 * aligned string for cclog2 to log, while print_table logs line by line as it walks. Both recurse
 * into nested tables and take their entries from forEachEntry, so objects and lists share one
 * path.
 */
#include "game/shared/debug.h"

#include <stdexcept>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "host/base/util_json.h"

namespace game {

void logLine(std::string_view line) { engine::logLine(line); }

std::string numberText(double v) { return engine::loose::numberText(v); }

std::string valueText(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
    // A discarded value, which a parse without exceptions yields on bad input, prints like null.
    case json::value_t::discarded:
      return "nil";
    case json::value_t::string:
      return v.get_ref<const std::string&>();
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
      return fmt::format("{}", v.get<int64_t>());
    case json::value_t::number_unsigned:
      // Unsigned numbers have their own case because values above the int64_t maximum would turn
      // negative if read as int64_t.
      return fmt::format("{}", v.get<uint64_t>());
    case json::value_t::number_float:
      return numberText(v.get<double>());
    default:
      // Objects and arrays end up here, and dump() without an indent keeps them on one line.
      return v.dump();
  }
}

namespace {

// A text in double quotes with '"' and '\' escaped and every line break (LF or CRLF) written
// as a backslash and n.
std::string quoteText(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += "\\n";
      // Skips the LF of a CRLF pair, so the pair gives one \n. A CR with no LF after it reaches
      // the last branch and is copied as it is.
      ++i;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Visits the entries of a table in its traversal order: object members in key order, list
// elements under their 1-based positions.
template <class F>
void forEachEntry(const json& t, F&& f) {
  // A value that is neither object nor array visits nothing, so print_table logs nothing for a
  // plain value or null.
  if (t.is_object()) {
    for (auto it = t.begin(); it != t.end(); ++it) f(json(it.key()), it.value());
  } else if (t.is_array()) {
    int64_t i = 1;
    for (const auto& v : t) f(json(i++), v);
  }
}

// A count of zero or less gives an empty text, which dump_obj relies on for the closing brace at
// depth 1.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

std::string dump_obj(const json& value, std::string_view name, std::string_view indent,
                     int depth) {
  if (!value.is_object() && !value.is_array()) {
    // Reached only when the caller passes a plain value, since the recursion below is entered for
    // tables alone. A string is left unquoted here, unlike strings inside a table.
    return fmt::format("{}{} = {}\n", indent, name, valueText(value));
  }
  // A json tree cannot contain itself, so the path bookkeeping of shared tables is not needed:
  // every nested table is dumped in place.
  std::vector<std::pair<std::string, std::string>> lines;
  // The widest key is known only after all entries are visited, so the lines are collected first
  // and joined afterwards. Width counts bytes and includes the indent.
  size_t width = 0;
  std::string keyIndent = repeat(indent, depth);
  forEachEntry(value, [&](const json& key, const json& v) {
    std::string keyText = keyIndent + valueText(key);
    std::string valText;
    if (v.is_object() || v.is_array()) {
      valText = dump_obj(v, fmt::format("{}.{}", name, valueText(key)), indent, depth + 1);
    } else if (v.is_string()) {
      valText = quoteText(v.get_ref<const std::string&>());
    } else {
      valText = valueText(v);
    }
    width = std::max(width, keyText.size());
    lines.emplace_back(std::move(keyText), std::move(valText));
  });
  std::string out = "{\n";
  for (auto& [k, v] : lines) {
    out += k;
    // With the default indent, {"a":1,"bb":2} has keys of 3 and 4 bytes, so "a" gets one extra
    // space and both equal signs line up.
    out.append(width - k.size(), ' ');
    out += " = ";
    out += v;
    out += '\n';
  }
  // The closing brace sits one level above the keys: at depth 2 with two-space indents, keys start
  // at column 4 and the brace at column 2.
  out += repeat(indent, depth - 1);
  out += '}';
  return out;
}

void cclog2(const json& value, std::string_view tag) {
  if (value.is_null()) {
    logLine(fmt::format("----- var is nil {}", tag));
    logLine(fmt::format("{} === nil", tag));
  } else if (value.is_object() || value.is_array()) {
    logLine(fmt::format("{}==={}", tag, dump_obj(value)));
  } else {
    logLine(fmt::format("{} === {}", tag, valueText(value)));
  }
}

void cclog2(const host::util_json& node, std::string_view tag) {
  logLine(fmt::format("{} === {}", tag, node.getFormatBuffer()));
}

void print_table(const json& t, int level) {
  std::string ind = repeat("    ", level);
  forEachEntry(t, [&](const json& key, const json& v) {
    // Only text keys are quoted, so list position 1 prints as 1 and an object key "1" prints with
    // quotes.
    std::string keyText = key.is_string() ? quoteText(key.get_ref<const std::string&>()) : valueText(key);
    if (v.is_object() || v.is_array()) {
      // The doubled braces are fmt's escape for a single literal brace.
      logLine(fmt::format("{}{} = {{", ind, keyText));
      print_table(v, level + 1);
      logLine(fmt::format("{}}},", ind));
    } else if (v.is_string()) {
      logLine(fmt::format("{}{} = {},", ind, keyText, quoteText(v.get_ref<const std::string&>())));
    } else {
      logLine(fmt::format("{}{} = {},", ind, keyText, valueText(v)));
    }
  });
}

void print_rect(const engine::Rect* rect, std::string_view tag) {
  if (!rect) {
    logLine(fmt::format("{}this rect is nil", tag));
    return;
  }
  logLine(fmt::format("{}( {:f}, {:f}, {:f}, {:f})", tag, rect->origin.x, rect->origin.y,
                      rect->size.width, rect->size.height));
}

void ccassert(bool condition, std::string_view message) {
  if (debug && !condition) throw std::logic_error(std::string(message));
}

}  // namespace game
