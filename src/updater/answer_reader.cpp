/*
 * Reads one HTTP answer that is fed in pieces of any size. Bytes gather in head_ until the blank
 * line "\r\n\r\n". ReadHead then checks the status line and, through ReadHeader, each header,
 * which sets status_ and length_. Each later body piece is counted in received_ against length_
 * and passed to the sink. Fail stores the message and sets kFailed, after which Feed and Finish
 * return that state unchanged. Finish, called when the server closes, reaches kComplete only when
 * exactly length_ body bytes have arrived.
 */
#include "answer_reader.h"

#include <algorithm>
#include <cctype>

#include "ascii_text.h"

namespace zorbitupdate {
namespace {

// The lengths are compared first because the three-iterator std::equal reads a.size() characters
// from b. tolower works on the unsigned value, so "content-length" matches "Content-Length".
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

AnswerReader::AnswerReader(std::function<bool(std::string_view)> sink, std::uint64_t max_body)
    : sink_(std::move(sink)), max_body_(max_body) {}

AnswerState AnswerReader::Fail(std::string why) {
  state_ = AnswerState::kFailed;
  error_ = std::move(why);
  return state_;
}

AnswerState AnswerReader::Feed(std::string_view bytes) {
  if (state_ != AnswerState::kNeedsMore) return state_;
  if (!head_done_) {
    // Only as much as can still belong to the head is kept.
    const std::size_t before = head_.size();
    // head_ never grows past kMaxHead + 4, room for a head of exactly kMaxHead bytes plus its
    // blank line. For example, with 16,380 bytes held and a 100-byte piece, only 8 bytes are
    // appended.
    const std::size_t take = std::min(bytes.size(), kMaxHead + 4 - before);
    head_.append(bytes.substr(0, take));
    // The search starts up to three bytes before the new piece, so a blank line cut across pieces
    // is still found, such as "\r\n\r" followed by "\n".
    const std::size_t end = head_.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
    if (end == std::string::npos || end > kMaxHead) {
      if (head_.size() > kMaxHead) return Fail("The server's answer has an oversized head.");
      return state_;
    }
    // The blank line ends within this piece; what follows it is body.
    bytes.remove_prefix(end + 4 - before);
    head_.resize(end);
    head_done_ = true;
    if (!ReadHead(head_)) return state_;
  }
  // The check runs before the addition, so received_ never exceeds length_ and the subtraction
  // cannot wrap.
  if (bytes.size() > length_ - received_) return Fail("The download is longer than its length.");
  received_ += bytes.size();
  if (!bytes.empty() && !sink_(bytes)) return Fail("The download could not be written.");
  return state_;
}

AnswerState AnswerReader::Finish() {
  if (state_ != AnswerState::kNeedsMore) return state_;
  // A close before the blank line, or before length_ body bytes, fails; extra bytes were already
  // refused in Feed.
  if (!head_done_) return Fail("The server closed the connection without an answer.");
  if (received_ < length_) return Fail("The download is shorter than its length.");
  state_ = AnswerState::kComplete;
  return state_;
}

bool AnswerReader::ReadHead(std::string_view head) {
  const std::size_t eol = head.find("\r\n");
  const std::string_view status_line = head.substr(0, eol);
  // "HTTP/1.x NNN" with an optional reason.
  const bool shape = status_line.size() >= 12 && status_line.substr(0, 7) == "HTTP/1." &&
                     (status_line[7] == '0' || status_line[7] == '1') && status_line[8] == ' ' &&
                     IsDigit(status_line[9]) && IsDigit(status_line[10]) && IsDigit(status_line[11]) &&
                     (status_line.size() == 12 || status_line[12] == ' ');
  if (!shape) return Fail("The server's answer has no valid status line."), false;
  // The three digits are already checked, so "404" gives 4*100 + 0*10 + 4.
  status_ = (status_line[9] - '0') * 100 + (status_line[10] - '0') * 10 + (status_line[11] - '0');
  bool have_length = false;
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
  // Each CRLF-separated line is one header. A folded continuation line fails, because it either
  // lacks a colon or has a blank in its name.
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    if (!ReadHeader(line, have_length)) return false;
  }
  // Headers are checked before the status, so a malformed header is reported even on a non-200
  // answer. The message quotes the code and any reason.
  if (status_ != 200) {
    return Fail("The server answered \"" + std::string(status_line.substr(9)) + "\"."), false;
  }
  if (!have_length) return Fail("The download has no length."), false;
  if (length_ > max_body_) return Fail("The download is larger than expected."), false;
  return true;
}

bool AnswerReader::ReadHeader(std::string_view line, bool& have_length) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return Fail("The server's answer has a malformed header."), false;
  const std::string_view name = line.substr(0, colon);
  for (char c : name) {
    if (c <= ' ' || c >= 127) return Fail("The server's answer has a malformed header."), false;
  }
  const std::string_view value = Trim(line.substr(colon + 1));
  if (SameNoCase(name, "Content-Length")) {
    // Digits only, at most 18 of them, so the number cannot overflow.
    if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), IsDigit)) {
      return Fail("The download's length is unreadable."), false;
    }
    std::uint64_t n = 0;
    // At most 18 digits stays below 10^18, well under the uint64_t limit of about 1.8e19.
    for (char c : value) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (have_length && n != length_) return Fail("The download's length is unreadable."), false;
    length_ = n;
    have_length = true;
  } else if (SameNoCase(name, "Transfer-Encoding")) {
    return Fail("The download is encoded; only a plain download is installed."), false;
  } else if (SameNoCase(name, "Content-Encoding") && !SameNoCase(value, "identity")) {
    return Fail("The download is compressed; only a plain download is installed."), false;
  }
  return true;
}

}  // namespace zorbitupdate
