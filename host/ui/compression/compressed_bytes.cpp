/*
 * Decodes base64 text into bytes and inflates zlib or gzip data into a buffer allocated at the
 * full limit. The two functions share no state, and both report bad input by returning nullopt.
 * inflateBounded also writes its reason through why, which must not be null.
 */
#include "host/ui/compression/compressed_bytes.h"

#include <zlib.h>

namespace host {

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    if (padding) return std::nullopt;  // data after padding
    int v = value(c);
    if (v < 0) return std::nullopt;
    // Each character adds six bits, and a byte leaves as soon as eight are there: "TWFu" has the
    // values 19, 22, 5, 46 and gives 0x4D, 0x61, 0x6E.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  // Fewer than eight leftover bits are dropped: "TQ" gives one byte and leaves four bits, with or
  // without its "==".
  return out;
}

std::optional<std::vector<uint8_t>> inflateBounded(const std::vector<uint8_t>& in, Deflated wrapper,
                                                   size_t limit, std::string* why) {
  z_stream z{};
  // 15: the largest window; +16: a gzip header and trailer instead of zlib's; +32: either.
  const int window = wrapper == Deflated::Zlib ? 15 : wrapper == Deflated::Gzip ? 15 + 16 : 15 + 32;
  if (inflateInit2(&z, window) != Z_OK) {
    *why = "cannot start zlib";
    return std::nullopt;
  }
  std::vector<uint8_t> out(limit);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  bool past = false;
  if (rc == Z_BUF_ERROR && z.avail_out == 0) {
    // The limit is reached: one byte more tells a stream that goes on from one whose end (or
    // check value) is still to come.
    uint8_t more = 0;
    z.next_out = &more;
    z.avail_out = 1;
    rc = inflate(&z, Z_FINISH);
    // With a limit of 4, a filled spare byte proves a fifth byte exists. The stream may end right
    // there with Z_STREAM_END, so the result code alone cannot reject it.
    past = z.avail_out == 0;
  }
  const std::string message = z.msg ? std::string(" (") + z.msg + ")" : std::string();
  inflateEnd(&z);
  if (rc == Z_STREAM_END && !past) {
    out.resize(produced);
    return out;
  }
  if (past) {
    *why = "inflates past its " + std::to_string(limit) + " bytes";
  } else if (rc == Z_BUF_ERROR) {
    *why = "is cut short";
  } else {
    *why = "is corrupt" + message;
  }
  return std::nullopt;
}

}  // namespace host
