#pragma once
// The session id a server hands out at login, kept as data.
//
//  - YMSG and CRVN: four bytes (YMSG bytes 16..19 of a reply, CRVN bytes
//    8..11 of the first packet received); the session field is those bytes.
//  - DHTML: three bytes (17..19 of the service-30 login reply); the session
//    field is 0x5C followed by them.
//  - Empty (before login, after a disconnect): the field is four zero bytes.
#include <string>
#include <string_view>

namespace zorbit {

class SessionId {
 public:
  SessionId() = default;

  // Take the session from a received packet. Each returns false and leaves
  // the id unchanged when the packet is too short to hold it.
  bool TakeFromYmsg(std::string_view packet);        // bytes 16..19
  bool TakeFromDhtmlLogin(std::string_view packet);  // bytes 17..19
  bool TakeFromCrvn(std::string_view packet);        // bytes 8..11

  void Clear() { bytes_.clear(); }
  bool empty() const { return bytes_.empty(); }
  // The kept bytes (0, 3 or 4 of them).
  const std::string& bytes() const { return bytes_; }

  // The four bytes written into a packet's session field.
  std::string Field() const;

  bool operator==(const SessionId&) const = default;

 private:
  std::string bytes_;
};

}  // namespace zorbit
