// The packet viewer's dump lines and the deconstructor's reader: a pasted
// dump gives back exactly the dumped bytes, whatever the packet's length
// and content, and bounded for any input.
#include "protocol/debug/packet_dump.h"

#include <gtest/gtest.h>

#include <random>

#include "../packet_bytes.h"

namespace zorbit {
namespace {

using testing::Hex;
using namespace std::string_literals;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(PacketDump, TitleAndLinesOfATwoLetterLogin) {
  // The login request for a two-letter id: 27 bytes, service 87.
  const std::string packet = testing::YmsgBytes("\x00\x10\x00\x00"s, 87, std::string(4, '\0'), std::string(4, '\0'),
                                                testing::Kv("1", "ab"));
  ASSERT_EQ(packet.size(), 27u);
  const auto lines = DumpPacketLines(packet, DumpDirection::kOutgoing);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Packet Type: 0x57(Sending Login ID) [OutGoing]");
  EXPECT_EQ(lines[1].substr(0, 48), "59 4D 53 47 00 10 00 00 00 07 00 57 00 00 00 00 ");
  EXPECT_EQ(lines[2], "00 00 00 00 31 C0 80 61 62 C0 80   ....1..ab..");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], std::string(67, '-'));
  EXPECT_EQ(lines[5], "");
}

struct SizeCase {
  std::size_t size;
  std::size_t byte_lines;
  std::size_t last_line_bytes;
};

class PacketDumpSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PacketDumpSizes, SixteenBytesALineAndOneFinalLine) {
  const SizeCase c = GetParam();
  const auto lines = DumpPacketLines(std::string(c.size, 'A'), DumpDirection::kIncoming);
  ASSERT_EQ(lines.size(), c.byte_lines + 4);
  EXPECT_TRUE(lines[0].ends_with("() [InComing]"));
  EXPECT_EQ(lines[c.byte_lines], DumpLine(std::string(c.last_line_bytes, 'A')));
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketDumpSizes,
                         ::testing::Values(SizeCase{0, 1, 0}, SizeCase{1, 1, 1}, SizeCase{16, 1, 16},
                                           SizeCase{17, 2, 1}, SizeCase{32, 2, 16}, SizeCase{33, 3, 1}));

struct NameCase {
  int type;
  const char* name;
};

class PacketNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PacketNames, ByByteEleven) {
  std::string packet(20, '\0');
  packet.replace(0, 4, "YMSG");
  packet[11] = static_cast<char>(GetParam().type);
  EXPECT_EQ(PacketName(packet), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketNames,
                         ::testing::Values(NameCase{15, "Request to  be a yahoo buddy!"}, NameCase{168, "Chat Packet Main Room"},
                                           NameCase{161, "Ping Packet"}, NameCase{87, "Sending Login ID"},
                                           NameCase{5, "Unknown..."}, NameCase{255, "Unknown..."}));

TEST(PacketDump, ShortAndForeignPacketsHaveNoName) {
  EXPECT_EQ(PacketName("YMSG12345678"), "");
  EXPECT_EQ(DumpPacketLines("YCHT\x00\x00\x01\x7D\x00\x00\x00\x41\x00\x00\x00\x00"s, DumpDirection::kIncoming)[0],
            "Packet Type: 0x41() [InComing]");
}

// Packets whose dump once came back with extra bytes: two-letter words in
// the title, final lines of one or two bytes, blanks and markers in the
// text column, every byte value.
TEST(PacketDump, PastedDumpGivesBackTheBytes) {
  std::vector<std::string> packets = {
      "",
      "A",
      "AB",
      "to be",
      std::string(16, ' '),
      std::string(17, ' '),
      "YMSG\x00\x10\x00\x00\x00\x02\x00\x0F\x00\x00\x00\x00\x00\x00\x00\x00" "ab"s,
  };
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  packets.push_back(all);
  std::mt19937 rng(7);
  for (int n = 0; n < 50; ++n) {
    std::string p(rng() % 70, '\0');
    for (char& c : p) c = static_cast<char>(rng());
    packets.push_back(p);
  }
  for (const std::string& p : packets) {
    for (auto direction : {DumpDirection::kOutgoing, DumpDirection::kIncoming}) {
      const auto lines = DumpPacketLines(p, direction);
      EXPECT_EQ(Hex(DecodeHexDump(Joined(lines))), Hex(p));
      // LF line ends and no final line break read the same.
      std::string lf;
      for (const std::string& l : lines) lf += (lf.empty() ? "" : "\n") + l;
      EXPECT_EQ(Hex(DecodeHexDump(lf)), Hex(p));
    }
  }
  // Two dumps pasted one after the other give both packets.
  EXPECT_EQ(DecodeHexDump(Joined(DumpPacketLines("AB", DumpDirection::kOutgoing)) +
                          Joined(DumpPacketLines("CD", DumpDirection::kIncoming))),
            "ABCD");
}

struct DecodeCase {
  const char* name;
  std::string text;
  std::string expected;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeHexDumpCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeHexDumpCases, ReadsOnlyTheHexColumn) {
  EXPECT_EQ(Hex(DecodeHexDump(GetParam().text)), Hex(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeHexDumpCases,
    ::testing::Values(
        DecodeCase{"OneLine", "41 42 43   ABC", "ABC"},
        DecodeCase{"TwoPairsWithoutTrailingBlank", "41 42", "A"},
        DecodeCase{"PairsEndedByLineBreak", "41 42\r\n43 ", "ABC"},
        DecodeCase{"NotHexRepeatsPrevious", "41 ZZ 42 ", "AAB"},
        DecodeCase{"NotHexAtStartIsZero", "ZZ 41 ", std::string("\0A", 2)},
        DecodeCase{"OnlyZZPairs", "ZZ ZZ ZZ ", std::string(3, '\0')},
        DecodeCase{"TitleIsSkipped", "Packet Type: 0x41(to be) [OutGoing]\r\n41 ", "A"},
        DecodeCase{"DashesAndBlankLinesSkipped", "\r\n" + std::string(67, '-') + "\r\n   \r\n41 ", "A"},
        DecodeCase{"TextColumnOfTwoLettersIgnored", "41 42   AB\r\n", "AB"},
        DecodeCase{"LowerCaseHex", "ab cd ", "\xAB\xCD"},
        DecodeCase{"LeadingBlanks", "   41 42   AB", "AB"},
        DecodeCase{"ProseGivesNothing", "hello world, this is no dump", ""},
        DecodeCase{"Empty", "", ""}));

TEST(PacketDump, MegabyteOfPasteIsReadBounded) {
  // A 1 MB paste of dump lines, and a 1 MB paste of garbage.
  std::string dump;
  const std::string line = DumpLine(std::string(16, 'Z')) + "\r\n";
  while (dump.size() < (1u << 20)) dump += line;
  EXPECT_EQ(DecodeHexDump(dump), std::string(dump.size() / line.size() * 16, 'Z'));
  EXPECT_EQ(DecodeHexDump(std::string(1u << 20, 'Z')), "");
  EXPECT_EQ(DecodeHexDump(std::string(1u << 20, ' ')), "");
  // Past the cap nothing more is read.
  std::string huge;
  while (huge.size() < kMaxDumpInput + line.size() * 10) huge += line;
  EXPECT_LE(DecodeHexDump(huge).size(), kMaxDumpInput / 3);
}

struct MaskCase {
  const char* name;
  std::string packet;
  std::string expected;
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class MaskForViewer : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskForViewer, HidesOnlyTheCrvnLoginPassword) {
  EXPECT_EQ(Hex(MaskedForViewer(GetParam().packet)), Hex(GetParam().expected));
}

using testing::Cf;
using testing::CrvnBytes;
using testing::kNoCrvnSession;

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskForViewer,
    ::testing::Values(
        MaskCase{"Login", CrvnBytes(kNoCrvnSession, 1, Cf("1", "me") + Cf("81", "pw81") + Cf("104", "R")),
                 CrvnBytes(kNoCrvnSession, 1, Cf("1", "me") + Cf("81", "****") + Cf("104", "R"))},
        // An id that reads "81" is no password.
        MaskCase{"IdEightyOne", CrvnBytes(kNoCrvnSession, 1, Cf("1", "81") + Cf("81", "x")),
                 CrvnBytes(kNoCrvnSession, 1, Cf("1", "81") + Cf("81", "*"))},
        MaskCase{"RoomLineKeepsText", CrvnBytes(kNoCrvnSession, 33, Cf("81", "text")),
                 CrvnBytes(kNoCrvnSession, 33, Cf("81", "text"))},
        MaskCase{"YmsgUntouched", "YMSG" + std::string(16, '\0') + "81", "YMSG" + std::string(16, '\0') + "81"}));

}  // namespace
}  // namespace zorbit
