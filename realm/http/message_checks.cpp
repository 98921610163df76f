/*
 * Judges a request's head and body in three separate steps that share no state. HeadScan counts
 * head bytes as they are fed and keeps its place between calls, stopping at the empty line or at
 * the first bound broken. header_refusal then compares the Content-Length values, and decode_body
 * undoes a coded body through zlib or Brotli. Both decoders fill a fixed buffer and pass each
 * filling through the same limit check, so a small input that expands hugely is stopped early.
 */
#include "realm/http/message_checks.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace realm::http {
namespace {

constexpr std::string_view kUriTooLong =
    "HTTP/1.1 414 URI Too Long\r\nContent-Type: text/plain\r\nContent-Length: 30\r\nConnection: close\r\n\r\n"
    "the request line is too long\r\n";
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\nContent-Length: 32\r\n"
    "Connection: close\r\n\r\nthe request's head is too large\r\n";

// Output is checked against the limit after each filling, so at most this much is decoded past it.
constexpr std::size_t kChunk = 16384;

std::string normalized(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  std::string out(value);
  // tolower needs a value in unsigned char's range; a plain char may be negative.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool plain_number(std::string_view text) {
  // Nineteen digits always fit an unsigned 64-bit integer. Signs, inner spaces and lists such as
  // "5, 5" fail.
  return !text.empty() && text.size() <= 19 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Adds `n` bytes to the body, or false when they take it past the limit.
bool take(DecodedBody& body, const char* data, std::size_t n, std::size_t limit) {
  // Subtracting cannot wrap, because the text never grows past the limit. With a limit of 65536
  // and 60000 held, 5536 more fit and 5537 do not.
  if (n > limit - body.text.size()) return false;
  body.text.append(data, n);
  return true;
}

// gzip, or zlib's format (what "deflate" names), told apart by their first bytes.
DecodedBody inflated(std::string_view raw, std::size_t limit) {
  DecodedBody body;
  z_stream stream{};
  // 15 is the largest window; adding 32 makes zlib detect a gzip or zlib header. Deflate data with
  // neither header ends as broken.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return body;
  struct End {
    z_stream& s;
    ~End() { inflateEnd(&s); }
  } end{stream};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  std::array<char, kChunk> out{};
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int ret = inflate(&stream, Z_NO_FLUSH);
    if (ret != Z_OK && ret != Z_STREAM_END) return body;  // spoilt, or cut short (Z_BUF_ERROR)
    if (!take(body, out.data(), out.size() - stream.avail_out, limit)) {
      body.outcome = DecodedBody::Outcome::too_large;
      return body;
    }
    if (ret == Z_STREAM_END) break;
  }
  // A second gzip member after the first counts as such bytes too.
  if (stream.avail_in != 0) return body;  // bytes after the stream's end
  body.outcome = DecodedBody::Outcome::read;
  return body;
}

DecodedBody unbrotlied(std::string_view raw, std::size_t limit) {
  DecodedBody body;
  std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!state) return body;
  const auto* in = reinterpret_cast<const std::uint8_t*>(raw.data());
  std::size_t in_left = raw.size();
  std::array<std::uint8_t, kChunk> out{};
  for (;;) {
    std::uint8_t* next_out = out.data();
    std::size_t out_left = out.size();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(state.get(), &in_left, &in, &out_left, &next_out, nullptr);
    // All the input is given at once, so a call for more means the stream was cut short.
    if (result == BROTLI_DECODER_RESULT_ERROR || result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) return body;
    if (!take(body, reinterpret_cast<const char*>(out.data()), out.size() - out_left, limit)) {
      body.outcome = DecodedBody::Outcome::too_large;
      return body;
    }
    if (result == BROTLI_DECODER_RESULT_SUCCESS) break;
  }
  if (in_left != 0) return body;
  body.outcome = DecodedBody::Outcome::read;
  return body;
}

}  // namespace

std::size_t HeadScan::feed(std::string_view bytes) {
  std::size_t used = 0;
  while (state_ == State::reading && used < bytes.size()) {
    const char c = bytes[used++];
    ++total_;
    ++line_;
    const std::size_t line_bound = first_line_ ? kMaxRequestLine : kMaxHeaderLine;
    if (line_ > line_bound) {
      state_ = first_line_ ? State::uri_too_long : State::too_large;
    } else if (total_ > kMaxHeaderBytes) {
      state_ = State::too_large;
    } else if (c == '\n') {
      // The head ends only at a line of exactly CR and LF after the first line. after_cr_ still
      // describes the previous byte here, even one from an earlier call. "GET / HTTP/1.1\r\n\r\n"
      // is done at byte 18; a lone "\n" ends a line but never the head.
      if (after_cr_ && line_ == 2 && !first_line_) state_ = State::done;
      first_line_ = false;
      line_ = 0;
    }
    after_cr_ = c == '\r';
  }
  return used;
}

std::string_view HeadScan::refusal() const {
  // Meaningful only once refused() is true: any other state also yields the 431 reply.
  return state_ == State::uri_too_long ? kUriTooLong : kHeadTooLarge;
}

std::string_view HeadScan::too_large_reply() { return kHeadTooLarge; }

int header_refusal(const httplib::Headers& headers) {
  const auto [first, last] = headers.equal_range("Content-Length");
  if (first == last) return 0;
  const std::string_view length = first->second;
  for (auto it = first; it != last; ++it) {
    // Values are compared as text, so "42" and "042" conflict, while repeated "42" passes.
    if (!plain_number(normalized(it->second)) || normalized(it->second) != normalized(length)) return 400;
  }
  return 0;
}

bool known_coding(std::string_view content_encoding) {
  const std::string coding = normalized(content_encoding);
  // The whole value must match one name, so a list such as "gzip, br" is unknown.
  return coding.empty() || coding == "identity" || coding == "gzip" || coding == "x-gzip" || coding == "deflate" ||
         coding == "br";
}

DecodedBody decode_body(std::string_view content_encoding, std::string_view raw, std::size_t limit) {
  const std::string coding = normalized(content_encoding);
  if (coding == "gzip" || coding == "x-gzip" || coding == "deflate" || coding == "br") {
    DecodedBody body = coding == "br" ? unbrotlied(raw, limit) : inflated(raw, limit);
    if (body.outcome != DecodedBody::Outcome::read) body.text.clear();  // no part of a broken stream
    return body;
  }
  DecodedBody body;
  // The outcome is still broken here, its default.
  if (!known_coding(coding)) return body;
  if (raw.size() > limit) {
    body.outcome = DecodedBody::Outcome::too_large;
    return body;
  }
  body.text = raw;
  body.outcome = DecodedBody::Outcome::read;
  return body;
}

}  // namespace realm::http
