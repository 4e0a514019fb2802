#pragma once
// The log of blocked lines and filtered events ("Filtered data...."): the
// newest first, at most 40 lines.
#include <cstddef>
#include <deque>
#include <string>

namespace zorbit {

class FilterLog {
 public:
  static constexpr std::size_t kMaxLines = 40;

  void Add(std::string text) {
    lines_.push_front(std::move(text));
    if (lines_.size() > kMaxLines) lines_.pop_back();
  }
  const std::deque<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::deque<std::string> lines_;
};

}  // namespace zorbit
