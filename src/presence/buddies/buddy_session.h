#pragma once
// `BuddySession`: the buddy list and presence of one client, widget-free.
// It owns `OnlineBuddies` and the queue of buddy requests waiting for an
// answer, and works on the `FriendsList` it is given (the local friends
// list of the lists model, saved as "localfriends.txt"). Packets come in
// whole (header included); packets go out, lines and status texts come
// back, and list changes are told, through `BuddyPorts`.
//
// Buddy requests never block dispatch: a request is queued (one per
// requester, at most kMaxPendingRequests; the rest are dropped) and the
// owner shows the first one without a modal loop; AnswerRequest sends the
// answer and the next one comes up.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presence/buddies/online_buddies.h"
#include "protocol/packet_builders.h"
#include "state/sorted_list.h"

namespace zorbit {

inline constexpr std::size_t kMaxPendingRequests = 20;

class BuddyPorts {
 public:
  virtual ~BuddyPorts() = default;
  virtual PacketContext Context() = 0;
  virtual void SendPacket(const std::string& packet) = 0;
  // The status bar in its alert colour.
  virtual void ShowAlertStatus(const std::string& text) = 0;
  virtual void ChatLine(const std::string& text) = 0;
  // The "Online Friends" list (OnlineBuddies) changed.
  virtual void OnlineChanged() = 0;
  // The "All Friends.." list is to be refilled from FriendsList.
  virtual void FriendsChanged() = 0;
  // The queue of requests changed (its first one is the one to show).
  virtual void RequestsChanged() = 0;
  // "Auto Reject Add Buddy".
  virtual bool AutoRejectAddBuddy() = 0;
  // "localfriends.txt" in the program folder.
  virtual bool LocalFriendsFileExists() = 0;
  virtual void LoadLocalFriendsFile(SortedList& friends) = 0;
  virtual void SaveLocalFriendsFile(const SortedList& friends) = 0;
};

class BuddySession {
 public:
  BuddySession(BuddyPorts& ports, SortedList& friends);

  // --- packet handlers -------------------------------------------------
  void HandlePresence(std::string_view packet, bool chat_form);  // 1, DHTML 150
  void HandleOffline(std::string_view packet);                   // 2
  void HandleBuddyList(std::string_view packet);                 // 85
  void HandleRequest(std::string_view packet);                   // YMSG 15
  void HandleAdded(std::string_view packet);                     // 131
  void HandleRemoved(std::string_view packet);                   // 132
  void HandleCrvn(std::string_view packet);                      // CRVN 39

  // A new login: OnlineBuddies starts empty (a disconnect never clears it).
  void StartLogin();

  // --- requests --------------------------------------------------------
  const std::deque<std::string>& pendingRequests() const { return pending_; }
  // Yes: 131 (1, 7, 14 empty, 65 "chat") and 18; No: 132 (1, 7, 65 "Chat")
  // and 85. Only a requester in the queue is answered.
  bool AnswerRequest(std::string_view requester, bool accept);

  // --- the lists -------------------------------------------------------
  // The buddy test (letter case ignored).
  bool IsBuddy(std::string_view id) const { return friends_.Contains(id); }
  // Local edits: an unusable id (empty, control bytes) changes nothing.
  bool AddFriend(std::string_view id);
  bool RemoveFriend(std::string_view id);
  const SortedList& friends() const { return friends_; }
  const OnlineBuddies& online() const { return online_; }

 private:
  void AddServerFriends(const std::vector<std::string>& names);
  BuddyPorts& ports_;
  SortedList& friends_;
  OnlineBuddies online_;
  std::deque<std::string> pending_;
};

}  // namespace zorbit
