/*
 * Tests the 20-byte YMSG header parser, YmsgPrefixedPayload and the size limit of YmsgWriter. The
 * header is the "YMSG" magic and a four-byte version, then a 16-bit payload length at offset 8 and
 * a 16-bit service at offset 10, both big-endian. A four-byte status and a four-byte session
 * follow. The payload prefixed with kSep is what FindField needs to see the first key.
 */
#include "protocol/ymsg_header.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"
#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

using testing::Bytes;
using testing::Kv;
using testing::kSep;
using testing::YmsgBytes;

// The length is 7 because Kv("1", "me") is "1", a two-byte separator, "me" and another separator.
TEST(ProtocolYmsgHeader, ParsesEveryWord) {
  const std::string packet =
      YmsgBytes(std::string(kV12), 84, Bytes({0x5A, 0x55, 0xAA, 0x55}),
                Bytes({1, 2, 3, 4}), Kv("1", "me"));
  const auto h = ParseYmsgHeader(packet);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->version, kV12);
  EXPECT_EQ(h->payload_length, 7);
  EXPECT_EQ(h->service, 84);
  EXPECT_EQ(h->status, kStatus5A55AA55);
  EXPECT_EQ(h->session, Bytes({1, 2, 3, 4}));
}

// Bytes 8-9 hold 0x012C, which is 300, and bytes 10-11 hold 0x0105, which is 261.
TEST(ProtocolYmsgHeader, ServiceAndLengthAreSixteenBitsBigEndian) {
  std::string packet = "YMSG" + Bytes({0, 0, 0, 0, 0x01, 0x2C, 0x01, 0x05}) +
                       std::string(8, '\0');
  const auto h = ParseYmsgHeader(packet);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->payload_length, 300);
  EXPECT_EQ(h->service, 261);
}

TEST(ProtocolYmsgHeader, RejectsShortOrForeignBytes) {
  EXPECT_FALSE(ParseYmsgHeader("").has_value());
  // Nineteen bytes are one short of a header, and a YCHT magic is refused whatever the length.
  EXPECT_FALSE(ParseYmsgHeader("YMSG" + std::string(15, '\0')).has_value());
  EXPECT_FALSE(ParseYmsgHeader("YCHT" + std::string(16, '\0')).has_value());
}

TEST(ProtocolYmsgHeader, PrefixedPayloadFindsTheFirstKey) {
  const std::string packet =
      YmsgBytes(std::string(kV8), 168, std::string(4, '\0'),
                std::string(4, '\0'),
                Kv("1", "me") + Kv("104", "Room:1") + Kv("117", "hi"));
  const std::string fields = YmsgPrefixedPayload(packet);
  EXPECT_EQ(fields.substr(0, 2), kSep);
  EXPECT_EQ(FindField(fields, "1"), "me");
  EXPECT_EQ(FindField(fields, "104"), "Room:1");
  EXPECT_EQ(FindField(fields, "117"), "hi");
  // The bare payload does not find it.
  EXPECT_EQ(FindField(packet.substr(20), "1"), "");
}

// With no payload, or a packet shorter than the header, the result is still the lone separator.
TEST(ProtocolYmsgHeader, PrefixedPayloadOfHeaderOnlyOrShortPacket) {
  EXPECT_EQ(YmsgPrefixedPayload(std::string(20, 'x')), kSep);
  EXPECT_EQ(YmsgPrefixedPayload("YMSG"), kSep);
  EXPECT_EQ(YmsgPrefixedPayload(""), kSep);
}

// A pair adds its value plus 7 bytes ("117", two separators). So a value of kMaxPayloadLength
// overflows the limit, and Finish returns an empty packet rather than a truncated one.
TEST(ProtocolYmsgWriter, OversizedPayloadBuildsNothing) {
  const std::string big(kMaxPayloadLength, 'x');
  EXPECT_TRUE(YmsgWriter(kV8, YmsgService::kRoomMessage, kStatusZero,
                         std::string(4, '\0'))
                  .Pair("117", big)
                  .Finish()
                  .empty());
  // Exactly the largest payload still fits.
  const std::string fits(kMaxPayloadLength - 7, 'x');
  const std::string packet = YmsgWriter(kV8, YmsgService::kRoomMessage,
                                        kStatusZero, std::string(4, '\0'))
                                 .Pair("117", fits)
                                 .Finish();
  // A payload of exactly kMaxPayloadLength is written in full, and its length field at offset 8
  // reads 0xFFFF.
  ASSERT_EQ(packet.size(), 20 + kMaxPayloadLength);
  EXPECT_EQ(packet.substr(8, 2), std::string("\xFF\xFF", 2));
}

}  // namespace
}  // namespace zorbit
