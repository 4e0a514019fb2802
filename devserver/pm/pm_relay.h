#pragma once
// Private messages and typing notices between the clients of the bundled
// server, on both YMSG ports.
//
// A client's private message (service 6 from the messenger port, service 32
// from the DHTML chat port; either is taken on either port) goes to every
// logged-in connection of its target (key 5, letter case ignored), the
// sender's own included: a PM to oneself comes back, which is how the
// client times the server. Each connection gets the form its port reads:
// service 6 on the messenger port, service 32 on the DHTML chat port, with
// 4 = the sender's logged-in id (never what the packet claims), 5 = the
// target's logged-in id and 14 = the text as it was sent. A PM to an id
// nobody is logged in as is dropped without an answer.
//
// A typing notice (service 75 with 49 = "TYPING") goes the same way, as
// service 75 on either port: 4 sender, 5 target, 13 state as sent, 49
// "TYPING", 14 " ".
//
// The Inject* primitives write the same packets with whatever sender (and
// key 5) a test chooses, logged in or not.
#include <optional>
#include <string>
#include <string_view>

#include "devserver/relay/room_relay.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

// Service 6 (messenger port) or 32 (DHTML chat port): 4 sender, 5 target,
// 14 text; status 1, session field zeros. "" when it would not fit the
// 16-bit length.
std::string BuildDeliveredPm(ChatPort port, std::string_view sender, std::string_view target,
                             std::string_view text);
// Service 75: 4 sender, 5 target, 13 state, 49 "TYPING", 14 " ".
std::string BuildTypingNotice(std::string_view sender, std::string_view target, std::string_view state);

class PmRelay {
 public:
  // `connections` must outlive the relay.
  explicit PmRelay(RoomRelay& connections) : connections_(connections) {}
  PmRelay(const PmRelay&) = delete;
  PmRelay& operator=(const PmRelay&) = delete;

  // The session's private messages and typing notices are relayed from now
  // on (the session must be attached to the room relay as well).
  void Attach(YmsgSession& session);

  // A PM from `sender` to every connection of `target_id`. Returns how many
  // connections it was written to.
  int InjectPm(std::string_view target_id, std::string_view sender, std::string_view text);
  // The same, but key 5 names `claimed_target` instead of the recipient.
  int InjectPmWithTarget(std::string_view target_id, std::string_view sender, std::string_view claimed_target,
                         std::string_view text);
  // A typing notice from `sender` ("1" typing, "0" stopped, or any text).
  int InjectTyping(std::string_view target_id, std::string_view sender, std::string_view state);

 private:
  // Writes the PM to every connection of `target_id` in the form of its
  // port; key 5 is `claimed_target`, or else the connection's own id.
  int DeliverPm(std::string_view target_id, std::string_view sender,
                std::optional<std::string_view> claimed_target, std::string_view text);

  RoomRelay& connections_;
};

}  // namespace zorbit::devserver
