/*
 * Checks the word filters against fixed cases. FindForbiddenWord returns the first word of a
 * comma-separated list found in a text, and FindForbiddenWords returns every listed word found.
 * MatchClientTag compares a client name to a list of tags. SwearFilterRoom stars matches in place
 * and reports whether it changed the text, and SwearFilterPm returns a starred copy. CatchUrl
 * keeps a newest-first URL list capped at a given count.
 */
#include "filters/word_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/url_catcher.h"

namespace zorbit {
namespace {

TEST(ForbiddenWords, FirstListedWordFound) {
  struct Case {
    std::string text;
    std::string list;
    std::string word;
  };
  // Matching ignores letter case, and list entries are trimmed of spaces, so " ,eggs ," still
  // finds "EGGS".
  const Case cases[] = {
      {"I like EGGS and spam", "spam, eggs", "spam"},  // list order, not text order
      {"I like EGGS", " ,eggs ,", "eggs"},
      {"nothing here", "spam,,eggs,", ""},  // blank entries match nothing
      {"nothing here", "", ""},
      {"", "spam", ""},
      {"\xc0""ccent", "\xe0""ccent", "\xe0""ccent"},  // accented capitals fold
  };
  for (const Case& c : cases) EXPECT_EQ(FindForbiddenWord(c.text, c.list), c.word) << c.text;
  // Every listed word found in the text is returned, in list order.
  EXPECT_EQ(FindForbiddenWords("spam and eggs", "eggs,ham,spam"),
            (std::vector<std::string>{"eggs", "spam"}));
}

TEST(ClientTags, LowerCaseEquality) {
  struct Case {
    std::string client;
    std::string tags;
    std::string tag;
  };
  const Case cases[] = {
      {"YHLT", "abc, YhLt ,", "yhlt"},
      {"yhlt 2", "yhlt", ""},  // equality, not containment
      {"", "yhlt,,", ""},
      {"", ",", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchClientTag(c.client, c.tags), c.tag) << c.client;
}

TEST(SwearFilter, RoomLinesStarEveryOccurrence) {
  struct Case {
    std::string in;
    std::string out;
  };
  // In "cocock" the only match starts at index 2, so the first two letters stay.
  const Case cases[] = {
      {"What the FUCK", "What the ****"},
      {"shitty Shit shit", "****ty **** ****"},
      {"fuckfuck", "********"},
      {"cocock", "co****"},
      {"nice words only", "nice words only"},
      {"", ""},
      // Words apply in list order: "bitch" is starred first, so the "handjob"
      // that shared its "h" is gone.
      {"bitchandjob", "*****andjob"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    // The return value is true exactly when the text changed.
    EXPECT_EQ(SwearFilterRoom(text), c.in != c.out) << c.in;
    EXPECT_EQ(text, c.out);
  }
  std::string big;
  // 16384 copies of a 4-byte mixed-case word make 65536 bytes, and every one of them must be
  // starred.
  for (int i = 0; i < 16384; ++i) big += "Fuck";
  EXPECT_TRUE(SwearFilterRoom(big));
  EXPECT_EQ(big, std::string(65536, '*'));
}

TEST(SwearFilter, PrivateMessagesStarWholeWords) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Any word containing a listed word is starred whole, up to the next space. That includes the
  // "!" in "shitfuck!".
  const Case cases[] = {
      {"you are a dickhead ok", "you are a ******** ok"},
      {"a  SHIT  b", "a  ****  b"},
      {"shitfuck!", "*********"},
      {"nice words only", "nice words only"},
      {" leading", " leading"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwearFilterPm(c.in), c.out) << c.in;
}

TEST(UrlCatcher, NewestFirstCutToTheMaximum) {
  std::vector<std::string> urls;
  EXPECT_TRUE(CatchUrl(urls, "www.a.com", 3));
  EXPECT_TRUE(CatchUrl(urls, "www.b.com", 3));
  // A URL already in the list, or an empty URL, is refused with false and leaves the list
  // unchanged.
  EXPECT_FALSE(CatchUrl(urls, "www.a.com", 3));
  EXPECT_FALSE(CatchUrl(urls, "", 3));
  EXPECT_TRUE(CatchUrl(urls, "www.c.com", 3));
  EXPECT_TRUE(CatchUrl(urls, "www.d.com", 3));
  EXPECT_EQ(urls, (std::vector<std::string>{"www.d.com", "www.c.com", "www.b.com"}));
  // A cap of 1 cuts the three kept URLs down to the newest one.
  EXPECT_TRUE(CatchUrl(urls, "www.e.com", 1));
  EXPECT_EQ(urls, (std::vector<std::string>{"www.e.com"}));
}

}  // namespace
}  // namespace zorbit
