#pragma once
// `HttpAnswerReader`: the one reader of HTTP answers for every web feature
// of the client. Pure and incremental: bytes go in as they arrive, in any
// pieces; it says when the answer is complete, when it failed, or that it
// needs more. Bounded everywhere:
//  - the status line must be "HTTP/1.x NNN" (an optional reason follows);
//  - the head (status line and headers) is at most `max_head` bytes;
//    header names are matched without regard to letter case;
//  - Content-Length is digits only, checked for overflow, and every copy
//    must agree;
//  - "Transfer-Encoding: chunked" bodies are decoded (chunk sizes in hex,
//    extensions ignored, trailers read and dropped); any other transfer
//    coding fails;
//  - any Content-Encoding other than "identity" fails (the client asks for
//    none and decodes none);
//  - the body is at most `max_body` bytes;
//  - an answer without length or chunking runs to the end of the
//    connection (Finish).
// 1xx, 204 and 304 answers have no body.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbit {

struct HttpAnswerLimits {
  std::size_t max_head = 16 * 1024;
  std::size_t max_body = 1024 * 1024;
};

enum class HttpAnswerState { kNeedsMore, kComplete, kFailed };

enum class HttpAnswerFailure {
  kNone,
  kBadStatusLine,
  kHeadTooLarge,
  kBadHeader,
  kBadContentLength,
  kUnsupportedCoding,  // Content-Encoding or Transfer-Encoding refused
  kBodyTooLarge,
  kBadChunk,
  kTruncated,          // the connection ended before the answer did
};

const char* HttpAnswerFailureText(HttpAnswerFailure failure);

class HttpAnswerReader {
 public:
  explicit HttpAnswerReader(HttpAnswerLimits limits = {});

  // Takes the next received bytes. Bytes after a complete answer are
  // ignored; after a failure everything is.
  HttpAnswerState Feed(std::string_view bytes);
  // The peer closed the connection: completes an answer that runs to the
  // end of the connection, fails any other one still incomplete.
  HttpAnswerState Finish();

  HttpAnswerState state() const { return state_; }
  HttpAnswerFailure failure() const { return failure_; }
  // Known once the status line has been read (0 before).
  int status() const { return status_; }
  const std::string& reason() const { return reason_; }
  // The first header of that name (letter case ignored); nullptr when none.
  const std::string* Header(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  // The (decoded) body so far.
  const std::string& body() const { return body_; }
  bool head_done() const { return phase_ > Phase::kHead; }

 private:
  enum class Phase { kStatus, kHead, kBodyLength, kBodyToClose, kChunkSize, kChunkData, kChunkEnd, kTrailer, kDone };

  HttpAnswerState Fail(HttpAnswerFailure failure);
  HttpAnswerState Run();
  // The next line of `in_` from `pos_` (without CR LF / LF), or false
  // when it has not fully arrived.
  bool TakeLine(std::string_view& line);
  bool ReadStatusLine(std::string_view line);
  bool ReadHeaderLine(std::string_view line);
  HttpAnswerState StartBody();
  bool AppendBody(std::string_view bytes);
  void Compact();

  HttpAnswerLimits limits_;
  HttpAnswerState state_ = HttpAnswerState::kNeedsMore;
  HttpAnswerFailure failure_ = HttpAnswerFailure::kNone;
  Phase phase_ = Phase::kStatus;
  std::string in_;        // received bytes not yet taken
  std::size_t pos_ = 0;   // how much of in_ is taken
  std::size_t scanned_ = 0;  // bytes after pos_ known to hold no line end
  std::size_t head_bytes_ = 0;
  std::size_t trailer_bytes_ = 0;
  int status_ = 0;
  std::string reason_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  unsigned long long remaining_ = 0;  // of the Content-Length or the chunk
};

}  // namespace zorbit
