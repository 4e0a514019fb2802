/*
 * Checks Similarity, which scores two texts by their shared bytes as a percentage of the longer
 * length. It is tested through the three call forms used here: two strings with the exact percent,
 * two ByteCounts, and ByteCounts with a string. Fixed cases and random texts are both compared
 * against a greedy reference pairing. NameSimilarity is checked on fixed name pairs in both
 * argument orders, and on long names that are only compared up to kNameSimilarityMax characters.
 */
#include "filters/similarity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorbit {
namespace {

// The pairing as it is described: each byte of a takes the first unused
// equal byte of b.
int GreedyPairs(std::string_view a, std::string_view b) {
  // Each byte of b can be paired at most once, and used marks the bytes already taken. With a =
  // "aab" and b = "ab", the first 'a' takes b[0], the second 'a' finds no free 'a', and 'b' takes
  // b[1], giving 2 pairs.
  std::vector<bool> used(b.size(), false);
  int pairs = 0;
  for (const char c : a) {
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (!used[i] && b[i] == c) {
        used[i] = true;
        ++pairs;
        break;
      }
    }
  }
  return pairs;
}

struct SimilarityCase {
  std::string a;
  std::string b;
  int expected;
};

// All 256 byte values come first, so every case built on this covers byte 0 and the bytes above
// 127 as well as the tail.
std::string EveryByteThen(std::string_view tail) {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s + std::string(tail);
}

TEST(Similarity, SharedBytesOverTheLongerLength) {
  const SimilarityCase cases[] = {
      {"abc", "abd", 66},
      {"aab", "ab", 66},
      {"ab", "aab", 66},
      {"", "", 0},
      {"abc", "", 0},
      {"", "abc", 0},
      {"abc", "ABC", 0},       // letter case counts
      {"abc", "cba", 100},     // order does not
      {"hello", "hello", 100},
      // 29 of 100: the integer part of 29.0, not of a rounded 28.999...
      {std::string(29, 'x') + std::string(71, 'y'), std::string(29, 'x') + std::string(71, 'z'), 29},
      {std::string(65536, 'a'), std::string(32768, 'a'), 50},
      {std::string(300000, 'a'), std::string(150000, 'a') + std::string(1, 'b'), 50},
      {std::string("\0\xff", 2), std::string("\xff\0", 2), 100},
      {EveryByteThen("abc"), EveryByteThen("abc"), 100},
      {EveryByteThen("aaaa"), std::string(260, 'a'), 1},  // 5 of 260
  };
  // Every case must give the same integer from all three call forms. The exact percent must round
  // down to that integer: "abc" and "abd" share 2 of 3 bytes, which is 66.67 percent and is
  // returned as 66.
  for (const SimilarityCase& c : cases) {
    // Starting at -1 makes the EXPECT_GE below fail if Similarity never writes the percent, even
    // in the cases that expect 0.
    double percent = -1;
    EXPECT_EQ(Similarity(c.a, c.b, &percent), c.expected) << c.a.size() << " " << c.b.size();
    EXPECT_EQ(Similarity(ByteCounts(c.a), ByteCounts(c.b)), c.expected);
    EXPECT_EQ(Similarity(ByteCounts(c.a), c.b), c.expected);
    EXPECT_GE(percent, c.expected);
    EXPECT_LT(percent, c.expected + 1);
  }
}

TEST(Similarity, MatchesTheDescribedPairingOnRandomTexts) {
  // A fixed seed makes the 2000 rounds the same on every run.
  std::mt19937 rng(7);
  ByteCounts reused;  // reassigned each round: stale counts would show
  for (int round = 0; round < 2000; ++round) {
    // Small alphabets make many repeated bytes.
    const int alphabet = 1 + static_cast<int>(rng() % 6);
    auto make = [&] {
      // Lengths run from 0 to 39, so some rounds have both texts empty and use the longer == 0
      // branch.
      std::string s(rng() % 40, '\0');
      for (char& c : s) c = static_cast<char>('a' + static_cast<int>(rng() % alphabet));
      return s;
    };
    const std::string a = make();
    const std::string b = make();
    const std::size_t longer = std::max(a.size(), b.size());
    // Integer division truncates: 3 pairs over a longer length of 7 gives 300 / 7 = 42.
    const int expected = longer == 0 ? 0 : static_cast<int>(GreedyPairs(a, b) * 100 / longer);
    double percent = 0;
    ASSERT_EQ(Similarity(a, b, &percent), expected) << a << " / " << b;
    if (longer > 0) {
      // The reported percent is the unrounded quotient, not the truncated integer.
      EXPECT_DOUBLE_EQ(percent, GreedyPairs(a, b) * 100.0 / longer);
    }
    reused.Assign(a);
    // The reassigned counts must agree both with fresh counts of b and with b read as a string.
    ASSERT_EQ(Similarity(reused, ByteCounts(b)), expected) << a << " / " << b;
    ASSERT_EQ(Similarity(reused, b), expected) << a << " / " << b;
  }
}

struct NameCase {
  std::string a;
  std::string b;
  int expected;
};

TEST(NameSimilarity, SubstringPositionsInBothDirections) {
  // Expected values worked out separately with 32-bit arithmetic.
  const NameCase cases[] = {
      {"bob", "bob1", 61},
      {"alice", "alicia", 54},
      {"abc", "xyz", 0},
      {"aaa", "aaaa", 70},  // several occurrences of each substring
      {"spammer01", "spammer02", 79},
      {"ab", "ba", 0},
      {"x", "xx", 41},
      {"cat7", "7cat", 30},
      {"HelloKitty", "hellokitty99", 73},
      {"abab", "baba", 44},
      {" Bob ", "BOB", 100},  // equal after trimming and upper case
      {"", "", 0},
      {"bob", "", 0},
      {"   ", "bob", 0},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(NameSimilarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
    // Each pair is also checked with its arguments swapped, so every expected value must hold in
    // both orders.
    EXPECT_EQ(NameSimilarity(c.b, c.a), c.expected) << c.b << " / " << c.a;
  }
}

TEST(NameSimilarity, LongIdsAreComparedOnTheirFirstCharacters) {
  const std::string a = "spammer_" + std::string(247, 'q');
  const std::string b = "spammer-" + std::string(247, 'r');
  ASSERT_EQ(a.size(), 255u);
  // The names differ only after their first 8 characters, in the separator and the 247-character
  // tail. Scoring the whole names must therefore equal scoring their first kNameSimilarityMax
  // characters.
  EXPECT_EQ(NameSimilarity(a, b),
            NameSimilarity(a.substr(0, kNameSimilarityMax), b.substr(0, kNameSimilarityMax)));
  // Different beyond the cut: still not "equal".
  EXPECT_LT(NameSimilarity(a + "x", a + "y"), 100);
}

}  // namespace
}  // namespace zorbit
