// Bytes packed the way the field's formats pack them, for fixtures built in tests: base64 text,
// deflate streams in a zlib or gzip wrapper, and uncompressed baseline TIFF pictures.
#pragma once
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host::test {

inline std::string base64Of(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// The bytes deflated in a zlib (or, with `gzip`, a gzip) wrapper.
inline std::string deflated(const std::string& bytes, bool gzip) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, uLong(bytes.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}
inline std::string zlibOf(const std::string& bytes) { return deflated(bytes, false); }
inline std::string gzipOf(const std::string& bytes) { return deflated(bytes, true); }

// An uncompressed baseline TIFF of `width` x `height` straight-alpha RGBA pixels (4 bytes each,
// rows from the top) in one strip, little-endian ("II") or big-endian ("MM"). `sideType` is the
// field type of ImageWidth and ImageLength (3 SHORT, 4 LONG; any other number is written as it
// stands, for pictures no reader takes).
inline std::string tiffOf(uint32_t width, uint32_t height, const std::string& rgba, bool bigEndian = false,
                          uint16_t sideType = 3) {
  std::string out;
  auto put16 = [&](uint32_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out += bigEndian ? std::string{b[1], b[0]} : std::string(b, 2);
  };
  auto put32 = [&](uint32_t v) {
    bigEndian ? (put16(v >> 16), put16(v)) : (put16(v), put16(v >> 16));
  };
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const uint32_t kEntries = 11, bitsAt = 8 + 2 + 12 * kEntries + 4, stripAt = bitsAt + 8;
  const std::vector<Entry> entries = {
      {256, sideType, 1, width}, {257, sideType, 1, height}, {258, 3, 4, bitsAt}, {259, 3, 1, 1},
      {262, 3, 1, 2},  // RGB
      {273, 4, 1, stripAt},      {277, 3, 1, 4},           {278, 3, 1, height},
      {279, 4, 1, uint32_t(rgba.size())}, {284, 3, 1, 1},
      {338, 3, 1, 2},  // the fourth sample: straight alpha
  };
  out += bigEndian ? "MM" : "II";
  put16(42);
  put32(8);
  put16(kEntries);
  for (const Entry& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(e.count);
    if (e.type == 3 && e.count == 1) {
      put16(e.value);
      put16(0);
    } else {
      put32(e.value);
    }
  }
  put32(0);  // no further directory
  for (int i = 0; i < 4; ++i) put16(8);
  return out + rgba;
}

}  // namespace host::test
