// Where an HTTP request ends, over arbitrary bytes cut into pieces of varying sizes (the input's
// first two bytes choose them, the third whether the peer ends its sending after them), the way
// the bounded server hands over what each read brought. Checks: what is held stays within the
// head's and the body's bounds; the pieces change nothing (the state and the request handed
// over are those of the bytes taken whole); a whole request handed over frames to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realm/http/request_framing.h"

namespace {

using realm::http::RequestFraming;

void feed(RequestFraming& framing, std::string_view bytes, std::size_t piece, bool peer_ends) {
  for (std::size_t at = 0; at < bytes.size() && !framing.done(); at += piece) {
    framing.take(bytes.substr(at, piece));
    if (framing.request().size() > realm::http::kMaxHeaderBytes + realm::http::kMaxBodyHeld + 64) __builtin_trap();
  }
  if (peer_ends) framing.peer_ended();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 256 * 1024) return 0;
  const std::size_t piece = 1 + (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 4096;
  const bool peer_ends = data[2] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

  RequestFraming pieces;
  feed(pieces, bytes, piece, peer_ends);
  RequestFraming whole;
  feed(whole, bytes, bytes.size() + 1, peer_ends);
  if (pieces.state() != whole.state() || pieces.request() != whole.request()) __builtin_trap();
  // A whole request handed over is a whole request again, handed over unchanged: the one chunk
  // a chunked body becomes reads as the same body.
  if (pieces.state() == RequestFraming::State::complete) {
    RequestFraming again;
    feed(again, pieces.request(), pieces.request().size() + 1, peer_ends);
    if (again.state() != RequestFraming::State::complete || again.request() != pieces.request()) __builtin_trap();
  }
  return 0;
}
