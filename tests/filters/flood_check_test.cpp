/*
 * Tests FloodCheckBlocks, which decides whether a chat line is blocked. Each test calls it with a
 * line, a FloodContext and a FilterOptions whose floodLevel is set by Level. The context holds a
 * friend flag, the last shown line, an optional smiley table and an optional place for the match
 * percentage. The tests cover the per-level repeat rules, likeness to the last shown line, unusual
 * bytes, the number filter, forbidden words, the smiley limit, the friend exemption and 64 KiB
 * lines. CountSkippingBytes on lowered text is also checked against CountOccurrences.
 */
#include "filters/flood_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "chat_text/fake_smileys.h"
#include "filters/filter_text.h"
#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

// Gives piece joined times times, so Repeat("ab", 3) is "ababab"; zero or a negative count gives
// an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Every other option keeps its default-constructed value, so tests of another filter switch that
// filter on themselves after calling this.
FilterOptions Level(FloodLevel level) {
  FilterOptions o;
  o.floodLevel = level;
  return o;
}

// One table row: lastShown goes into the context as the previously displayed line, blocked is the
// expected answer, and what labels a failure.
struct FloodCase {
  const char* what;
  FloodLevel level;
  std::string text;
  std::string lastShown;
  bool blocked;
};

// Rows come in pairs on either side of a threshold: at kHigh, 26 "lol" (13 counted) passes and 27
// (14 counted) blocks, while kLow needs 31 (16 counted).
TEST(FloodCheck, LevelTests) {
  using L = FloodLevel;
  // "lol" n times: CountOccurrences of "lol" skips one character after each
  // match, so it counts every other repetition: 14 at 27, 16 at 31.
  const std::string mid_repeats = "hello " + Repeat("ab", 60);  // "aba" 30 times from L div 2
  // 100 characters, and copies sharing 85 and 86 of them.
  const std::string letters = Repeat("abcdefghijklmnopqrstuvwxyz", 4).substr(0, 100);
  // Against letters, share85 agrees in 85 of 100 characters and share86 in 86, so the two rows
  // below show that kHigh passes 85% likeness and blocks 86%.
  const std::string share85 = letters.substr(0, 85) + Repeat("#", 15);
  const std::string share86 = letters.substr(0, 86) + Repeat("#", 14);
  const FloodCase cases[] = {
      {"no protection passes anything", L::kNone, "   ", "", false},
      {"blank line", L::kLow, " \t ", "", true},
      {"blank line", L::kSuperHigh, "", "", true},
      {"ordinary line", L::kSuperHigh, "hi all, how is everyone tonight?", "brb", false},
      {"syllable 13 times", L::kHigh, Repeat("lol", 26), "", false},
      {"syllable 14 times", L::kHigh, Repeat("lol", 27), "", true},
      {"syllable, letter case ignored", L::kHigh, "LOL" + Repeat("lol", 26), "", true},
      {"syllable 14 times at Low", L::kLow, Repeat("lol", 30), "", false},
      {"syllable 16 times at Low", L::kLow, Repeat("lol", 31), "", true},
      {"syllable 16 times at Medium", L::kMedium, Repeat("lol", 31), "", true},
      {"middle repeats at Low", L::kLow, mid_repeats, "", false},
      {"middle repeats at Medium", L::kMedium, mid_repeats, "", true},
      // A first word shorter than three characters is counted on its own.
      {"first word 14 times", L::kHigh, Repeat("a ", 14), "", true},
      {"first word 13 times", L::kHigh, Repeat("a ", 13), "", false},
      {"first word 14 times at Medium", L::kMedium, Repeat("a ", 14), "", false},
      {"like the last shown line", L::kHigh, "hello there friend", "hello there friend!", true},
      {"like the last shown line", L::kSuperHigh, "hello there friend", "hello there friend!", true},
      {"like the last shown line", L::kMedium, "hello there friend", "hello there friend!", false},
      {"85% like the last shown line", L::kHigh, share85, letters, false},
      {"86% like the last shown line", L::kHigh, share86, letters, true},
      {"4 characters 14 times", L::kSuperHigh, Repeat("abcd ", 14), "", true},
      {"2 characters at L-5", L::kSuperHigh, "start of line " + Repeat("zq", 28), "", true},
      {"5 unusual characters", L::kSuperHigh, "hi \x01\x02\x03\x04\x05", "", false},
      {"6 unusual characters", L::kSuperHigh, "hi \x01\x02\x03\x04\x05\x7f", "", true},
      {"6 high unusual characters", L::kSuperHigh, "hi \xc8\xc9\xca\xcb\xcc\xcd", "", true},
      {"6 unusual characters at High", L::kHigh, "hi \x01\x02\x03\x04\x05\x7f", "", false},
      {"allowed control and high codes", L::kSuperHigh,
       "a\n\r\x1b\n\r\x1b \x91\xa3\xa6\xa8\xae\x91\xa3\xa6\xa8\xae", "", false},
  };
  // Each row gets a non-friend context with no smiley table and no match output, so only the
  // level, the text and lastShown decide the result.
  for (const FloodCase& c : cases) {
    const FloodContext ctx{false, c.lastShown, nullptr, nullptr};
    EXPECT_EQ(FloodCheckBlocks(c.text, ctx, Level(c.level)), c.blocked)
        << c.what << " (level " << static_cast<int>(c.level) << ")";
  }
}

TEST(FloodCheck, ShortLinesReadOnlyTheirOwnCharacters) {
  for (const FloodLevel level :
       {FloodLevel::kLow, FloodLevel::kMedium, FloodLevel::kHigh, FloodLevel::kSuperHigh}) {
    // Lines of one to five characters must pass at every level, even though some rules look at the
    // first word or at an offset such as L-5 from the end.
    for (const std::string text : {"a", "ab", "abc", "abcd", "abcde", "a b", " a"}) {
      const FloodContext ctx{false, "zzz", nullptr, nullptr};
      EXPECT_FALSE(FloodCheckBlocks(text, ctx, Level(level)))
          << text << " at level " << static_cast<int>(level);
    }
  }
  // A short line shown twice is caught by the comparison with the last one.
  const FloodContext same{false, "ok", nullptr, nullptr};
  // "ok" equals the last shown line, so even a two-character line is blocked at kHigh.
  EXPECT_TRUE(FloodCheckBlocks("ok", same, Level(FloodLevel::kHigh)));
}

// The friend flag lets even a blank line through at kSuperHigh, until filterFriends makes friends
// go through the checks too.
TEST(FloodCheck, FriendsPassUnlessFriendsAreFiltered) {
  FilterOptions o = Level(FloodLevel::kSuperHigh);
  const FloodContext friendly{true, "", nullptr, nullptr};
  EXPECT_FALSE(FloodCheckBlocks("   ", friendly, o));
  o.filterFriends = true;
  EXPECT_TRUE(FloodCheckBlocks("   ", friendly, o));
}

struct OptionCase {
  const char* what;
  std::string text;
  bool blocked;
};

TEST(FloodCheck, NumberFilter) {
  FilterOptions o = Level(FloodLevel::kLow);
  o.numberFilter = true;
  const OptionCase cases[] = {
      {"digits are 10 of 15", "call 0123456789", false},
      {"digits are 21 of 23", "012345678901234567890 a", true},
      {"three digits alone", "123", true},
      {"two digits", "12", false},
      {"digits are 20 of 23", "12345678901234567890 ok", true},
  };
  for (const OptionCase& c : cases) {
    // Starts at -1 so a blocked line must be seen to write a percentage; passing lines are not
    // checked for it.
    double match = -1;
    const FloodContext ctx{false, "", nullptr, &match};
    EXPECT_EQ(FloodCheckBlocks(c.text, ctx, o), c.blocked) << c.what;
    if (c.blocked) {
      // Blocking lines here are mostly digits, for example 20 of 23 characters is about 87%, while
      // 10 of 15 (about 67%) passes.
      EXPECT_GT(match, 85) << c.what;
    }
  }
  o.numberFilter = false;
  // With the filter off, an all-digit line passes at kLow.
  EXPECT_FALSE(FloodCheckBlocks("123", FloodContext{}, o));
}

TEST(FloodCheck, ForbiddenWordsSkipBlankEntries) {
  FilterOptions o = Level(FloodLevel::kLow);
  // The space-only entry and the empty entries from the trailing commas must match nothing,
  // otherwise "nothing to see" would be blocked.
  o.forbiddenWords = "spam, ,eggs,,";
  const OptionCase cases[] = {
      {"word in other case", "I like EGGS", true},
      {"word inside a word", "spammers", true},
      {"no word", "nothing to see", false},
  };
  for (const OptionCase& c : cases)
    EXPECT_EQ(FloodCheckBlocks(c.text, FloodContext{}, o), c.blocked) << c.what;
  // The ignoring form is the pipeline's; the flood check then leaves them.
  o.ignoreForbidden = true;
  // With ignoreForbidden set, this check no longer blocks a forbidden word.
  EXPECT_FALSE(FloodCheckBlocks("I like EGGS", FloodContext{}, o));
}

TEST(FloodCheck, SmileyLimit) {
  const testing::FakeSmileys smileys;
  FilterOptions o = Level(FloodLevel::kLow);
  o.smileyBlock = true;
  // With a limit of 3, three smileys pass and a fourth blocks.
  o.smileyBlockLevel = 3;
  const OptionCase cases[] = {
      {"three", "hi :) :) :)", false},
      {"four", "hi :) :) :) :)", true},
      {"four-character codes count once", ":-ss:-ss:-ss", false},
      {"mixed codes", ":-ss:-s:):)", true},
  };
  // ":-ss" must count as one code, not as ":-s" plus a leftover, so three of them stay within the
  // limit, while ":-ss:-s:):)" counts four and blocks.
  for (const OptionCase& c : cases) {
    const FloodContext ctx{false, "", &smileys, nullptr};
    EXPECT_EQ(FloodCheckBlocks(c.text, ctx, o), c.blocked) << c.what;
  }
  // Without a smiley table no code is known.
  EXPECT_FALSE(FloodCheckBlocks("hi :) :) :) :)", FloodContext{}, o));
}

TEST(FloodCheck, WholeLinesOf64KiB) {
  const FilterOptions high = Level(FloodLevel::kHigh);
  // 65536 copies of one letter must be blocked at kHigh.
  const std::string same(65536, 'a');
  EXPECT_TRUE(FloodCheckBlocks(same, FloodContext{}, high));
  // One first word of half the line, a repeat of it that just fails, and
  // varied text: the long patterns must not cost time of the square.
  std::mt19937 rng(3);
  std::string varied;
  while (varied.size() < 65536) varied += static_cast<char>('a' + rng() % 26);
  const std::string word = varied.substr(0, 30000);
  // The second word matches the first in 29999 of its 30000 characters, then "!" breaks the
  // repeat, so the line passes; the case also checks the long pattern costs no quadratic time.
  const std::string hostile = word + " " + word.substr(0, 29999) + "!" + varied.substr(0, 5534);
  EXPECT_FALSE(FloodCheckBlocks(hostile, FloodContext{}, high));
  // Random text unlike the all-'a' last line passes, and the same text as the last line is blocked
  // by the likeness check.
  EXPECT_FALSE(FloodCheckBlocks(varied, FloodContext{false, same, nullptr, nullptr}, high));
  EXPECT_TRUE(FloodCheckBlocks(varied, FloodContext{false, varied, nullptr, nullptr}, high));
}

TEST(CountSkippingBytes, AgreesWithCountOccurrences) {
  struct Case {
    std::string text;
    std::string pattern;
  };
  const Case cases[] = {
      {"aaa", "a"},
      {"aaaa", "a"},
      {"lollollol", "lol"},
      {"ABab AbaB", "ab"},
      {"\xc0\xe0\xc0\xe0", "\xe0"},  // accented capitals fold too
      {"x", ""},
      {"", "x"},
      {Repeat("abcdefghijklmnopqrst", 50), "abcdefghijklmnopqrstab"},  // longer than 16
      {Repeat("aab", 40), Repeat("aab", 7) + "a"},
      {"short", "longer than the text"},
  };
  for (const Case& c : cases) {
    // The pattern is lowered before the call, as CountSkippingBytes expects; the rows include
    // overlapping matches, an empty pattern, an empty text, a pattern over 16 bytes and a pattern
    // longer than the text.
    EXPECT_EQ(filters::CountSkippingBytes(filters::LowerText(c.text), filters::LowerText(c.pattern)),
              CountOccurrences(c.text, c.pattern))
        << c.text << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace zorbit
