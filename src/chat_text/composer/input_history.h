#pragma once
// The input box's history: at most 20 texts, newest first, no two equal
// when letter case is ignored.
#include <cstddef>
#include <string>
#include <vector>

namespace zorbit {

class InputHistory {
 public:
  static constexpr std::size_t kMaxEntries = 20;

  // Puts the text at the top unless it is already held (case ignored);
  // the oldest entry goes when there are more than kMaxEntries. Blank
  // texts are not kept.
  void Add(const std::string& text);
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace zorbit
