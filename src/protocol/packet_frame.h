#pragma once
// Cutting whole packets out of a received byte stream: the framing numbers
// of the three protocols and one helper that the dispatchers' cutting loop
// can use.
#include <cstddef>
#include <string_view>

namespace zorbit {

enum class WireProtocol { kYmsg, kYcht, kCrvn };

struct FrameLayout {
  std::string_view magic;      // bytes 0..3
  std::size_t min_bytes;       // fewer bytes: no cut is tried
  std::size_t length_offset;   // big-endian 16-bit payload length
  std::size_t header_size;     // whole packet = payload length + this
  std::size_t selector_offset; // the byte that selects the handler
};

// YMSG: 10, 8, 20, 11. YCHT: 10, 14, 16, 11. CRVN: 14, 12, 15, 14.
const FrameLayout& LayoutOf(WireProtocol protocol);

enum class FrameStatus {
  kWhole,     // `length` bytes form one whole packet
  kNeedMore,  // a packet starts here but is not complete yet
  kNoPacket,  // fewer than min_bytes, or the bytes do not start with magic
};
struct Frame {
  FrameStatus status = FrameStatus::kNoPacket;
  // Whole packet length (kWhole; kNeedMore once the length field is in,
  // else 0).
  std::size_t length = 0;
  unsigned char selector = 0;  // valid for kWhole
};

// Looks at the front of `bytes` only.
Frame NextFrame(WireProtocol protocol, std::string_view bytes);

// Whether a whole packet's selector marks a room line (said or emoted in
// the room): the packets a paused display can spare in a flood.
bool IsRoomLineSelector(WireProtocol protocol, unsigned char selector);

}  // namespace zorbit
