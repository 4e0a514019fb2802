// The one-pass rewriting functions against the plain "repeat until nothing
// is left" definitions they replace, on many small random texts.
#include "platform/text_search.h"

#include <gtest/gtest.h>

#include <random>

#include "chat_text/text_helpers.h"

namespace zorbit::markup {
namespace {

// Both texts are lowered with LowerAscii before an ordinary find, which makes this reference
// search case-insensitive.
std::size_t NaiveFind(const std::string& hay, const std::string& needle, std::size_t from = 0) {
  return LowerAscii(hay).find(LowerAscii(needle), from);
}

// Returns nullopt when the repeated form does not settle in 10,000 rounds.
std::optional<std::string> NaiveReplace(std::string text, const std::string& pattern,
                                        const std::string& replacement) {
  // Each round rewrites only the first match and then searches again from the start, so a match
  // formed by a replacement and its neighbours is rewritten too. A rewrite that never settles ends
  // as nullopt.
  for (int round = 0; round < 10000; ++round) {
    const std::size_t p = NaiveFind(text, pattern);
    if (p == std::string::npos) return text;
    text.replace(p, pattern.size(), replacement);
  }
  return std::nullopt;
}

// After each deletion the search restarts from the start. For "<<a 1>a 2>x" with opener "<a",
// erasing "<a 1>" leaves "<a 2>x", and the next round leaves "x".
std::string NaiveStripTags(std::string text, const std::string& opener, char closer) {
  while (true) {
    const std::size_t p = NaiveFind(text, opener);
    if (p == std::string::npos) return text;
    const std::size_t c = NaiveFind(text, std::string(1, closer), p + opener.size());
    // With no closer after the opener, everything from the opener to the end is erased.
    text.erase(p, c == std::string::npos ? std::string::npos : c + 1 - p);
  }
}

std::string NaiveStripEsc(std::string text) {
  // The loop runs only while the text holds both an escape byte and an "m" (either case). If every
  // "m" lies before the escape, the erase cuts to the end, so "m\x1b" becomes "m".
  while (text.find('\x1b') != std::string::npos && NaiveFind(text, "m") != std::string::npos) {
    const std::size_t e = text.find('\x1b');
    const std::size_t m = NaiveFind(text, "m", e);
    text.erase(e, m == std::string::npos ? std::string::npos : m + 1 - e);
  }
  return text;
}

std::string RandomText(std::mt19937& rng, std::string_view alphabet, std::size_t maxLen) {
  // The length may be zero, so empty texts are compared too.
  std::uniform_int_distribution<std::size_t> len(0, maxLen);
  // The alphabet must not be empty, or size() - 1 wraps around.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string s(len(rng), ' ');
  for (char& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(OnePassRewrite, ReplaceMatchesRepeatedFirstOccurrence) {
  // Each test uses a fixed seed, so a failure can be repeated.
  std::mt19937 rng(8);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(rng, "abAB", 14);
    std::string pattern = RandomText(rng, "abA", 3);
    // An empty pattern would match at position 0 in every round.
    if (pattern.empty()) pattern = "a";
    const std::string replacement = RandomText(rng, "ab", 3);
    // A replacement holding the pattern makes the repeated form rewrite its own output. That case
    // is covered separately below.
    if (NaiveFind(replacement, pattern) != std::string::npos) continue;
    const auto expected = NaiveReplace(text, pattern, replacement);
    // Outputs that never settle or grow too large are skipped. The check at the end keeps the
    // skips from hollowing out the test.
    if (!expected || expected->size() > 1000) continue;
    ASSERT_EQ(ReplaceRepeated(text, pattern, replacement), *expected)
        << "text=" << text << " pattern=" << pattern << " replacement=" << replacement;
    ++compared;
  }
  EXPECT_GT(compared, 10000);
}

TEST(OnePassRewrite, RemoveTagsMatchesRepeatedDeletion) {
  std::mt19937 rng(9);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(rng, "<a>fF", 16);
    // The three-character opener "<f<" holds a second "<", so overlapping openers are exercised.
    const std::string opener = i % 2 ? "<a" : "<f<";
    ASSERT_EQ(RemoveTagsRepeated(text, opener, '>'), NaiveStripTags(text, opener, '>'))
        << "text=" << text << " opener=" << opener;
  }
}

TEST(OnePassRewrite, StripEscCodesMatchesRepeatedDeletion) {
  std::mt19937 rng(10);
  for (int i = 0; i < 20000; ++i) {
    // Both "m" and "M" appear in the alphabet, because the reference treats either as the end of a
    // code.
    const std::string text = RandomText(rng, "\x1b[mMa3", 14);
    ASSERT_EQ(StripEscCodes(text), NaiveStripEsc(text)) << "text=" << text;
  }
}

TEST(OnePassRewrite, ReplacementHoldingThePatternIsInsertedOnce) {
  // Each original match is replaced once and the inserted text is not searched again.
  EXPECT_EQ(ReplaceRepeated("a-a", "a", "[a]"), "[a]-[a]");
  EXPECT_EQ(ReplaceRepeated("xx", "x", "xx"), "xxxx");
}

TEST(OnePassRewrite, EndlesslyGrowingRewriteStops) {
  // Repeating "ab" -> "bba" doubles the text for every "a" in front.
  const std::string text = std::string(200, 'a') + "b";
  // Repeating this rewrite would double the text for every leading "a", so the bounded size shows
  // that ReplaceRepeated stops.
  const std::string out = ReplaceRepeated(text, "ab", "bba");
  EXPECT_LT(out.size(), 100000u);
  EXPECT_EQ(out.back(), 'a');
}

TEST(OnePassRewrite, RemoveTagsStopsAfterMaxCountAndReportsTheLast) {
  std::string last;
  // With a limit of 2, the first two tags go and the third stays. `last` receives the text of the
  // last tag removed.
  EXPECT_EQ(RemoveTagsRepeated("1<a x>2<a y>3<a z>4", "<a", '>', Case::Insensitive, 2, &last),
            "123<a z>4");
  EXPECT_EQ(last, "<a y>");
  // A tag formed by a deletion is reported whole.
  EXPECT_EQ(RemoveTagsRepeated("<<a 1>a 2>x", "<a", '>', Case::Insensitive, 5, &last), "x");
  EXPECT_EQ(last, "<a 2>");
}

TEST(Search, CaseAndPositions) {
  EXPECT_EQ(Find("xxFONT", "font"), 2u);
  EXPECT_EQ(Find("xxFONT", "font", 0, Case::Sensitive), std::string_view::npos);
  EXPECT_EQ(Find("abc", "c", 3), std::string_view::npos);
  EXPECT_EQ(Find("abc", "", 3), 3u);
  EXPECT_EQ(Find(std::string_view("a\0b", 3), std::string_view("\0B", 2)), 1u);
  EXPECT_EQ(Trim(std::string_view(" \t\0x \r\n", 7)), "x");
  EXPECT_EQ(LowerCp1252("AbC\xC9\xD7\x8A"), "abc\xE9\xD7\x9A");
}

TEST(Search, CountSkippingSkipsTheCharacterAfterEachMatch) {
  struct Case {
    std::string_view text, pattern;
    std::size_t count;
  };
  // Each match skips the character after it. "aaaa" matches at 0 and 2, giving 2, and "1..2"
  // matches only at 1. An empty pattern counts 0.
  for (const Case& c : {Case{"aaa", "a", 2}, Case{"aaaa", "a", 2}, Case{"a.b.c.d.e", ".", 4},
                        Case{"1..2", ".", 1}, Case{"AbAb", "ab", 1}, Case{"ab-ab", "AB", 2}, Case{"x", "", 0}}) {
    EXPECT_EQ(CountSkipping(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace zorbit::markup
