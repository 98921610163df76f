#include "game/shared/util.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/platform/file_utils.h"
#include "game/shared/debug.h"

namespace game::util {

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

void removeTabelAll(json* t) {
  if (t && t->is_array()) t->clear();
}

double clamp(double x, double low, double high) {
  if (x < low) return low;
  if (x > high) return high;
  return x;
}

double my_ceil(double x) { return x > 0 ? std::ceil(x) : std::floor(x); }

std::vector<std::string> stringSplit(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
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

std::string formatText(std::string_view pattern, const std::vector<json>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    char k = pattern[++i];
    if (k == '%') {
      out += '%';
    } else if (k == 'd' || k == 's') {
      const json& a = next < args.size() ? args[next] : json();
      ++next;
      if (k == 'd' && a.is_number()) {
        out += fmt::format("{}", static_cast<int64_t>(a.get<double>()));
      } else {
        out += valueText(a);
      }
    } else {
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

}  // namespace game::util
