// The realm's HTTP checks as a hostile client meets them (realm/http/message_checks.h,
// realm/http/request_log.h). The first byte picks the check, the rest is its input:
//   0: a request head fed to HeadScan in pieces whose sizes the next byte draws;
//   1: a coded body for decode_body under the coding the next byte picks, with a small limit;
//   2: a request target for without_secrets;
//   3: header lines "Name: value" for header_refusal.
// Checks: no crash and no sanitizer report; a head gives the same verdict in any pieces and
// never takes more than its bounds; a body read never passes its limit; no secret parameter's
// value survives the masking.
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "realm/http/message_checks.h"
#include "realm/http/request_log.h"

namespace {

using realm::http::HeadScan;

void head(std::string_view input) {
  if (input.empty()) return;
  const std::size_t piece = 1 + static_cast<unsigned char>(input[0]) % 64;
  input.remove_prefix(1);
  HeadScan whole;
  const std::size_t took = whole.feed(input);
  HeadScan pieces;
  std::size_t took_pieces = 0;
  for (std::size_t at = 0; at < input.size() && pieces.state() == HeadScan::State::reading; at += piece) {
    took_pieces += pieces.feed(input.substr(at, piece));
  }
  if (whole.state() != pieces.state() || took != took_pieces) __builtin_trap();
  if (took > realm::http::kMaxHeaderBytes + 1) __builtin_trap();
  if (whole.state() == HeadScan::State::done && (took < 3 || input.substr(took - 2, 2) != "\r\n")) __builtin_trap();
}

void body(std::string_view input) {
  if (input.empty()) return;
  static constexpr const char* kCodings[] = {"gzip", "deflate", "br", "", "identity", "x-gzip", "zstd"};
  const char* coding = kCodings[static_cast<unsigned char>(input[0]) % 7];
  input.remove_prefix(1);
  constexpr std::size_t kLimit = 4096;
  const realm::http::DecodedBody decoded = realm::http::decode_body(coding, input, kLimit);
  if (decoded.text.size() > kLimit) __builtin_trap();
  if (decoded.outcome != realm::http::DecodedBody::Outcome::read && !decoded.text.empty()) __builtin_trap();
}

void target(std::string_view input) {
  const std::string masked = realm::http::without_secrets(input);
  const std::size_t mark = masked.find('?');
  if (mark == std::string::npos) {
    if (masked != input) __builtin_trap();
    return;
  }
  httplib::Params params;
  httplib::detail::parse_query_text(masked.substr(mark + 1), params);
  for (const char* secret : {"user_token", "passwd"}) {
    const auto [first, last] = params.equal_range(secret);
    for (auto it = first; it != last; ++it) {
      if (!it->second.empty() && it->second != "***") __builtin_trap();
    }
  }
}

void headers(std::string_view input) {
  httplib::Headers parsed;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    parsed.emplace(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  }
  const int status = realm::http::header_refusal(parsed);
  if (status != 0 && status != 400) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: head(input); break;
    case 1: body(input); break;
    case 2: target(input); break;
    case 3: headers(input); break;
  }
  return 0;
}
