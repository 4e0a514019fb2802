// Formatting of one outgoing line and its packet per connection mode; the
// decoder of incoming lines reads back what the composer writes.
#include <gtest/gtest.h>

#include "chat_text/chat_line_decoder.h"
#include "chat_text/composer/chat_line_composer.h"
#include "chat_text/composer/effect_tag.h"
#include "chat_text/composer/own_line_echo.h"
#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "protocol/crvn_codec.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "../recording_display.h"
#include "../recording_speaker.h"
#include "../escape_shorthand.h"

namespace zorbit {
namespace {

using testing::E;

// Shared settings for most tests: Arial at size 12, bold, red text, and a client tag and avatar
// name that the composer appends to the line as markers. Tests copy this and change fields rather
// than build their own.
ComposerSettings BoldRedArial() {
  ComposerSettings s;
  s.fontName = "Arial";
  s.fontSize = "12";
  s.bold = true;
  s.textColour = {0xFF, 0x00, 0x00};
  s.clientIdTag = "Zorbit";
  s.avatarName = "star";
  return s;
}

TEST(ComposeLine, PlainStyleLineHasFontTagStylePrefixAndMarkers) {
  // The two false flags make this an ordinary line that is not plain. The trailing number is
  // written verbatim into the ltime marker.
  const auto line = ComposeChatLine("hello", false, false, BoldRedArial(), ConnectionMode::kYmsg,
                                    "alice", 45000.5);
  // The expected order is the font tag, then the style escape codes (bold, then the text colour as
  // #RRGGBB), then the text, then the client and avatar marker, and last the ltime marker.
  EXPECT_EQ(line.line, "<font face=\"Arial\" size=\"12\">" + E("1") + E("#FF0000") +
                           "hello<font Zorbit star><font ltime 45000.5>");
  // An ordinary line is kind "1". The emote test below gets "2".
  EXPECT_EQ(line.kind, "1");
  EXPECT_TRUE(line.warnings.empty());
}

// Holds one expected open and close tag per effect kind, so a single loop covers all three kinds.
struct EffectCase {
  EffectKind kind;
  const char* open;
  const char* close;
};

TEST(ComposeLine, EffectTagFollowsTheStylePrefixAndClosesByKind) {
  for (const EffectCase c : {EffectCase{EffectKind::kFade, "<FADE #FF0000,#0000FF>", "</FADE>"},
                             EffectCase{EffectKind::kAlternateEl, "<ALT #FF0000,#0000FF>", "</ALT>"},
                             EffectCase{EffectKind::kAlternateEw, "<ALW #FF0000,#0000FF>", "</ALW>"}}) {
    ComposerSettings s = BoldRedArial();
    s.effectsOn = true;
    s.effectKind = c.kind;
    s.fadeColours = {"FF0000", "0000FF"};
    const auto line = ComposeChatLine("hi", false, false, s, ConnectionMode::kYmsg, "a", 1.0);
    // The effect's open tag sits after the style prefix and before the text, and its closer
    // matches the kind. The open tag is streamed so a failure names its case.
    EXPECT_EQ(line.echo.body, E("1") + E("#FF0000") + c.open + "hi" + c.close) << c.open;
    EXPECT_TRUE(line.echo.effectOn);
  }
}

TEST(ComposeLine, ClonedTagWrapsStyleAndTextAndPicksItsCloser) {
  ComposerSettings s = BoldRedArial();
  s.effectsOn = true;
  s.fadeColours = {"FF0000", "0000FF"};
  // A cloned tag takes the place of the selector's colours. It is written as given, in lower case,
  // ahead of the style prefix.
  s.clonedEffectTag = "fade #00ff00,#ff00ff";
  auto line = ComposeChatLine("x", false, false, s, ConnectionMode::kYmsg, "a", 1.0);
  // The closer is picked from the cloned tag's first word and written in upper case, so "fade"
  // closes with "</FADE>" and "alt" with "</ALT>".
  EXPECT_EQ(line.echo.body, "<fade #00ff00,#ff00ff>" + E("1") + E("#FF0000") + "x</FADE>");
  s.clonedEffectTag = "alt #00ff00,#ff00ff";
  line = ComposeChatLine("x", false, false, s, ConnectionMode::kYmsg, "a", 1.0);
  EXPECT_EQ(line.echo.body, "<alt #00ff00,#ff00ff>" + E("1") + E("#FF0000") + "x</ALT>");
}

TEST(ComposeLine, EmoteIsBlueWithoutStyleOrEffectAndPlainIsBare) {
  ComposerSettings s = BoldRedArial();
  s.effectsOn = true;
  s.fadeColours = {"FF0000", "0000FF"};
  // The first flag marks an emote and the second asks for a plain line. The emote drops the font
  // style and the effect even though effects are on.
  const auto emote = ComposeChatLine("waves", true, true, s, ConnectionMode::kYmsg, "a", 1.0);
  EXPECT_EQ(emote.kind, "2");
  EXPECT_EQ(emote.echo.body, E("31") + "waves");
  EXPECT_FALSE(emote.echo.effectOn);
  // The echo is blue whatever the toolbar colour, which here is red.
  EXPECT_EQ(emote.echo.colour, (Rgb{0, 0, 255}));

  // A plain line that is not an emote gives the bare text with no codes at all.
  const auto plain = ComposeChatLine("long text", false, true, s, ConnectionMode::kYmsg, "a", 1.0);
  EXPECT_EQ(plain.echo.body, "long text");
  EXPECT_TRUE(plain.echo.plain);
}

TEST(ComposeLine, ColourTagsBecomeEscapeCodesAndUrlsAreReported) {
  ComposerSettings s;
  s.textColour = {0, 0, 0};
  const auto line = ComposeChatLine("<red>see</red> www.example.com <#00ff00>now", false, false, s,
                                    ConnectionMode::kYmsg, "a", 1.0);
  // The body opens with the text colour code. "<red>" becomes one escape code and "</red>" is
  // removed, "<#00ff00>" becomes a colour code, and the URL stays in the text while also being
  // reported.
  EXPECT_EQ(line.echo.body, E("#000000") + E("38") + "see www.example.com " + E("#00ff00") + "now");
  EXPECT_EQ(line.url, "www.example.com");
}

TEST(ComposeLine, ProductNameIsReplacedByTheBannerAtMostSixteenTimes) {
  ComposerSettings s;
  std::string many;
  // Forty copies of the product name, far above the cap, so the test measures the cap itself.
  for (int i = 0; i < 40; ++i) many += "zorbit ";
  const auto line = ComposeChatLine(many, false, false, s, ConnectionMode::kYmsg, "a", 1.0);
  std::size_t banners = 0;
  // Counts the banners by restarting the search one character past each hit.
  for (std::size_t at = line.echo.body.find(ProductBanner()); at != std::string::npos;
       at = line.echo.body.find(ProductBanner(), at + 1))
    ++banners;
  EXPECT_EQ(banners, 16u);
}

TEST(ComposeLine, FontTagCannotBeBrokenAndBadSizesFallBack) {
  ComposerSettings s;
  // This font name tries to close the attribute and open a new tag.
  s.fontName = "Evil\" size=\"99\"><b";
  s.fontSize = "huge";
  // Quotes and angle brackets are stripped from the name, so "Evil\" size=\"99\"><b" becomes "Evil
  // size=99b". The size "huge" does not parse and falls back to 10.
  EXPECT_EQ(FontTag(s), "<font face=\"Evil size=99b\" size=\"10\">");
  // Spaces around the size are trimmed before it is read.
  s.fontSize = " 14 ";
  EXPECT_EQ(FontSizeOf(s), 14);
}

TEST(ComposeLine, LtimeIsDaysSinceTheEndOf1899) {
  // Days are counted from 1899-12-30, so 1900-01-01 at midnight is 2.0 and 18:00 on 1899-12-30 is
  // 0.75.
  EXPECT_DOUBLE_EQ(OleDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2.0);
  EXPECT_DOUBLE_EQ(OleDateTime(QDateTime(QDate(1899, 12, 30), QTime(18, 0))), 0.75);
  EXPECT_EQ(FormatLtime(45000.25), "45000.25");
  // At most fifteen significant digits are printed, which gives fifteen threes for one third.
  EXPECT_EQ(FormatLtime(1.0 / 3.0), "0.333333333333333");
}

// The line as another Zorbit reads it: same words, font, colours, effect,
// style and the sender's markers, for each kind of effect.
TEST(ComposeLine, DecoderReadsBackFontEffectColoursAndMarkers) {
  // Pairs each composer effect kind with the effect the decoder should report back.
  struct Case {
    EffectKind kind;
    LineEffect effect;
  };
  for (const Case c : {Case{EffectKind::kFade, LineEffect::Fade},
                       Case{EffectKind::kAlternateEl, LineEffect::Alt},
                       Case{EffectKind::kAlternateEw, LineEffect::Alw}}) {
    ComposerSettings s = BoldRedArial();
    s.fontName = "Comic Sans MS";
    s.effectsOn = true;
    s.effectKind = c.kind;
    // Mixed case and an optional '#' are used on purpose, so the decoder must receive them
    // normalised.
    s.fadeColours = {"ff0000", "#0000FF"};
    const auto line = ComposeChatLine("hello there", false, false, s, ConnectionMode::kYmsg,
                                      "alice", 45123.5);
    testing::RecordingSpeaker speaker;
    // The recording speaker captures the sender markers that the decoder finds in the line.
    const DecodedLine d = DecodeChatLine(line.line, DecodeOptions{}, speaker);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(d.Effect, c.effect) << kind;
    // Both colours come back upper-cased with a leading '#', whatever form they were given in.
    EXPECT_EQ(d.Colours, "#FF0000,#0000FF") << kind;
    EXPECT_EQ(d.FontName, "Comic Sans MS") << kind;
    // Escape codes are stripped before comparing, so only the words are checked here. Bold is
    // checked on the next line through the style codes.
    EXPECT_EQ(StripEscCodes(d.SectionText), "hello there") << kind;
    EXPECT_TRUE(ApplyStyleCodes(d.SectionText).bold) << kind;
    EXPECT_EQ(speaker.localTime, 45123.5) << kind;
    EXPECT_EQ(speaker.chatClient, "Zorbit") << kind;
    EXPECT_EQ(speaker.avatarName, "star") << kind;
  }
}

// The sender's own echo of an "Alternate EW" line: the words in turn in the
// colours of the effect, in the toolbar style, and no tag shown as text.
TEST(OwnLineEcho, AlternateEwColoursWordByWord) {
  ComposerSettings s = BoldRedArial();
  s.effectsOn = true;
  s.effectKind = EffectKind::kAlternateEw;
  s.fadeColours = {"00FF00", "0000FF"};
  const auto line =
      ComposeChatLine("one two three", false, false, s, ConnectionMode::kYmsg, "alice", 1.0);
  testing::RecordingDisplay port;
  ChatDisplay display(port, ChatDisplayOptions{}, ChatDisplayHooks{});
  // Renders the echo through a real ChatDisplay onto the recording port. The port keeps the plain
  // text and also each styled insert.
  RenderOwnLine(display, port, line.echo, OwnEchoOptions{});

  // The sender's id comes before the words. The two trailing spaces and the newline close the
  // line.
  EXPECT_EQ(port.text, "alice: one two three  \n");
  struct Word {
    std::string text;
    Rgb colour;
  };
  // Each word keeps its trailing space, and the two effect colours alternate by word: green, blue,
  // green.
  const Word want[] = {{"one ", {0, 255, 0}}, {"two ", {0, 0, 255}}, {"three ", {0, 255, 0}}};
  // Two inserts come before the words, so at least five are needed for indices 2 to 4 to exist.
  ASSERT_GE(port.inserts.size(), 5u);
  for (std::size_t i = 0; i < 3; ++i) {
    const testing::RecordingDisplay::Insert& got = port.inserts[2 + i];
    // Words are inserted as styled plain text, not as RTF.
    EXPECT_FALSE(got.rtf);
    EXPECT_EQ(got.text, want[i].text);
    EXPECT_EQ(got.style.colour, want[i].colour) << want[i].text;
    EXPECT_TRUE(got.style.bold) << want[i].text;
    EXPECT_EQ(got.style.fontName, "Arial");
  }
}

// --- packets per mode --------------------------------------------------

PacketContext Ctx(ConnectionMode mode) {
  // A minimal context: only the mode and the sender's id, which the packets carry as field values.
  PacketContext c;
  c.mode = mode;
  c.own_id = "alice";
  return c;
}

TEST(RoomMessagePacket, YmsgAndDhtmlCarryService168WithFieldsInOrder) {
  const auto line = ComposeChatLine("hi", false, false, ComposerSettings{}, ConnectionMode::kYmsg,
                                    "alice", 1.0);
  for (const auto mode : {ConnectionMode::kYmsg, ConnectionMode::kDhtml}) {
    // One composed line goes into both modes, so any difference in the output comes from the
    // packet builder.
    const std::string p = BuildRoomMessage(Ctx(mode), "Lobby:1", line.line, line.kind);
    const auto h = ParseYmsgHeader(p);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->service, 168);
    // The header is twenty bytes, and its length field counts only the payload after it.
    EXPECT_EQ(h->payload_length, p.size() - 20);
    // The two-byte separator written after every key and after every value.
    const std::string sep = "\xC0\x80";
    // The fields come in a fixed order: 1 with the own id, 104 with the room, 117 with the line,
    // and 124 with the kind. Every key and value ends with the separator, the last one included.
    EXPECT_EQ(p.substr(20), "1" + sep + "alice" + sep + "104" + sep + "Lobby:1" + sep + "117" + sep +
                                line.line + sep + "124" + sep + "1" + sep);
  }
}

TEST(RoomMessagePacket, YchtUsesCommand65Or67AndCrvnDropsTheLtimeMarker) {
  // The first flag is true, so this is an emote, which in YCHT mode goes out as command 67.
  const auto emote = ComposeChatLine("waves", true, false, ComposerSettings{}, ConnectionMode::kYcht,
                                     "alice", 1.0);
  const std::string y = BuildRoomMessage(Ctx(ConnectionMode::kYcht), "Lobby:1", emote.line, emote.kind);
  const auto yh = ParseYchtHeader(y);
  ASSERT_TRUE(yh);
  EXPECT_EQ(yh->command, 67u);
  // The YCHT payload is the room, then a \x01 byte, then the composed line.
  EXPECT_EQ(std::string(YchtPayload(y)), "Lobby:1\x01" + emote.line);

  const auto c = ComposeChatLine("hi", false, false, ComposerSettings{}, ConnectionMode::kCrvn,
                                 "alice", 1.0);
  // In CRVN mode the composer leaves out the ltime marker entirely.
  EXPECT_EQ(c.line.find("ltime"), std::string::npos);
  // With the trailing true argument, the packet also carries field 70 set to "1".
  const std::string p = BuildRoomMessage(Ctx(ConnectionMode::kCrvn), "Lobby:1", c.line, c.kind, true);
  const auto ch = ParseCrvnHeader(p);
  ASSERT_TRUE(ch);
  // Fields are looked up by key rather than by position, so only their values are checked.
  EXPECT_EQ(ch->command, 33);
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "31"), "alice");
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "41"), c.line);
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "124"), "1");
  EXPECT_EQ(CrvnFindField(CrvnPayload(p), "70"), "1");
}

// --- effect tag ----------------------------------------------------------

TEST(EffectTag, ColoursAreNormalisedAndUnreadableOnesReported) {
  // Normalising trims the spaces, drops the leading '#' and upper-cases the six hex digits.
  EXPECT_EQ(NormaliseFadeColour(" #a0b1c2 "), "A0B1C2");
  // Rejected inputs: an empty string, five or seven digits, non-hex letters, a lone '#', and a
  // space inside the value.
  for (const char* bad : {"", "12345", "1234567", "GG0000", "#", "FF 000"})
    EXPECT_FALSE(NormaliseFadeColour(bad)) << bad;

  // The unreadable middle entry is skipped. The tag keeps the other two colours in order and
  // records one unreadable colour.
  const EffectTag tag = BuildEffectTag(EffectKind::kFade, {"FF0000", "zzzzzz", "0000ff"});
  EXPECT_EQ(tag.open, "<FADE #FF0000,#0000FF>");
  ASSERT_EQ(tag.unreadable.size(), 1u);
  // The message quotes each unreadable entry exactly as it was typed.
  EXPECT_NE(UnreadableColoursMessage(tag.unreadable).find("\"zzzzzz\" is not a colour"),
            std::string::npos);
}

TEST(EffectTag, ListWithoutAnyColourSendsTheLineWithoutEffectAndSaysWhy) {
  ComposerSettings s;
  s.effectsOn = true;
  // The only entry is unreadable, so the effect has no colour left.
  s.fadeColours = {"not a colour"};
  const auto line = ComposeChatLine("hi", false, false, s, ConnectionMode::kYmsg, "a", 1.0);
  EXPECT_FALSE(line.echo.effectOn);
  // The body falls back to the text colour code (black, from the default settings) plus the text,
  // with no effect tag.
  EXPECT_EQ(line.echo.body, E("#000000") + "hi");
  // There are two warnings, and the second one, checked here, says the line was sent without the
  // effect.
  ASSERT_EQ(line.warnings.size(), 2u);
  EXPECT_NE(line.warnings[1].find("without the effect"), std::string::npos);
}

}  // namespace
}  // namespace zorbit
