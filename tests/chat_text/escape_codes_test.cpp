/*
 * Checks the escape-code helpers. ColourCodeToRgb turns numbered and six-digit hex codes into
 * colours and falls back to white. ProductBanner spells the name one coloured letter at a time.
 * CollectEscapeCodes pulls the codes out of a line in order, up to a limit.
 */
#include "chat_text/escape_codes.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

TEST(ColourCodeToRgb, NamedColoursHexAndWhiteFallback) {
  struct Case {
    std::string code;
    Rgb rgb;
  };
  const Case cases[] = {
      {EscapeCode("30"), {0, 0, 0}},       {EscapeCode("31"), {0, 0, 255}},
      {EscapeCode("32"), {0, 128, 128}},   {EscapeCode("33"), {128, 128, 128}},
      {EscapeCode("34"), {0, 128, 0}},     {EscapeCode("35"), {255, 0, 255}},
      {EscapeCode("36"), {128, 0, 128}},   {EscapeCode("37"), {128, 128, 0}},
      {EscapeCode("38"), {255, 0, 0}},     {EscapeCode("39"), {0, 255, 0}},
      {EscapeCode("#FF8000"), {255, 128, 0}}, {EscapeCode("#0a0B0c"), {10, 11, 12}},
      {EscapeCode("40"), {255, 255, 255}},   // short, not in the table
      {EscapeCode("1"), {255, 255, 255}},
      {EscapeCode("#GG0000"), {255, 255, 255}},  // not hexadecimal
      {EscapeCode("#12"), {255, 255, 255}},      // too short for six digits
      {EscapeCode("#123456789"), {0x12, 0x34, 0x56}},
      {"", {255, 255, 255}},
      {"\x1b[", {255, 255, 255}},
  };
  // Only the first six digits after "#" count, so "#123456789" reads as 0x12, 0x34, 0x56; an
  // unreadable code, an empty string or a bare ESC "[" gives white.
  for (const Case& c : cases) EXPECT_EQ(ColourCodeToRgb(c.code), c.rgb) << c.code.substr(1);
}

TEST(ProductBanner, EachLetterColouredThenBlack) {
  const std::string expected = EscapeCode("38") + "Z" + EscapeCode("31") + "o" +
                               EscapeCode("34") + "r" + EscapeCode("38") + "b" +
                               EscapeCode("37") + "i" + EscapeCode("34") + "t" +
                               EscapeCode("30");
  EXPECT_EQ(ProductBanner(), expected);
  // Both calls yield the same address, so the banner is built once and handed out by reference.
  EXPECT_EQ(&ProductBanner(), &ProductBanner());
}

TEST(CollectEscapeCodes, InOrderAndBounded) {
  const std::string line = "a" + EscapeCode("38") + "b\x1b[1Mc" + EscapeCode("#00ff00") + "\x1b[9";
  EXPECT_EQ(CollectEscapeCodes(line, 100), EscapeCode("38") + "\x1b[1M" + EscapeCode("#00ff00"));
  // With a limit of 10, only the first two codes (5 and 4 bytes) come back. The unfinished code at
  // the end is never taken, and "M" ends a code just as "m" does.
  EXPECT_EQ(CollectEscapeCodes(line, 10), EscapeCode("38") + "\x1b[1M");
  EXPECT_EQ(CollectEscapeCodes("\x1b[m", 100), "\x1b[m");
}

}  // namespace
}  // namespace zorbit
