// The frame index's text (engine/render/sprite_frame_cache.h): one "<frame name>\t<atlas plist>"
// a line, "\n" or "\r\n" ended. The first line of a name wins; a line without a name or an atlas
// is skipped.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

inline std::unordered_map<std::string, std::string> parseFrameIndex(std::string_view text) {
  std::unordered_map<std::string, std::string> index;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) continue;
    index.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
  }
  return index;
}

}  // namespace engine
