/*
 * Checks that SessionId takes its session bytes from three sources: bytes 16..19 of a YMSG reply,
 * bytes 17..19 of a DHTML login reply (with a backslash written in front), and bytes 8..11 of a
 * CRVN packet. Input too short for these offsets returns false and leaves the id as it was.
 */
#include "protocol/session_id.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"

namespace zorbit {
namespace {

using testing::Bytes;

std::string ReplyWithSession(const std::string& four) {
  // Four magic bytes plus 12 zero bytes put the given four bytes at offsets 16..19.
  return "YMSG" + std::string(12, '\0') + four + "payload";
}

TEST(ProtocolSessionId, EmptyWritesFourZeroBytes) {
  SessionId id;
  EXPECT_TRUE(id.empty());
  EXPECT_EQ(id.Field(), std::string(4, '\0'));
}

TEST(ProtocolSessionId, YmsgKeepsBytes16To19) {
  SessionId id;
  ASSERT_TRUE(id.TakeFromYmsg(ReplyWithSession(Bytes({0x11, 0x22, 0x33, 0x44}))));
  EXPECT_EQ(id.Field(), Bytes({0x11, 0x22, 0x33, 0x44}));
}

TEST(ProtocolSessionId, DhtmlKeepsBytes17To19BehindBackslash) {
  SessionId id;
  ASSERT_TRUE(
      id.TakeFromDhtmlLogin(ReplyWithSession(Bytes({0x11, 0x22, 0x33, 0x44}))));
  EXPECT_EQ(id.bytes(), Bytes({0x22, 0x33, 0x44}));
  // Field writes 0x5C, a backslash, before the three kept bytes, so the field is still four bytes
  // long.
  EXPECT_EQ(id.Field(), Bytes({0x5C, 0x22, 0x33, 0x44}));
}

TEST(ProtocolSessionId, CrvnKeepsBytes8To11) {
  SessionId id;
  const std::string packet =
      "CRVN" + Bytes({0, 0, 0, 0, 0xA1, 0xB2, 0xC3, 0xD4, 0, 0, 54});
  ASSERT_TRUE(id.TakeFromCrvn(packet));
  EXPECT_EQ(id.Field(), Bytes({0xA1, 0xB2, 0xC3, 0xD4}));
}

TEST(ProtocolSessionId, ShortPacketsLeaveTheIdAlone) {
  SessionId id;
  ASSERT_TRUE(id.TakeFromYmsg(ReplyWithSession(Bytes({1, 2, 3, 4}))));
  const SessionId before = id;
  // Nineteen bytes is one short of the 20 needed to reach byte 19; for CRVN below, 11 is one short
  // of the 12 needed to reach byte 11.
  EXPECT_FALSE(id.TakeFromYmsg(std::string(19, 'x')));
  EXPECT_FALSE(id.TakeFromDhtmlLogin(std::string(19, 'x')));
  EXPECT_FALSE(id.TakeFromCrvn(std::string(11, 'x')));
  EXPECT_EQ(id, before);
}

TEST(ProtocolSessionId, ClearReturnsToZeroField) {
  SessionId id;
  ASSERT_TRUE(id.TakeFromYmsg(ReplyWithSession(Bytes({1, 2, 3, 4}))));
  id.Clear();
  EXPECT_TRUE(id.empty());
  EXPECT_EQ(id.Field(), std::string(4, '\0'));
}

}  // namespace
}  // namespace zorbit
