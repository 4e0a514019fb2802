#pragma once
// Where the connection hands the received bytes once the login handshake of
// the connection is done: the dispatcher of the mode.
#include <string>
#include <string_view>

#include "state/connection_mode.h"

namespace zorbit {

class PacketSink {
 public:
  virtual ~PacketSink() = default;
  // `bytes` start at a packet boundary. Dispatches every whole packet in
  // them in order and stores the rest (possibly nothing) in
  // `pending_input`. `bytes` never points into `pending_input`.
  virtual void Dispatch(ConnectionMode mode, std::string_view bytes,
                        std::string& pending_input) = 0;
};

}  // namespace zorbit
