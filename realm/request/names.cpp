#include "realm/request/names.h"

#include <cstdint>

#include <fmt/format.h>

namespace realm::request_names {

namespace {

// A control character of Unicode's Cc category.
bool control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A character that turns the direction of the text around it: the Arabic letter mark, the
// left-to-right and right-to-left marks, embeddings, overrides and their pop, and isolates.
bool direction(std::uint32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// A character that draws nothing: the soft hyphen, the combining grapheme joiner, the Hangul
// fillers, the Mongolian vowel separator, zero-width space, non-joiner and joiner, the word
// joiner and the invisible operators, the byte-order mark, the interlinear annotation marks and
// the tag characters.
bool invisible(std::uint32_t cp) {
  return cp == 0x00AD || cp == 0x034F || cp == 0x115F || cp == 0x1160 || cp == 0x3164 || cp == 0xFFA0 ||
         cp == 0x180E || (cp >= 0x200B && cp <= 0x200D) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE0000 && cp <= 0xE007F);
}

// A character that shows as a blank, or only changes the one before it (a variation selector).
bool blank(std::uint32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF);
}

}  // namespace

std::optional<std::size_t> typed_length(std::string_view text) {
  std::size_t count = 0;
  bool visible = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;  // the smallest code point a sequence of this length may spell
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return std::nullopt;  // a continuation byte without a lead, or no lead byte at all
    }
    if (text.size() - i <= extra) return std::nullopt;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || control(cp)) return std::nullopt;
    if (direction(cp) || invisible(cp)) return std::nullopt;
    visible = visible || !blank(cp);
    i += extra + 1;
    ++count;
  }
  if (count > 0 && !visible) return std::nullopt;
  return count;
}

std::optional<Reply> refusal(std::string_view name, std::size_t max_length) {
  if (name.empty()) return Reply::error("error_name_empty", "名字不能为空");
  const std::optional<std::size_t> length = typed_length(name);
  if (!length) return Reply::error("error_name_char", "名字含有非法字符");
  if (*length > max_length) return Reply::error("error_name_long", fmt::format("名字不能超过{}个字", max_length));
  return std::nullopt;
}

}  // namespace realm::request_names
