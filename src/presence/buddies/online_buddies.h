#pragma once
// `OnlineBuddies`: the ids the messenger server reported online since
// login, in the order they came. Membership ignores letter case (code page
// 1252) and is a hash look-up, so a presence list of thousands is taken in
// one pass. At most kMaxOnlineBuddies ids are held; a report beyond that is
// dropped (the server decides whom to report, and a hostile one could
// otherwise grow the list without end).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxOnlineBuddies = 5000;

class OnlineBuddies {
 public:
  explicit OnlineBuddies(std::size_t cap = kMaxOnlineBuddies) : cap_(cap) {}

  // False when already held or the list is full.
  bool Add(std::string_view id);
  // False when not held.
  bool Remove(std::string_view id);
  bool Contains(std::string_view id) const;
  void Clear();

  const std::vector<std::string>& ids() const { return ids_; }
  std::size_t size() const { return ids_.size(); }
  bool full() const { return ids_.size() >= cap_; }

 private:
  std::size_t cap_;
  std::vector<std::string> ids_;
  std::unordered_set<std::string> folded_;
};

// The id with its letters folded to lower case (code page 1252).
std::string FoldBuddyId(std::string_view id);

}  // namespace zorbit
