// What the realm's HTTP servers check of a request's head and body before any handler sees it,
// whatever reads the connection:
//  - the head as it arrives (HeadScan): a request line past kMaxRequestLine is answered 414, a
//    header line past kMaxHeaderLine or a head past kMaxHeaderBytes 431, the same bounds the
//    HTTP library holds to, so no head gets another answer or none;
//  - the headers (header_refusal): a Content-Length that is no plain number, or two that differ,
//    is answered 400, not one of them guessed;
//  - the body's content coding (decode_body): gzip, deflate (zlib's format or gzip's) and br are
//    undone here, and only a stream that is whole (its end reached, its check sum right, nothing
//    after it) is the body; one cut short or spoilt is broken (400), one that undoes past the
//    body limit too large (413).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <httplib.h>

#include "realm/http/bounds.h"

namespace realm::http {

inline constexpr std::size_t kMaxRequestLine = 8192;       // with its line end
inline constexpr std::size_t kMaxHeaderLine = 8192;        // with its line end

// Reads a head byte by byte as it arrives, to its end (the empty line "\r\n").
class HeadScan {
 public:
  enum class State { reading, done, uri_too_long, too_large };

  // Takes the next bytes of the connection; returns how many were head (all of them while the
  // head goes on; at the end, up to and with its empty line; at a refusal, up to the byte that
  // broke the bound).
  std::size_t feed(std::string_view bytes);
  State state() const { return state_; }
  bool refused() const { return state_ == State::uri_too_long || state_ == State::too_large; }
  // The whole reply to a refused head (414 or 431, "Connection: close").
  std::string_view refusal() const;
  static std::string_view too_large_reply();

 private:
  State state_ = State::reading;
  std::size_t total_ = 0;
  std::size_t line_ = 0;  // bytes of the current line so far
  bool first_line_ = true;
  bool after_cr_ = false;
};

// The status a request's headers are refused with before its body is read, or 0.
int header_refusal(const httplib::Headers& headers);

struct DecodedBody {
  enum class Outcome { read, too_large, broken };
  Outcome outcome = Outcome::broken;
  std::string text;
};

// Whether a Content-Encoding value is one decode_body undoes (or none).
bool known_coding(std::string_view content_encoding);
// The body as sent under its Content-Encoding ("" or "identity": the bytes as they are).
DecodedBody decode_body(std::string_view content_encoding, std::string_view raw, std::size_t limit);

}  // namespace realm::http
