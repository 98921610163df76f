#include "engine/platform/json.h"

#include <algorithm>
#include <cstdint>

#include <simdjson.h>

namespace engine {

namespace {

// The tree of a parsed document, built straight from simdjson's tape: one pass, no tokens.
// It matches what nlohmann's own parser builds: non-negative integers are unsigned, negative
// ones signed, the rest double; of repeated keys the last one wins. `depth` counts the arrays
// and objects open around the element: one more than kJsonMaxDepth refuses the whole text (the
// builder is where the depth is counted, so the text is not scanned a second time for it).
bool build(simdjson::dom::element element, nlohmann::json& out, int depth) {
  using Type = simdjson::dom::element_type;
  const Type type = element.type();
  if ((type == Type::OBJECT || type == Type::ARRAY) && ++depth > kJsonMaxDepth) return false;
  switch (type) {
    case Type::OBJECT: {
      out = nlohmann::json::object();
      auto& members = out.get_ref<nlohmann::json::object_t&>();
      for (simdjson::dom::key_value_pair field : simdjson::dom::object(element)) {
        // Rows of config tables come in key order, so the hint mostly inserts in O(1). A key
        // seen before gets the later value, as nlohmann's parser does.
        auto it = members.emplace_hint(members.end(), std::string(field.key), nullptr);
        if (!build(field.value, it->second, depth)) return false;
      }
      break;
    }
    case Type::ARRAY: {
      out = nlohmann::json::array();
      auto& items = out.get_ref<nlohmann::json::array_t&>();
      simdjson::dom::array array(element);
      items.reserve(array.size());
      for (simdjson::dom::element item : array) {
        if (!build(item, items.emplace_back(), depth)) return false;
      }
      break;
    }
    case Type::STRING:
      out = std::string(std::string_view(element));
      break;
    case Type::INT64: {
      const auto n = int64_t(element);
      if (n >= 0) {
        out = static_cast<std::uint64_t>(n);
      } else {
        out = n;
      }
      break;
    }
    case Type::UINT64:
      out = uint64_t(element);
      break;
    case Type::DOUBLE:
      out = double(element);
      break;
    case Type::BOOL:
      out = bool(element);
      break;
    case Type::NULL_VALUE:
      out = nullptr;
      break;
  }
  return true;
}

// nlohmann's parser: the reference for everything simdjson declines (numbers outside 64 bits,
// and every invalid text, which it refuses too).
std::optional<nlohmann::json> decodeSlow(std::string_view text) {
  // Deep nesting is refused before nlohmann's recursive parser sees it.
  if (!jsonDepthWithin(text)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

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
  // One parser per thread keeps its buffers between documents (sized by the largest one).
  // simdjson walks nesting without recursion, and refuses text deeper than its own bound
  // (which is above ours); the builder refuses what is deeper than ours.
  static_assert(kJsonMaxDepth < simdjson::DEFAULT_MAX_DEPTH);
  thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size(), /*realloc_if_needed=*/true).get(root) !=
      simdjson::SUCCESS) {
    return decodeSlow(text);
  }
  nlohmann::json value;
  if (!build(root, value, 0)) return std::nullopt;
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
