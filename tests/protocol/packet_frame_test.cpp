/*
 * Feeds byte strings built by the test helpers to NextFrame for each WireProtocol and checks the
 * returned Frame: its status (whole, need more, no packet), its length and its selector. The YMSG
 * header is 20 bytes, with the payload length at bytes 8..9 and the service at 10..11. YCHT is 16
 * bytes, with the command at byte 11 and the length at 14..15. CRVN is 15 bytes, with the length
 * at 12..13 and the command at 14.
 */
#include "protocol/packet_frame.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"

namespace zorbit {
namespace {

using testing::Bytes;
using testing::CrvnBytes;
using testing::YchtBytes;
using testing::YmsgBytes;

TEST(ProtocolPacketFrame, YmsgWholePacketAndSelector) {
  const std::string p = YmsgBytes(Bytes({8, 0, 0, 0}), 168, std::string(4, '\0'),
                                  std::string(4, '\0'), "abc");
  // The bytes of a following packet are not counted: the length is 23, the 20-byte header plus
  // "abc".
  const Frame f = NextFrame(WireProtocol::kYmsg, p + "YMSG");
  EXPECT_EQ(f.status, FrameStatus::kWhole);
  EXPECT_EQ(f.length, p.size());
  EXPECT_EQ(f.selector, 168);
}

TEST(ProtocolPacketFrame, YmsgServiceAbove255SelectsByLowByte) {
  std::string p = YmsgBytes(Bytes({8, 0, 0, 0}), 6, std::string(4, '\0'),
                            std::string(4, '\0'), "");
  // Byte 10 is the high byte of the service, so the service becomes 256 + 6 = 262, and the
  // selector still reads 6.
  p[10] = 1;  // service 262
  EXPECT_EQ(NextFrame(WireProtocol::kYmsg, p).selector, 6);
}

TEST(ProtocolPacketFrame, IncompleteShortAndForeign) {
  const std::string p = YmsgBytes(Bytes({8, 0, 0, 0}), 168, std::string(4, '\0'),
                                  std::string(4, '\0'), "abcdef");
  // One byte short of 26 gives need-more, and the length already reports the full 26 bytes to wait
  // for.
  const Frame part = NextFrame(WireProtocol::kYmsg, p.substr(0, p.size() - 1));
  EXPECT_EQ(part.status, FrameStatus::kNeedMore);
  EXPECT_EQ(part.length, p.size());
  // Nine bytes are below the ten a YMSG cut needs before it is tried.
  EXPECT_EQ(NextFrame(WireProtocol::kYmsg, p.substr(0, 9)).status,
            FrameStatus::kNoPacket);
  // A packet that does not start at the front of the buffer is not found.
  EXPECT_EQ(NextFrame(WireProtocol::kYmsg, "xyz" + p).status,
            FrameStatus::kNoPacket);
  EXPECT_EQ(NextFrame(WireProtocol::kYcht, p).status, FrameStatus::kNoPacket);
  // Ten bytes are enough to try a YMSG cut, then the length asks for more.
  EXPECT_EQ(NextFrame(WireProtocol::kYmsg, p.substr(0, 10)).status,
            FrameStatus::kNeedMore);
}

TEST(ProtocolPacketFrame, YchtAndCrvnLayouts) {
  const std::string y = YchtBytes(Bytes({0, 0, 1, 0x7D}), 65, "room");
  const Frame fy = NextFrame(WireProtocol::kYcht, y);
  EXPECT_EQ(fy.status, FrameStatus::kWhole);
  // The 16-byte header plus the four bytes of "room".
  EXPECT_EQ(fy.length, 20u);
  EXPECT_EQ(fy.selector, 65);
  // From 10 bytes a cut is tried, but the length field (bytes 14..15) is
  // not there yet: wait for more instead of reading past the end.
  for (std::size_t n = 10; n < 16; ++n) {
    const Frame f = NextFrame(WireProtocol::kYcht, y.substr(0, n));
    EXPECT_EQ(f.status, FrameStatus::kNeedMore) << n;
  }
  EXPECT_EQ(NextFrame(WireProtocol::kYcht, y.substr(0, 9)).status,
            FrameStatus::kNoPacket);

  const std::string c = CrvnBytes(Bytes({1, 2, 3, 4}), 172, "");
  const Frame fc = NextFrame(WireProtocol::kCrvn, c);
  EXPECT_EQ(fc.status, FrameStatus::kWhole);
  // The 15-byte header and an empty payload.
  EXPECT_EQ(fc.length, 15u);
  EXPECT_EQ(fc.selector, 172);
  // CRVN needs 14 bytes before a cut is tried.
  EXPECT_EQ(NextFrame(WireProtocol::kCrvn, c.substr(0, 13)).status,
            FrameStatus::kNoPacket);
  // With 14 bytes the length field at 12..13 is present, but the command byte at index 14 is not,
  // so the frame waits.
  EXPECT_EQ(NextFrame(WireProtocol::kCrvn, c.substr(0, 14)).status,
            FrameStatus::kNeedMore);
}

}  // namespace
}  // namespace zorbit
