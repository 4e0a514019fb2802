#pragma once
// Room invitations and created rooms between the clients of the bundled
// server, on both YMSG ports.
//
// An invitation (service 157: 1 inviter, 118 invitee, 104 room, 117
// description) goes to every logged-in connection of the invitee (letter
// case ignored) as service 157 with 104 room, 119 inviter, 117 description.
// The inviter is the connection's logged-in id, never the packet's key 1.
// An invitation to nobody logged in is dropped.
//
// A created room (service 169, answered by the session itself with the
// room-entered reply) is listed in the directory.
#include <string>
#include <string_view>

#include "devserver/relay/room_relay.h"
#include "devserver/rooms/room_directory.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

// Service 157 as the invitee gets it; "" when it would not fit.
std::string BuildDeliveredInvite(std::string_view room, std::string_view inviter, std::string_view description);

class RoomListsRelay {
 public:
  // Both must outlive the relay.
  RoomListsRelay(RoomRelay& connections, RoomDirectory& directory)
      : connections_(connections), directory_(directory) {}
  RoomListsRelay(const RoomListsRelay&) = delete;
  RoomListsRelay& operator=(const RoomListsRelay&) = delete;

  void Attach(YmsgSession& session);
  // An invitation from `inviter` to every connection of `invitee`. Returns
  // how many connections it was written to.
  int InjectInvite(std::string_view invitee, std::string_view inviter, std::string_view room,
                   std::string_view description);

 private:
  RoomRelay& connections_;
  RoomDirectory& directory_;
};

}  // namespace zorbit::devserver
