/*
 * Runs a table of byte strings through urlEncoding and checks each result three ways: against the
 * expected text, by decoding it back to the input, and by searching for a character outside the
 * unreserved set and the percent sign.
 */
#include "host/base/url_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Percent-decoding, to show that the encoding loses nothing.
std::string decode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must lie inside s, so i + 2 has to be a valid index. A cut-off escape such
    // as "%4" fails this test and is copied as it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

TEST(UrlEncoding, EncodesAQueryValue) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"", ""},
      {"abcXYZ0189", "abcXYZ0189"},
      {"-_.~", "-_.~"},
      {" ", "%20"},
      {"&", "%26"},
      {"=", "%3D"},
      {"/", "%2F"},
      {"+", "%2B"},
      {"%", "%25"},
      {"?#", "%3F%23"},
      {"中文", "%E4%B8%AD%E6%96%87"},
      {"机器人 7号", "%E6%9C%BA%E5%99%A8%E4%BA%BA%207%E5%8F%B7"},
      {"a b&c=d/e", "a%20b%26c%3Dd%2Fe"},
      {"iPhone 6 (A1586)", "iPhone%206%20%28A1586%29"},
      {std::string("\x00\x7f\xff", 3), "%00%7F%FF"},
      {"\n", "%0A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    std::string encoded = urlEncoding(c.in);
    EXPECT_EQ(encoded, c.out);
    EXPECT_EQ(decode(encoded), c.in);
    EXPECT_EQ(encoded.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~%"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace host
