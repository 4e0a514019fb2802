#pragma once
// Buddy lists and presence on the bundled server, on both YMSG ports.
//
// Each account keeps a buddy list in groups. After a login the client gets
// the list (service 85, key 87 "Group1:a,b\nGroup2:c\n") and the buddies of
// it who are online (service 1 list form on the messenger port, service 150
// on the DHTML chat port, whose first pair is key 1). When a user's first
// connection logs in, everyone who lists that user hears it (the single
// form of the same services); when the last one goes, they get service 2.
//
// Adding someone (a client's service 131 whose key 7 names a user who has
// not asked this client, or the web edit) puts that user in the adder's
// list and sends the user a buddy request (service 15, key 3 the adder).
// The user's answer: a 131 naming the adder accepts (both lists hold each
// other; each side gets 131 with 66 "0" when the other is online, else
// "3", and the asker the accepter's presence); a 132 refuses (the adder loses the user and gets 132: 1 adder,
// 65 "Chat", 7 the user). A 132 of anyone else removes from the own list
// and is answered the same way. A service 85 from a client is answered
// with its list.
//
// The web edit: "POST /config/set_buddygrp" (form body, .bdl the id) adds,
// "GET /config/set_buddygrp?...&.cmd=d&.bdl=ID..." removes, for the account
// the request's Cookie vouches for; "200 OK" then, 403 without a good
// cookie, 400 without an id.
//
// Test hooks: SetBuddies, BuddiesOf, and the Inject* primitives, which
// write packets with whatever content a test chooses and return how many
// connections they reached.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/accounts.h"
#include "devserver/relay/room_relay.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

class BuddyRelay {
 public:
  BuddyRelay(RoomRelay& connections, const Accounts& accounts) : connections_(connections), accounts_(accounts) {}
  BuddyRelay(const BuddyRelay&) = delete;
  BuddyRelay& operator=(const BuddyRelay&) = delete;

  // The session's logins and buddy packets are handled from now on.
  void Attach(YmsgSession& session);
  // A connection ended (after the room relay forgot it).
  void ConnectionClosed(const YmsgSession& session);

  // The web edit, when `head` (up to the blank line) asks for it.
  std::optional<std::string> AnswerWeb(std::string_view head, std::string_view body);

  // --- tests -------------------------------------------------------------
  // Replaces an account's list with the groups of a key 87 text.
  void SetBuddies(std::string_view id, std::string_view list_text);
  std::vector<std::string> BuddiesOf(std::string_view id) const;
  // The key 87 text of an account's list.
  std::string ListText(std::string_view id) const;
  // Any presence packet, as it is, to every connection of `target`.
  int InjectRaw(std::string_view target, const std::string& packet);
  // A buddy request from `from` (logged in or not).
  int InjectRequest(std::string_view target, std::string_view from);
  // `ids` online, in the list form of each connection's port.
  int InjectPresenceList(std::string_view target, const std::vector<std::string>& ids);
  int InjectOffline(std::string_view target, std::string_view id);

 private:
  struct Entry {
    std::string group;
    std::string id;  // lower case
  };
  std::string OnLogin(const YmsgSession& who);
  std::string OnBuddyPacket(const YmsgSession& from, int service, const YmsgPairs& pairs);
  // `adder` adds `target`: the list, and the request to the target.
  void Request(const std::string& adder, const std::string& target, std::string_view group);
  bool Lists(const std::string& owner, const std::string& id) const;
  void AddTo(const std::string& owner, const std::string& id, std::string_view group);
  void RemoveFrom(const std::string& owner, const std::string& id);
  bool Online(std::string_view id) const { return !connections_.SessionsOf(id).empty(); }
  std::string PresenceFor(const YmsgSession& to, const std::vector<std::string>& ids, bool list) const;
  int WriteTo(std::string_view target, const std::string& bytes);

  RoomRelay& connections_;
  const Accounts& accounts_;
  std::map<std::string, std::vector<Entry>> lists_;
  // Who asked whom: requests_[target] holds the adders still unanswered.
  std::map<std::string, std::set<std::string>> requests_;
};

}  // namespace zorbit::devserver
