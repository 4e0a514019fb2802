/*
 * Checks the chat text helpers by passing literal lines through them and comparing each result
 * with an expected string. Several helpers match without regard to case and repeat their work over
 * the text they produce, so some inputs only match after a deletion. Table-driven tests print the
 * failing input with each mismatch.
 */
#include "chat_text/text_helpers.h"

#include <gtest/gtest.h>

#include "chat_text/colour_name_tags.h"
#include "chat_text/escape_codes.h"
#include "escape_shorthand.h"

namespace zorbit {
namespace {

using testing::E;

struct Rewrite {
  std::string in;
  std::string out;
};

TEST(StripEscCodes, RemovesCodesAndHandlesLooseEscapes) {
  const Rewrite cases[] = {
      {E("38") + "hi" + E("x1"), "hi"},
      {"a" + E("#ff00aa") + "b", "ab"},
      {"plain", "plain"},
      {"plain \x1b[38", "plain \x1b[38"},            // ESC without any "m": kept
      {"mark \x1b[38 tail", "mark "},                 // an "m" before it: to the end
      {"\x1b[1M upper", " upper"},                    // "M" closes as well
      {"x\x1b\x1b[1my", "xy"},                        // one ESC through the first m
  };
  for (const Rewrite& c : cases) EXPECT_EQ(StripEscCodes(c.in), c.out) << c.in;
}

TEST(StripTags, RemovesFromOpenerThroughCloser) {
  // The opener matches without regard to case, and each tag is removed through the next closer.
  EXPECT_EQ(StripTags("a<FONT x>b<font y>c", "<font", '>'), "abc");
  EXPECT_EQ(StripTags("a<font x>b<font y", "<font", '>'), "ab");  // last runs to the end
  // With no closer anywhere the text stays as it is, unlike the line above, where only the last
  // opener lacks one.
  EXPECT_EQ(StripTags("a<font x b", "<font", '>'), "a<font x b");  // no closer at all
  EXPECT_EQ(StripTags("a > b", "<font", '>'), "a > b");
  // Removing "<font>" leaves "<font x>y", which is then stripped in turn.
  EXPECT_EQ(StripTags("<fo<font>nt x>y", "<font", '>'), "y");      // formed by a deletion
}

TEST(ReplaceAndRemove, RepeatUntilNothingIsLeft) {
  EXPECT_EQ(ReplaceText("a\r\nb\r\n", "\r\n", " "), "a b ");
  // Four spaces become two, then one, because replacing repeats until no match is left.
  EXPECT_EQ(ReplaceText("a    b", "  ", " "), "a b");
  EXPECT_EQ(ReplaceText("Zorbit ZORBIT", "zorbit", "Z"), "Z Z");
  EXPECT_EQ(RemoveText("<b><B>x</b>", "<b>"), "x</b>");
  // Removing the inner "<b>" forms a new "<b>", which is removed too.
  EXPECT_EQ(RemoveText("<<b>b>x", "<b>"), "x");
  EXPECT_EQ(RemoveText("abc", ""), "abc");
}

TEST(TagValue, BetweenOpenerAndCloser) {
  // With true, the blanks around the value are trimmed; with false they are kept, and "<FONT"
  // still finds "<font".
  EXPECT_EQ(TagValue("x<font  Star >y", "<font", ">", true), "Star");
  EXPECT_EQ(TagValue("x<font  Star >y", "<FONT", ">", false), "  Star ");
  EXPECT_EQ(TagValue("no opener", "<", ">", true), "no opener");
  EXPECT_EQ(TagValue("<no closer", "<", ">", true), "<no closer");
  // The closer is looked for only after the opener, so the leading ">" is passed over.
  EXPECT_EQ(TagValue(">a<b>", "<", ">", false), "b");  // closer after the opener
}

TEST(PlainText, DropsCodesLineBreaksAndMarkupTags) {
  const std::string line = E("38") + "<font face=\"Arial\"><fade #ff0000,#00ff00>hi\r\nthere" +
                           "</fade> <alt #1,#2>x</ALT> <b>kept</b>";
  EXPECT_EQ(PlainText(line), "hi there x <b>kept");
}

TEST(FindWebAddress, FirstAddressToTheNextSpace) {
  struct Case {
    std::string_view text;
    bool skipDotted;
    std::string_view address;
  };
  const Case cases[] = {
      {"see www.example.com now", false, "www.example.com"},
      {"go HTTP://x.org/a b www.y.com", false, "HTTP://x.org/a"},
      {"www.a.com http://b.com", false, "www.a.com"},
      {"http://www.a.com", false, "http://www.a.com"},
      {"nothing here", false, ""},
      {"ends with www.", false, "www."},
      {"ip www.1.2.3.4 then www.site.com", false, "www.1.2.3.4"},
      {"ip www.1.2.3.4 then www.site.com", true, "www.site.com"},
      {"ip www.1.2.3.com", true, "www.1.2.3.com"},  // four dots but ".com"
      {"ip www.1.2.3.4", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWebAddress(c.text, c.skipDotted), c.address) << c.text;
  }
}

TEST(AvatarNameIsValid, LengthAndCharacterSet) {
  // Twenty-nine characters pass and thirty fail; a space, either slash, a colon and a non-ASCII
  // byte are refused.
  for (std::string_view ok : {"a", "Star", "x!$&()+-.[]_~9", "12345678901234567890123456789"}) {
    EXPECT_TRUE(AvatarNameIsValid(ok)) << ok;
  }
  for (std::string_view bad : {"", "123456789012345678901234567890", "a b", "a/b", "..\\x",
                               "a:b", "caf\xE9"}) {
    EXPECT_FALSE(AvatarNameIsValid(bad)) << bad;
  }
  // The explicit length keeps the NUL inside the name instead of ending it there.
  EXPECT_FALSE(AvatarNameIsValid(std::string_view("ab\0", 3)));
}

TEST(ApplyStyleCodes, SetsFlagsFromOnCodesOnly) {
  // On codes set their flags, the off code for bold leaves bold set, and all five codes are
  // removed from the text.
  StyledText s = ApplyStyleCodes(E("1") + "bold" + E("x1") + E("4") + "u" + E("38"));
  EXPECT_EQ(s.text, "boldu");
  EXPECT_TRUE(s.bold);
  EXPECT_FALSE(s.italic);
  EXPECT_TRUE(s.underline);
  EXPECT_TRUE(s.boldOff);  // reported for the display, flag kept

  s = ApplyStyleCodes(E("x2") + "plain");
  EXPECT_EQ(s.text, "plain");
  EXPECT_FALSE(s.italic);
  EXPECT_TRUE(s.italicOff);
}

TEST(ColourNameTags, PrefixColoursTheWholeLine) {
  struct Case {
    std::string in, text, prefix;
  };
  // In the last case, removing "<red>" forms "<b>", so red comes first in the prefix and bold
  // after it. In every case the text begins with its prefix.
  const Case cases[] = {
      {"<red>hello</red> world", E("38") + "hello world", E("38")},
      {"a <GREY>b</gray> <grey>", E("33") + "a b ", E("33")},
      {"<b>x</b><i>y</i><u>z</u>", E("1") + E("2") + E("4") + "xyz", E("1") + E("2") + E("4")},
      {"<blue>a</blue><red>b", E("38") + E("31") + "ab", E("38") + E("31")},
      {"<yellow>sun</yellow>", "sun</yellow>", ""},
      {"x</font>y", "xy", ""},
      {"</red> only closing", "</red> only closing", ""},
      {"<black>k</BLACK>", E("30") + "k", E("30")},
      {"<b<red>>x", E("38") + E("1") + "x", E("38") + E("1")},
  };
  for (const Case& c : cases) {
    const ColourNameResult r = ColourNameTags(c.in);
    EXPECT_EQ(r.text, c.text) << c.in;
    EXPECT_EQ(r.prefix, c.prefix) << c.in;
  }
}

}  // namespace
}  // namespace zorbit
