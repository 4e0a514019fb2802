#pragma once
// Webcam tokens and invitations between the clients of the bundled server,
// on both YMSG ports.
//
// A view request (service 80 with 5 = the user to view) is answered with
// service 80: 5 that user, 61 a fresh token. A start packet (service 80
// with 11, and no 5) is answered the same way for the sender's own camera.
// An invitation (service 79: 15 inviter, 4 invitee) goes to every
// logged-in connection of the invitee (letter case ignored) as service 79
// with 4 the inviter (the connection's logged-in id, never the packet's
// key 15) and 5 the invitee. The relay keeps the latest tokens and
// invitations it handled (tests).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "devserver/relay/room_relay.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

class WebcamRelay {
 public:
  static constexpr std::size_t kKept = 64;

  struct Token {
    std::string asker, camera, token;  // camera: whose camera it opens
  };
  struct Invitation {
    std::string inviter, invitee;
    int reached = 0;  // connections it was written to
  };

  // `connections` must outlive the relay.
  explicit WebcamRelay(RoomRelay& connections) : connections_(connections) {}
  WebcamRelay(const WebcamRelay&) = delete;
  WebcamRelay& operator=(const WebcamRelay&) = delete;

  void Attach(YmsgSession& session);

  const std::deque<Token>& tokens() const { return tokens_; }
  const std::deque<Invitation>& invitations() const { return invitations_; }

 private:
  std::string OnPacket(const YmsgSession& from, int service, const YmsgPairs& pairs);

  RoomRelay& connections_;
  std::deque<Token> tokens_;
  std::deque<Invitation> invitations_;
};

}  // namespace zorbit::devserver
