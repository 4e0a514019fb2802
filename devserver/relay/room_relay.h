#pragma once
// What the bundled server tells the clients in a room: the room lines they
// send (service 168) and the comings and goings the room model reports
// (service 152 single joins, service 155 leaves).
//
// A room line goes to every other client in the sender's room, as the room
// line a chat server sends (104 room, 109 sender, 117 text, 124 kind). The
// sender and the room are the server's own record of the connection, never
// the packet's fields, so a client cannot speak as somebody else or into a
// room it is not in. A join is told to everyone in the room but the joiner
// (which gets the room-entered reply instead); a leave to those who stay.
//
// The relay registers itself as the model's listener for its lifetime.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

class RoomRelay : public RoomEvents {
 public:
  using Writer = std::function<void(const std::string& bytes)>;

  explicit RoomRelay(RoomModel& rooms);
  ~RoomRelay() override;
  RoomRelay(const RoomRelay&) = delete;
  RoomRelay& operator=(const RoomRelay&) = delete;

  // A connection of a YMSG chat port and how to write to it. The session's
  // room lines are relayed from now on.
  void Attach(YmsgSession* session, Writer write);
  void Detach(const YmsgSession* session);

  // A room line of `from`. Returns how many clients it was passed to.
  int Speak(const YmsgSession& from, std::string_view text, std::string_view kind);

  // RoomEvents.
  void Joined(const Room& room, const Occupant& who) override;
  void Left(const Room& room, const Occupant& who) override;

  std::size_t connections() const { return connections_.size(); }

 private:
  // Writes `bytes` to every logged-in connection in `room` except `id`'s.
  int TellRoom(const Room& room, std::string_view except_id, const std::string& bytes);

  RoomModel& rooms_;
  std::map<const YmsgSession*, Writer> connections_;
};

}  // namespace zorbit::devserver
