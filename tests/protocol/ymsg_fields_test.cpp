/*
 * Tests the YMSG field helpers over payloads made of key, kSep, value, kSep runs, built with Kv.
 * These helpers are EncodeLength16, FindField and its view form, FieldGroup, FirstField,
 * SkipFields with its view form, and CountOccurrences. Each view form is checked against the same
 * expected bytes as the copying form. Several cases pin down matches on key prefixes, which
 * callers must allow for.
 */
#include "protocol/ymsg_fields.h"

#include <gtest/gtest.h>

#include "packet_bytes.h"

namespace zorbit {
namespace {

using testing::Hex;
using testing::Kv;
using testing::kSep;

// The length is written big-endian: 300 is 0x012C, giving the bytes 0x01 then 0x2C.
TEST(ProtocolEncodeLength16, HighByteThenLowByte) {
  EXPECT_EQ(EncodeLength16(300), std::string("\x01\x2C", 2));
  EXPECT_EQ(EncodeLength16(0), std::string(2, '\0'));
  EXPECT_EQ(EncodeLength16(255), std::string("\x00\xFF", 2));
  EXPECT_EQ(EncodeLength16(65535), std::string("\xFF\xFF", 2));
  // Only the low 16 bits can be expressed.
  EXPECT_EQ(EncodeLength16(65536 + 300), std::string("\x01\x2C", 2));
}

struct YmsgFindCase {
  const char* name;
  std::string packet;
  std::string key;
  std::string expected;
  friend void PrintTo(const YmsgFindCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolFindField : public ::testing::TestWithParam<YmsgFindCase> {};

// FindField finds the first kSep followed by the key, starts the value two bytes past the key, and
// ends it at the next kSep or at the end of the packet. With the empty key on kSep "1" kSep "v",
// the match is at 0 and the value starts at 0+2+0+2=4, which is 0x80.
TEST_P(ProtocolFindField, ReturnsTheValueAfterSeparatorAndKey) {
  const YmsgFindCase& c = GetParam();
  EXPECT_EQ(Hex(FindField(c.packet, c.key)), Hex(c.expected));
  EXPECT_EQ(FindFieldView(c.packet, c.key), c.expected);
}

// A bare payload with no leading separator, as a YMSG packet carries it after its header.
const std::string kIdAbc = Kv("1", "id") + Kv("94", "abc");

// For "109" searched with the key "1", the value would start at the separator after "09", so it is
// empty. A start past the end of the packet also gives an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolFindField,
    ::testing::Values(
        YmsgFindCase{"LaterKeyOfBarePayload", kIdAbc, "94", "abc"},
        // No separator precedes the first pair of a bare payload.
        YmsgFindCase{"FirstKeyOfBarePayloadIsNotFound", kIdAbc, "1", ""},
        YmsgFindCase{"FirstKeyAfterPrefix", kSep + kIdAbc, "1", "id"},
        // "1" matches the key "13": the separator, "1", "3" and 0xC0 are
        // skipped, leaving 0x80 in front of the value.
        YmsgFindCase{"ShortKeyMatchesLongerKey",
                 kSep + Kv("13", "x") + Kv("1", "y"), "1",
                 std::string("\x80", 1) + "x"},
        YmsgFindCase{"ShortKeyAfter109GivesEmpty",
                 kSep + Kv("109", "room") + Kv("1", "me"), "1", ""},
        YmsgFindCase{"AbsentKey", kSep + kIdAbc, "5", ""},
        YmsgFindCase{"EmptyPacket", "", "1", ""},
        YmsgFindCase{"ValueRunsToEndWithoutClosingSeparator",
                 kSep + "5" + kSep + "tail", "5", "tail"},
        YmsgFindCase{"KeyAtVeryEnd", kSep + "5", "5", ""},
        YmsgFindCase{"KeyAndOneByteAtEnd", kSep + "5\xC0", "5", ""},
        YmsgFindCase{"EmptyValue", kSep + Kv("14", "") + Kv("5", "x"), "14", ""},
        YmsgFindCase{"FirstOccurrenceWins",
                 kSep + Kv("104", "one") + Kv("104", "two"), "104", "one"},
        YmsgFindCase{"ValueThatLooksLikeAKey",
                 kSep + Kv("117", "") + Kv("124", "1"), "124", "1"},
        YmsgFindCase{"EmptyKeyMatchesFirstSeparator",
                 kSep + Kv("1", "v"), "",
                 std::string("\x80", 1) + "v"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroupCase {
  const char* name;
  std::string packet;
  std::string start;
  std::string end;
  std::string expected;
  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolFieldGroup : public ::testing::TestWithParam<GroupCase> {};

// FieldGroup cuts from the separator before the first start-key field up to, not including, the
// separator before the next end-key field, or up to the end of the packet if there is none.
TEST_P(ProtocolFieldGroup, CutsOneRecord) {
  const GroupCase& c = GetParam();
  EXPECT_EQ(Hex(FieldGroup(c.packet, c.start, c.end)), Hex(c.expected));
}

// A record begins at "7" and ends before "13", so the first record covers "7" "a" "10" "0".
const std::string kBuddies =
    Kv("7", "a") + Kv("10", "0") + Kv("13", "1") + Kv("7", "b");
const std::string kFirstBuddy = kSep + "7" + kSep + "a" + kSep + "10" + kSep + "0";

// Unlike FindField, FieldGroup finds a start key that opens a bare payload: the bare and prefixed
// forms of kBuddies give the same record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolFieldGroup,
    ::testing::Values(
        GroupCase{"BuddyRecord", kBuddies, "7", "13", kFirstBuddy},
        GroupCase{"BuddyRecordOfPrefixedPayload", kSep + kBuddies, "7", "13",
                  kFirstBuddy},
        GroupCase{"UserRecordUpToNext109",
                  kSep + Kv("109", "al") + Kv("110", "20") + Kv("109", "bo"),
                  "109", "109",
                  kSep + "109" + kSep + "al" + kSep + "110" + kSep + "20"},
        GroupCase{"NoEndKeyRunsToEnd", kSep + Kv("109", "al"), "109", "109",
                  kSep + Kv("109", "al")},
        GroupCase{"NoStartKey", kSep + Kv("1", "x"), "7", "13", ""},
        GroupCase{"EmptyPacket", "", "7", "13", ""},
        GroupCase{"LastFieldWithoutSeparator", kSep + "1" + kSep + "7x", "7",
                  "13", kSep + "7x"},
        // A value beginning with the start key counts as a field too.
        GroupCase{"ValueBeginningWithStartKey",
                  kSep + Kv("1", "7up") + Kv("13", "z"), "7", "13",
                  kSep + "7up"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text before the first separator. Text with no separator gives an empty result, not the whole
// text.
TEST(ProtocolFirstField, TextBeforeFirstSeparator) {
  EXPECT_EQ(FirstField("abc" + kSep + "d" + kSep), "abc");
  EXPECT_EQ(FirstField(kSep + "x"), "");
  EXPECT_EQ(FirstField("no separator"), "");
  EXPECT_EQ(FirstField(""), "");
}

struct SkipCase {
  const char* name;
  std::string text;
  std::size_t n;
  std::string expected;
  friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolSkipFields : public ::testing::TestWithParam<SkipCase> {};

// Each step drops up to and including the next separator, or a single byte if none is left. For
// "a" kSep "bcd" with 3 steps, this goes to "bcd", then "cd", then "d".
TEST_P(ProtocolSkipFields, DropsFields) {
  const SkipCase& c = GetParam();
  EXPECT_EQ(Hex(SkipFields(c.text, c.n)), Hex(c.expected));
  EXPECT_EQ(SkipFieldsView(c.text, c.n), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolSkipFields,
    ::testing::Values(
        SkipCase{"NoneSkipped", "a" + kSep + "b", 0, "a" + kSep + "b"},
        SkipCase{"OneField", "a" + kSep + "b" + kSep + "c", 1,
                 "b" + kSep + "c"},
        SkipCase{"TwoFields", "a" + kSep + "b" + kSep + "c", 2, "c"},
        // A step on a text without separator drops one byte.
        SkipCase{"NoSeparatorDropsBytes", "abcdef", 2, "cdef"},
        SkipCase{"MixedSteps", "a" + kSep + "bcd", 3, "d"},
        SkipCase{"MoreStepsThanBytes", "ab", 1000000000, ""},
        SkipCase{"EmptyText", "", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  std::string text;
  std::string pattern;
  int expected;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolCountOccurrences : public ::testing::TestWithParam<CountCase> {};

// Matching ignores case. After a match, the search resumes one character past its end. So in "aaa"
// matches are found at 0 and 2, and in "abab" the second "ab" is skipped.
TEST_P(ProtocolCountOccurrences, CountsWithOneCharacterGap) {
  const CountCase& c = GetParam();
  EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.expected);
}

// The CP1252 pairs 0xC0/0xE0 and 0x8A/0x9A count as the same letter, while 0xD7 and 0xF7 match
// only themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolCountOccurrences,
    ::testing::Values(
        CountCase{"ThreeA", "aaa", "a", 2},
        CountCase{"FourA", "aaaa", "a", 2},
        CountCase{"FiveA", "aaaaa", "a", 3},
        CountCase{"Separated", "a.a.a", "a", 3},
        CountCase{"CaseIgnored", "hello HELLO HeLlO", "hello", 3},
        CountCase{"AdjacentWordsLoseOne", "abab", "ab", 1},
        CountCase{"Cp1252CaseIgnored", "\xC0-\xE0-\x8A-\x9A", "\xE0", 2},
        CountCase{"Cp1252CaronPair", "\x8A-\x9A", "\x9A", 2},
        CountCase{"MultiplicationSignIsNotALetter", "\xD7\xF7", "\xF7", 1},
        CountCase{"EmptyPattern", "abc", "", 0},
        CountCase{"EmptyText", "", "a", 0},
        CountCase{"PatternLongerThanText", "ab", "abc", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbit
