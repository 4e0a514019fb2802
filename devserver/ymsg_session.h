#pragma once
// One client connection to the bundled server's YMSG ports, as plain logic:
// bytes in, bytes out. The same class plays the messenger port (challenge /
// response login) and the DHTML chat port (web-cookie login, service 30);
// after the login both answer chat online, join room, go to user, chat
// logoff and room messages alike, and pass on private messages and typing
// notices. Every packet is read by walking its
// key/value pairs (YmsgPairs), never by searching for a key's text.
//
// Received bytes are cut into packets with the client's own framing; bytes
// that do not start a packet are skipped up to the next "YMSG", and a
// connection never holds more than one packet's worth of unread bytes.
#include <functional>
#include <string>
#include <string_view>

#include "devserver/accounts.h"
#include "devserver/room_model.h"
#include "devserver/ymsg_pairs.h"

namespace zorbit::devserver {

enum class ChatPort { kMessenger, kDhtml };

class YmsgSession {
 public:
  YmsgSession(ChatPort port, const Accounts& accounts, RoomModel& rooms);
  ~YmsgSession();
  YmsgSession(const YmsgSession&) = delete;
  YmsgSession& operator=(const YmsgSession&) = delete;

  // A room message (service 168) this logged-in client sent: its text
  // (key 117) and kind ("1" line, "2" emote). The session's own id and room
  // are what count, never the packet's.
  using RoomLineHandler = std::function<void(const YmsgSession& from, std::string_view text,
                                             std::string_view kind)>;
  void SetRoomLineHandler(RoomLineHandler handler) { on_room_line_ = std::move(handler); }
  // A private message (service 6 or 32, whichever port) this logged-in
  // client sent: its target (key 5) and text (key 14). The sender is the
  // session's id, never the packet's keys 0, 1 or 4.
  using PrivateMessageHandler =
      std::function<void(const YmsgSession& from, std::string_view to, std::string_view text)>;
  void SetPrivateMessageHandler(PrivateMessageHandler handler) { on_private_message_ = std::move(handler); }
  // A typing notice (service 75 with 49 = "TYPING") this logged-in client
  // sent: its target (key 5) and state (key 13, "1" typing, "0" stopped).
  using TypingHandler = std::function<void(const YmsgSession& from, std::string_view to, std::string_view state)>;
  void SetTypingHandler(TypingHandler handler) { on_typing_ = std::move(handler); }
  // Called once this client has logged in (either port); what it returns
  // is sent right after the login reply (the buddy list, presence).
  using LoginHandler = std::function<std::string(const YmsgSession& who)>;
  void SetLoginHandler(LoginHandler handler) { on_login_ = std::move(handler); }
  // A buddy packet this logged-in client sent (131 add, 132 remove, 85
  // list); what it returns is the answer to this client.
  using BuddyHandler = std::function<std::string(const YmsgSession& from, int service, const YmsgPairs& pairs)>;
  void SetBuddyHandler(BuddyHandler handler) { on_buddy_ = std::move(handler); }

  // A room invitation (service 157) this logged-in client sent: the
  // invitee (key 118), the room (104) and the description (117).
  using InviteHandler = std::function<void(const YmsgSession& from, std::string_view invitee,
                                           std::string_view room, std::string_view description)>;
  void SetInviteHandler(InviteHandler handler) { on_invite_ = std::move(handler); }
  // A room this logged-in client created (service 169) and entered: its
  // category (key 128), its name as the model holds it and whether it is
  // private (126 = "4").
  using CreateRoomHandler = std::function<void(const YmsgSession& from, std::string_view category,
                                               std::string_view room, bool is_private)>;
  void SetCreateRoomHandler(CreateRoomHandler handler) { on_create_room_ = std::move(handler); }

  // A webcam packet this logged-in client sent (80 view request or start,
  // 79 invitation); what it returns is the answer to this client.
  using WebcamHandler = std::function<std::string(const YmsgSession& from, int service, const YmsgPairs& pairs)>;
  void SetWebcamHandler(WebcamHandler handler) { on_webcam_ = std::move(handler); }

  // Takes received bytes; returns what to send back (possibly nothing).
  std::string Feed(std::string_view bytes);

  bool logged_in() const { return !id_.empty(); }
  const std::string& id() const { return id_; }
  ChatPort port() const { return port_; }
  // The challenge of the pending messenger login (tests).
  const std::string& challenge() const { return challenge_; }

  // Service numbers the server answers with.
  static constexpr int kBuddiesOnline = 1;
  static constexpr int kBuddyOffline = 2;
  static constexpr int kBuddyRequest = 15;
  static constexpr int kBuddyList = 85;
  static constexpr int kAddBuddy = 131;
  static constexpr int kRemoveBuddy = 132;
  static constexpr int kMessage = 6;
  static constexpr int kMessageAlt = 32;  // the DHTML form of a private message
  static constexpr int kNotify = 75;
  static constexpr int kWebLogin = 30;
  static constexpr int kLoginResponse = 84;
  static constexpr int kLoginRequest = 87;
  static constexpr int kChatOnline = 150;
  static constexpr int kGotoUser = 151;
  static constexpr int kJoinRoom = 152;
  static constexpr int kChatLogoff = 160;
  static constexpr int kRoomMessage = 168;
  static constexpr int kRoomInvite = 157;
  static constexpr int kCreateRoom = 169;
  static constexpr int kWebcamInvite = 79;
  static constexpr int kWebcam = 80;

 private:
  std::string Handle(std::string_view packet);
  std::string OnLoginRequest(const YmsgPairs& pairs);
  std::string OnLoginResponse(const YmsgPairs& pairs);
  std::string OnWebLogin(const YmsgPairs& pairs);
  std::string OnChatOnline();
  std::string OnJoinRoom(std::string_view room);
  std::string OnGotoUser(const YmsgPairs& pairs);
  void OnRoomMessage(const YmsgPairs& pairs);
  void OnNotify(const YmsgPairs& pairs);
  std::string OnCreateRoom(const YmsgPairs& pairs);
  std::string Refusal() const;
  std::string Packet(int service, std::string_view status,
                     const std::initializer_list<std::pair<std::string_view, std::string_view>>& pairs) const;

  ChatPort port_;
  const Accounts& accounts_;
  RoomModel& rooms_;
  std::string in_;
  std::string pending_id_;  // id of the login request awaiting its response
  std::string challenge_;
  std::string id_;          // logged-in id (lower case)
  std::string session_;     // four bytes
  RoomLineHandler on_room_line_;
  PrivateMessageHandler on_private_message_;
  TypingHandler on_typing_;
  LoginHandler on_login_;
  BuddyHandler on_buddy_;
  InviteHandler on_invite_;
  CreateRoomHandler on_create_room_;
  WebcamHandler on_webcam_;
};

}  // namespace zorbit::devserver
