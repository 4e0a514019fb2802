// HttpAnswerReader: answers fed whole and a byte at a time reach the same
// verdict; every bound refuses what exceeds it.
#include "platform/http/http_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbit {
namespace {

using S = HttpAnswerState;
using F = HttpAnswerFailure;

// One scripted answer and the verdict expected for it. status is 0 when the status line is
// refused, and body is compared only when the state is not kFailed.
struct Case {
  const char* name;
  std::string bytes;
  bool closed;        // the peer closes after the bytes
  S state;
  F failure;
  int status;
  std::string body;
};

// The test below runs each case twice, once fed whole and once byte by byte, so every case here
// also checks that splitting the input changes nothing.
const Case kCases[] = {
    {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, S::kComplete, F::kNone, 200, "hello"},
    {"bytes after the answer are ignored", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhiEXTRA", false,
     S::kComplete, F::kNone, 200, "hi"},
    {"bare line feeds", "HTTP/1.0 302 Found\nLocation: /x\ncontent-length: 0\n\n", false, S::kComplete, F::kNone,
     302, ""},
    {"no reason", "HTTP/1.1 204\r\n\r\n", false, S::kComplete, F::kNone, 204, ""},
    {"to the close", "HTTP/1.0 200 OK\r\n\r\nall of it", true, S::kComplete, F::kNone, 200, "all of it"},
    {"to the close, not yet closed", "HTTP/1.0 200 OK\r\n\r\nsome", false, S::kNeedsMore, F::kNone, 200, "some"},
    {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;ext=1\r\nWiki\r\n5\r\npedia\r\n0\r\nX-T: 1\r\n\r\n",
     false, S::kComplete, F::kNone, 200, "Wikipedia"},
    {"chunked wins over a length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTRANSFER-ENCODING: identity, Chunked\r\n\r\n1\r\na\r\n0\r\n\r\n",
     false, S::kComplete, F::kNone, 200, "a"},
    {"identity content coding", "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Length: 1\r\n\r\nz", false,
     S::kComplete, F::kNone, 200, "z"},
    {"repeated equal lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nq", false,
     S::kComplete, F::kNone, 200, "q"},
    {"truncated body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true, S::kFailed, F::kTruncated, 200, ""},
    {"truncated head", "HTTP/1.1 200 OK\r\nContent-", true, S::kFailed, F::kTruncated, 200, ""},
    {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false, S::kFailed, F::kBadStatusLine, 0, ""},
    {"200 OK elsewhere is no status", "HTTP/1.1 404 Not Found\r\nX: 200 OK\r\nContent-Length: 6\r\n\r\n200 OK",
     false, S::kComplete, F::kNone, 404, "200 OK"},
    {"http 2 status line", "HTTP/2 200\r\n\r\n", false, S::kFailed, F::kBadStatusLine, 0, ""},
    {"two-digit status", "HTTP/1.1 20 OK\r\n\r\n", false, S::kFailed, F::kBadStatusLine, 0, ""},
    {"status glued to reason", "HTTP/1.1 200OK\r\n\r\n", false, S::kFailed, F::kBadStatusLine, 0, ""},
    {"gzip refused", "HTTP/1.1 200 OK\r\ncontent-encoding: gzip\r\nContent-Length: 3\r\n\r\nabc", false, S::kFailed,
     F::kUnsupportedCoding, 200, ""},
    {"unknown transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", false, S::kFailed,
     F::kUnsupportedCoding, 200, ""},
    {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", false, S::kFailed, F::kBadContentLength,
     200, ""},
    {"length overflow", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", false, S::kFailed,
     F::kBadContentLength, 200, ""},
    {"lengths disagree", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, S::kFailed,
     F::kBadContentLength, 200, ""},
    {"empty length", "HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n", false, S::kFailed, F::kBadContentLength, 200, ""},
    {"folded header", "HTTP/1.1 200 OK\r\nX-A: 1\r\n  folded\r\n\r\n", false, S::kFailed, F::kBadHeader, 200, ""},
    {"header without colon", "HTTP/1.1 200 OK\r\nnonsense\r\n\r\n", false, S::kFailed, F::kBadHeader, 200, ""},
    {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, S::kFailed, F::kBadChunk,
     200, ""},
    {"chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n", false,
     S::kFailed, F::kBadChunk, 200, ""},
    // Refused alike whether the long line comes whole or a byte at a time.
    {"chunk-size line too long",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;" + std::string(1100, 'x') + "\r\nWiki\r\n0\r\n\r\n",
     false, S::kFailed, F::kBadChunk, 200, ""},
    {"chunk size overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\n", false,
     S::kFailed, F::kBodyTooLarge, 200, ""},
    {"length over the body cap", "HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n", false, S::kFailed,
     F::kBodyTooLarge, 200, ""},
};

// Feeding one byte per call puts a boundary inside every line, length and chunk. Finish is called
// only where the peer closes: that lets a close-delimited body complete, and it makes a short body
// count as truncated.
HttpAnswerReader Read(const Case& c, bool byte_by_byte) {
  HttpAnswerReader reader;
  if (byte_by_byte) {
    for (char ch : c.bytes) reader.Feed(std::string_view(&ch, 1));
  } else {
    reader.Feed(c.bytes);
  }
  if (c.closed) reader.Finish();
  return reader;
}

TEST(HttpAnswerReader, JudgesEachAnswerTheSameWholeOrByteByByte) {
  for (const Case& c : kCases) {
    for (bool bytewise : {false, true}) {
      // Labels any failure with the case name and the feeding mode, so a byte-by-byte mismatch can
      // be told apart from a whole-feed one.
      SCOPED_TRACE(std::string(c.name) + (bytewise ? " (byte by byte)" : ""));
      const HttpAnswerReader r = Read(c, bytewise);
      EXPECT_EQ(r.state(), c.state);
      EXPECT_EQ(r.failure(), c.failure) << HttpAnswerFailureText(r.failure());
      EXPECT_EQ(r.status(), c.status);
      // The body of a failed answer is left unchecked.
      if (c.state != S::kFailed) {
        EXPECT_EQ(r.body(), c.body);
      }
    }
  }
}

TEST(HttpAnswerReader, HeadersAreFoundWithoutRegardToCase) {
  HttpAnswerReader r;
  // Feed returns the state it reached. With neither a length nor chunking, the body runs to the
  // close, so the reader still needs more.
  ASSERT_EQ(r.Feed("HTTP/1.1 302 Moved\r\nLOCATION:  /there \r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\n\r\n"),
            S::kNeedsMore);  // a 302 without length runs to the close
  ASSERT_NE(r.Header("location"), nullptr);
  // The value comes back without the spaces around it.
  EXPECT_EQ(*r.Header("Location"), "/there");
  EXPECT_EQ(*r.Header("SET-COOKIE"), "a=1");  // the first of its name
  EXPECT_EQ(r.Header("Content-Length"), nullptr);
  EXPECT_EQ(r.reason(), "Moved");
  // Finish ends the close-delimited empty body and completes the answer.
  EXPECT_EQ(r.Finish(), S::kComplete);
}

TEST(HttpAnswerReader, EveryBoundRefusesWhatExceedsIt) {
  // Limits small enough that each case below crosses one with a few dozen bytes: 64 bytes for the
  // head and 16 for the body.
  HttpAnswerLimits small;
  small.max_head = 64;
  small.max_body = 16;
  struct Bound {
    const char* name;
    std::string bytes;
    F failure;
  };
  // The second case keeps every line short but its head adds up past 64 bytes, so the head bound
  // is on the total, not per line. The chunked case declares 8 and then 9 bytes, 17 in all, and
  // fails before the 9 arrive. The last case shows that trailers after the zero chunk count toward
  // the head bound.
  const Bound bounds[] = {
      {"a head line that never ends", "HTTP/1.1 200 OK\r\nX: " + std::string(100, 'a'), F::kHeadTooLarge},
      {"many short headers", "HTTP/1.1 200 OK\r\n" + std::string(20, 'x') + ": 1\r\n" + std::string(20, 'y') +
                                 ": 1\r\n" + std::string(20, 'z') + ": 1\r\n\r\n",
       F::kHeadTooLarge},
      {"a body to the close", "HTTP/1.1 200 OK\r\n\r\n" + std::string(17, 'b'), F::kBodyTooLarge},
      {"chunks adding up", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n9\r\n", F::kBodyTooLarge},
      {"endless trailers", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + std::string(70, 't'),
       F::kHeadTooLarge},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(b.name);
    HttpAnswerReader r(small);
    // A single Feed of the whole input must already give kFailed, without any Finish.
    EXPECT_EQ(r.Feed(b.bytes), S::kFailed);
    EXPECT_EQ(r.failure(), b.failure) << HttpAnswerFailureText(r.failure());
  }
}

TEST(HttpAnswerReader, TenMegabytesArriveAndAreRefusedAtTheCap) {
  HttpAnswerReader r;  // the default 1 MiB body cap
  r.Feed("HTTP/1.1 200 OK\r\n\r\n");
  const std::string piece(64 * 1024, 'm');
  std::size_t fed = 0;
  while (fed < (10u << 20) && r.Feed(piece) == S::kNeedsMore) fed += piece.size();
  EXPECT_EQ(r.state(), S::kFailed);
  EXPECT_EQ(r.failure(), F::kBodyTooLarge);
  // The reader fails at the cap, not after the whole 10 MiB: at most 1 MiB, which is 16 pieces,
  // was accepted before the failure.
  EXPECT_LE(fed, std::size_t{1} << 20);
}

}  // namespace
}  // namespace zorbit
