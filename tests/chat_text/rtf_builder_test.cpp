// The RTF text of a chat line: exact templates, the three colour tables and
// their runs, escaping, smileys, and the word-alternating pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_text/rtf_builder.h"
#include "chat_text/text_helpers.h"
#include "fake_smileys.h"

namespace zorbit {
namespace {

using testing::FakeSmileys;

const std::string kHeaderArial =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 Comic Sans "
    "MS;}{\\f1\\f Arial;}}\r\n";

std::string Body(std::string_view styleWords, int halfPoints, std::string_view runs) {
  return "\\viewkind4\\uc1\\pard\\Cf1" + std::string(styleWords) + "\\f0\\fs" +
         std::to_string(halfPoints) + " " + std::string(runs) + "}}\r\n";
}

RtfLineStyle Style(int size = 10, std::string font = "Arial", bool bold = false,
                   bool italic = false, bool underline = false) {
  RtfLineStyle s;
  s.size = size;
  s.fontName = std::move(font);
  s.bold = bold;
  s.italic = italic;
  s.underline = underline;
  return s;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

TEST(BuildRtf, PlainLineUsesTheExactTemplates) {
  const std::string rtf = BuildRtf("", false, true, Style(), "\x1b[38mhi");
  EXPECT_EQ(rtf, kHeaderArial +
                     "{{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green0\\blue0;}\r\n" +
                     Body("", 20, "\\cf1 h\\cf2 i"));
}

TEST(BuildRtf, StyleFlagsAndSizeOpenTheBody) {
  const std::string rtf = BuildRtf("", false, true, Style(14, "", true, true, true), "x");
  EXPECT_NE(rtf.find("{\\f1\\f ;}}"), std::string::npos);
  EXPECT_NE(rtf.find(Body("\\b\\i\\ul", 28, "\\cf1 x")), std::string::npos);
}

TEST(BuildRtf, BracesAndBackslashAreEscaped) {
  // "{" and "}" take a colour index without a colour change; a backslash
  // is doubled.
  const std::string rtf = BuildRtf("", false, true, Style(), "a{b}\\c");
  EXPECT_NE(rtf.find(Body("", 20, "\\cf1 a\\{\\cf3 b\\}\\cf5 \\\\\\cf6 c")), std::string::npos);
  const std::vector<Rgb> table = PlainColourTable("a{b}\\c", nullptr);
  EXPECT_EQ(table.size(), 6u);
}

TEST(BuildRtf, StyleCodesBecomeRtfWordsAtTheirPlace) {
  const std::string rtf = BuildRtf("", false, true, Style(),
                                   "\x1b[1mab\x1b[x1m \x1b[2mc\x1b[x2m\x1b[4md\x1b[x4m");
  EXPECT_NE(rtf.find(Body("", 20,
                          "\\b \\cf1 a\\cf2 b\\b0 \\cf3  \\i \\cf4 c\\i0 \\ul \\cf5 d\\ulnone ")),
            std::string::npos);
}

// The characters the runs of a plain rendering show, in order (texts
// without braces or backslashes).
std::string RunCharacters(const std::string& rtf) {
  std::string out;
  std::size_t i = rtf.find(' ', rtf.find("\\f0\\fs")) + 1;
  const std::size_t end = rtf.size() - 4;  // "}}\r\n"
  while (i < end) {
    const std::size_t space = rtf.find(' ', i);
    if (rtf.compare(i, 3, "\\cf") == 0) out += rtf[space + 1];
    i = rtf.compare(i, 3, "\\cf") == 0 ? space + 2 : space + 1;  // a style word
  }
  return out;
}

// The renderer shows exactly what StripEscCodes leaves: an "M" ends a code
// as an "m" does, and loose escapes are treated alike.
TEST(BuildRtf, PlainRenderingShowsTheVisibleText) {
  for (const std::string text : {"\x1b[38Mred \x1b[1Mbold\x1b[X1M after",
                                 "\x1b[#00ff00Mgreen\x1b[38m and red",
                                 "plain \x1b[38",       // no "m" anywhere: the ESC is text
                                 "mark \x1b[38 tail",   // an "m" before it: gone to the end
                                 "x\x1b\x1b[1my"}) {   // one ESC through the first "m"
    const std::string visible = StripEscCodes(text);
    EXPECT_EQ(RunCharacters(BuildRtf("", false, true, Style(), text)), visible) << text;
    EXPECT_EQ(PlainColourTable(text, nullptr).size(), visible.size()) << text;
  }
}

TEST(BuildRtf, UpperCaseCodesColourAndStyle) {
  const std::string rtf = BuildRtf("", false, true, Style(), "\x1b[38Mab\x1b[1Mc\x1b[X1Md");
  EXPECT_NE(rtf.find(Body("", 20, "\\cf1 a\\cf2 b\\b \\cf3 c\\b0 \\cf4 d")), std::string::npos);
  EXPECT_EQ(PlainColourTable("\x1b[38Mab\x1b[1Mc\x1b[X1Md", nullptr),
            (std::vector<Rgb>{kRed, kRed, kRed, kRed}));
}

TEST(PlainColourTable, ColourCodesSetTheColourOfTheFollowingCharacters) {
  const std::vector<Rgb> table =
      PlainColourTable("a\x1b[38mb\x1b[#00ff00mc\x1b[1md\x1b[99me", nullptr);
  const std::vector<Rgb> want = {kBlack, kRed, {0, 255, 0}, {0, 255, 0}, {255, 255, 255}};
  EXPECT_EQ(table, want);
}

TEST(FadeColourTable, HelloFromRedToBlueGivesFiveEntries) {
  const std::vector<Rgb> want = {
      {255, 0, 0}, {204, 0, 51}, {153, 0, 102}, {102, 0, 153}, {51, 0, 204}};
  EXPECT_EQ(FadeColourTable("#ff0000,#0000ff", "hello"), want);
}

TEST(FadeColourTable, SegmentArithmetic) {
  struct Case {
    const char* colours;
    const char* text;
    std::vector<Rgb> want;
  };
  const Case cases[] = {
      // One colour is doubled: a flat fade.
      {"#102030", "abc", {{16, 32, 48}, {16, 32, 48}, {16, 32, 48}}},
      // Three colours over six characters: segments of three; the second
      // pair may add one entry fewer (the counted text lost a character).
      {"#000000,#ff0000,#000000",
       "abcdef",
       {{0, 0, 0}, {85, 0, 0}, {170, 0, 0}, {255, 0, 0}, {170, 0, 0}, {85, 0, 0}}},
      // Fewer characters than pairs: segment 0, one entry per pair while
      // the counted text lasts.
      {"#010101,#020202,#030303,#040404", "ab", {{1, 1, 1}, {2, 2, 2}}},
      // An unreadable component keeps its previous value (0 at the start).
      {"#zz0000,#ff00zz", "ab", {{0, 0, 0}, {127, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FadeColourTable(c.colours, c.text), c.want) << c.colours << " " << c.text;
  }
}

TEST(AltColourTable, ThreeColoursRepeatOneTwoThree) {
  const Rgb one{255, 0, 0}, two{0, 255, 0}, three{0, 0, 255};
  // One entry per character plus one for the space that follows the text.
  const std::vector<Rgb> want = {one, two, three, one, two, three, one, two};
  EXPECT_EQ(AltColourTable("#ff0000,#00ff00,#0000ff", "abcdefg"), want);
}

TEST(BuildRtf, MarkupPicksTheRendering) {
  const std::string alt = BuildRtf("<alt #ff0000,#00ff00,#0000ff>abc</alt>", false, true,
                                   Style(), "abcd");
  EXPECT_NE(alt.find("{{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
                     "\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"),
            std::string::npos);
  EXPECT_NE(alt.find("\\cf1 a\\cf2 b\\cf3 c\\cf4 d}}"), std::string::npos);

  const std::string fade = BuildRtf("<FADE #ff0000,#0000ff>hello</fade>", false, true, Style(),
                                    "hello");
  EXPECT_NE(fade.find("\\red51\\green0\\blue204;}"), std::string::npos);

  // Without the given font, a font tag is removed before the markup is
  // examined, so a "<fade" inside it does not make a fade.
  const std::string tagged = "<font face=\"<fade #ff0000,#00ff00>\">hi";
  EXPECT_NE(BuildRtf(tagged, false, true, Style(), "hi").find("\\red255\\green0"),
            std::string::npos);
  EXPECT_EQ(BuildRtf(tagged, false, false, Style(), "hi").find("\\red255"), std::string::npos);
}

TEST(BuildRtf, SmileysArePicturesWithoutAColourEntryInThePlainRendering) {
  FakeSmileys smileys;
  const std::string rtf = BuildRtf("", true, true, Style(), "a:)b:-SSc", &smileys);
  EXPECT_NE(rtf.find("{{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue0;"
                     "\\red0\\green0\\blue0;}"),
            std::string::npos);
  EXPECT_NE(rtf.find("\\cf1 a{\\pict :)}\\cf2 b{\\pict :-SS}\\cf3 c}}"), std::string::npos);
  EXPECT_EQ(smileys.pictures, 2);
  EXPECT_EQ(smileys.lines, 1);
  // Switched off, the codes are text.
  EXPECT_NE(BuildRtf("", false, true, Style(), "a:)", &smileys).find("\\cf2 :\\cf3 )"),
            std::string::npos);
}

TEST(BuildRtf, SmileysTakeOneIndexInTheEffectRenderings) {
  FakeSmileys smileys;
  const std::string rtf =
      BuildRtf("<alt #ff0000,#0000ff>", true, true, Style(), "a:)b", &smileys);
  EXPECT_NE(rtf.find("\\cf1 a{\\pict :)}\\cf3 b}}"), std::string::npos);
  // The fade counts the text without its smileys.
  const std::string fade =
      BuildRtf("<fade #ff0000,#0000ff>", true, true, Style(), "ab:)", &smileys);
  EXPECT_NE(fade.find("{{\\colortbl ;\\red255\\green0\\blue0;\\red128\\green0\\blue127;}"),
            std::string::npos)
      << fade;
}

TEST(AlternateWords, WordsTakeTheColoursInTurnAndSmileysDoNotCount) {
  FakeSmileys smileys;
  const std::vector<AlwPiece> pieces =
      AlternateWords("#ff0000,#0000ff,nothex", "one :)two three four", &smileys);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].text, "one ");
  EXPECT_EQ(pieces[0].colour, kRed);
  EXPECT_TRUE(pieces[1].smiley);
  EXPECT_EQ(pieces[1].text, ":)");
  EXPECT_EQ(pieces[2].text, "two ");
  EXPECT_EQ(pieces[2].colour, (Rgb{0, 0, 255}));
  EXPECT_EQ(pieces[3].colour, (Rgb{255, 255, 255}));  // unreadable item
  EXPECT_EQ(pieces[4].text, "four ");
  EXPECT_EQ(pieces[4].colour, kRed);
}

TEST(BuildRtf, HostileLinesStayLinear) {
  // 64 KiB of text, and a line of 5,000 colour changes.
  const std::string big(64 * 1024, 'x');
  const std::string rtf = BuildRtf("", false, true, Style(), big);
  EXPECT_EQ(PlainColourTable(big, nullptr).size(), big.size());
  EXPECT_LT(rtf.size(), big.size() * 40);

  std::string colourful;
  for (int i = 0; i < 5000; ++i) colourful += (i % 2 ? "\x1b[38m" : "\x1b[#00ff00m") + std::string("y");
  EXPECT_EQ(PlainColourTable(colourful, nullptr).size(), 5000u);

  // A colour list of 100,000 items and a fade over 64 KiB.
  std::string list = "#000000";
  for (int i = 0; i < 100000; ++i) list += ",#ffffff";
  EXPECT_EQ(SplitColourList(list).size(), kMaxListColours);
  EXPECT_LE(FadeColourTable(list, big).size(), big.size());
  EXPECT_EQ(AltColourTable(list, big).size(), big.size() + 1);
  // An unclosed escape code after an "m" swallows the rest of the line, as
  // it does for the visible text.
  EXPECT_EQ(PlainColourTable("m ab\x1b[38" + big, nullptr).size(), 4u);
}

}  // namespace
}  // namespace zorbit
