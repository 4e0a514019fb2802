#include "state/sorted_list.h"

#include <algorithm>

#include "platform/file_case.h"

namespace zorbit {
namespace {

bool Less(const std::string& a, std::string_view b) { return CompareIgnoreCase(a, b) < 0; }

}  // namespace

SortedList::SortedList(const std::vector<std::string>& lines) : lines_(lines) {
  // One stable sort, then of each run of equal lines the first (in the
  // given order) stays: what adding them one by one gives, without moving
  // the list once per line.
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; });
  lines_.erase(std::unique(lines_.begin(), lines_.end(),
                           [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) == 0; }),
               lines_.end());
}

bool SortedList::Add(std::string_view line) {
  const auto it = std::lower_bound(lines_.begin(), lines_.end(), line, Less);
  if (it != lines_.end() && CompareIgnoreCase(*it, line) == 0) return false;
  lines_.insert(it, std::string(line));
  return true;
}

bool SortedList::Remove(std::string_view line) {
  const std::size_t i = IndexOf(line);
  if (i == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

bool SortedList::Contains(std::string_view line) const { return IndexOf(line) != npos; }

std::size_t SortedList::IndexOf(std::string_view line) const {
  const auto it = std::lower_bound(lines_.begin(), lines_.end(), line, Less);
  if (it == lines_.end() || CompareIgnoreCase(*it, line) != 0) return npos;
  return static_cast<std::size_t>(it - lines_.begin());
}

}  // namespace zorbit
