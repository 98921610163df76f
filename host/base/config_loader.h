// getConfigByName: config files (and other JSON files the game reads by relative path) as
// util_json documents.
//
// Lookup: the copy in the writable folder is checked first, directly on disk, so a file the
// config download has just written is found even when the shipped copy's path is cached; then
// the search paths of FileUtils (shipped resources). An absolute path is read as it stands.
//
// The ".configtea" form is the same JSON text behind a reversible encoding:
//   line 1:  the header "RCTEA1" and a line feed;
//   rest:    standard base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks) of the JSON bytes,
//            each byte XORed with the key byte at the same position modulo the key length.
// The key is the setting "config_tea_key" ("robot_cards" when the setting is absent or empty).
// Blanks and line ends after the base64 text are ignored.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/base/util_json.h"

namespace engine {
class FileUtils;
}

namespace host {

inline constexpr std::string_view kConfigTeaHeader = "RCTEA1\n";

// The node of the file at `path`: flag false reads plain JSON, flag true the ".configtea"
// form. Nothing (a null handle) when the file is missing, unreadable, badly encoded or not JSON.
util_json getConfigByName(std::string_view path, bool flag);
util_json getConfigByName(const engine::FileUtils& files, std::string_view path, bool flag);

// The key of the ".configtea" form, from the settings.
std::string configTeaKey();

// JSON text to the ".configtea" form with `key` (an empty key leaves the bytes unchanged).
std::string encodeConfigTea(std::string_view jsonText, std::string_view key);
// The ".configtea" form back to its text; nothing when the header or the base64 is wrong.
std::optional<std::string> decodeConfigTea(std::string_view fileText, std::string_view key);

}  // namespace host
