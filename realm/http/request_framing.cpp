#include "realm/http/request_framing.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "engine/platform/loose.h"

namespace realm::http {
namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool space_or_tab(char c) { return c == ' ' || c == '\t'; }

// The head's header lines as the parser keeps them: a line ending in "\r\n", its name before
// the first ':', its value with the blanks around it taken off; a line without a value is none.
struct Headers {
  std::string_view method;
  std::string_view transfer_encoding;
  std::string_view content_length;
  std::string_view expect;
  bool has_transfer_encoding = false;
  bool has_content_length = false;
  bool has_expect = false;
};

Headers read_headers(std::string_view head) {
  Headers out;
  std::size_t at = head.find('\n');
  const std::string_view request_line = head.substr(0, at);
  out.method = request_line.substr(0, request_line.find(' '));
  while (at != std::string_view::npos && at + 1 < head.size()) {
    const std::size_t start = at + 1;
    at = head.find('\n', start);
    if (at == std::string_view::npos) break;
    std::string_view line = head.substr(start, at - start);
    if (line.empty() || line.back() != '\r') continue;
    line.remove_suffix(1);
    if (line.empty()) break;  // the empty line: the end of the head
    while (!line.empty() && space_or_tab(line.back())) line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && space_or_tab(value.front())) value.remove_prefix(1);
    if (value.empty()) continue;
    auto first = [&](bool& has, std::string_view& kept) {
      if (has) return;
      has = true;
      kept = value;
    };
    if (same_name(name, "Transfer-Encoding")) first(out.has_transfer_encoding, out.transfer_encoding);
    if (same_name(name, "Content-Length")) first(out.has_content_length, out.content_length);
    if (same_name(name, "Expect")) first(out.has_expect, out.expect);
  }
  return out;
}

// A declared length within 0..`most`, read through the loose number rule; nothing for a value
// that is no plain decimal number or lies past `most`.
std::optional<std::size_t> length_within(std::string_view text, std::size_t most) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::optional<double> number = engine::loose::toNumber(text);
  if (!number) return std::nullopt;
  const std::int64_t whole = engine::loose::wholeNumber(*number, -1);
  if (whole < 0 || static_cast<std::uint64_t>(whole) > most) return std::nullopt;
  return static_cast<std::size_t>(whole);
}

}  // namespace

RequestFraming::State RequestFraming::take(std::string_view bytes) {
  if (state_ == State::head) {
    const std::size_t before = request_.size();
    request_.append(bytes.substr(0, kMaxHeaderBytes + 1 - std::min(before, kMaxHeaderBytes + 1)));
    // The empty line is looked for from the end of the request line on (it may be its "\n").
    const std::size_t first_line_end = request_.find('\n');
    if (first_line_end != std::string::npos) {
      const std::size_t end = request_.find("\n\r\n", std::max(first_line_end, scanned_));
      if (end != std::string::npos && end + 3 <= kMaxHeaderBytes) {
        const std::size_t head_end = end + 3;
        // What came after the head in these bytes is the body's start.
        const std::size_t taken_in_head = head_end - before;
        request_.resize(head_end);
        head_done(head_end);
        if (state_ == State::body) take_body(bytes.substr(taken_in_head));
        return state_;
      }
    }
    scanned_ = request_.size() >= 2 ? request_.size() - 2 : 0;
    if (request_.size() > kMaxHeaderBytes) state_ = State::head_too_long;
    return state_;
  }
  if (state_ == State::body) take_body(bytes);
  return state_;
}

RequestFraming::State RequestFraming::peer_ended() {
  if (state_ == State::head) {
    finish(State::cut);
  } else if (state_ == State::body) {
    if (body_ == Body::chunked) close_chunks(false);
    finish(body_ == Body::to_end ? State::complete : State::cut);
  }
  return state_;
}

void RequestFraming::head_done(std::size_t head_end) {
  const Headers headers = read_headers(std::string_view(request_).substr(0, head_end));
  if (headers.method != "POST") {
    finish(State::complete);
    return;
  }
  expects_continue_ = headers.has_expect && headers.expect == "100-continue";
  state_ = State::body;
  if (headers.has_transfer_encoding && same_name(headers.transfer_encoding, "chunked")) {
    body_ = Body::chunked;
  } else if (headers.has_content_length) {
    const std::optional<std::size_t> length = length_within(headers.content_length, kMaxRequestBody);
    if (!length) {
      // Too long or no plain number: the parser refuses it from the head alone.
      finish(State::cut);
      return;
    }
    body_ = Body::length;
    length_left_ = *length;
    if (length_left_ == 0) finish(State::complete);
  } else {
    body_ = Body::to_end;
  }
}

void RequestFraming::take_body(std::string_view bytes) {
  switch (body_) {
    case Body::length: {
      const std::size_t n = std::min(length_left_, bytes.size());
      request_.append(bytes.substr(0, n));
      length_left_ -= n;
      if (length_left_ == 0) finish(State::complete);
      return;
    }
    case Body::to_end: {
      // One byte past the bound is kept, so that the parser sees a body over the limit.
      const std::size_t room = kMaxBodyHeld + 1 - std::min(body_held_, kMaxBodyHeld + 1);
      const std::size_t n = std::min(room, bytes.size());
      request_.append(bytes.substr(0, n));
      body_held_ += n;
      if (body_held_ > kMaxBodyHeld) finish(State::cut);
      return;
    }
    case Body::chunked:
      take_chunks(bytes);
      return;
    case Body::none:
      return;
  }
}

void RequestFraming::take_chunks(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && state_ == State::body) {
    if (chunk_ == Chunk::data) {
      const std::size_t room = kMaxBodyHeld + 1 - std::min(chunked_.size(), kMaxBodyHeld + 1);
      const std::size_t n = std::min({chunk_left_, bytes.size() - at, room});
      chunked_.append(bytes.substr(at, n));
      at += n;
      chunk_left_ -= n;
      if (chunked_.size() > kMaxBodyHeld) {
        close_chunks(false);
        finish(State::cut);
      } else if (chunk_left_ == 0) {
        chunk_ = Chunk::data_end;
      }
      continue;
    }
    // A line: the chunk's size, the end of its data, or the end after the closing chunk.
    const std::size_t newline = bytes.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
    line_.append(bytes.substr(at, std::min(end - at, kMaxChunkLine + 1 - std::min(line_.size(), kMaxChunkLine + 1))));
    at = end;
    if (line_.size() > kMaxChunkLine) {
      close_chunks(false);
      finish(State::cut);
      return;
    }
    if (newline == std::string_view::npos) return;
    const std::string line = std::move(line_);
    line_.clear();
    if (chunk_ == Chunk::size_line) {
      std::size_t digits = 0;
      while (digits < line.size() && engine::loose::hexDigit(line[digits]) >= 0) ++digits;
      if (digits == 0) {
        close_chunks(false);
        finish(State::cut);
        return;
      }
      // A size past the bound needs no exact value: the chunk is cut at the bound anyway.
      std::size_t size = kMaxBodyHeld + 1;
      if (digits <= 12) {
        const std::optional<double> number = engine::loose::toNumber(std::string_view("0x" + line.substr(0, digits)));
        const std::int64_t whole = number ? engine::loose::wholeNumber(*number, -1) : -1;
        if (whole >= 0) size = static_cast<std::size_t>(std::min<std::int64_t>(whole, kMaxBodyHeld + 1));
      }
      if (size == 0) {
        chunk_ = Chunk::last_line;
      } else {
        chunk_ = Chunk::data;
        chunk_left_ = size;
      }
    } else {
      const bool empty_line = line == "\r\n";
      if (!empty_line) {
        close_chunks(false);
        finish(State::cut);
        return;
      }
      if (chunk_ == Chunk::data_end) {
        chunk_ = Chunk::size_line;
      } else {
        close_chunks(true);
        finish(State::complete);
        return;
      }
    }
  }
}

void RequestFraming::close_chunks(bool whole) {
  if (!chunked_.empty()) {
    request_ += fmt::format("{:x}\r\n", chunked_.size());
    request_ += chunked_;
    request_ += "\r\n";
    chunked_.clear();
  }
  if (whole) request_ += "0\r\n\r\n";
}

void RequestFraming::finish(State state) { state_ = state; }

}  // namespace realm::http
