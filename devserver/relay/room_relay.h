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
// The server's own roles speak through TellRoomLine, which writes whatever
// sender and room field they choose.
//
// Long runs of packets for one connection (a flood) are streams: the relay
// writes them a chunk at a time while the connection holds less than
// kStreamHighWater unsent bytes, and goes on when the connection reports
// that it sent some (Drained). So a stream of any length holds about a
// megabyte at most and never keeps the event loop for long.
//
// The relay registers itself as the model's listener for its lifetime. It
// is also where the connections are known: the private-message relay
// (pm/pm_relay.h) finds a user's connections and writes to them through it.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

// A run of packets written as the connection takes them.
struct PacketStream {
  // Appends the next packet(s) to `out`; returns false once nothing follows
  // (what it appended in that call is still written).
  std::function<bool(std::string& out)> next;
  // Called once, right after the last bytes were handed to the connection.
  std::function<void()> finished;
};

class RoomRelay : public RoomEvents {
 public:
  using Writer = std::function<void(const std::string& bytes)>;
  // Bytes written to the connection and not yet sent.
  using Queued = std::function<std::size_t()>;
  using JoinWatch = std::function<void(const Room& room, const Occupant& who)>;

  static constexpr std::size_t kStreamHighWater = 1024 * 1024;
  static constexpr std::size_t kStreamChunk = 64 * 1024;

  explicit RoomRelay(RoomModel& rooms);
  ~RoomRelay() override;
  RoomRelay(const RoomRelay&) = delete;
  RoomRelay& operator=(const RoomRelay&) = delete;

  // A connection of a YMSG chat port and how to write to it. The session's
  // room lines are relayed from now on. Without `queued` the connection
  // counts as always empty.
  void Attach(YmsgSession* session, Writer write, Queued queued = {});
  // Forgets the connection and drops its streams unfinished.
  void Detach(const YmsgSession* session);

  // A room line of `from`. Returns how many clients it was passed to.
  int Speak(const YmsgSession& from, std::string_view text, std::string_view kind);
  // A room line whose 109 is `sender` and 104 is `claimed_room`, told to
  // every client in `to` but one logged in as `sender`. Returns how many.
  int TellRoomLine(const Room& to, std::string_view claimed_room, std::string_view sender,
                   std::string_view text, std::string_view kind);

  // Queues `stream` for the connection (after its earlier streams) and
  // starts writing it. Does nothing for a connection not attached.
  void Stream(const YmsgSession* session, PacketStream stream);
  // The connection sent some of its queue: its streams go on.
  void Drained(const YmsgSession* session);
  bool Streaming(const YmsgSession* session) const;
  bool Streaming() const;

  // The logged-in connections whose user is in `room`.
  std::vector<const YmsgSession*> SessionsIn(const Room& room) const;
  // The logged-in connections of `id` (letter case ignored), in a room or
  // not.
  std::vector<const YmsgSession*> SessionsOf(std::string_view id) const;
  // Writes `bytes` to an attached connection at once (between two chunks of
  // its streams, which are whole packets). False when it is not attached.
  bool Write(const YmsgSession* session, const std::string& bytes);

  // Told of every join after the room has heard it (nullptr: nobody).
  void SetJoinWatch(JoinWatch watch) { join_watch_ = std::move(watch); }

  // RoomEvents.
  void Joined(const Room& room, const Occupant& who) override;
  void Left(const Room& room, const Occupant& who) override;

  std::size_t connections() const { return connections_.size(); }

 private:
  struct Connection {
    Writer write;
    Queued queued;
    std::deque<PacketStream> streams;
  };
  // Writes `bytes` to every logged-in connection in `room` except `id`'s.
  int TellRoom(const Room& room, std::string_view except_id, const std::string& bytes);
  void Pump(const YmsgSession* session);

  RoomModel& rooms_;
  std::map<const YmsgSession*, Connection> connections_;
  JoinWatch join_watch_;
};

}  // namespace zorbit::devserver
