// Bytes packed the way the field's file formats pack them: base64 text (the standard alphabet,
// white space ignored), and zlib or gzip streams inflated into a bounded buffer. A TMX layer's
// tile data and a particle file's embedded texture are both read through these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Base64 decoding (standard alphabet, whitespace ignored); nothing for invalid input.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// The wrapper of a deflate stream: zlib's, gzip's, or either (told apart by the first bytes).
enum class Deflated { Zlib, Gzip, Either };

// Inflates a zlib or gzip stream into at most `limit` bytes: a stream that would inflate past
// that, is cut short or is corrupt gives nothing and the reason in `why` (without naming what
// the bytes are; the caller says that). The limit is what bounds the work, so a small input
// cannot inflate to gigabytes.
std::optional<std::vector<uint8_t>> inflateBounded(const std::vector<uint8_t>& in, Deflated wrapper,
                                                   size_t limit, std::string* why);

// Whether bytes start as a gzip stream does (its two magic bytes).
inline bool looksGzip(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

}  // namespace host
