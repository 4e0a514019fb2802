#pragma once
// How the room session sends: the connection of the active mode. The main
// window implements it over the connection's SendPacket.
#include <string>

#include "protocol/packet_builders.h"

namespace zorbit {

class RoomSender {
 public:
  virtual ~RoomSender() = default;
  // The mode, OwnId and SessionId the builders need, as they are now.
  virtual PacketContext Context() const = 0;
  // Writes one built packet; an empty packet sends nothing.
  virtual void SendPacket(const std::string& packet) = 0;
};

}  // namespace zorbit
