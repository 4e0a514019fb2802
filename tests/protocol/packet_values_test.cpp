/*
 * Checks SafeValue and AppendSafeValue against a table of cases. Each separator pair of the chosen
 * set is removed, including a pair that only forms once an inner pair is gone. Lone bytes,
 * reversed pairs and the other set's pair stay, except that the CRVN set removes both pairs.
 */
#include "protocol/packet_values.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"

namespace zorbit {
namespace {

using testing::Hex;

struct SafeCase {
  const char* name;
  std::string value;
  SeparatorSet set;
  std::string expected;
  friend void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolSafeValue : public ::testing::TestWithParam<SafeCase> {};

TEST_P(ProtocolSafeValue, DropsSeparatorPairs) {
  const SafeCase& c = GetParam();
  // Both sides go through Hex, so a failure prints the bytes readably.
  EXPECT_EQ(Hex(SafeValue(c.value, c.set)), Hex(c.expected));
  // Appending never touches what was written before.
  std::string out("\xC0", 1);
  AppendSafeValue(out, c.value, c.set);
  EXPECT_EQ(Hex(out), Hex(std::string("\xC0", 1) + c.expected));
}

// Short aliases keep the case rows narrow.
constexpr auto Y = SeparatorSet::kYmsg;
constexpr auto C = SeparatorSet::kCrvn;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolSafeValue,
    ::testing::Values(
        SafeCase{"Plain", "hello", Y, "hello"},
        SafeCase{"Empty", "", Y, ""},
        SafeCase{"YmsgSeparator", "a\xC0\x80" "b", Y, "ab"},
        SafeCase{"NestedPairsVanish", "\xC0\xC0\x80\x80", Y, ""},
        SafeCase{"LoneBytesStay", "\xC0" "a\x80", Y, "\xC0" "a\x80"},
        SafeCase{"ReversedPairStays", "\x80\xC0", Y, "\x80\xC0"},
        SafeCase{"YmsgKeepsCrvnPair", "\xEA\xAE", Y, "\xEA\xAE"},
        SafeCase{"CrvnSeparator", "x\xEA\xAE" "y", C, "xy"},
        SafeCase{"CrvnAlsoDropsYmsgPair", "x\xC0\x80\xEA\xAE" "y", C, "xy"},
        SafeCase{"CrvnNested", "\xEA\xEA\xAE\xAE!", C, "!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbit
