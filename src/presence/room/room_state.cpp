/*
 * Adds a leaver's name once, ignoring blanks, after trimming the list's greatest names past its
 * cap.
 */
#include "presence/room/room_state.h"

namespace zorbit {

void RecentLeaverList::Add(std::string_view name) {
  if (name.empty() || names_.Contains(name)) return;
  while (names_.size() > kMaxRecentLeavers) names_.Remove(names_[names_.size() - 1]);
  names_.Add(name);
}

}  // namespace zorbit
