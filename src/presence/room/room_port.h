#pragma once
// What the other subsystems (filters, PMs, buddies, room lists, the chat
// modes, the typed commands, automation, voice) reach of the room: its
// session, joining a room, and the hooks they answer. The room subsystem
// implements it; the composition root hands it to each of them.
#include <functional>
#include <string>

namespace zorbit {

class RoomHooks;
class RoomSession;

class RoomPort {
 public:
  virtual RoomSession& session() = 0;
  virtual const RoomSession& session() const = 0;
  // Asks to join `room` (an empty name does nothing).
  virtual void JoinRoom(const std::string& room) = 0;
  // The protection filters' and the voice conference's answers to the
  // room's questions; nullptr keeps the do-nothing answers.
  virtual void SetFilters(RoomHooks* filters) = 0;
  virtual void SetVoice(RoomHooks* voice) = 0;
  // Where the room-entered handlers' "Exp Details" values go.
  virtual void SetExpDetailSink(std::function<void(const std::string&, const std::string&)> sink) = 0;

 protected:
  ~RoomPort() = default;
};

}  // namespace zorbit
