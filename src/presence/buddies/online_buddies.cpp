/*
 * Implements OnlineBuddies with two views of the same ids: ids_ keeps arrival order for display,
 * folded_ holds the lower-cased keys for membership. Add, Remove and Clear change both together.
 */
#include "presence/buddies/online_buddies.h"

#include <algorithm>

#include "platform/cp1252_fold.h"

namespace zorbit {

std::string FoldBuddyId(std::string_view id) {
  std::string out(id);
  for (char& c : out) c = static_cast<char>(kCp1252Fold[static_cast<unsigned char>(c)]);
  return out;
}

bool OnlineBuddies::Add(std::string_view id) {
  if (full()) return false;
  // The folded key decides duplicates; ids_ keeps the spelling that arrived first.
  if (!folded_.insert(FoldBuddyId(id)).second) return false;
  ids_.emplace_back(id);
  return true;
}

bool OnlineBuddies::Remove(std::string_view id) {
  const std::string key = FoldBuddyId(id);
  if (folded_.erase(key) == 0) return false;
  // A linear search finds the stored spelling, whose letter case may differ from the id asked for.
  const auto it = std::find_if(ids_.begin(), ids_.end(), [&](const std::string& s) { return FoldBuddyId(s) == key; });
  if (it != ids_.end()) ids_.erase(it);
  return true;
}

bool OnlineBuddies::Contains(std::string_view id) const { return folded_.count(FoldBuddyId(id)) != 0; }

void OnlineBuddies::Clear() {
  ids_.clear();
  folded_.clear();
}

}  // namespace zorbit
