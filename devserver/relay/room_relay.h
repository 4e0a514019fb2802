#pragma once
// Room chat relay of the bundled server: a room message (service 168) that a
// logged-in client sends goes to every other client in the sender's room,
// as the room line a chat server sends (104 room, 109 sender, 117 text,
// 124 kind). The sender and the room are the server's own record of the
// connection, never the packet's fields, so a client cannot speak as
// somebody else or into a room it is not in.
//
// The relay watches the bytes each connection receives with its own copy
// of the client framing; it keeps at most one packet's worth per connection.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

class RoomRelay {
 public:
  using Writer = std::function<void(const std::string& bytes)>;

  explicit RoomRelay(const RoomModel& rooms) : rooms_(rooms) {}

  // A connection of a YMSG chat port and how to write to it.
  void Attach(const YmsgSession* session, Writer write);
  void Detach(const YmsgSession* session);
  // Bytes the connection received (its session has seen them already).
  // Returns how many clients a room line was passed to.
  int Observe(const YmsgSession* session, std::string_view bytes);

  std::size_t connections() const { return connections_.size(); }

 private:
  struct Connection {
    Writer write;
    std::string in;
  };
  int Relay(const YmsgSession* from, std::string_view packet);

  const RoomModel& rooms_;
  std::map<const YmsgSession*, Connection> connections_;
};

// The room line a chat server sends for a relayed message; empty when it
// would not fit the 16-bit length field.
std::string BuildRelayedRoomLine(std::string_view room, std::string_view sender,
                                 std::string_view text, std::string_view kind);

}  // namespace zorbit::devserver
