/*
 * Cuts frames off the front of the bytes one at a time, handing each whole packet to its
 * selector's handler before cutting the next.
 */
#include "protocol/dispatch/cutting_loop.h"

namespace zorbit {

bool CutPackets(WireProtocol protocol, std::string_view bytes,
                const HandlerTable& table, std::string& rest) {
  for (;;) {
    const Frame f = NextFrame(protocol, bytes);
    if (f.status == FrameStatus::kNeedMore) {
      rest.assign(bytes);
      return false;
    }
    if (f.status == FrameStatus::kNoPacket) break;
    const std::string_view packet = bytes.substr(0, f.length);
    bytes.remove_prefix(f.length);
    // A null table entry or an empty handler drops the packet silently.
    if (const PacketHandler* h = table[f.selector]; h != nullptr && *h) (*h)(packet);
  }
  rest.assign(bytes);
  return true;
}

}  // namespace zorbit
