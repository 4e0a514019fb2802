/*
 * Keeps one client's buddy state in step with the messenger server: each Handle method reads its
 * packet with the buddy_packets readers, updates the friends SortedList or the OnlineBuddies set,
 * and then tells the owner through BuddyPorts which view to refresh. Buddy requests wait in the
 * pending_ queue until AnswerRequest takes one out and sends the add or remove packet. Ids are
 * compared with letter case ignored, through FoldBuddyId for the queue and the online set.
 */
#include "presence/buddies/buddy_session.h"

#include <algorithm>
#include <unordered_set>

#include "presence/buddies/buddy_packets.h"
#include "presence/buddies/buddy_texts.h"

namespace zorbit {

BuddySession::BuddySession(BuddyPorts& ports, SortedList& friends) : ports_(ports), friends_(friends) {}

void BuddySession::StartLogin() {
  // With nobody marked online there is nothing to clear, so no OnlineChanged notice is raised.
  if (online_.size() == 0) return;
  online_.Clear();
  ports_.OnlineChanged();
}

void BuddySession::HandlePresence(std::string_view packet, bool chat_form) {
  const PresenceReport report = ReadPresence(packet, chat_form);
  // One flag for the whole report, so a list of any length raises a single OnlineChanged; an id
  // already held makes Add return false and gets neither an alert nor a change.
  bool changed = false;
  for (const std::string& id : report.ids) {
    if (!online_.Add(id)) continue;
    changed = true;
    // A list arrives silently; a single buddy is told.
    if (!report.list) ports_.ShowAlertStatus(buddy_text::CameOnline(id));
  }
  if (changed) ports_.OnlineChanged();
}

void BuddySession::HandleOffline(std::string_view packet) {
  const std::string id = ReadOfflineBuddy(packet);
  // OnlineChanged only when the id was held, but the offline alert is shown either way.
  if (online_.Remove(id)) ports_.OnlineChanged();
  ports_.ShowAlertStatus(buddy_text::WentOffline(id));
}

void BuddySession::HandleBuddyList(std::string_view packet) {
  // The server's list is only taken while the own list is empty.
  if (!friends_.empty()) return;
  // The friends view is told at once, and again after each of the fills below.
  ports_.FriendsChanged();
  const bool dhtml = ports_.Context().mode == ConnectionMode::kDhtml;
  // In DHTML mode a saved localfriends.txt takes the place of the packet's list; key 87 is then
  // never read.
  if (dhtml && ports_.LocalFriendsFileExists()) {
    ports_.LoadLocalFriendsFile(friends_);
    ports_.FriendsChanged();
    return;
  }
  if (const auto text = ReadBuddyListText(packet)) {
    // One sort of the whole list, not one insertion per id.
    friends_ = SortedList(ParseBuddyListText(*text));
    ports_.FriendsChanged();
  }
  // In DHTML mode with no file yet, the list just built is written (empty when key 87 was
  // missing), so later DHTML logins load it from the file.
  if (dhtml && !ports_.LocalFriendsFileExists()) ports_.SaveLocalFriendsFile(friends_);
}

void BuddySession::HandleRequest(std::string_view packet) {
  if (ports_.AutoRejectAddBuddy()) return;
  const std::string requester = ReadBuddyRequest(packet);
  if (requester.empty()) return;
  // "Alice" and "alice" fold to one key and count as one requester; with 20 already waiting a new
  // requester is dropped and no notice is raised.
  const std::string key = FoldBuddyId(requester);
  const bool queued =
      std::any_of(pending_.begin(), pending_.end(), [&](const std::string& r) { return FoldBuddyId(r) == key; });
  if (queued || pending_.size() >= kMaxPendingRequests) return;
  pending_.push_back(requester);
  ports_.RequestsChanged();
}

bool BuddySession::AnswerRequest(std::string_view requester, bool accept) {
  const std::string key = FoldBuddyId(requester);
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [&](const std::string& r) { return FoldBuddyId(r) == key; });
  if (it == pending_.end()) return false;
  // Copied before the erase invalidates the iterator; the answer uses the id as queued, in its
  // original letter case.
  const std::string id = *it;
  pending_.erase(it);
  const PacketContext ctx = ports_.Context();
  ports_.SendPacket(accept ? BuildAddBuddy(ctx, id, "chat") : BuildRemoveBuddy(ctx, id, "Chat"));
  ports_.RequestsChanged();
  return true;
}

void BuddySession::HandleAdded(std::string_view packet) {
  const BuddyAddedReply reply = ReadBuddyAdded(packet);
  // Only a buddy not yet on the list is taken: state "3" adds to friends only, "0" also marks the
  // buddy online; any other state adds nothing, though FriendsChanged still fires.
  if (!reply.buddy.empty() && !friends_.Contains(reply.buddy)) {
    if (reply.state == "3") {
      friends_.Add(reply.buddy);
    } else if (reply.state == "0") {
      friends_.Add(reply.buddy);
      if (online_.Add(reply.buddy)) ports_.OnlineChanged();
    }
  }
  ports_.FriendsChanged();
}

void BuddySession::HandleRemoved(std::string_view packet) {
  const std::string buddy = ReadBuddyRemoved(packet);
  // The online set is touched only when the buddy was on the friends list.
  if (!buddy.empty() && friends_.Remove(buddy)) {
    if (online_.Remove(buddy)) ports_.OnlineChanged();
  }
  ports_.FriendsChanged();
}

void BuddySession::HandleCrvn(std::string_view packet) {
  const CrvnBuddyAction a = ReadCrvnBuddyAction(packet);
  // A blank action means a plain server message: success and error lines are each shown when
  // present. A non-blank action has a first character, which front() then reads.
  if (a.action.find_first_not_of(" \t\r\n") == std::string::npos) {
    if (a.success) ports_.ChatLine(buddy_text::kServerSuccess + *a.success);
    if (a.error) ports_.ChatLine(buddy_text::kServerError + *a.error);
    return;
  }
  bool online_changed = false;
  // Only the first character picks the action; any other character changes nothing.
  switch (a.action.front()) {
    case '1':
      AddServerFriends(SplitCrvnNames(a.argument));
      ports_.FriendsChanged();
      break;
    case '2':
      // Counts as a change when the old set was non-empty or any name is added, so replacing a
      // non-empty set with the same names still notifies.
      online_changed = online_.size() != 0;
      online_.Clear();
      for (const std::string& name : SplitCrvnNames(a.argument)) online_changed |= online_.Add(name);
      break;
    case '3':
      if (const auto name = CleanBuddyName(a.argument)) online_changed = online_.Add(*name);
      break;
    case '4':
      if (const auto name = CleanBuddyName(a.argument)) online_changed = online_.Remove(*name);
      break;
    default:
      break;
  }
  if (online_changed) ports_.OnlineChanged();
}

void BuddySession::AddServerFriends(const std::vector<std::string>& names) {
  // The server adds at most up to the size its whole list may have (the
  // list packet's cap), so repeated packets cannot grow the list and its
  // file without end; the names are merged with one sort, not inserted
  // one by one into the sorted list.
  if (friends_.size() >= kMaxBuddyListIds) return;
  // Example: 4998 friends give room 2; of five new names the first two are appended, then 2 >= 2
  // stops the loop.
  const std::size_t room = kMaxBuddyListIds - friends_.size();
  std::vector<std::string> merged = friends_.lines();
  std::unordered_set<std::string> batch;
  for (const std::string& name : names) {
    if (merged.size() - friends_.size() >= room) break;
    // Skips names already on the list and repeats within this batch, compared folded, so "Bob"
    // then "bob" adds one name.
    if (friends_.Contains(name) || !batch.insert(FoldBuddyId(name)).second) continue;
    merged.push_back(name);
  }
  // The list is rebuilt with one sort only when something was appended.
  if (merged.size() != friends_.size()) friends_ = SortedList(merged);
}

bool BuddySession::AddFriend(std::string_view id) {
  // False for an id CleanBuddyName rejects or one friends_.Add refuses; FriendsChanged only on
  // success.
  const auto name = CleanBuddyName(id);
  if (!name || !friends_.Add(*name)) return false;
  ports_.FriendsChanged();
  return true;
}

bool BuddySession::RemoveFriend(std::string_view id) {
  const auto name = CleanBuddyName(id);
  if (!name || !friends_.Remove(*name)) return false;
  ports_.FriendsChanged();
  return true;
}

}  // namespace zorbit
