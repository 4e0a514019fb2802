// Room lines from a hostile peer that carry RTF in every attribute the
// decoder reads (font face, font size, colour tags and codes, effect colour
// lists, client markers, the text itself). Each runs the display's road:
// decode, ShowRoomLine into a recording port, and the rich-edit reader on
// the RTF the port got. The rendered line must be one paragraph without a
// picture, with the two font-table entries of the header, at the size and
// weight the line asked for, and with the peer's text as literal characters.
#include <gtest/gtest.h>


#include <algorithm>
#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/rtf_builder.h"
#include "recording_display.h"
#include "recording_speaker.h"
#include "rtf_shape.h"

namespace zorbit {
namespace {

using testing::RecordingDisplay;
using testing::RtfShape;
using testing::PngHex;
using testing::ShapeOfRtf;

struct Rendered {
  std::string portText;  // the display as plain text, "\n" per paragraph
  std::vector<RtfShape> rtf;                  // one per RTF insertion
  std::vector<std::string> plainInserts;      // text the port inserted directly
};

Rendered Render(const std::string& line) {
  testing::RecordingSpeaker speaker;
  const DecodedLine decoded = DecodeChatLine(line, DecodeOptions{}, speaker);
  RecordingDisplay port;
  ChatDisplay display(port, ChatDisplayOptions{}, ChatDisplayHooks{});
  ChatSpeaker peer;
  peer.id = "peer";
  EXPECT_TRUE(display.ShowRoomLine(peer, decoded, false)) << line;
  Rendered out;
  out.portText = port.text;
  for (const RecordingDisplay::Insert& insert : port.inserts) {
    if (insert.rtf) {
      out.rtf.push_back(ShapeOfRtf(insert.text));
    } else {
      out.plainInserts.push_back(insert.text);
    }
  }
  return out;
}

struct BreakoutCase {
  const char* attribute;
  std::string line;
  std::string shown;         // literal text the line must show
  std::string neverShown;    // text that must not be shown (empty: none)
  int size = 10;             // points of every character
};

std::vector<BreakoutCase> BreakoutCases() {
  const std::string png = PngHex();
  const std::string pict = "{\\pict\\pngblip " + png + "}";
  return {
      // The font face goes into the header's font table.
      {"face: bold 48pt run", "<font face=\"x;}}{\\b\\fs96 BREAKOUT}{\\fonttbl{\">hello", "hello",
       "BREAKOUT"},
      {"face: picture", "<font face=\"x;}}" + pict + "{\\fonttbl{\">hello", "hello", ""},
      {"face: forged line", "<font face=\"x;}}{\\par admin: SPOOFED official notice}{\\fonttbl{\">hello",
       "hello", "SPOOFED"},
      {"face: new font entries",
       "<font face=\"x;}{\\f2 Evil;}{\\f3\\fs96 Evil2;}}{\\f2\\b owned}{\\fonttbl{\">hi", "hi", "owned"},
      {"face: control words only", "<font face=\"\\par\\pict\\b\\fs96\">hi", "hi", ""},
      {"face and size in one tag", "<font face=\"a;}}{\\par\" size=\"16}{\\par\">hi", "hi", ""},
      {"face: tattoo", "<font face=\"tattoo}}{\\par X\">a<font face=\"b;}}{\\b Y\">hi", "hi", "Y"},
      // Sizes are numbers, clamped as the decoder clamps them.
      {"size: too large", "<font size=\"96\">big", "big", "", 16},
      {"size: rtf in the number", "<font size=\"16}{\\b\\fs96 BREAKOUT}{\">hi", "hi", "BREAKOUT"},
      {"size: negative", "<font size=\"-40\">hi", "hi", ""},
      {"size: twenty digits", "<font size=\"99999999999999999999\">hi", "hi", ""},
      // The text itself.
      {"text: bold 48pt run", "hello}}{\\b\\fs96 BREAKOUT}{", "hello}}{\\b\\fs96 BREAKOUT}{", ""},
      {"text: forged line", "hi\\par admin: SPOOFED official notice",
       "hi\\par admin: SPOOFED official notice", ""},
      {"text: picture", "see " + pict, "see " + pict, ""},
      {"text: raw line feed", "hello\nadmin: SPOOFED official notice", "admin: SPOOFED", ""},
      {"text: hexadecimal character", "a\\'0d\\'0aadmin: SPOOFED", "a\\'0d\\'0aadmin: SPOOFED", ""},
      {"text: link", "http://x.com/}{\\b\\fs96 BREAKOUT}{\\par", "http://x.com/}{\\b\\fs96 BREAKOUT}{\\par",
       ""},
      {"text: smiley-like codes", ":)}{\\par :-S", ":)}{\\par :-S", ""},
      // Colour names, hexadecimal colour tags and escape codes become colours.
      {"colour name tag", "<red>}}{\\b\\fs96 X</red>", "}}{\\b\\fs96 X", ""},
      {"hex colour tag", "<#ff0000}{\\b\\fs96 x>hi", "hi", ""},
      {"escape code", "\x1b[#}}{\\par\\b m hi", "hi", ""},
      {"product name with codes", "\x1b[#}{\\par\\b\\fs96 m zorbit", "Zorbit", ""},
      // Effect colour lists are read as numbers.
      {"fade colour list", "<fade #ff0000,}}{\\b\\fs96 X}{\\par>hello</fade>", "hello", "X"},
      {"alt colour list", "<alt #ff0000;}}{\\par\\b x,#00ff00>hello</alt>", "hello", ""},
      {"fade text", "<fade #ff0000,#0000ff>a}}{\\par\\b\\fs96 B</fade>", "a}}{\\par\\b\\fs96 B", ""},
      // Client markers are taken out of the line.
      {"client marker", "<font Zorbit x}}{\\par\\b y>hi<font ext 1;a}{\\b;>", "hi", ""},
      {"time marker", "<font ltime 1}}{\\par\\b\\fs96 X}{>hi", "hi", "X"},
  };
}

TEST(RtfBreakout, PeerMarkupInAnyAttributeStaysLiteral) {
  for (const BreakoutCase& c : BreakoutCases()) {
    SCOPED_TRACE(c.attribute);
    const Rendered r = Render(c.line);
    // The speaker, ": ", the message, and the one paragraph that ends it.
    EXPECT_EQ(std::count(r.portText.begin(), r.portText.end(), '\n'), 1);
    ASSERT_EQ(r.rtf.size(), 1u);
    const RtfShape& shape = r.rtf.front();
    EXPECT_EQ(shape.paragraphs, 0);
    EXPECT_EQ(shape.pictures, 0);
    EXPECT_EQ(shape.fontTables, 1);
    EXPECT_EQ(shape.fontEntries, 2);
    EXPECT_NE(shape.text.find(c.shown), std::string::npos) << shape.text;
    if (!c.neverShown.empty()) {
      EXPECT_EQ(shape.text.find(c.neverShown), std::string::npos) << shape.text;
    }
    for (const rtf::CharFormat& f : shape.formats) {
      EXPECT_FALSE(f.bold);
      EXPECT_EQ(f.halfPoints, 2 * c.size);
      EXPECT_EQ(f.fontName, "Comic Sans MS");
    }
  }
}

// The checks above see the breakouts: the same message under a header that
// takes the face as it comes shows the peer's run, picture or paragraph.
TEST(RtfBreakout, TheShapeSeesAFaceThatEndsTheFontTable) {
  struct Case {
    std::string face;
    int pictures, paragraphs;
    bool bold;
  };
  const Case cases[] = {
      {"x;}}{\\b\\fs96 BREAKOUT}{\\fonttbl{", 0, 0, true},
      {"x;}}{\\pict\\pngblip " + PngHex() + "}{\\fonttbl{", 1, 0, false},
      {"x;}}{\\par admin: SPOOFED official notice}{\\fonttbl{", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const std::string mended = BuildRtf("", false, true, RtfLineStyle{}, "hello");
    const std::string body = mended.substr(mended.find("\r\n") + 2);
    const std::string raw =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 Comic Sans "
        "MS;}{\\f1\\f " + c.face + ";}}\r\n" + body;
    const RtfShape shape = ShapeOfRtf(raw);
    EXPECT_EQ(shape.fontTables, 2);
    EXPECT_EQ(shape.fontEntries, 3);
    EXPECT_EQ(shape.pictures, c.pictures);
    EXPECT_EQ(shape.paragraphs, c.paragraphs);
    const bool bold = std::any_of(shape.formats.begin(), shape.formats.end(),
                                  [](const rtf::CharFormat& f) { return f.bold && f.halfPoints == 96; });
    EXPECT_EQ(bold, c.bold);
  }
}

// The word-alternating effect inserts its words as characters, not RTF: a
// line feed in a word must not start a paragraph of its own.
TEST(RtfBreakout, AlternatingWordsKeepTheLineInOneParagraph) {
  for (const std::string line : {"<alw #ff0000,#00ff00>hello\nadmin: SPOOFED official notice",
                                 "<alw #ff0000>a\r\nb\rc\n\nadmin: SPOOFED"}) {
    SCOPED_TRACE(line);
    const Rendered r = Render(line);
    EXPECT_TRUE(r.rtf.empty());
    EXPECT_EQ(std::count(r.portText.begin(), r.portText.end(), '\n'), 1) << r.portText;
    EXPECT_NE(r.portText.find("admin: SPOOFED"), std::string::npos);
  }
}

TEST(RtfFontName, KeepsFaceNamesAndEndsBeforeRtfMarkup) {
  struct Case {
    std::string name;
    std::string want;
  };
  const Case cases[] = {
      {"Arial Black", "Arial Black"},
      {"Comic Sans MS", "Comic Sans MS"},
      {"Trebuchet MS", "Trebuchet MS"},
      {"Tr\xe9" "buchet", "Tr\xe9" "buchet"},  // CP1252 letters are kept
      {"  Verdana  ", "Verdana"},
      {"", ""},
      {"x;}}{\\b\\fs96 BREAKOUT}{\\fonttbl{", "x"},
      {"Arial\\par", "Arial"},
      {"Arial{\\b}", "Arial"},
      {"Arial}", "Arial"},
      {"Tab\tName", "Tab"},
      {"Line\r\nName", "Line"},
      {std::string("Nul\0Name", 8), "Nul"},
      {std::string(40, 'a'), std::string(kMaxFontNameBytes, 'a')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RtfFontName(c.name), c.want) << c.name;
    EXPECT_EQ(RtfHeader(c.name),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 Comic "
              "Sans MS;}{\\f1\\f " + c.want + ";}}\r\n");
  }
}

TEST(RtfDocumentText, SizeIsAPointCountWithinTheRtfRange) {
  struct Case {
    int size;
    const char* words;
  };
  for (const Case& c : {Case{10, "\\f0\\fs20 "}, Case{16, "\\f0\\fs32 "}, Case{0, "\\f0\\fs2 "},
                        Case{-8, "\\f0\\fs2 "}, Case{1 << 30, "\\f0\\fs3276 "}}) {
    RtfLineStyle style;
    style.size = c.size;
    EXPECT_NE(RtfDocumentText(style, {}, "").find(c.words), std::string::npos) << c.size;
  }
}

}  // namespace
}  // namespace zorbit
