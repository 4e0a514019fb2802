/*
 * Cuts whole packets from the front of a received buffer. LayoutOf supplies each protocol's magic,
 * minimum size, length offset, header size and selector offset, and NextFrame applies them to the
 * buffer. A whole frame's selector can then be checked with IsRoomLineSelector.
 */
#include "protocol/packet_frame.h"

namespace zorbit {
namespace {

constexpr FrameLayout kYmsgLayout{"YMSG", 10, 8, 20, 11};
constexpr FrameLayout kYchtLayout{"YCHT", 10, 14, 16, 11};
constexpr FrameLayout kCrvnLayout{"CRVN", 14, 12, 15, 14};

}  // namespace

const FrameLayout& LayoutOf(WireProtocol protocol) {
  switch (protocol) {
    case WireProtocol::kYmsg: return kYmsgLayout;
    case WireProtocol::kYcht: return kYchtLayout;
    case WireProtocol::kCrvn: return kCrvnLayout;
  }
  // Reached only for a protocol value outside the enumerators.
  return kYmsgLayout;
}

Frame NextFrame(WireProtocol protocol, std::string_view bytes) {
  const FrameLayout& l = LayoutOf(protocol);
  Frame f;
  if (bytes.size() < l.min_bytes || !bytes.starts_with(l.magic)) return f;
  // YCHT tries a cut from 10 bytes on, but its length sits at bytes 14..15:
  // until those have arrived the packet is incomplete, never read past the
  // end.
  if (bytes.size() < l.length_offset + 2) {
    f.status = FrameStatus::kNeedMore;
    return f;
  }
  // Big-endian: bytes 0x01 0x2C give 300, so a YMSG frame is 300+20 = 320 bytes.
  const std::size_t payload =
      (static_cast<std::size_t>(
           static_cast<unsigned char>(bytes[l.length_offset]))
       << 8) |
      static_cast<unsigned char>(bytes[l.length_offset + 1]);
  f.length = payload + l.header_size;
  if (bytes.size() < f.length) {
    f.status = FrameStatus::kNeedMore;
    return f;
  }
  f.status = FrameStatus::kWhole;
  // The selector is read only once the whole packet is present.
  f.selector = static_cast<unsigned char>(bytes[l.selector_offset]);
  return f;
}

bool IsRoomLineSelector(WireProtocol protocol, unsigned char selector) {
  switch (protocol) {
    case WireProtocol::kYmsg: return selector == 168;
    case WireProtocol::kYcht: return selector == 65 || selector == 67;
    case WireProtocol::kCrvn: return selector == 33;
  }
  return false;
}

}  // namespace zorbit
