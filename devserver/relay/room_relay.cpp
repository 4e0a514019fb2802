#include "devserver/relay/room_relay.h"

#include "devserver/accounts.h"
#include "devserver/room_replies.h"

namespace zorbit::devserver {

RoomRelay::RoomRelay(RoomModel& rooms) : rooms_(rooms) { rooms_.SetEvents(this); }

RoomRelay::~RoomRelay() { rooms_.SetEvents(nullptr); }

void RoomRelay::Attach(YmsgSession* session, Writer write) {
  connections_[session] = std::move(write);
  session->SetRoomLineHandler([this](const YmsgSession& from, std::string_view text, std::string_view kind) {
    Speak(from, text, kind);
  });
}

void RoomRelay::Detach(const YmsgSession* session) { connections_.erase(session); }

int RoomRelay::Speak(const YmsgSession& from, std::string_view text, std::string_view kind) {
  if (!from.logged_in()) return 0;
  const Room* room = rooms_.RoomOf(from.id());
  if (!room) return 0;
  const std::string line = BuildRelayedRoomLine(room->name, from.id(), text, kind);
  if (line.empty()) return 0;
  return TellRoom(*room, from.id(), line);
}

void RoomRelay::Joined(const Room& room, const Occupant& who) {
  TellRoom(room, who.id, BuildUserJoined(room, who));
}

void RoomRelay::Left(const Room& room, const Occupant& who) {
  TellRoom(room, who.id, BuildUserLeft(room, who.id));
}

int RoomRelay::TellRoom(const Room& room, std::string_view except_id, const std::string& bytes) {
  if (bytes.empty()) return 0;
  const std::string except = LowerAscii(except_id);
  int reached = 0;
  for (auto& [session, write] : connections_) {
    if (!session->logged_in() || session->id() == except) continue;
    if (rooms_.RoomOf(session->id()) != &room) continue;
    write(bytes);
    ++reached;
  }
  return reached;
}

}  // namespace zorbit::devserver
