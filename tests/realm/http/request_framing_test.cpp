// Where a request ends as its bytes arrive: heads, the three ways a POST body ends, the bounds,
// broken chunked bodies, and the same answer whatever pieces the bytes come in.
#include "realm/http/request_framing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using realm::http::kMaxBodyHeld;
using realm::http::kMaxHeaderBytes;
using realm::http::kMaxRequestBody;
using realm::http::RequestFraming;
using State = RequestFraming::State;

std::string post(const std::string& headers, const std::string& body) {
  // Each line in `headers` must bring its own CRLF, because the "\r\n" added after them is the
  // empty line that ends the head.
  return "POST /api/?method=ping HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n" + body;
}

// Codes `data` as chunks of at most `piece` bytes (not zero, or the loop would not advance) and
// adds the closing chunk. "hello world" by 3 gives chunks of 3, 3, 3 and 2 bytes, then
// "0\r\n\r\n".
std::string chunked(const std::string& data, std::size_t piece) {
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::string part = data.substr(at, piece);
    char size[32];
    // Chunk sizes are written in hexadecimal: a chunk of 11 bytes is announced as "b".
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

// One row of the table: what arrives, and where framing must then stand. `state` is checked for
// every row, `request` only once the framing is done, so it stays empty in rows that are still
// waiting for bytes.
struct Case {
  const char* what;
  std::string bytes;
  bool peer_ends;        // the peer ends its sending after the bytes
  State state;           // after the bytes (and the end)
  std::string request;   // what is handed over, when the state is complete or cut
};

// A cut request is handed over with its head unchanged and only the body bytes that were accepted,
// so a body cut short still carries the length its client announced. A Content-Length past the
// limit, or one that is no plain number, is decided from the head alone and hands over no body at
// all.
std::vector<Case> cases() {
  const std::string get = "GET /api/?method=ping HTTP/1.1\r\nHost: x\r\n\r\n";
  // The rows spell the limit out as 65536 and 65537 in their headers, so those literals must
  // change together with kMaxRequestBody.
  const std::string big(kMaxRequestBody, 'b');
  // Chunked bodies are rewritten, not copied: the data is joined into one chunk with a fresh size
  // line, extensions are dropped, and the closing "0" chunk is added only when the body ended
  // properly. A peer that stops after "5\r\nab" therefore yields "2\r\nab\r\n" with no closing
  // chunk, which keeps it recognisable as unfinished. Bodies past the bound keep one byte more
  // than kMaxBodyHeld: hex 11001 is 69,633, so those rows hold only while kMaxBodyHeld is 69,632.
  // Transfer-Encoding wins over a Content-Length beside it.
  std::vector<Case> out = {
      {"a GET: whole at its empty line, what follows dropped", get + "extra", false, State::complete, get},
      {"a GET's head not ended", "GET / HTTP/1.1\r\nHost: x\r\n", false, State::head, ""},
      {"a head whose request line alone ends it", "GET / HTTP/1.1\n\r\n", false, State::complete, "GET / HTTP/1.1\n\r\n"},
      {"a line ending in \\n only does not end the head", "GET / HTTP/1.1\r\nA: b\n\nC: d\r\n\r\n", false,
       State::complete, "GET / HTTP/1.1\r\nA: b\n\nC: d\r\n\r\n"},
      {"a GET's body is not waited for", "GET / HTTP/1.1\r\nContent-Length: 10\r\n\r\n", false, State::complete,
       "GET / HTTP/1.1\r\nContent-Length: 10\r\n\r\n"},
      {"a PUT's neither (refused from its head)", "PUT / HTTP/1.1\r\nContent-Length: 3\r\n\r\n", false,
       State::complete, "PUT / HTTP/1.1\r\nContent-Length: 3\r\n\r\n"},
      {"a length: whole after it", post("Content-Length: 5\r\n", "helloXX"), false, State::complete,
       post("Content-Length: 5\r\n", "hello")},
      {"a length, the name in other case, the first of two", post("content-length:  3 \r\nContent-Length: 9\r\n", "abc"),
       false, State::complete, post("content-length:  3 \r\nContent-Length: 9\r\n", "abc")},
      {"a length not all there", post("Content-Length: 5\r\n", "hel"), false, State::body, ""},
      {"a length not all there when the peer ends", post("Content-Length: 5\r\n", "hel"), true, State::cut,
       post("Content-Length: 5\r\n", "hel")},
      {"a length of zero", post("Content-Length: 0\r\n", ""), false, State::complete, post("Content-Length: 0\r\n", "")},
      {"a length at the limit", post("Content-Length: 65536\r\n", big), false, State::complete,
       post("Content-Length: 65536\r\n", big)},
      {"a length past the limit: handed over from its head", post("Content-Length: 65537\r\n", "abc"), false,
       State::cut, post("Content-Length: 65537\r\n", "")},
      {"a length of 2^64 and more", post("Content-Length: 99999999999999999999999\r\n", ""), false, State::cut,
       post("Content-Length: 99999999999999999999999\r\n", "")},
      {"a length that is no plain number", post("Content-Length: -1\r\n", "abc"), false, State::cut,
       post("Content-Length: -1\r\n", "")},
      {"no length: read to the peer's end", post("", "a=1&b=2"), true, State::complete, post("", "a=1&b=2")},
      {"no length, the peer still sending", post("", "a=1"), false, State::body, ""},
      {"no length, past the bound", post("", std::string(kMaxBodyHeld + 10, 'z')), false, State::cut,
       post("", std::string(kMaxBodyHeld + 1, 'z'))},
      {"chunked: one chunk handed over", post("Transfer-Encoding: chunked\r\n", chunked("hello world", 3)), false,
       State::complete, post("Transfer-Encoding: chunked\r\n", "b\r\nhello world\r\n0\r\n\r\n")},
      {"chunked before a length, with extensions", post("Content-Length: 2\r\nTransfer-Encoding: Chunked\r\n",
                                                       "3;x=y\r\nabc\r\n0\r\n\r\n"),
       false, State::complete, post("Content-Length: 2\r\nTransfer-Encoding: Chunked\r\n", "3\r\nabc\r\n0\r\n\r\n")},
      {"chunked, nothing in it", post("Transfer-Encoding: chunked\r\n", "0\r\n\r\n"), false, State::complete,
       post("Transfer-Encoding: chunked\r\n", "0\r\n\r\n")},
      {"chunked, a size line without hex", post("Transfer-Encoding: chunked\r\n", "3\r\nabc\r\nzz\r\n"), false,
       State::cut, post("Transfer-Encoding: chunked\r\n", "3\r\nabc\r\n")},
      {"chunked, data not closed by CRLF", post("Transfer-Encoding: chunked\r\n", "3\r\nabcd\r\n"), false, State::cut,
       post("Transfer-Encoding: chunked\r\n", "3\r\nabc\r\n")},
      {"chunked, trailers after the closing chunk", post("Transfer-Encoding: chunked\r\n", "1\r\na\r\n0\r\nX: y\r\n\r\n"),
       false, State::cut, post("Transfer-Encoding: chunked\r\n", "1\r\na\r\n")},
      {"chunked, a size line past its bound", post("Transfer-Encoding: chunked\r\n", "1" + std::string(2000, ' ')),
       false, State::cut, post("Transfer-Encoding: chunked\r\n", "")},
      {"chunked, one huge chunk: cut just past the bound",
       post("Transfer-Encoding: chunked\r\n", "ffffffffffffffffffff\r\n" + std::string(kMaxBodyHeld + 100, 'q')), false,
       State::cut,
       post("Transfer-Encoding: chunked\r\n", "11001\r\n" + std::string(kMaxBodyHeld + 1, 'q') + "\r\n")},
      {"chunked, many small chunks past the bound", post("Transfer-Encoding: chunked\r\n", chunked(std::string(kMaxBodyHeld + 50, 'c'), 7)),
       false, State::cut, post("Transfer-Encoding: chunked\r\n", "11001\r\n" + std::string(kMaxBodyHeld + 1, 'c') + "\r\n")},
      {"chunked, the peer ends inside", post("Transfer-Encoding: chunked\r\n", "5\r\nab"), true, State::cut,
       post("Transfer-Encoding: chunked\r\n", "2\r\nab\r\n")},
      {"a head past its bound", "GET / HTTP/1.1\r\n" + std::string(kMaxHeaderBytes, 'h'), false, State::head_too_long, ""},
      {"the peer ends inside the head", "GET / HTT", true, State::cut, "GET / HTT"},
  };
  return out;
}

// Every case fed whole, a byte at a time and in pieces of 1,000: the same state and the same
// request handed over.
TEST(RequestFraming, TellsWhereTheRequestEndsWhateverPiecesItComesIn) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // The first size exceeds the input, so everything arrives in one take() and the framing itself
    // must drop what follows the request, such as "extra" after the GET.
    for (const std::size_t piece : {c.bytes.size() + 1, std::size_t{1}, std::size_t{1000}}) {
      SCOPED_TRACE(piece);
      RequestFraming framing;
      // Feeding stops once the framing is done, so in small pieces the bytes after a request's end
      // may never be offered.
      for (std::size_t at = 0; at < c.bytes.size() && !framing.done(); at += piece) {
        framing.take(std::string_view(c.bytes).substr(at, piece));
      }
      // The end is signalled only after the last byte; for a POST with neither length nor chunks
      // it is what turns `body` into `complete`, while inside a head or an announced length it
      // gives `cut`.
      if (c.peer_ends) framing.peer_ended();
      EXPECT_EQ(framing.state(), c.state);
      if (framing.done()) {
        EXPECT_EQ(framing.request().size(), c.request.size());
        // EXPECT_TRUE keeps a failure from printing two bodies of 64 KiB and more; the size check
        // before it gives the useful numbers.
        EXPECT_TRUE(framing.request() == c.request);
      }
    }
  }
}

TEST(RequestFraming, NotesAClientWaitingToSendItsBody) {
  RequestFraming waits;
  // A client sending this header may hold its body back until it gets an interim reply, so the
  // wish has to be readable while the state is still `body`.
  EXPECT_EQ(waits.take(post("Expect: 100-continue\r\nContent-Length: 4\r\n", "")), State::body);
  EXPECT_TRUE(waits.expects_continue());
  // The wait changes nothing in the count: the four announced bytes complete the request.
  EXPECT_EQ(waits.take("abcd"), State::complete);

  RequestFraming get;
  // A GET is complete at its empty line, so the same header must not make the server invite a
  // body.
  get.take("GET / HTTP/1.1\r\nExpect: 100-continue\r\n\r\n");
  EXPECT_FALSE(get.expects_continue()) << "no body to wait for";
}

}  // namespace
