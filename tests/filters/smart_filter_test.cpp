#include "filters/smart_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filters/filter_text.h"

namespace zorbit {
namespace {

struct SmartCase {
  const char* what;
  std::vector<std::string> remembered;  // inserted in this order (oldest first)
  std::string line;                     // in lower case
  int clonePercent;
  bool blocked;
  double match;
};

TEST(SmartFilter, ContainmentThenSimilarity) {
  const SmartCase cases[] = {
      {"a remembered text inside the line", {"Buy cheap stuff at my site now"},
       "buy cheap stuff at my site now!!", 85, true, 30 * 100.0 / 32},
      {"the line inside a remembered text", {"hello world spam text here"},
       "world spam text here", 70, true, 20 * 100.0 / 26},
      {"contained but too short", {"hello world spam text here"}, "world spam text here", 85,
       false, 0},
      {"alike but not contained", {"abcdefghijklmnop"}, "ponmlkjihgfedcba", 50, false, 0},
      {"the same text", {"see my pics"}, "see my pics", 99, true, 100},
      {"the same text at 100", {"see my pics"}, "see my pics", 100, false, 0},
      // Both block; the oldest is compared first.
      {"oldest first", {"abcdefghij", "abcdefghijk"}, "abcdefghij", 85, true, 100},
      {"an empty buffer", {}, "anything", 1, false, 0},
  };
  for (const SmartCase& c : cases) {
    SmartFilterBuffer buffer;
    for (const std::string& t : c.remembered) buffer.Insert(t, 20);
    double match = 0;
    EXPECT_EQ(buffer.Blocks(c.line, c.clonePercent, &match), c.blocked) << c.what;
    EXPECT_DOUBLE_EQ(match, c.match) << c.what;
  }
}

TEST(SmartFilter, KeepsTheNewestBufferSizePlusOne) {
  SmartFilterBuffer buffer;
  for (int i = 0; i < 25; ++i) buffer.Insert("line number " + std::to_string(i), 20);
  ASSERT_EQ(buffer.size(), 21u);
  EXPECT_EQ(buffer.at(0), "line number 24");
  EXPECT_EQ(buffer.at(20), "line number 4");
  EXPECT_FALSE(buffer.Blocks("line number 3", 85, nullptr));
  EXPECT_TRUE(buffer.Blocks("line number 4", 85, nullptr));
  buffer.Insert("LOUD LINE", 20);
  EXPECT_EQ(buffer.at(0), "loud line");
  buffer.Clear();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_FALSE(buffer.Blocks("loud line", 85, nullptr));
}

TEST(SmartFilter, LinesOf64KiB) {
  std::string text;
  for (int i = 0; text.size() < 65536; ++i) text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
  const std::string almost(65535, 'a');
  SmartFilterBuffer buffer;
  buffer.Insert(almost + "b", 100);  // every byte but the last fits "aaa...a"
  buffer.Insert(text, 100);
  double match = 0;
  EXPECT_FALSE(buffer.Blocks(std::string(65536, 'a'), 85, &match));
  EXPECT_TRUE(buffer.Blocks(almost, 85, &match));
  EXPECT_TRUE(buffer.Blocks(text + "!", 85, &match));
  EXPECT_DOUBLE_EQ(match, 65536 * 100.0 / 65537);
}

// The containment search the filter relies on, against string_view::find,
// on long needles in hays hardly longer (tried start by start) and on
// texts that repeat themselves (where it falls back to the linear search).
TEST(ContainsBytes, AgreesWithFind) {
  std::mt19937 rng(4);
  std::string random;
  while (random.size() < 2000) random += static_cast<char>('a' + rng() % 4);
  std::string period;
  for (int i = 0; i < 1000; ++i) period += "ab";
  std::string changed = random.substr(100, 1700);
  changed[850] = changed[850] == 'a' ? 'b' : 'a';
  // Every start agrees on the bytes tried first; the whole comparison fails
  // until the linear search takes over.
  std::string flawed = period.substr(0, 1800);
  flawed[100] = 'c';
  std::string marked = period;
  marked[1500] = 'c';
  struct Case {
    std::string hay;
    std::string needle;
  };
  const Case cases[] = {
      {random, random.substr(100, 1700)},
      {random, changed},
      {random, random.substr(300)},           // at the last start
      {random, random.substr(0, 1999)},       // at the first
      {random, random},
      {period, period.substr(0, 1800) + "b"},  // many starts agree on many bytes
      {period, period.substr(1, 1800)},
      {period + "x", period.substr(1) + "x"},
      {period, period.substr(0, 1900) + "c"},
      {period, flawed},
      {marked, marked.substr(150, 1800)},
      {random, "short"},
      {"", ""},
      {"abc", "abcd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filters::ContainsBytes(c.hay, c.needle),
              std::string_view(c.hay).find(c.needle) != std::string_view::npos)
        << c.hay.size() << " / " << c.needle.size();
  }
}

}  // namespace
}  // namespace zorbit
