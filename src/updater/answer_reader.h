#pragma once
// The updater's reader of one HTTP answer whose body is to be installed.
// Incremental (bytes go in as they arrive, in any pieces) and strict:
//  - the status line must be "HTTP/1.0 NNN" or "HTTP/1.1 NNN" (a reason may
//    follow), read whole however it was cut;
//  - the head is at most kMaxHead bytes; header names match without regard
//    to letter case;
//  - a "200" answer must carry a Content-Length of digits only (no
//    overflow; repeated copies must agree) no larger than the caller's cap;
//  - any Transfer-Encoding, and any Content-Encoding but "identity", is
//    refused: only the plain bytes are ever installed;
//  - the body goes to the sink as it arrives; the answer is complete only
//    when the server has closed after exactly Content-Length bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zorbitupdate {

enum class AnswerState { kNeedsMore, kComplete, kFailed };

class AnswerReader {
 public:
  static constexpr std::size_t kMaxHead = 16 * 1024;

  // `sink` takes body bytes in order; it returns false to stop (a write
  // failed). `max_body`: the largest Content-Length accepted.
  AnswerReader(std::function<bool(std::string_view)> sink, std::uint64_t max_body);

  AnswerState Feed(std::string_view bytes);
  // The server closed the connection.
  AnswerState Finish();

  AnswerState state() const { return state_; }
  // Why it failed, as the window shows it.
  const std::string& error() const { return error_; }
  bool head_done() const { return head_done_; }
  int status() const { return status_; }
  std::uint64_t length() const { return length_; }
  std::uint64_t received() const { return received_; }

 private:
  AnswerState Fail(std::string why);
  bool ReadHead(std::string_view head);
  bool ReadHeader(std::string_view line, bool& have_length);

  std::function<bool(std::string_view)> sink_;
  std::uint64_t max_body_;
  AnswerState state_ = AnswerState::kNeedsMore;
  std::string error_;
  std::string head_;  // until the blank line
  bool head_done_ = false;
  int status_ = 0;
  std::uint64_t length_ = 0;
  std::uint64_t received_ = 0;
};

}  // namespace zorbitupdate
