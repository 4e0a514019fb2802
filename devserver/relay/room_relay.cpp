/*
 * Registers itself as the room model's event sink, so joins and leaves in the model become
 * packets. It keeps a map from each attached session to its writer, optional queued-bytes probe
 * and queue of packet streams. Room lines go to every logged-in session in the same room,
 * excluding the sender's id. SessionsOf finds the sessions of a lowercased id for the PM relay.
 * Stream and Pump feed long output in chunks, pausing while the connection's queue is above the
 * high-water mark until Drained resumes them.
 */
#include "devserver/relay/room_relay.h"

#include "devserver/accounts.h"
#include "devserver/room_replies.h"

namespace zorbit::devserver {

RoomRelay::RoomRelay(RoomModel& rooms) : rooms_(rooms) { rooms_.SetEvents(this); }

// Unregisters so the model never calls back into a destroyed relay.
RoomRelay::~RoomRelay() { rooms_.SetEvents(nullptr); }

void RoomRelay::Attach(YmsgSession* session, Writer write, Queued queued) {
  // Attaching a session again replaces its writer and probe and drops any streams still queued for
  // it.
  connections_[session] = Connection{std::move(write), std::move(queued), {}};
  session->SetRoomLineHandler([this](const YmsgSession& from, std::string_view text, std::string_view kind) {
    Speak(from, text, kind);
  });
}

void RoomRelay::Detach(const YmsgSession* session) { connections_.erase(session); }

int RoomRelay::Speak(const YmsgSession& from, std::string_view text, std::string_view kind) {
  // A session that is not logged in, or is in no room, gets 0 and nothing is sent.
  if (!from.logged_in()) return 0;
  const Room* room = rooms_.RoomOf(from.id());
  if (!room) return 0;
  const std::string line = BuildRelayedRoomLine(room->name, from.id(), text, kind);
  // An empty line is one the builder could not fit, so it is dropped rather than sent cut.
  if (line.empty()) return 0;
  return TellRoom(*room, from.id(), line);
}

int RoomRelay::TellRoomLine(const Room& to, std::string_view claimed_room, std::string_view sender,
                            std::string_view text, std::string_view kind) {
  // The packet names `claimed_room` but goes only to occupants of `to`, and the session logged in
  // as `sender` does not hear it.
  return TellRoom(to, sender, BuildRelayedRoomLine(claimed_room, sender, text, kind));
}

void RoomRelay::Joined(const Room& room, const Occupant& who) {
  // The joiner's own id is excluded, so it never gets its own join notice. The watcher runs after
  // the room is told.
  TellRoom(room, who.id, BuildUserJoined(room, who));
  if (join_watch_) join_watch_(room, who);
}

void RoomRelay::Left(const Room& room, const Occupant& who) {
  TellRoom(room, who.id, BuildUserLeft(room, who.id));
}

int RoomRelay::TellRoom(const Room& room, std::string_view except_id, const std::string& bytes) {
  if (bytes.empty()) return 0;
  // Session ids are compared in lowercase; for example, "Alice" excludes the session whose id is
  // "alice".
  const std::string except = LowerAscii(except_id);
  int reached = 0;
  for (auto& [session, connection] : connections_) {
    if (!session->logged_in() || session->id() == except) continue;
    // Rooms are compared by address, so this relies on RoomOf returning the model's own Room
    // object.
    if (rooms_.RoomOf(session->id()) != &room) continue;
    connection.write(bytes);
    ++reached;
  }
  return reached;
}

std::vector<const YmsgSession*> RoomRelay::SessionsIn(const Room& room) const {
  std::vector<const YmsgSession*> in;
  for (const auto& [session, connection] : connections_) {
    if (session->logged_in() && rooms_.RoomOf(session->id()) == &room) in.push_back(session);
  }
  return in;
}

std::vector<const YmsgSession*> RoomRelay::SessionsOf(std::string_view id) const {
  const std::string lower = LowerAscii(id);
  std::vector<const YmsgSession*> of;
  // An empty id matches no session, even one whose stored id is empty.
  if (lower.empty()) return of;
  for (const auto& [session, connection] : connections_) {
    if (session->logged_in() && session->id() == lower) of.push_back(session);
  }
  return of;
}

bool RoomRelay::Write(const YmsgSession* session, const std::string& bytes) {
  const auto it = connections_.find(session);
  if (it == connections_.end()) return false;
  it->second.write(bytes);
  return true;
}

void RoomRelay::Stream(const YmsgSession* session, PacketStream stream) {
  const auto it = connections_.find(session);
  // A stream with no `next` function is ignored, and so is one for a session that is not attached.
  if (it == connections_.end() || !stream.next) return;
  it->second.streams.push_back(std::move(stream));
  Pump(session);
}

void RoomRelay::Drained(const YmsgSession* session) { Pump(session); }

bool RoomRelay::Streaming(const YmsgSession* session) const {
  const auto it = connections_.find(session);
  return it != connections_.end() && !it->second.streams.empty();
}

bool RoomRelay::Streaming() const {
  for (const auto& [session, connection] : connections_) {
    if (!connection.streams.empty()) return true;
  }
  return false;
}

void RoomRelay::Pump(const YmsgSession* session) {
  for (;;) {
    const auto it = connections_.find(session);
    if (it == connections_.end() || it->second.streams.empty()) return;
    Connection& c = it->second;
    // Stops while the writer's queue is at or above kStreamHighWater; Drained calls Pump again to
    // resume.
    if (c.queued && c.queued() >= kStreamHighWater) return;
    std::string chunk;
    bool more = true;
    while (more && chunk.size() < kStreamChunk) more = c.streams.front().next(chunk);
    if (!chunk.empty()) c.write(chunk);
    // The loop goes round again rather than writing further here, so the connection lookup and
    // high-water check are redone before the next chunk.
    if (more) continue;
    // Taken out before the call: the callback may start another stream.
    auto finished = std::move(c.streams.front().finished);
    c.streams.pop_front();
    // The callback may start another stream or detach the session. The next iteration looks the
    // connection up again and handles either case.
    if (finished) finished();
  }
}

}  // namespace zorbit::devserver
