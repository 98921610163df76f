// JSON text in and out. Decoding bad text gives nothing (or throws when the caller asks for
// that); encoding writes compact UTF-8 and can write "/" as "\/", which the chat framing
// relies on so that no message text can contain a closing tag.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The value of `text`, or nothing when it is not one complete JSON value.
std::optional<nlohmann::json> jsonDecode(std::string_view text);

// The value of `text`; throws nlohmann::json::parse_error when it is not valid JSON.
nlohmann::json jsonDecodeOrThrow(std::string_view text);

struct JsonEncodeOptions {
  bool escapeSlash = false;  // write "/" as "\/"
  int indent = -1;           // -1: compact, one line
};

// JSON text of `value`. Non-ASCII text stays UTF-8; invalid UTF-8 is replaced by U+FFFD.
std::string jsonEncode(const nlohmann::json& value, JsonEncodeOptions options = {});

}  // namespace engine
