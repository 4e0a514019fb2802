#pragma once
// The four connection modes of the login dialog. The builders produce the
// packet form of the mode they are asked for.

namespace zorbit {

enum class ConnectionMode {
  kYmsg,   // messenger server, challenge/response login
  kDhtml,  // web cookie login, then YMSG packets with a chat server
  kYcht,   // YCHT chat protocol
  kCrvn,   // Corvane chat server
};

}  // namespace zorbit
