// Where one HTTP request ends, told as its bytes arrive, so that the bounded server reads a
// request without a thread of its own and hands a worker only a request that is all there.
//
// The head (request line and headers) ends at its first empty line, read the way the request
// parser (cpp-httplib) reads it: lines end at "\n", and the empty line is "\r\n". It may take
// at most kMaxHeaderBytes. Only a POST has a body to wait for (the parser reads no other
// method's); it ends
//  - after `Content-Length` bytes, when that header (its first one) is a decimal number within
//    kMaxRequestBody;
//  - at the closing chunk, when the first `Transfer-Encoding` is "chunked": the chunks are
//    taken apart here and handed over as one chunk, so what is held is the body itself; a
//    chunk line without a hex size, a chunk not closed by "\r\n" or a closing chunk with
//    trailers is broken;
//  - when the peer ends its sending, when it has neither.
// A body past kMaxBodyHeld is not waited for, nor is one declared longer than kMaxRequestBody
// or with a length that is no plain number: what has arrived is handed over as cut, and the
// parser, reading past its end, refuses it (413 for a body too long, 400 for a broken one).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "realm/http/bounds.h"

namespace realm::http {

// The bytes of a body held before it is handed over: the limit and a margin for a content
// coding's own framing, so that a body coded to just past the limit is still refused whole.
inline constexpr std::size_t kMaxBodyHeld = kMaxRequestBody + 4096;
// A chunk-size line longer than this is broken (a size and a short extension fit).
inline constexpr std::size_t kMaxChunkLine = 1024;

class RequestFraming {
 public:
  enum class State {
    head,           // the head has not ended yet
    body,           // the head is in, the body's bytes are still coming
    complete,       // the request is whole
    cut,            // handed over as it is: the parser finds it ends too soon
    head_too_long,  // no end of the head within kMaxHeaderBytes
  };

  // Takes bytes as they arrive; the bytes after a whole request are not kept.
  State take(std::string_view bytes);
  // The peer has ended its sending: a body read to its end is whole, anything else cut.
  State peer_ended();

  State state() const { return state_; }
  bool done() const { return state_ == State::complete || state_ == State::cut; }
  // The request as the parser is to read it (the head as it came, the body as described).
  const std::string& request() const { return request_; }
  std::string release() { return std::move(request_); }
  // The head asked for "Expect: 100-continue" before a body it has not sent.
  bool expects_continue() const { return expects_continue_; }

 private:
  enum class Body { none, length, chunked, to_end };
  enum class Chunk { size_line, data, data_end, last_line };

  void head_done(std::size_t head_end);
  void take_body(std::string_view bytes);
  void take_chunks(std::string_view bytes);
  // The chunked body so far as one chunk; `whole` adds the closing chunk.
  void close_chunks(bool whole);
  void finish(State state);

  State state_ = State::head;
  std::string request_;
  std::size_t scanned_ = 0;  // head bytes already looked through for its end
  Body body_ = Body::none;
  std::size_t length_left_ = 0;
  std::size_t body_held_ = 0;  // a body read to the peer's end: its bytes so far
  bool expects_continue_ = false;
  // The chunked body: the data taken out of its chunks, the line being read, the chunk's rest.
  std::string chunked_;
  std::string line_;
  Chunk chunk_ = Chunk::size_line;
  std::size_t chunk_left_ = 0;
};

}  // namespace realm::http
