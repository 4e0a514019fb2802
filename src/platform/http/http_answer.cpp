/*
 * Runs HttpAnswerReader as a phase machine: Feed appends received bytes to in_, Run moves phase_
 * through the status line, headers, one body form and trailers while whole units are available,
 * and Compact then drops the taken prefix so pos_ is 0 between calls. StartBody chooses the body
 * form when the blank line ends the head: none, chunked, Content-Length, or up to the close. Every
 * failure goes through Fail, which fixes state_ at kFailed and discards buffered input; later Feed
 * and Finish calls only return the stored state.
 */
#include "platform/http/http_answer.h"

#include <algorithm>
#include <limits>

namespace zorbit {
namespace {

// A chunk-size line longer than this is no chunk-size line.
constexpr std::size_t kMaxChunkLine = 1024;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// RFC 9110 token characters (header names).
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits only, at least one, no overflow of unsigned long long.
bool ParseDecimal(std::string_view text, unsigned long long& out) {
  if (text.empty()) return false;
  unsigned long long n = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    const unsigned d = static_cast<unsigned>(c - '0');
    // n * 10 + d fits only while n <= (max - d) / 10. For "18446744073709551616" the last digit
    // meets n = 1844674407370955161, above (max - 6) / 10 = 1844674407370955160, so it fails;
    // "...615" passes.
    if (n > (std::numeric_limits<unsigned long long>::max() - d) / 10) return false;
    n = n * 10 + d;
  }
  out = n;
  return true;
}

}  // namespace

const char* HttpAnswerFailureText(HttpAnswerFailure failure) {
  switch (failure) {
    case HttpAnswerFailure::kNone: return "none";
    case HttpAnswerFailure::kBadStatusLine: return "bad status line";
    case HttpAnswerFailure::kHeadTooLarge: return "head too large";
    case HttpAnswerFailure::kBadHeader: return "bad header";
    case HttpAnswerFailure::kBadContentLength: return "bad Content-Length";
    case HttpAnswerFailure::kUnsupportedCoding: return "unsupported coding";
    case HttpAnswerFailure::kBodyTooLarge: return "body too large";
    case HttpAnswerFailure::kBadChunk: return "bad chunk";
    case HttpAnswerFailure::kTruncated: return "truncated";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

HttpAnswerReader::HttpAnswerReader(HttpAnswerLimits limits) : limits_(limits) {}

// Clearing in_ and pos_ drops everything buffered, so no later step can parse it.
HttpAnswerState HttpAnswerReader::Fail(HttpAnswerFailure failure) {
  failure_ = failure;
  state_ = HttpAnswerState::kFailed;
  phase_ = Phase::kDone;
  in_.clear();
  pos_ = 0;
  return state_;
}

HttpAnswerState HttpAnswerReader::Feed(std::string_view bytes) {
  // A settled answer is not buffered further, so in_ stops growing.
  if (state_ != HttpAnswerState::kNeedsMore) return state_;
  in_.append(bytes);
  const HttpAnswerState s = Run();
  // scanned_ counts from pos_, so it stays valid when Compact moves pos_ back to 0.
  Compact();
  return s;
}

HttpAnswerState HttpAnswerReader::Finish() {
  if (state_ != HttpAnswerState::kNeedsMore) return state_;
  // Only a body that runs to the close ends here; any other phase, including mid-head, is
  // truncation.
  if (phase_ == Phase::kBodyToClose) {
    phase_ = Phase::kDone;
    state_ = HttpAnswerState::kComplete;
    return state_;
  }
  return Fail(HttpAnswerFailure::kTruncated);
}

// Linear search in arrival order, so a repeated header yields its first copy.
const std::string* HttpAnswerReader::Header(std::string_view name) const {
  for (const auto& [n, v] : headers_) {
    if (EqualsNoCase(n, name)) return &v;
  }
  return nullptr;
}

void HttpAnswerReader::Compact() {
  if (pos_ == 0) return;
  in_.erase(0, pos_);
  pos_ = 0;
}

bool HttpAnswerReader::TakeLine(std::string_view& line) {
  // A line arriving a byte at a time is searched once, not once per byte.
  const std::size_t nl = in_.find('\n', pos_ + scanned_);
  if (nl == std::string::npos) {
    scanned_ = in_.size() - pos_;
    return false;
  }
  scanned_ = 0;
  std::string_view l(in_.data() + pos_, nl - pos_);
  // Both CR LF and a bare LF end a line; only one CR is stripped.
  if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  line = l;
  // The view points into in_ and is used before the next append or Compact.
  pos_ = nl + 1;
  return true;
}

bool HttpAnswerReader::ReadStatusLine(std::string_view line) {
  // "HTTP/1.x NNN" then, optionally, a blank and the reason.
  if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || !IsDigit(line[7]) || line[8] != ' ') return false;
  if (!IsDigit(line[9]) || !IsDigit(line[10]) || !IsDigit(line[11])) return false;
  if (line.size() > 12 && line[12] != ' ') return false;
  status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
  // Three digits bound the code at 999; 000..099 are refused.
  if (status_ < 100) return false;
  reason_ = std::string(line.size() > 13 ? line.substr(13) : std::string_view());
  return true;
}

bool HttpAnswerReader::ReadHeaderLine(std::string_view line) {
  // A folded continuation line (obsolete) or a line without a name is refused.
  const std::size_t colon = line.find(':');
  // A folded line starting with a blank fails below, since a blank is no token character.
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view name = line.substr(0, colon);
  if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return false;
  // Only the value is trimmed: "Name : v" is refused for the blank in the name.
  const std::string_view value = TrimBlanks(line.substr(colon + 1));
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    // Control bytes other than tab are refused; bytes from 0x80 up pass.
    if ((u < 0x20 && c != '\t') || u == 0x7F) return false;
  }
  headers_.emplace_back(std::string(name), std::string(value));
  return true;
}

HttpAnswerState HttpAnswerReader::StartBody() {
  // Answers that never carry a body.
  if (status_ < 200 || status_ == 204 || status_ == 304) {
    phase_ = Phase::kDone;
    return state_ = HttpAnswerState::kComplete;
  }
  bool chunked = false;
  for (const auto& [name, value] : headers_) {
    if (EqualsNoCase(name, "Content-Encoding")) {
      const std::string_view v = TrimBlanks(value);
      // An empty Content-Encoding value is accepted.
      if (!v.empty() && !EqualsNoCase(v, "identity")) return Fail(HttpAnswerFailure::kUnsupportedCoding);
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
      // A list of codings: "identity" is nothing, "chunked" must be the last.
      std::string_view rest = value;
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view coding = TrimBlanks(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (coding.empty() || EqualsNoCase(coding, "identity")) continue;
        // "gzip, chunked" fails at gzip, "chunked, chunked" at the second; chunked is shared
        // across Transfer-Encoding headers, so it may appear once in all of them.
        if (!EqualsNoCase(coding, "chunked") || chunked) return Fail(HttpAnswerFailure::kUnsupportedCoding);
        chunked = true;
      }
    }
  }
  // With chunking, Content-Length is not examined at all.
  if (chunked) {
    phase_ = Phase::kChunkSize;
    return state_;
  }
  bool have_length = false;
  unsigned long long length = 0;
  for (const auto& [name, value] : headers_) {
    if (!EqualsNoCase(name, "Content-Length")) continue;
    unsigned long long n = 0;
    if (!ParseDecimal(value, n)) return Fail(HttpAnswerFailure::kBadContentLength);
    // "Content-Length: 5" twice passes, 5 and 6 fail; a list "5, 5" fails ParseDecimal.
    if (have_length && n != length) return Fail(HttpAnswerFailure::kBadContentLength);
    have_length = true;
    length = n;
  }
  if (!have_length) {
    phase_ = Phase::kBodyToClose;
    return state_;
  }
  // Checked before any body byte, so an oversized length fails at once.
  if (length > limits_.max_body) return Fail(HttpAnswerFailure::kBodyTooLarge);
  remaining_ = length;
  if (remaining_ == 0) {
    phase_ = Phase::kDone;
    return state_ = HttpAnswerState::kComplete;
  }
  phase_ = Phase::kBodyLength;
  return state_;
}

bool HttpAnswerReader::AppendBody(std::string_view bytes) {
  // Written as a subtraction so the sum cannot overflow; body_ never exceeds max_body, so it does
  // not wrap.
  if (bytes.size() > limits_.max_body - body_.size()) return false;
  body_.append(bytes);
  return true;
}

HttpAnswerState HttpAnswerReader::Run() {
  // Each case either takes one unit and breaks to loop again, or returns when bytes are lacking.
  while (state_ == HttpAnswerState::kNeedsMore) {
    const std::size_t available = in_.size() - pos_;
    std::string_view line;
    switch (phase_) {
      case Phase::kStatus:
      case Phase::kHead: {
        const std::size_t before = pos_;
        if (!TakeLine(line)) {
          // Pending bytes of an unfinished line count too, so a head that never ends fails at
          // max_head instead of buffering without bound.
          if (head_bytes_ + available > limits_.max_head) return Fail(HttpAnswerFailure::kHeadTooLarge);
          return state_;
        }
        // The count includes the line end.
        head_bytes_ += pos_ - before;
        if (head_bytes_ > limits_.max_head) return Fail(HttpAnswerFailure::kHeadTooLarge);
        if (phase_ == Phase::kStatus) {
          if (!ReadStatusLine(line)) return Fail(HttpAnswerFailure::kBadStatusLine);
          phase_ = Phase::kHead;
        } else if (line.empty()) {
          // StartBody sets phase_ and perhaps state_ itself; the loop then goes on with the rest
          // of the same input.
          StartBody();
        } else if (!ReadHeaderLine(line)) {
          return Fail(HttpAnswerFailure::kBadHeader);
        }
        break;
      }
      case Phase::kBodyLength:
      case Phase::kChunkData: {
        if (available == 0) return state_;
        // remaining_ bounds the take: with 10 remaining and 25 available, 10 are taken and 15 stay
        // for the next phase.
        const std::size_t take = static_cast<std::size_t>(std::min<unsigned long long>(remaining_, available));
        if (!AppendBody(std::string_view(in_).substr(pos_, take))) return Fail(HttpAnswerFailure::kBodyTooLarge);
        pos_ += take;
        remaining_ -= take;
        if (remaining_ == 0) {
          if (phase_ == Phase::kChunkData) {
            phase_ = Phase::kChunkEnd;
          } else {
            phase_ = Phase::kDone;
            state_ = HttpAnswerState::kComplete;
          }
        }
        break;
      }
      case Phase::kBodyToClose:
        if (available == 0) return state_;
        // Everything received is body; the state stays kNeedsMore until Finish.
        if (!AppendBody(std::string_view(in_).substr(pos_))) return Fail(HttpAnswerFailure::kBodyTooLarge);
        pos_ = in_.size();
        return state_;
      case Phase::kChunkSize: {
        // Too long whether it came whole or in pieces (a piece may still
        // end with the line end's CR), so the verdict does not depend on
        // how the bytes were cut.
        if (!TakeLine(line)) {
          // 1024 line bytes plus a trailing CR is 1025 pending bytes, still possible; a 1026th
          // byte without LF fails.
          if (available > kMaxChunkLine + 1) return Fail(HttpAnswerFailure::kBadChunk);
          return state_;
        }
        if (line.size() > kMaxChunkLine) return Fail(HttpAnswerFailure::kBadChunk);
        // Hex digits, then optionally blanks and ";extensions".
        unsigned long long size = 0;
        std::size_t i = 0;
        for (; i < line.size() && HexValue(line[i]) >= 0; ++i) {
          // Above max_body / 16 another digit must exceed max_body: with 1048576, a size of 65537
          // already would. This also keeps size from overflowing; leading zeros leave size at 0.
          if (size > (limits_.max_body >> 4)) return Fail(HttpAnswerFailure::kBodyTooLarge);
          size = size * 16 + static_cast<unsigned>(HexValue(line[i]));
        }
        const std::string_view rest = TrimBlanks(line.substr(i));
        // i == 0 means no hex digit; "1a ; name=v" gives 26, "1a x" fails.
        if (i == 0 || (!rest.empty() && rest.front() != ';')) return Fail(HttpAnswerFailure::kBadChunk);
        // Checked against the body decoded so far, so the chunks together stay within max_body.
        if (size > limits_.max_body - body_.size()) return Fail(HttpAnswerFailure::kBodyTooLarge);
        remaining_ = size;
        // The zero-size chunk ends the data; trailers follow.
        phase_ = size == 0 ? Phase::kTrailer : Phase::kChunkData;
        break;
      }
      case Phase::kChunkEnd:
        if (!TakeLine(line)) {
          // Only CR LF or LF may follow chunk data: "ab" pending waits (then fails as a non-empty
          // line), "abc" fails at once.
          if (available > 2) return Fail(HttpAnswerFailure::kBadChunk);
          return state_;
        }
        if (!line.empty()) return Fail(HttpAnswerFailure::kBadChunk);
        phase_ = Phase::kChunkSize;
        break;
      case Phase::kTrailer: {
        const std::size_t before = pos_;
        if (!TakeLine(line)) {
          // Trailers get their own max_head budget, separate from the head's.
          if (trailer_bytes_ + available > limits_.max_head) return Fail(HttpAnswerFailure::kHeadTooLarge);
          return state_;
        }
        trailer_bytes_ += pos_ - before;
        if (trailer_bytes_ > limits_.max_head) return Fail(HttpAnswerFailure::kHeadTooLarge);
        // Trailer lines are not stored; the blank line completes the answer.
        if (line.empty()) {
          phase_ = Phase::kDone;
          state_ = HttpAnswerState::kComplete;
        }
        break;
      }
      case Phase::kDone:
        return state_;
    }
  }
  return state_;
}

}  // namespace zorbit
