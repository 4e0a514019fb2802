/*
 * Wires YmsgSession callbacks to the room relay and the directory. Attach registers two handlers:
 * one turns an invitation into a service 157 packet written to the invitee's connections, the
 * other turns a created room into a directory entry. Both capture this, so the relay must outlive
 * every session it is attached to.
 */
#include "devserver/rooms/room_lists_relay.h"

#include "devserver/ymsg_status.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
std::string BuildDeliveredInvite(std::string_view room, std::string_view inviter, std::string_view description) {
  YmsgWriter w(kV12, static_cast<YmsgService>(YmsgSession::kRoomInvite), kStatusOne, kNoSession);
  w.Pair("104", room).Pair("119", inviter).Pair("117", description);
  return w.Finish();
}

void RoomListsRelay::Attach(YmsgSession& session) {
  session.SetInviteHandler([this](const YmsgSession& from, std::string_view invitee, std::string_view room,
                                  std::string_view description) { InjectInvite(invitee, from.id(), room, description); });
  session.SetCreateRoomHandler([this](const YmsgSession&, std::string_view category, std::string_view room,
                                      bool is_private) { directory_.AddCreatedRoom(category, room, is_private); });
}

int RoomListsRelay::InjectInvite(std::string_view invitee, std::string_view inviter, std::string_view room,
                                 std::string_view description) {
  const std::string invite = BuildDeliveredInvite(room, inviter, description);
  if (invite.empty()) return 0;
  int reached = 0;
  // Only writes that succeed are counted, so a failed connection is left out of the result.
  for (const YmsgSession* session : connections_.SessionsOf(invitee)) {
    if (connections_.Write(session, invite)) ++reached;
  }
  return reached;
}

}  // namespace zorbit::devserver
