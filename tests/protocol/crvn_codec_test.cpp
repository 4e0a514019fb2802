/*
 * Checks the CRVN codec: key lookup in separator-delimited payloads, the first-field and
 * field-skipping helpers, header parsing, and the bytes the writers emit. Packets come from the
 * packet_bytes helpers. The header checks rely on a 15-byte layout: magic, four zero bytes, a
 * four-byte session, a 16-bit payload length and a command byte.
 */
#include "protocol/crvn_codec.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"

namespace zorbit {
namespace {

using testing::Bytes;
using testing::Cf;
using testing::CrvnBytes;
using testing::Hex;
using testing::kCSep;

struct CrvnFindCase {
  const char* name;
  std::string text;
  std::string key;
  std::string expected;
  friend void PrintTo(const CrvnFindCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolCrvnFindField : public ::testing::TestWithParam<CrvnFindCase> {};

TEST_P(ProtocolCrvnFindField, ReturnsFieldAfterKey) {
  const CrvnFindCase& c = GetParam();
  EXPECT_EQ(Hex(CrvnFindField(c.text, c.key)), Hex(c.expected));
}

// A key matches any whole field that has a closing separator, values included ("B" finds "104"),
// and "410" does not match "41".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolCrvnFindField,
    ::testing::Values(
        CrvnFindCase{"LastValue", Cf("32", "B") + Cf("104", "L"), "104", "L"},
        // Any field position matches: the value B is followed by "104".
        CrvnFindCase{"ValueMatchesAsKey", Cf("32", "B") + Cf("104", "L"), "B",
                 "104"},
        CrvnFindCase{"FirstKey", Cf("32", "B") + Cf("104", "L"), "32", "B"},
        CrvnFindCase{"MiddleValue",
                 Cf("31", "me") + Cf("41", "hi there") + Cf("124", "1"), "41",
                 "hi there"},
        CrvnFindCase{"WholeFieldComparison", Cf("410", "x") + Cf("41", "y"), "41",
                 "y"},
        CrvnFindCase{"Absent", Cf("32", "B"), "41", ""},
        // The last field has no closing separator and is never seen as key.
        CrvnFindCase{"LastFieldIsNotAKey", Cf("32", "B"), "B", ""},
        CrvnFindCase{"EmptyText", "", "32", ""},
        CrvnFindCase{"NoSeparator", "32B", "32", ""},
        CrvnFindCase{"EmptyValueAtEnd", Cf("32", ""), "32", ""},
        // A text whose first three bytes repeat loses them: the first "x"
        // field is skipped, so the key is found at the second one.
        CrvnFindCase{"ThreeByteSkip", kCSep + "x" + kCSep + "x" + kCSep + "v",
                 "x", "v"},
        CrvnFindCase{"NoThreeByteSkipWhenDifferent",
                 kCSep + "x" + kCSep + "y" + kCSep + "v", "x", "y"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProtocolCrvnFields, FirstAndSkip) {
  const std::string t = "a" + kCSep + "b" + kCSep + "c";
  EXPECT_EQ(CrvnFirstField(t), "a");
  // No separator, or a separator first, gives an empty first field.
  EXPECT_EQ(CrvnFirstField("abc"), "");
  EXPECT_EQ(CrvnFirstField(kCSep + "x"), "");
  EXPECT_EQ(CrvnSkipFields(t, 1), "b" + kCSep + "c");
  EXPECT_EQ(CrvnSkipFields(t, 2), "c");
  EXPECT_EQ(CrvnSkipFields(t, 3), "");
  // Without separators the count skips single bytes ("abcdef", 2 gives "cdef"), and a count past
  // the end gives an empty result.
  EXPECT_EQ(CrvnSkipFields("abcdef", 2), "cdef");
  EXPECT_EQ(CrvnSkipFields("ab", 99999999), "");
  // The YMSG separator is just two bytes here.
  EXPECT_EQ(CrvnFirstField("a\xC0\x80" "b" + kCSep), "a\xC0\x80" "b");
}

TEST(ProtocolCrvnCodec, ParsesHeaderAndPayload) {
  const std::string p = CrvnBytes(Bytes({1, 2, 3, 4}), 50,
                                  Cf("32", "bob") + Cf("104", "Lobby"));
  const auto h = ParseCrvnHeader(p);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->session, Bytes({1, 2, 3, 4}));
  EXPECT_EQ(h->command, 50);
  // The payload length excludes the 15 header bytes.
  EXPECT_EQ(h->payload_length, p.size() - 15);
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "32"), "bob");
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "104"), "Lobby");
  // One byte short of a header, or another magic, gives no header; a bare header has an empty
  // payload.
  EXPECT_FALSE(ParseCrvnHeader(p.substr(0, 14)).has_value());
  EXPECT_FALSE(ParseCrvnHeader("YMSG" + p.substr(4)).has_value());
  EXPECT_EQ(CrvnPayload(p.substr(0, 15)), "");
}

TEST(ProtocolCrvnCodec, KeepAliveIsFifteenHeaderBytes) {
  const std::string p =
      CrvnWriter(CrvnCommand::kChatPing, Bytes({9, 9, 9, 9})).Finish();
  // After the magic come four zero bytes, the session, a zero payload length and the command byte
  // written for kChatPing.
  EXPECT_EQ(p, "CRVN" + Bytes({0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 54}));
}

TEST(ProtocolCrvnCodec, AccountPacketsUseZeroSession) {
  const std::string p = BuildCrvnChangePassword("me", "a", "b");
  // Bytes 8 to 11 hold the session and byte 14 the command.
  EXPECT_EQ(p.substr(8, 4), std::string(4, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(p[14]), 254);
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "82"), "b");
}

}  // namespace
}  // namespace zorbit
