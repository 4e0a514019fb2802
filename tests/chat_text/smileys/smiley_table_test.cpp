// The smiley table: reading table files (good, odd and hostile lines), the
// look-ups the renderer makes, and the names allowed to become files.
#include <gtest/gtest.h>

#include "chat_text/smileys/smiley_table.h"

namespace zorbit {
namespace {

TEST(SmileyTableTest, DefaultTableKeepsEveryLine) {
  SmileyTable table;
  EXPECT_EQ(table.Load(DefaultSmileyTableText()), 161u);
  ASSERT_NE(table.Find(":D"), nullptr);
  EXPECT_EQ(table.Find(":D")->picture, "y_04.");
  // Trailing blanks are not part of a picture name.
  ASSERT_NE(table.Find("[=]"), nullptr);
  EXPECT_EQ(table.Find("[=]")->picture, "mora_003.");
  // A repeated code keeps its first picture.
  EXPECT_EQ(table.Find("(:|")->picture, "y_31.");
  EXPECT_EQ(table.Find(":\">")->picture, "y_08.");
  EXPECT_EQ(table.Find(":-\"")->picture, "y_53.");
}

TEST(SmileyTableTest, OddLinesAreSkippedWithoutEndingTheTable) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Case cases[] = {
      {"\r\n\r\n:) y_01.\r\n", {{":)", "y_01."}}},
      {"nopicture\r\n:( y_02.", {{":(", "y_02."}}},
      {":) \r\n:( y_02.\n", {{":(", "y_02."}}},  // an empty name does not end the table
      {"  :p   y_09.  \r\n", {{":p", "y_09."}}},
      {"abcdefghij y_01.\r\n", {{"abcdefgh", "y_01."}}},
      // Names that would leave the folder, split a request line or hide
      // a second extension.
      {"a ..\\evil.\r\nb ../x.\r\nc a/b.\r\nd x.y.z\r\ne .hidden\r\nf y_01.\r\n", {{"f", "y_01."}}},
      {"g bad\x01name.\r\nh %2e%2e.\r\ni ok-name_2.gif\r\n", {{"i", "ok-name_2.gif"}}},
  };
  for (const Case& c : cases) {
    SmileyTable table;
    table.Load(c.text);
    std::vector<std::pair<std::string, std::string>> got;
    for (const SmileyEntry& e : table.entries()) got.emplace_back(e.code, e.picture);
    EXPECT_EQ(got, c.entries) << c.text;
  }
}

TEST(SmileyTableTest, StopsAddingWhenFull) {
  std::string text;
  for (int i = 0; i < 1100; ++i) text += "c" + std::to_string(i) + " p" + std::to_string(i) + ".\r\n";
  SmileyTable table;
  EXPECT_EQ(table.Load(text), SmileyTable::kMaxEntries);
  EXPECT_NE(table.Find("c1000"), nullptr);
  EXPECT_EQ(table.Find("c1001"), nullptr);
}

TEST(SmileyTableTest, MatchTriesFourThenThreeThenTwoCharacters) {
  SmileyTable table;
  table.Load(":-s y_15.\r\n:-SS y_74.\r\n:)) y_18.\r\n:) y_01.\r\n:d y_04.\r\n");
  struct Case {
    std::string text;
    std::size_t pos;
    std::size_t len;
  };
  const Case cases[] = {
      {":-SS", 0, 4}, {":-ss", 0, 4}, {":-s!", 0, 3}, {":))", 0, 3},  {"::))", 0, 0},
      {"::))", 1, 3}, {"hi :)", 3, 2}, {"hi :)", 4, 0}, {":D", 0, 2},  {"x", 5, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(table.MatchAt(c.text, c.pos), c.len) << c.text << " @" << c.pos;
}

TEST(SmileyTableTest, SafeNamesAndDownloadTexts) {
  for (const char* ok : {"y_01.", "y_03a.", "smileyref.txt", "kelp-1", "A9."}) EXPECT_TRUE(IsSafePictureName(ok)) << ok;
  for (const char* bad : {"", ".", "..", ".x", "a..", "a.b.c", "a/b", "a\\b", "a b.", "a\r\n.", "a:b."}) {
    EXPECT_FALSE(IsSafePictureName(bad)) << bad;
  }
  EXPECT_EQ(SmileyDownloadPath("y_01."), "~zorbit/rtfimages/y_01");
  EXPECT_EQ(SmileyDownloadRequest("~zorbit/rtfimages/y_01", "h"),
            "GET /~zorbit/rtfimages/y_01 HTTP/1.0\r\nHost: h\r\nAccept-Language: en..Accept: */*\r\n"
            "User-Agent: Mozilla/4.0 [en] (Zorbit) \r\nCache-Control: no-cache\r\n\r\n");
  EXPECT_EQ(WithoutBlankLines("a\r\n\r\n  \nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(NewSmileyLine(":$@X", "Mine.bmp"), ":$@x Mine.");
  EXPECT_EQ(NewSmileyLine(" ", "a.bmp"), "");
}

}  // namespace
}  // namespace zorbit
