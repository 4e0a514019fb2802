// The transformations of typed text and the split into pieces.
#include <gtest/gtest.h>

#include "chat_text/composer/text_splitter.h"
#include "chat_text/composer/text_transforms.h"
#include "chat_text/escape_codes.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

TEST(CleanOutgoingText, DropsNulAndControlCharactersButKeepsEscapesAndLineBreaks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {std::string("a\0b", 3), "ab"},
      {"a\x01\x02\x07\x7F" "b", "ab"},
      {"a\tb", "a b"},
      {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
      {EscapeCode("38") + "red", EscapeCode("38") + "red"},
      {"caf\xE9 \x80", "caf\xE9 \x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanOutgoingText(c.in), c.out);
  EXPECT_TRUE(IsBlankText(CleanOutgoingText(std::string("  \0 \x01 ", 6))));
}

TEST(TextMacros, PlaceholdersAreReplacedOnlyInShortTexts) {
  MacroValues v;
  v.time = "12:00";
  v.ignoredCount = 3;
  v.usersCount = 17;
  EXPECT_EQ(ExpandTextMacros("%users in the room", v), "17 in the room");
  EXPECT_EQ(ExpandTextMacros("%IGNORED ignored at %time", v), "3 ignored at 12:00");
  EXPECT_EQ(ExpandTextMacros("%build", v), ProductBanner() + " 204");
  const std::string longText = std::string(600, 'x') + "%users";
  EXPECT_EQ(ExpandTextMacros(longText, v), longText);
}

TEST(TextToys, HackersCodeMirrorAndRovi) {
  const std::vector<std::pair<char, std::string>> dict = {{'a', "4"}, {'e', "3"}, {'a', "@"}};
  // Entries from the last to the first; unknown characters are dropped.
  EXPECT_EQ(HackersCode("Ace be", dict, 1000), "@43 3");
  EXPECT_EQ(HackersCode("aaaa", {{'a', std::string(100, 'x')}}, 250).size(), 250u);

  EXPECT_EQ(MirrorText("abc"), "cba");

  std::mt19937 random(7);
  const std::string rovi = CoolRoviText("hello world 123", random);
  EXPECT_EQ(markup::LowerAscii(rovi), "hello world 123");
  EXPECT_NE(rovi, "hello world 123");  // some letters went up with this seed
}

TEST(SplitChatText, PiecesOf1280WithoutEmptyTailOrCutEscapeCodes) {
  auto sizes = [](const std::vector<std::string>& v) {
    std::vector<std::size_t> out;
    for (const auto& p : v) out.push_back(p.size());
    return out;
  };
  EXPECT_EQ(sizes(SplitChatText(std::string(3000, 'a'))), (std::vector<std::size_t>{1280, 1280, 440}));
  EXPECT_EQ(sizes(SplitChatText(std::string(1280, 'a'))), (std::vector<std::size_t>{1280}));
  EXPECT_EQ(sizes(SplitChatText(std::string(2560, 'a'))), (std::vector<std::size_t>{1280, 1280}));
  EXPECT_EQ(sizes(SplitChatText("")), (std::vector<std::size_t>{0}));

  // A colour code straddling the cut moves whole into the next piece.
  const std::string text = std::string(1276, 'a') + EscapeCode("#FF0000") + "red";
  const auto pieces = SplitChatText(text);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], std::string(1276, 'a'));
  EXPECT_EQ(pieces[1], EscapeCode("#FF0000") + "red");
  // A code that "M" closes just before the cut stays where it is.
  const std::string upper = std::string(1276, 'a') + "\x1b[1M" + "bold";
  EXPECT_EQ(sizes(SplitChatText(upper)), (std::vector<std::size_t>{1280, 4}));
}

}  // namespace
}  // namespace zorbit
