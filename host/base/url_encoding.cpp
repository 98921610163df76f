/*
 * Percent-encodes text in two passes, one to size the output exactly and one to fill it.
 */
#include "host/base/url_encoding.h"

namespace host {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}
}  // namespace

std::string urlEncoding(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t size = text.size();
  for (char c : text)
    if (!unreserved(static_cast<unsigned char>(c))) size += 2;
  std::string out;
  out.reserve(size);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high four bits go first: a slash, byte 0x2F, gives c >> 4 = 2 and c & 0xF = 15, so
      // "%2F".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace host
