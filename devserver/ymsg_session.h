#pragma once
// One client connection to the bundled server's YMSG ports, as plain logic:
// bytes in, bytes out. The same class plays the messenger port (challenge /
// response login) and the DHTML chat port (web-cookie login, service 30);
// after the login both answer chat online and join room alike.
//
// Received bytes are cut into packets with the client's own framing; bytes
// that do not start a packet are skipped up to the next "YMSG", and a
// connection never holds more than one packet's worth of unread bytes.
#include <string>
#include <string_view>

#include "devserver/accounts.h"
#include "devserver/room_model.h"

namespace zorbit::devserver {

enum class ChatPort { kMessenger, kDhtml };

class YmsgSession {
 public:
  YmsgSession(ChatPort port, const Accounts& accounts, RoomModel& rooms);
  ~YmsgSession();
  YmsgSession(const YmsgSession&) = delete;
  YmsgSession& operator=(const YmsgSession&) = delete;

  // Takes received bytes; returns what to send back (possibly nothing).
  std::string Feed(std::string_view bytes);

  bool logged_in() const { return !id_.empty(); }
  const std::string& id() const { return id_; }
  // The challenge of the pending messenger login (tests).
  const std::string& challenge() const { return challenge_; }

  // Service numbers the server answers with.
  static constexpr int kBuddiesOnline = 1;
  static constexpr int kWebLogin = 30;
  static constexpr int kLoginResponse = 84;
  static constexpr int kLoginRequest = 87;
  static constexpr int kChatOnline = 150;
  static constexpr int kJoinRoom = 152;
  static constexpr int kChatLogoff = 160;

 private:
  std::string Handle(std::string_view packet);
  std::string OnLoginRequest(std::string_view payload);
  std::string OnLoginResponse(std::string_view payload);
  std::string OnWebLogin(std::string_view payload);
  std::string OnChatOnline();
  std::string OnJoinRoom(std::string_view payload);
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
};

}  // namespace zorbit::devserver
