// The checks of a request's head and body before any handler (realm/http/message_checks.h): the
// head's bounds byte for byte, contradicting lengths, and coded bodies that are whole or not.
#include "realm/http/message_checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/realm/http/coded_bodies.h"

namespace {

using namespace realm_http_test;
using realm::http::DecodedBody;
using realm::http::HeadScan;
using realm::http::kMaxHeaderBytes;
using realm::http::kMaxHeaderLine;
using realm::http::kMaxRequestLine;
using State = HeadScan::State;

// A head with `line` bytes in one header line (with its "\r\n") and `more` filler lines after.
std::string head_with(std::size_t request_line, std::size_t line, std::size_t more = 0) {
  // The 16 is "GET /" (5 bytes) plus " HTTP/1.1\r\n" (11), so the request line comes to exactly
  // `request_line` bytes, its CRLF counted. An argument below 16 would wrap the unsigned
  // subtraction.
  std::string first = "GET /" + std::string(request_line - 16, 'q') + " HTTP/1.1\r\n";
  // "X-Long: " and the CRLF take 10 bytes, so `line` must be at least 10; at 10 the value is
  // empty.
  std::string head = first + "X-Long: " + std::string(line - 10, 'v') + "\r\n";
  // A filler line is 6,012 bytes, short enough to pass the bound on one line, so these rows can
  // only trip the bound on the whole head.
  for (std::size_t i = 0; i < more; ++i) head += "X-Filler: " + std::string(6000, 'f') + "\r\n";
  return head + "\r\n";
}

// Feeds the head in pieces of `piece` bytes until the scan leaves `reading`, and returns the state
// it stopped in. `piece` must not be zero, or the loop would never advance.
State scanned(const std::string& bytes, std::size_t piece) {
  HeadScan scan;
  for (std::size_t at = 0; at < bytes.size() && scan.state() == State::reading; at += piece) {
    scan.feed(std::string_view(bytes).substr(at, piece));
  }
  return scan.state();
}

TEST(HeadScan, HoldsTheLibrarysBoundsWhateverPiecesTheHeadComesIn) {
  struct Case {
    const char* what;
    std::string head;
    State state;
  };
  const std::vector<Case> cases = {
      {"a request line at its bound", head_with(kMaxRequestLine, 100), State::done},
      {"a request line one past it", head_with(kMaxRequestLine + 1, 100), State::uri_too_long},
      {"a header line at its bound", head_with(100, kMaxHeaderLine), State::done},
      {"a header line one past it", head_with(100, kMaxHeaderLine + 1), State::too_large},
      {"a head of short lines under its bound", head_with(100, 100, 5), State::done},
      {"a head of short lines past its bound", head_with(100, 100, 6), State::too_large},
      {"lines ended by LF alone do not end the head", "GET / HTTP/1.1\n\n\nX: 1\r\n", State::reading},
      {"an empty first line ends nothing", "\r\n", State::reading},
  };
  for (const Case& c : cases) {
    // Pieces of one byte split every CRLF and the empty line, so the scan has to carry its place
    // in a line from one feed to the next.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, c.head.size()}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      EXPECT_EQ(scanned(c.head, piece), c.state);
    }
  }
  // Guards the two filler rows above: 100 + 100 + 5 * 6,012 + 2 = 30,262 bytes must stay within
  // the bound, and a sixth filler (36,274) must pass it. If the constant moves, these fail and
  // show that the filler count needs changing.
  EXPECT_LE(head_with(100, 100, 5).size(), kMaxHeaderBytes);
  EXPECT_GT(head_with(100, 100, 6).size(), kMaxHeaderBytes);
}

TEST(HeadScan, TellsWhereTheHeadEndsAndAnswersARefusalWhole) {
  HeadScan scan;
  const std::string head = "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n";
  // feed() returns how many of the given bytes belong to the head, which lets a caller find the
  // body's start in the same buffer.
  EXPECT_EQ(scan.feed(head + "abc"), head.size()) << "the body is not head";
  EXPECT_EQ(scan.state(), State::done);
  HeadScan big;
  big.feed(head_with(100, kMaxHeaderLine + 1));
  ASSERT_TRUE(big.refused());
  EXPECT_EQ(big.refusal().substr(0, 44), "HTTP/1.1 431 Request Header Fields Too Large");
  HeadScan uri;
  uri.feed(head_with(kMaxRequestLine + 1, 10));
  EXPECT_EQ(uri.refusal().substr(0, 25), "HTTP/1.1 414 URI Too Long");
}

TEST(HeaderRefusal, ContentLengthsThatContradictOrAreNoNumberAre400) {
  // Builds headers with one Content-Length per entry and returns the refusal's status, 0 meaning
  // none. httplib's Headers is a multimap that ignores case in names, so repeated lengths are all
  // kept and the lower-case name still matches.
  auto status = [](std::vector<std::string> lengths) {
    httplib::Headers headers{{"Host", "x"}};
    for (const std::string& l : lengths) headers.emplace("content-length", l);
    return realm::http::header_refusal(headers);
  };
  EXPECT_EQ(status({}), 0);
  EXPECT_EQ(status({"12"}), 0);
  EXPECT_EQ(status({"12", " 12"}), 0) << "the same length twice";
  EXPECT_EQ(status({"12", "13"}), 400);
  // The odd one comes last, so comparing just the first two lengths would miss it.
  EXPECT_EQ(status({"12", "12", "0"}), 400);
  EXPECT_EQ(status({"12abc"}), 400);
  EXPECT_EQ(status({"-1"}), 400);
  EXPECT_EQ(status({"12, 12"}), 400);
  EXPECT_EQ(status({""}), 400);
  // Twenty nines exceed 2^64 - 1 (18446744073709551615), so the value must be refused and not
  // wrapped.
  EXPECT_EQ(status({"99999999999999999999"}), 400);
}

TEST(DecodeBody, OnlyAWholeStreamIsTheBody) {
  const std::string text = "method=take&x=" + std::string(3000, 'z') + "&y=2";
  struct Coder {
    const char* coding;
    std::string coded;
  };
  // The last two rows show that the coding's name is matched without regard to case or surrounding
  // spaces, and that a gzip stream is also accepted under "deflate".
  for (const Coder& c : {Coder{"gzip", gzipped(text)}, Coder{"deflate", deflated(text)}, Coder{"br", brotli_coded(text)},
                         Coder{" GZIP ", gzipped(text)}, Coder{"deflate", gzipped(text)}}) {
    SCOPED_TRACE(c.coding);
    const DecodedBody whole = realm::http::decode_body(c.coding, c.coded, 65536);
    EXPECT_EQ(whole.outcome, DecodedBody::Outcome::read);
    EXPECT_EQ(whole.text, text);
    // A cut of one byte from the end is the hardest: for gzip and zlib only part of the trailer is
    // lost, so all the text can be decoded and yet the stream is not whole.
    for (std::size_t cut : {std::size_t{1}, std::size_t{4}, c.coded.size() / 2, c.coded.size() - 1}) {
      SCOPED_TRACE("cut to " + std::to_string(cut));
      EXPECT_EQ(realm::http::decode_body(c.coding, c.coded.substr(0, cut), 65536).outcome, DecodedBody::Outcome::broken);
    }
    EXPECT_EQ(realm::http::decode_body(c.coding, c.coded + "x", 65536).outcome, DecodedBody::Outcome::broken)
        << "bytes after the stream";
    // The limit counts decoded bytes and is inclusive: the text is 14 + 3,000 + 4 = 3,018 bytes,
    // so 3,017 is too small and 3,018 is enough.
    EXPECT_EQ(realm::http::decode_body(c.coding, c.coded, text.size() - 1).outcome, DecodedBody::Outcome::too_large);
    EXPECT_EQ(realm::http::decode_body(c.coding, c.coded, text.size()).outcome, DecodedBody::Outcome::read);
  }
  std::string bad_crc = gzipped(text);
  // gzip ends with a 4-byte CRC-32 and a 4-byte length, so the sixth byte from the end lies in the
  // CRC; the compressed data itself stays intact.
  bad_crc[bad_crc.size() - 6] ^= 1;
  EXPECT_EQ(realm::http::decode_body("gzip", bad_crc, 65536).outcome, DecodedBody::Outcome::broken);
  EXPECT_EQ(realm::http::decode_body("gzip", "", 65536).outcome, DecodedBody::Outcome::broken);
  EXPECT_EQ(realm::http::decode_body("gzip", text, 65536).outcome, DecodedBody::Outcome::broken) << "no gzip at all";
  // An unknown coding is an error; the bytes are not passed on as if they were plain text.
  EXPECT_EQ(realm::http::decode_body("compress", text, 65536).outcome, DecodedBody::Outcome::broken);
  EXPECT_EQ(realm::http::decode_body("identity", text, 65536).text, text);
  EXPECT_EQ(realm::http::decode_body("", text, 10).outcome, DecodedBody::Outcome::too_large);
}

}  // namespace
