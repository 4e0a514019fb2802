/*
 * Tests the conversion between Windows code page 1252 bytes and QString. All 256 byte values
 * survive a round trip, and a character outside the code page is written as a question mark.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

TEST(Cp1252, HighRangeMapsToWindowsCharacters) {
  EXPECT_EQ(FromCp1252("\x80"), QString(QChar(0x20AC)));
  EXPECT_EQ(FromCp1252("\x93x\x94"), QString::fromUtf16(u"\u201Cx\u201D"));
  EXPECT_EQ(FromCp1252("\xE9"), QString(QChar(0xE9)));
  EXPECT_EQ(ToCp1252(QString::fromUtf16(u"\u20AC\u4E2D")), std::string("\x80?"));
}

}  // namespace
}  // namespace zorbit
