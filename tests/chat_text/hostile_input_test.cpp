// Lines built to break the decoder: unclosed codes and tags, nested effects,
// huge and repetitive lines, NUL bytes. Each must decode to something sane;
// that it does so in time linear in the line is shown by the benchmark.
#include <gtest/gtest.h>

#include <vector>

#include "chat_text/chat_line_decoder.h"
#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "recording_speaker.h"

namespace zorbit {
namespace {

using testing::RecordingAvatars;
using testing::RecordingSpeaker;

// Reserves the whole size up front, then appends the piece the given number of times.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// Decodes with avatars switched on so the marker and avatar paths run, using a fresh speaker and
// downloader that are dropped afterwards; only the decoded line is returned.
DecodedLine Decode(std::string_view line, const DecodeOptions& options = {}) {
  RecordingSpeaker speaker;
  RecordingAvatars avatars;
  DecodeOptions on = options;
  on.avatarsOn = true;
  return DecodeChatLine(line, on, speaker, &avatars);
}

TEST(HostileInput, UnterminatedEscapeCode) {
  EXPECT_EQ(Decode("hi \x1b[").VisibleText, "hi \x1b[");
  EXPECT_EQ(Decode("hi \x1b[38").Text, "hi \x1b[38");
  EXPECT_EQ(Decode("m \x1b[38").VisibleText, "m ");  // an "m" earlier: cut to the end
  EXPECT_EQ(ColourCodeToRgb("\x1b[38"), (Rgb{255, 255, 255}));
}

// Left unclosed, the code stays in the text: all 10,003 bytes are "x", ESC, "[" and the digits.
// Closed by "m", it vanishes and "zorbit" still becomes "Zorbit". Colour reading takes only the
// first six digits, with or without "#".
TEST(HostileInput, EscapeFollowedByTenThousandDigits) {
  const std::string digits(10000, '7');
  const DecodedLine open = Decode("x\x1b[" + digits);
  EXPECT_EQ(open.Text.size(), 10003u);
  const DecodedLine closed = Decode("x\x1b[" + digits + "m y zorbit");
  EXPECT_EQ(closed.VisibleText, "x y Zorbit");
  EXPECT_EQ(ColourCodeToRgb("\x1b[" + digits + "m"), (Rgb{0x77, 0x77, 0x77}));
  EXPECT_EQ(ColourCodeToRgb("\x1b[#" + digits + "m"), (Rgb{0x77, 0x77, 0x77}));
}

TEST(HostileInput, HexCodeWithNonHexDigits) {
  // Each malformed hex code gives white, yet it is still removed whole from the visible text.
  for (std::string_view code : {"\x1b[#zzzzzzm", "\x1b[#12345gm", "\x1b[#-1-1-1m", "\x1b[#m"}) {
    EXPECT_EQ(ColourCodeToRgb(code), (Rgb{255, 255, 255})) << code.substr(1);
    EXPECT_EQ(Decode(std::string(code) + "text").VisibleText, "text");
  }
  // A hex tag is turned into an escape code without its digits being checked.
  EXPECT_EQ(Decode("<#zz>a").Text, EscapeCode("#zz") + "a");
}

TEST(HostileInput, FontTagThatNeverCloses) {
  struct Case {
    std::string_view line, visible;
  };
  // Apart from the bare "<font", each unclosed tag loses everything from "<font" to the end of the
  // line, whichever attribute or marker word follows it.
  const Case cases[] = {
      {"hi <font face=\"Arial\" size=\"12\" and more", "hi "},
      {"hi <font size=\"12", "hi "},
      {"hi <font ltime 3", "hi "},
      {"hi <font line# 3", "hi "},
      {"hi <font Zorbit abc", "hi "},
      {"hi <font color", "hi "},
      {"hi <font Client 1.0", "hi "},
      // Tags are only stripped when the line holds a ">" at all.
      {"hi <font", "hi <font"},
      {"hi <font>", "hi "},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.line).VisibleText, c.visible) << c.line;
}

TEST(HostileInput, QuoteThatNeverCloses) {
  // An unclosed quote ends at the next ">" or at the end of the line, so the value is still read
  // and the rest is shown.
  DecodedLine d = Decode("<font face=\"Arial>hello");
  EXPECT_EQ(d.FontName, "Arial");
  EXPECT_EQ(d.VisibleText, "hello");
  d = Decode("<font face=\"Arial");
  EXPECT_EQ(d.FontName, "Arial");
  EXPECT_EQ(d.VisibleText, "");
  d = Decode("<font size=\"14>big");
  EXPECT_EQ(d.FontSize, 14);
  EXPECT_EQ(d.VisibleText, "big");
}

TEST(HostileInput, FadeInsideAltAndAltInsideFade) {
  // In either nesting order the fade wins: its effect, its colours and its inner text are taken,
  // and the alt tags are dropped.
  DecodedLine d = Decode("<alt #ff0000,#00ff00><fade #0000ff,#ffffff>x</fade></alt>");
  EXPECT_EQ(d.Effect, LineEffect::Fade);
  EXPECT_EQ(d.Colours, "#0000ff,#ffffff");
  EXPECT_EQ(d.SectionText, "x");
  EXPECT_EQ(d.VisibleText, "x");

  d = Decode("<fade #0000ff,#ffffff><alt #ff0000,#00ff00>y</alt></fade>");
  EXPECT_EQ(d.Effect, LineEffect::Fade);
  EXPECT_EQ(d.Colours, "#0000ff,#ffffff");
  EXPECT_EQ(d.SectionText, "y");

  d = Decode("<fade #1><alt #2><fade #3><alt #4>z</alt></fade></alt></fade>");
  EXPECT_EQ(d.VisibleText, "z");
  // The whole line is markup, so nothing visible is left.
  d = Decode("</fade></alt><fade #1<alt #2");  // closers first, openers unclosed
  EXPECT_EQ(d.VisibleText, "");
}

TEST(HostileInput, SixtyFourKibLines) {
  const std::size_t k64 = 64 * 1024;
  const std::string pieces[] = {
      "<fade #ff0000,#00ff00>a</fade>",
      "<font face=\"Arial\" size=\"12\">",
      "<font size=\"12\">",
      "<alt #ff0000,#00ff00>",
      "<alw #1>",
      "<red><b></b>",
      "\x1b[38m\x1b[#ff00ffm",
      "<font Zorbit x>",
      "<#ff0000>",
      "zorbit",
      "  \r\n",
      "<<<<>>>>",
      "\"\"\"",
  };
  for (const std::string& piece : pieces) {
    // Integer division keeps each line at or just under 64 KiB of whole pieces.
    const std::string line = Repeat(piece, k64 / piece.size());
    const DecodedLine d = Decode(line);
    // Growth: capped product banners, the colour-name prefix, and one byte
    // for each hex colour tag ("<#>", 3 bytes, becomes ESC "[#m", 4 bytes).
    EXPECT_LE(d.Text.size(), line.size() + line.size() / 3 + 128 +
                                 kMaxBanners * (ProductBanner().size() + kMaxBannerCodes))
        << piece;
    EXPECT_LE(d.VisibleText.size(), d.Text.size() + line.size()) << piece;
  }
}

TEST(HostileInput, FiveThousandSmileys) {
  // Smiley codes stay as text in the decoded line, so the length does not change, with or without
  // spaces between them.
  const std::string line = Repeat(":) ", 5000);
  EXPECT_EQ(Decode(line).Text, line);
  const std::string noSpaces = Repeat(":-)>:)<:D", 5000);
  EXPECT_EQ(Decode(noSpaces).Text.size(), noSpaces.size());
}

TEST(HostileInput, ManyProductNamesGrowTheLineBoundedly) {
  // There are 2,000 colour codes ahead of 5,000 product names. The banner insertions are capped,
  // so growth stays within kMaxBanners banners plus their codes.
  const std::string codes = Repeat("\x1b[38m", 2000);
  const std::string line = codes + Repeat("zorbit", 5000);
  const DecodedLine d = Decode(line);
  EXPECT_LE(d.Text.size(),
            line.size() + kMaxBanners * (ProductBanner().size() + kMaxBannerCodes));
  EXPECT_EQ(d.VisibleText.substr(0, 12), "ZorbitZorbit");
}

TEST(HostileInput, NulBytesAreOrdinaryCharacters) {
  // The explicit length keeps the embedded NULs; built from the literal alone, the string would
  // end at the first one.
  const std::string line("a\0<font face=\"Ar\0ial\">b\0<fade #ff0000,#0\0>c\0</fade>", 51);
  const DecodedLine d = Decode(line);
  // The NUL stays inside the font name, and the fade colour list with a NUL in it still counts as
  // a fade.
  EXPECT_EQ(d.FontName, std::string("Ar\0ial", 6));
  EXPECT_EQ(d.Effect, LineEffect::Fade);
  EXPECT_EQ(d.VisibleText, std::string("a\0b\0c\0", 6));
  EXPECT_EQ(Decode(std::string(1000, '\0')).Text, std::string(1000, '\0'));
}

TEST(HostileInput, MarkerWithTenThousandCharacterAvatarName) {
  RecordingSpeaker speaker;
  RecordingAvatars avatars;
  DecodeOptions options;
  options.avatarsOn = true;
  const std::string name(10000, 'a');
  for (const std::string& line :
       std::vector<std::string>{"<font Zorbit " + name + ">hi", "<ALT ID=Zorbit " + name + ">hi",
                                "<font ext 1;" + name + ";2>hi"}) {
    const DecodedLine d = DecodeChatLine(line, options, speaker, &avatars);
    EXPECT_EQ(d.VisibleText, "hi");
  }
  // One speaker and one downloader serve all three lines, so these checks cover every marker form.
  // No avatar name is set, nothing is requested, and the extended info is kept but cut to
  // kUserTextMax.
  EXPECT_FALSE(speaker.avatarName);
  EXPECT_TRUE(avatars.requests.empty());
  ASSERT_TRUE(speaker.extendedInfo);
  EXPECT_LE(speaker.extendedInfo->size(), kUserTextMax);
}

TEST(HostileInput, HelpersOnEmptyAndTinyInputs) {
  // Inputs of zero to five bytes go through every helper; only the absence of a fatal failure is
  // checked, not the results.
  for (std::string_view s : {"", "<", ">", "\x1b", "m", "<font", "</", "<#", "<#>", "#"}) {
    EXPECT_NO_FATAL_FAILURE({
      PlainText(s);
      StripEscCodes(s);
      ApplyStyleCodes(s);
      FindWebAddress(s, true);
      TagValue(s, "<", ">", true);
      ColourCodeToRgb(s);
      Decode(s);
    });
  }
  EXPECT_EQ(Decode("").Text, "");
  // An empty hex tag becomes the escape code of a bare "#".
  EXPECT_EQ(Decode("<#>").Text, EscapeCode("#"));
}

}  // namespace
}  // namespace zorbit
