#pragma once
// A list of lines kept in alphabetical order without regard to letter case,
// holding no two lines that differ only in case: adding a line equal
// (ignoring case) to one already held does nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

class SortedList {
 public:
  SortedList() = default;
  // Sorts `lines`; of lines equal ignoring case the first is kept.
  explicit SortedList(const std::vector<std::string>& lines);

  // Returns false when an equal line (ignoring case) was already held.
  bool Add(std::string_view line);
  // Removes the line equal to `line` ignoring case; false when absent.
  bool Remove(std::string_view line);
  bool Contains(std::string_view line) const;
  // Position of the line equal to `line` ignoring case, or npos.
  std::size_t IndexOf(std::string_view line) const;
  void Clear() { lines_.clear(); }

  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& operator[](std::size_t i) const { return lines_[i]; }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::vector<std::string> lines_;
};

}  // namespace zorbit
