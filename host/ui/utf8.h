// Small UTF-8 helpers for text input and line breaking: lengths and cuts by code point.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host::utf8 {

// Length in bytes of the sequence a lead byte starts (1 for stray or invalid bytes).
inline size_t seqLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Byte offset of the next code point after `pos` (never past the end).
inline size_t next(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  size_t n = pos + seqLength(static_cast<unsigned char>(s[pos]));
  return n > s.size() ? s.size() : n;
}

// Number of code points.
inline size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = next(s, i)) ++n;
  return n;
}

// The first `count` code points.
inline std::string_view prefix(std::string_view s, size_t count) {
  size_t i = 0;
  while (count > 0 && i < s.size()) {
    i = next(s, i);
    --count;
  }
  return s.substr(0, i);
}

// Removes the last code point.
inline void popBack(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

// Decodes the code point at `pos` (U+FFFD for an invalid sequence).
inline char32_t decode(std::string_view s, size_t pos) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t len = seqLength(b(pos));
  if (pos + len > s.size()) return 0xFFFD;
  switch (len) {
    case 1: return b(pos) < 0x80 ? b(pos) : 0xFFFD;
    case 2: return char32_t(b(pos) & 0x1F) << 6 | (b(pos + 1) & 0x3F);
    case 3: return char32_t(b(pos) & 0x0F) << 12 | char32_t(b(pos + 1) & 0x3F) << 6 | (b(pos + 2) & 0x3F);
    default:
      return char32_t(b(pos) & 0x07) << 18 | char32_t(b(pos + 1) & 0x3F) << 12 |
             char32_t(b(pos + 2) & 0x3F) << 6 | (b(pos + 3) & 0x3F);
  }
}

}  // namespace host::utf8
