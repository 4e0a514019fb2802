#pragma once
// The client-wide values of the room session.
#include <cstdint>
#include <string>
#include <string_view>

#include "state/sorted_list.h"

namespace zorbit {

// Names of users who left, sorted ignoring case. A list holding more than
// kMaxRecentLeavers names gives up its alphabetically greatest name before a
// new one is added, so it holds at most kMaxRecentLeavers + 1.
class RecentLeaverList {
 public:
  static constexpr std::size_t kMaxRecentLeavers = 300;
  void Add(std::string_view name);
  bool Contains(std::string_view name) const { return names_.Contains(name); }
  const SortedList& names() const { return names_; }
  void Clear() { names_.Clear(); }

 private:
  SortedList names_;
};

struct RoomState {
  // The room named by the latest room event (see the session for who sets
  // it); the room really entered is the own record's room.
  std::string CurrentRoom;
  bool InRoom = false;
  int UserCount = 0;        // names in the two user lists
  int ServerRoomCount = 0;  // population reported by key 108
  std::int64_t RoomSeconds = 0;
  std::string KnockTarget;
  int KnockAttempts = 0;
  std::string FollowedUser;
  bool FollowOn = false;
  bool FollowAnyLeaver = false;  // "Follow any user who leaves."
  std::string LastJoiner;
  std::string LastLeaver;
  RecentLeaverList RecentLeavers;
};

}  // namespace zorbit
