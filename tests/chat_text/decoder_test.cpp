/*
 * Checks how a received room line is decoded into a DecodedLine, where Text keeps escape codes,
 * VisibleText drops them, and font, size, effect and colours are read out of the tags. A table of
 * cases covers markup, size limits, product-name casing, tattoo fonts, spacing and plain mode, and
 * separate tests cover fade, alt and alw effects. RecordingSpeaker captures what the decoder
 * reports on the side, such as fade and alt tags, the client name and the avatar. The staged tests
 * call ChatLineDecoder's Begin, ReadMarkers, TidySpaces and Finish one at a time to inspect and
 * edit the text between steps.
 */
#include "chat_text/chat_line_decoder.h"

#include <gtest/gtest.h>

#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "recording_speaker.h"
#include "escape_shorthand.h"

namespace zorbit {
namespace {

using testing::RecordingSpeaker;

using testing::E;

// Makes the decoder use customSize instead of the line's size tags; CustomSizeIsKeptInRange shows
// 99 coming out as 16 and -3 as 1.
DecodeOptions UserSize(int size) {
  DecodeOptions o;
  o.fontOption = FontOption::UserFontSize;
  o.customSize = size;
  return o;
}

// The font and size defaults, an empty name and 10, are what a line with no usable font tag
// decodes to, so most cases give only the two texts.
struct LineCase {
  const char* name;
  std::string line;
  DecodeOptions options;
  std::string text;     // DecodedLine::Text
  std::string visible;  // DecodedLine::VisibleText
  std::string font = {};
  int size = 10;
};

class DecodeLines : public ::testing::TestWithParam<LineCase> {};

// Every case in this table expects no effect; effect lines have their own tests below.
TEST_P(DecodeLines, TextFontAndSize) {
  const LineCase& c = GetParam();
  RecordingSpeaker speaker;
  const DecodedLine line = DecodeChatLine(c.line, c.options, speaker);
  EXPECT_EQ(line.Text, c.text);
  EXPECT_EQ(line.VisibleText, c.visible);
  EXPECT_EQ(line.FontName, c.font);
  EXPECT_EQ(line.FontSize, c.size);
  EXPECT_EQ(line.Effect, LineEffect::None);
}

// A size attribute inside a face tag is ignored, but a separate size tag applies. Sizes over 16
// become 16, and sizes under 9 or not numeric become 10. Only the all-lowercase product name is
// replaced by the banner, with a leading colour code repeated after it. A hex colour tag after an
// earlier ">" stays as text. Text in a tattoo font is dropped up to the next font or fade tag,
// unless displayTattoos is on or it is the only font tag.
INSTANTIATE_TEST_SUITE_P(
    Markup, DecodeLines,
    ::testing::Values(
        LineCase{"ColourCode", E("38") + "hi", {}, E("38") + "hi", "hi"},
        LineCase{"BoldWord", E("1") + "big" + E("x1") + " deal", {},
                 E("1") + "big" + E("x1") + " deal", "big deal"},
        LineCase{"ColourNameTagColoursWholeLine", "<red>hello</red> world", {},
                 E("38") + "hello world", "hello world"},
        LineCase{"FaceWithSizeAttributeStaysAt10", "<font face=\"Arial\" size=\"14\">hi", {},
                 "hi", "hi", "Arial", 10},
        LineCase{"FaceThenSizeTag", "<font face=\"Arial\"><font size=\"14\">hi", {}, "hi", "hi",
                 "Arial", 14},
        LineCase{"SizeAbove16", "<font size=\"30\">x", {}, "x", "x", "", 16},
        LineCase{"SizeAbove16UserSize", "<font size=\"30\">x", UserSize(12), "x", "x", "", 12},
        LineCase{"UserSizeAlwaysWins", "<font size=\"11\">x", UserSize(13), "x", "x", "", 13},
        LineCase{"SizeBelow9", "<font size=\"5\">x", {}, "x", "x", "", 10},
        LineCase{"SizeNotANumber", "<font size=\"big\">x", {}, "x", "x", "", 10},
        LineCase{"LaterSizeTagWins", "x<font size=\"12\">y<font size=\"14\">z", {}, "xyz", "xyz",
                 "", 14},
        LineCase{"ProductNameInLowerCase", "I use zorbit!", {},
                 "I use " + ProductBanner() + "!", "I use Zorbit!"},
        LineCase{"ProductNameKeepsLineCodes", E("31") + "zorbit", {},
                 E("31") + ProductBanner() + E("31"), "Zorbit"},
        LineCase{"ProductNameCapitalisedUntouched", "Zorbit ZORBIT", {}, "Zorbit ZORBIT",
                 "Zorbit ZORBIT"},
        LineCase{"HexColourTag", "<#ff0000>red <#ff0000>again", {},
                 E("#ff0000") + "red " + E("#ff0000") + "again", "red again"},
        LineCase{"HexColourTagAfterAnEarlierCloser", "a > b <#ff0000>c", {},
                 "a > b <#ff0000>c", "a > b <#ff0000>c"},
        LineCase{"SpacesAndLineBreaks", "a   b\r\n\r\nc", {}, "a b c", "a b c"},
        LineCase{"SpacesKeptWhenOff", "a   b\r\nc",
                 [] { DecodeOptions o; o.autoRemoveSpaces = false; return o; }(),
                 "a   b\r\nc", "a   b\r\nc"},
        LineCase{"PlainMode", "<font face=\"Arial\">hi <xyz> " + E("38") + "x",
                 [] { DecodeOptions o; o.fontOption = FontOption::Plain; return o; }(),
                 "hi  xyz  x", "hi  xyz  x"},
        LineCase{"TattooDropped", "<font face=\"tattoo\">ART<font face=\"Arial\">hi", {}, "hi",
                 "hi", "Arial", 10},
        LineCase{"TattooUpToFade",
                 "<font face=\"Tat\">ART<fade #ff0000,#00ff00 ><font face=\"Arial\">hi", {}, "hi",
                 "hi", "Arial", 10},
        LineCase{"TattooShown", "<font face=\"tattoo\">ART<font face=\"Arial\">hi",
                 [] { DecodeOptions o; o.displayTattoos = true; return o; }(), "ARThi",
                 "ARThi", "tattoo", 10},
        LineCase{"SingleTattooTagKept", "<font face=\"tattoo\">ART", {}, "ART", "ART",
                 "tattoo", 10},
        LineCase{"ForceLowercase", "HeLLo \xC9T\xC9",
                 [] { DecodeOptions o; o.forceLowercase = true; return o; }(), "hello \xE9t\xE9",
                 "hello \xE9t\xE9"},
        LineCase{"ClosingAndFontTagsGoUnknownTagsStay", "<xyz>a</p>b<font color=\"#00ff00\">c",
                 {}, "<xyz>abc", "<xyz>abc"},
        LineCase{"UnclosedFontTagRunsToEnd", "hi <font face=\"Arial", {}, "hi ", "hi ",
                 "Arial", 10},
        LineCase{"QuoteNeverCloses", "<font face=\"Arial>hello", {}, "hello", "hello", "Arial",
                 10}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The fade takes the whole line: its words move to SectionText and leave Text empty, Markup keeps
// the original tags, and the speaker gets the tag without its angle brackets.
TEST(DecodeEffects, FadeTakesTheWholeLine) {
  RecordingSpeaker speaker;
  const DecodedLine line =
      DecodeChatLine("<fade #ff0000,#0000ff>hello</fade>", DecodeOptions{}, speaker);
  EXPECT_EQ(line.Effect, LineEffect::Fade);
  EXPECT_EQ(line.Colours, "#ff0000,#0000ff");
  EXPECT_EQ(line.SectionText, "hello");
  EXPECT_EQ(line.Text, "");
  EXPECT_EQ(line.VisibleText, "hello");
  EXPECT_EQ(line.Markup, "<fade #ff0000,#0000ff>hello</fade>");
  EXPECT_EQ(speaker.fadeTag, "fade #ff0000,#0000ff");
  EXPECT_FALSE(speaker.altTag);
}

// The font tag in front of the ALT tag still sets the font; the bold escape inside the section
// stays in SectionText and sets Bold, while the inner colour tag is removed.
TEST(DecodeEffects, AltWithFontAndStyles) {
  RecordingSpeaker speaker;
  const DecodedLine line = DecodeChatLine(
      "<font face=\"Comic Sans MS\" size=\"12\"><ALT #ff0000,#00ff00>" + E("1") + "hi " +
          "<font color=\"#123456\">there</alt>",
      DecodeOptions{}, speaker);
  EXPECT_EQ(line.Effect, LineEffect::Alt);
  EXPECT_EQ(line.FontName, "Comic Sans MS");
  EXPECT_EQ(line.Colours, "#ff0000,#00ff00");
  EXPECT_EQ(line.SectionText, E("1") + "hi there");
  EXPECT_EQ(line.VisibleText, "hi there");
  EXPECT_TRUE(line.Bold);
  EXPECT_FALSE(line.Italic);
  EXPECT_EQ(speaker.altTag, "ALT #ff0000,#00ff00");
}

struct AlwCase {
  const char* name;
  std::string line;
  std::string colours;
  std::string section;  // DecodedLine::SectionText
  std::string text;     // DecodedLine::Text
};

// Gives gtest the case name to print in place of the struct's raw bytes.
void PrintTo(const AlwCase& c, std::ostream* os) { *os << c.name; }

class DecodeAlw : public ::testing::TestWithParam<AlwCase> {};

// The colours come from the alw tag wherever it stands: other clients put
// it first, this client's composer after its style and colour codes (whose
// colour holds a "#" of its own).
TEST_P(DecodeAlw, ColoursAndWordsComeFromTheTag) {
  // VisibleText is compared with the expected Text stripped of escapes, so each case needs only
  // one expected text.
  const AlwCase& c = GetParam();
  RecordingSpeaker speaker;
  const DecodedLine line = DecodeChatLine(c.line, DecodeOptions{}, speaker);
  EXPECT_EQ(line.Effect, LineEffect::Alw);
  EXPECT_EQ(line.Colours, c.colours);
  EXPECT_EQ(line.SectionText, c.section);
  EXPECT_EQ(line.Text, c.text);
  EXPECT_EQ(line.VisibleText, StripEscCodes(c.text));
}

// In TagFirst, SectionText stops at the next "<" while Text keeps the rest. In OwnComposerShape,
// the escapes before the tag stay in front of the words and the trailing font markers go. The
// "<b>" in ColourNameTagInFront becomes the bold escape.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DecodeAlw,
    ::testing::Values(
        AlwCase{"TagFirst", "<alw #ff0000,#00ff00>hello<xyz> world", "#ff0000,#00ff00",
                "hello" /* up to the next "<" */, "hello<xyz> world"},
        AlwCase{"TagFirstAfterFontTagWithMarkers",
                "<font face=\"Arial\" size=\"12\"><ALW #FF0000,#0000FF>one two<font YHLT v2>",
                "#FF0000,#0000FF", "one two", "one two"},
        AlwCase{"OwnComposerShape",
                "<font face=\"Arial\" size=\"10\">" + E("1") + E("#FF0000") +
                    "<ALW #00FF00,#0000FF>hi there</ALW><font Zorbit star><font ltime 45000.5>",
                "#00FF00,#0000FF", E("1") + E("#FF0000") + "hi there",
                E("1") + E("#FF0000") + "hi there"},
        AlwCase{"ColourNameTagInFront", "<b><alw #ff0000,#00ff00>bold words", "#ff0000,#00ff00",
                E("1") + "bold words", E("1") + "bold words"}),
    [](const ::testing::TestParamInfo<AlwCase>& info) { return std::string(info.param.name); });

// An unclosed alw tag, and a closed one with nothing after it, both decode as no effect.
TEST(DecodeEffects, AlwWithoutColoursOrCloserIsNoEffect) {
  RecordingSpeaker speaker;
  for (std::string_view l : {"<alw #ff0000", "<alw #ff0000>"}) {
    EXPECT_EQ(DecodeChatLine(l, DecodeOptions{}, speaker).Effect, LineEffect::None) << l;
  }
}

// Trace: "x" is no colour list, so there is no effect; "<fade x>b</fade>" is cut out and the
// trailing "<fade #1>" removed, leaving "a" + "c". An empty section also gives no effect and
// reports no fade tag.
TEST(DecodeEffects, FadeWithoutColoursLeavesTheText) {
  RecordingSpeaker speaker;
  // The section (from the first "<fade ") holds no colours.
  DecodedLine line = DecodeChatLine("a<fade x>b</fade>c<fade #1>", DecodeOptions{}, speaker);
  EXPECT_EQ(line.Effect, LineEffect::None);
  EXPECT_EQ(line.Text, "ac");  // the section was cut out, the stray tag removed
  // Nothing between the tags.
  line = DecodeChatLine("<fade #ff0000></fade>", DecodeOptions{}, speaker);
  EXPECT_EQ(line.Effect, LineEffect::None);
  EXPECT_EQ(line.Text, "");
  EXPECT_FALSE(speaker.fadeTag);
}

// Begin already turns "<red>" into the colour escape. ReadMarkers removes the YHLT marker and
// reports YahElite, and TidySpaces collapses the double space and the CR LF into single spaces. An
// edit to Text() between steps carries into Finish, which also reports the leading escape as
// ColourPrefix.
TEST(DecoderStages, ChecksSeeTheLineBetweenSteps) {
  RecordingSpeaker speaker;
  DecodeOptions options;
  ChatLineDecoder decoder(options, speaker);
  decoder.Begin("<red>darn  it<font YHLT v2>\r\n!");
  EXPECT_EQ(decoder.Text(), E("38") + "darn  it<font YHLT v2>\r\n!");  // check point A
  decoder.ReadMarkers();
  EXPECT_EQ(decoder.Text(), E("38") + "darn  it\r\n!");  // check point B
  EXPECT_EQ(speaker.chatClient, "YahElite");
  decoder.TidySpaces();
  EXPECT_EQ(decoder.Text(), E("38") + "darn it !");  // check point C
  decoder.Text().replace(decoder.Text().find("darn"), 4, "****");  // a swear filter
  const DecodedLine line = decoder.Finish();
  EXPECT_EQ(line.Text, E("38") + "**** it !");
  EXPECT_EQ(line.ColourPrefix, E("38"));
}

// Finish on its own runs the steps not yet called, so the marker still yields avatar "star" in
// lower case and the double space collapses. The second Begin resets the font name to empty and
// the size to 10.
TEST(DecoderStages, FinishRunsSkippedStagesAndNextLineStartsClean) {
  RecordingSpeaker speaker;
  ChatLineDecoder decoder(DecodeOptions{}, speaker);
  decoder.Begin("<font face=\"Arial\" ><font Zorbit Star>a  b");
  const DecodedLine first = decoder.Finish();
  EXPECT_EQ(first.Text, "a b");
  EXPECT_EQ(first.FontName, "Arial");
  EXPECT_EQ(speaker.avatarName, "star");

  decoder.Begin("plain");
  const DecodedLine second = decoder.Finish();
  EXPECT_EQ(second.FontName, "");
  EXPECT_EQ(second.FontSize, 10);
  EXPECT_EQ(second.Text, "plain");
}

// The custom size is held between 1 and 16 whatever size tag the line carries.
TEST(DecoderStages, CustomSizeIsKeptInRange) {
  RecordingSpeaker speaker;
  EXPECT_EQ(DecodeChatLine("<font size=\"20\">x", UserSize(99), speaker).FontSize, 16);
  EXPECT_EQ(DecodeChatLine("<font size=\"20\">x", UserSize(-3), speaker).FontSize, 1);
}

}  // namespace
}  // namespace zorbit
