/*
 * Tests the YCHT packet codec: the login and keep-alive builders, header parsing, payload
 * extraction and the splitting of a payload into fields. Expected packets are built with the
 * packet_bytes helpers. As ParsesHeader shows, a header is 16 bytes: the "YCHT" magic, then a
 * four-byte version, a command and a payload length.
 */
#include "protocol/ycht_codec.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"
#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

using testing::Bytes;
using testing::kSep;
using testing::YchtBytes;

// The length word reads 4 because the payload is "ab", the \x01 byte and "c".
TEST(ProtocolYchtCodec, LoginPacketExactly) {
  EXPECT_EQ(BuildYchtLogin("ab", "c"),
            "YCHT" + Bytes({0, 0, 1, 0x7D, 0, 0, 0, 1, 0, 0, 0, 4}) +
                "ab\x01" + "c");
}

// The ping has an empty payload, so the packet is only the 16-byte header with a length of zero.
TEST(ProtocolYchtCodec, KeepAliveIsSixteenHeaderBytes) {
  const std::string p = BuildYchtChatPing();
  EXPECT_EQ(p, "YCHT" + Bytes({0, 0, 1, 0x7D, 0, 0, 0, 98, 0, 0, 0, 0}));
}

TEST(ProtocolYchtCodec, ParsesHeader) {
  const auto h = ParseYchtHeader(YchtBytes(Bytes({0, 0, 1, 0x66}), 33, "abc"));
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->version, Bytes({0, 0, 1, 0x66}));
  EXPECT_EQ(h->command, 33u);
  EXPECT_EQ(h->payload_length, 3);
  // Fifteen bytes are one short of a header, and the YMSG magic is refused even when the header is
  // long enough.
  EXPECT_FALSE(ParseYchtHeader("YCHT" + std::string(11, '\0')).has_value());
  EXPECT_FALSE(ParseYchtHeader("YMSG" + std::string(12, '\0')).has_value());
}

TEST(ProtocolYchtCodec, PayloadIsEverythingAfterTheHeader) {
  const std::string p = YchtBytes(Bytes({0, 0, 1, 0x7D}), 65, "r" + kSep + "x");
  EXPECT_EQ(YchtPayload(p), "r" + kSep + "x");
  // A packet that is exactly a header, or is shorter than one, gives an empty payload rather than
  // failing.
  EXPECT_EQ(YchtPayload(p.substr(0, 16)), "");
  EXPECT_EQ(YchtPayload("YCHT"), "");
}

struct SplitCase {
  const char* name;
  std::string payload;
  std::vector<std::string> fields;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolYchtSplit : public ::testing::TestWithParam<SplitCase> {};

// SplitYchtPayload splits only on the full two-byte kSep, and a trailing separator yields a
// trailing empty field.
TEST_P(ProtocolYchtSplit, SplitsAtFieldSep) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitYchtPayload(c.payload), c.fields);
  // The walk with FirstField/SkipFields reads the same fields, except the
  // last one, which FirstField cannot see without a closing separator.
  for (std::size_t i = 0; i + 1 < c.fields.size(); ++i)
    EXPECT_EQ(FirstField(SkipFields(c.payload, i)), c.fields[i]);
}

// An empty payload gives no fields, while a lone separator gives two empty ones. In
// HalfSeparatorStays, the single bytes 0xC0 and 0x80 that are not next to each other do not split.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolYchtSplit,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OneField", "room", {"room"}},
        SplitCase{"RoomUserText",
                  "Lobby:1" + kSep + "bob" + kSep + "hello there",
                  {"Lobby:1", "bob", "hello there"}},
        SplitCase{"TrailingSeparator", "a" + kSep, {"a", ""}},
        SplitCase{"OnlySeparator", kSep, {"", ""}},
        SplitCase{"EmptyMiddle", "a" + kSep + kSep + "b", {"a", "", "b"}},
        SplitCase{"HalfSeparatorStays", "a\xC0" "b\x80", {"a\xC0" "b\x80"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbit
