/*
 * Copies the session bytes out of a received packet at a fixed offset for each protocol, replacing
 * what an earlier call stored. It writes them back as a four-byte packet field.
 */
#include "protocol/session_id.h"

namespace zorbit {

bool SessionId::TakeFromYmsg(std::string_view packet) {
  if (packet.size() < 20) return false;
  bytes_.assign(packet.substr(16, 4));
  return true;
}

bool SessionId::TakeFromDhtmlLogin(std::string_view packet) {
  if (packet.size() < 20) return false;
  bytes_.assign(packet.substr(17, 3));
  return true;
}

bool SessionId::TakeFromCrvn(std::string_view packet) {
  if (packet.size() < 12) return false;
  bytes_.assign(packet.substr(8, 4));
  return true;
}

std::string SessionId::Field() const {
  if (bytes_.size() == 4) return bytes_;
  // DHTML keeps three bytes, so 0x5C is put in front to fill four. Any other length, including
  // empty, gives four zero bytes.
  if (bytes_.size() == 3) return std::string("\x5C", 1) + bytes_;
  return std::string(4, '\0');
}

}  // namespace zorbit
