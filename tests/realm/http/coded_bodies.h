// Bodies in each content coding the realm's servers take, made by the coders' own libraries:
// gzip, zlib's format ("deflate") and Brotli ("br").
#pragma once
#include <brotli/encode.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace realm_http_test {

// windowBits 15 + 16: gzip's wrapper; 15: zlib's.
inline std::string zlib_coded(std::string_view text, int window_bits) {
  z_stream s{};
  deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, static_cast<uLong>(text.size())), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  s.avail_in = static_cast<uInt>(text.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}
inline std::string gzipped(std::string_view text) { return zlib_coded(text, 15 + 16); }
inline std::string deflated(std::string_view text) { return zlib_coded(text, 15); }

inline std::string brotli_coded(std::string_view text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<std::uint8_t> out(size);
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

}  // namespace realm_http_test
