// urlEncoding: percent-encoding of one query value.
#pragma once
#include <string>
#include <string_view>

namespace host {

// Every byte of `text` outside the unreserved set (A-Z a-z 0-9 - _ . ~) becomes "%" and two
// upper-case hexadecimal digits; UTF-8 text is encoded byte by byte, so any text survives the
// round trip through a query string. A blank becomes "%20".
std::string urlEncoding(std::string_view text);

}  // namespace host
