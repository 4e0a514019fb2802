#pragma once
// The packet-cutting loop shared by the four dispatchers.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/packet_frame.h"

namespace zorbit {

// A handler gets one whole packet, header included.
using PacketHandler = std::function<void(std::string_view packet)>;
// Selector byte -> handler; null: no entry (the packet is dropped).
using HandlerTable = std::array<const PacketHandler*, 256>;

// Dispatches every whole packet at the front of `bytes` in order, through
// `table` by the protocol's selector byte. What is left (an incomplete
// packet with everything after it, fewer bytes than a cut needs, or bytes
// that do not start with the magic) is stored in `rest`. Returns false when
// it stopped at an incomplete packet (the chat display is not trimmed then).
// `rest` must not alias `bytes`.
bool CutPackets(WireProtocol protocol, std::string_view bytes,
                const HandlerTable& table, std::string& rest);

}  // namespace zorbit
