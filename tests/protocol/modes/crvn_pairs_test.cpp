// CRVN fields read pair by pair: a value that reads like a key never moves
// a field, and the handlers built on the reader show the right texts.
#include "protocol/crvn_pairs.h"

#include <gtest/gtest.h>

#include "../packet_bytes.h"
#include "protocol/dispatch/small_handlers.h"

namespace zorbit {
namespace {

using testing::Cf;
using testing::CrvnBytes;
using testing::Hex;
using testing::kCSep;

struct PairCase {
  const char* name;
  std::string payload;
  std::string key;
  std::string expected;
  bool present;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class CrvnPairsTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(CrvnPairsTest, ReadsTheValueOfTheKey) {
  const PairCase& c = GetParam();
  const CrvnPairs pairs(c.payload);
  EXPECT_EQ(Hex(pairs.Get(c.key)), Hex(c.expected));
  EXPECT_EQ(pairs.Has(c.key), c.present);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrvnPairsTest,
    ::testing::Values(
        PairCase{"LastValue", Cf("32", "B") + Cf("104", "L"), "104", "L", true},
        PairCase{"ValueIsNoKey", Cf("32", "B") + Cf("104", "L"), "B", "", false},
        // A user id "41" before the text: the text is still key 41's value.
        PairCase{"IdThatReadsLikeAKey", Cf("31", "41") + Cf("41", "hello"), "41", "hello", true},
        PairCase{"TextThatReadsLikeAKey", Cf("41", "104") + Cf("104", "Room"), "104", "Room", true},
        PairCase{"IpKeyAsId", Cf("32", "47") + Cf("47", "10.0.0.1"), "47", "10.0.0.1", true},
        PairCase{"FirstPairWins", Cf("41", "one") + Cf("41", "two"), "41", "one", true},
        PairCase{"EmptyValue", Cf("100", "") + Cf("200", "x"), "100", "", true},
        PairCase{"KeyWithoutValue", Cf("32", "a") + kCSep + "41", "41", "", true},
        PairCase{"TrailingSeparator", Cf("41", "t") + kCSep, "41", "t", true},
        PairCase{"NoSeparator", "41", "41", "", false},
        PairCase{"Empty", "", "41", "", false},
        PairCase{"TextBeforeFirstSeparator", "junk" + Cf("41", "x"), "41", "x", true},
        PairCase{"RepeatedBytesAreNotDropped", Cf("41", "aaaaaa"), "41", "aaaaaa", true}));

struct LineCase {
  const char* name;
  int command;
  std::string payload;
  std::string (*line)(std::string_view);
  std::string expected;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class CrvnLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CrvnLinesTest, ShowsTheFieldsOfTheirKeys) {
  const LineCase& c = GetParam();
  EXPECT_EQ(c.line(CrvnBytes(std::string(4, '\0'), c.command, c.payload)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrvnLinesTest,
    ::testing::Values(
        LineCase{"Location", 64, Cf("32", "104") + Cf("104", "Lounge") + Cf("43", "noon"), &CrvnUserLocationLine,
                 "User 104 is in Lounge and has been logged in since: noon"},
        LineCase{"ReportWithIdFortySeven", 160,
                 Cf("32", "47") + Cf("104", "R") + Cf("43", "t") + Cf("47", "1.2.3.4") + Cf("160", "admin"),
                 &CrvnUserReportLine, "User 47 is in R and has been logged in since: t IP: 1.2.3.4 (admin)"},
        LineCase{"NoticeTextIsAKeyName", 1, Cf("41", "100") + Cf("100", "x"), &CrvnNoticeLine, "100"},
        LineCase{"ServerMessage", 171, Cf("200", "down at noon"), &CrvnServerMessageLine,
                 "Server Message: down at noon"},
        LineCase{"Stats", 172,
                 Cf("301", "1") + Cf("302", "2") + Cf("303", "3") + Cf("304", "4") + Cf("305", "5") +
                     Cf("306", "6"),
                 &CrvnServerStatsLine,
                 "Total Connections: 1 Invalid Logins: 2 ServerStarted: 3 Killed Connections 4 Users Online: 5 "
                 "PreConnections: 6"},
        LineCase{"MissingKeyReadsEmpty", 255, Cf("200", "no"), &CrvnServerNoticeLine, ""}));

}  // namespace
}  // namespace zorbit
