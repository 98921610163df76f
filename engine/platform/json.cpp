#include "engine/platform/json.h"

#include <algorithm>

namespace engine {

bool jsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0, n = text.size(); i < n; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> jsonDecode(std::string_view text) {
  if (!jsonDepthWithin(text)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

nlohmann::json jsonDecodeOrThrow(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end());
}

std::string jsonEncode(const nlohmann::json& value, JsonEncodeOptions options) {
  std::string out =
      value.dump(options.indent, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!options.escapeSlash) return out;
  // A "/" can only stand inside a string (key or value) of JSON text, so every one of them
  // is escaped.
  auto slashes = static_cast<std::size_t>(std::count(out.begin(), out.end(), '/'));
  if (slashes == 0) return out;
  std::string escaped;
  escaped.reserve(out.size() + slashes);
  for (char c : out) {
    if (c == '/') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace engine
