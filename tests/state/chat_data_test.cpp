// The ChatData.Dat record: layout, first-run values, hostile records.
#include "state/chat_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zorbit {
namespace {

// Reads the four bytes at `at` as a little-endian signed 32-bit value: byte i is shifted left by
// 8*i, so bytes 01 02 00 00 give 0x0201 = 513, and FE FF FF FF gives -2. Going through unsigned
// char keeps bytes above 0x7F from sign-extending before the shift; the caller must keep at+3
// inside r.
std::int32_t IntAt(const std::string& r, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t{static_cast<unsigned char>(r[at + i])} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Reads a length-prefixed text: the byte at `at` is the count and the characters follow it, so 03
// 'a' 'b' 'c' gives "abc". substr stops at the end of r, but `at` itself must be inside r.
std::string TextAt(const std::string& r, std::size_t at) {
  return r.substr(at + 1, static_cast<unsigned char>(r[at]));
}

// A model whose every record field differs from its first-run value.
SettingsModel Unusual() {
  SettingsModel m;
  m.chatBufferSize = 450;
  m.ownIdColour = 0x0000FF;
  m.otherIdColour = 0x008000;
  m.inputTextColour = -2;
  m.autoCompleteParens = m.inputBold = m.inputItalic = m.inputUnderline = true;
  m.dingOnId = m.visagioOn = m.blockFirstPostUrl = true;
  m.mp3Folder = "c:\\mp3";
  m.lastRoom = "Linux, FreeBSD, Solaris:2";
  m.proxyAddress = "10.0.0.1";
  m.proxyPort = "3128";
  m.visagioPicture = "me.jpg";
  m.ignoreEmoteText = "ignores %s";
  m.unignoreEmoteText = "forgives %s";
  m.filterString = "buy,cheap";
  // Gives the nine scheme entries -1, 0x10100F, and so on up to 0x80807F; the offset checks find
  // the first at 1900 and the last at 1932, so the entries lie 4 bytes apart.
  for (int i = 0; i < 9; ++i) m.colourScheme[static_cast<std::size_t>(i)] = 0x101010 * i - 1;
  m.inputFontSize = 14;
  m.chatFontSize = 12;
  m.ignoreEmoteOn = m.unignoreEmoteOn = m.pmFriendsOnly = true;
  // These flags, unlike the rest, are cleared: the first-run record holds 1 at 1952, 1954 and
  // 1960, and here the same offsets are expected to be 0.
  m.smartAutocomplete = m.autoRemoveSpaces = false;
  m.forceAllFonts = m.proxyOn = m.checkDroppedConnection = m.hackersCode = m.wbBuddies = true;
  m.swearFilter = false;
  m.maxSmileysPerPost = 4;
  m.idPopupPosts = 5;
  m.customFontSize = 9;
  m.cloneMatchPercent = 80;
  m.repeatMatchPercent = 70;
  m.floodLevel = 4;
  m.repeatPostsScanned = 6;
  m.idPopupOn = m.hotKeysEnabled = m.cloneDisplayToRoom = m.fAltOn = true;
  m.cpuFigure = 2400;
  m.inputFontName = "Comic Sans MS";
  return m;
}

// Each text field is one length byte plus a fixed number of characters, which the text offsets
// below trace: 52+1+155 = 208, 208+1+155 = 364, then 256-byte fields from 364 to 1900, then
// 131-byte fields at 2007, 2138 and 2269, ending at 2400, where the last flag bytes start.
TEST(ChatData, FieldsSitAtTheirOffsets) {
  const std::string r = EncodeChatData(Unusual());
  ASSERT_EQ(r.size(), kChatDataSize);
  struct IntCase { std::size_t at; std::int32_t want; };
  // Negative values are stored in two's complement, so -2 at offset 12 is the bytes FE FF FF FF.
  // Offsets 24, 28 and 32 hold 0xFFFFFF here and in the first-run record alike.
  for (const IntCase& c : {IntCase{0, 450}, {4, 0x0000FF}, {8, 0x008000}, {12, -2}, {24, 0xFFFFFF},
                           {28, 0xFFFFFF}, {32, 0xFFFFFF}, {1900, -1}, {1932, 0x101010 * 8 - 1},
                           {1940, 14}, {1944, 12}, {1964, 4}, {1968, 5}, {1972, 9}, {1976, 80},
                           {1980, 70}, {1984, 4}, {1988, 6}, {2000, 2400}})
    EXPECT_EQ(IntAt(r, c.at), c.want) << "offset " << c.at;
  // A true flag is the single byte 1, and a false flag is 0.
  for (std::size_t at : {17, 18, 19, 20, 48, 49, 50, 1948, 1949, 1950, 1955, 1956, 1957, 1958, 1959, 1992,
                         1993, 1994, 2004, 2400})
    EXPECT_EQ(r[at], 1) << "offset " << at;
  for (std::size_t at : {16, 21, 22, 23, 51, 1936, 1951, 1952, 1953, 1954, 1960, 1995, 2005, 2006, 2401})
    EXPECT_EQ(r[at], 0) << "offset " << at;
  struct TextCase { std::size_t at; const char* want; };
  for (const TextCase& c : {TextCase{52, "c:\\mp3"}, {208, "Linux, FreeBSD, Solaris:2"}, {364, "10.0.0.1"},
                            {620, "3128"}, {876, "me.jpg"}, {1132, "ignores %s"}, {1388, "forgives %s"},
                            {1644, "buy,cheap"}, {2007, "Unused"}, {2138, "Unused"}, {2269, "Comic Sans MS"}})
    EXPECT_EQ(TextAt(r, c.at), c.want) << "offset " << c.at;
}

// The first-run record is all zero bytes except the values written below. That includes every text
// but the font name, so the two texts that the encoder fills with "Unused" are empty here.
TEST(ChatData, FirstRunRecordHoldsTheFirstRunValues) {
  const std::string r = FirstRunChatData();
  ASSERT_EQ(r.size(), kChatDataSize);
  std::string want(kChatDataSize, '\0');
  // Writes v little-endian, the inverse of IntAt.
  auto put = [&](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) want[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  put(24, 0xFFFFFF);
  put(28, 0xFFFFFF);
  put(32, 0xFFFFFF);
  put(1940, 11);
  put(1944, 10);
  want[1952] = 1;
  want[1954] = 1;
  want[1960] = 1;
  put(1980, 90);
  put(1984, 3);
  put(1988, 2);
  want[1994] = 1;
  put(2000, 201);
  want[2269] = 5;
  want.replace(2270, 5, "Arial");
  EXPECT_EQ(r, want);
}

TEST(ChatData, SavedThenLoadedIsByteForByteTheSame) {
  const std::string first = EncodeChatData(Unusual());
  SettingsModel m;
  ASSERT_TRUE(DecodeChatData(first, m));
  EXPECT_EQ(EncodeChatData(m), first);
  const std::string run1 = FirstRunChatData();
  SettingsModel fresh;
  // Emptied so the model holds the same empty texts that the first-run record has at 208 and 1644,
  // which lets the re-encoded bytes match.
  fresh.lastRoom.clear();
  fresh.filterString.clear();
  ASSERT_TRUE(DecodeChatData(run1, fresh));
  std::string again = EncodeChatData(fresh);
  // Bytes 2007 to 2268 hold the two "Unused" texts, which the encoder writes and the first-run
  // record leaves at zero, so that span is skipped.
  EXPECT_EQ(again.substr(0, 2007), run1.substr(0, 2007));  // only the "Unused" texts differ
  EXPECT_EQ(again.substr(2269), run1.substr(2269));
}

// Each text is cut to its field's capacity, for example 400 characters become 155, and the length
// byte then says 155, not 400.
TEST(ChatData, TextsLongerThanTheirFieldAreCut) {
  SettingsModel m;
  m.mp3Folder = std::string(400, 'm');
  m.proxyAddress = std::string(256, 'p');
  m.inputFontName = std::string(131, 'f');
  const std::string r = EncodeChatData(m);
  EXPECT_EQ(TextAt(r, 52), std::string(155, 'm'));
  EXPECT_EQ(TextAt(r, 364), std::string(255, 'p'));
  EXPECT_EQ(TextAt(r, 2269), std::string(130, 'f'));
  // 14 is the length of a fresh model's lastRoom, so the cut mp3 folder did not overrun into the
  // following field.
  EXPECT_EQ(static_cast<unsigned char>(r[208]), 14u);  // the next field is intact
}

TEST(ChatData, HostileRecordsStayInsideTheirFields) {
  std::string r = EncodeChatData(Unusual());
  // Length bytes larger than their fields read as the whole field.
  r[52] = static_cast<char>(200);  // string[155]
  // 255 is capped at 130, so the read ends at 2269+1+130 = 2400 and stays inside the record.
  r[2269] = static_cast<char>(255);  // string[130], near the end of the record
  SettingsModel m;
  ASSERT_TRUE(DecodeChatData(r, m));
  EXPECT_EQ(m.mp3Folder.size(), 155u);
  EXPECT_EQ(m.mp3Folder.substr(0, 6), "c:\\mp3");
  EXPECT_EQ(m.inputFontName.size(), 130u);

  // A record shorter than 2,404 bytes changes nothing.
  SettingsModel untouched;
  // A failed decode returns false and leaves the model as it was, which the comparison of
  // re-encoded defaults shows.
  EXPECT_FALSE(DecodeChatData(r.substr(0, kChatDataSize - 1), untouched));
  EXPECT_FALSE(DecodeChatData("", untouched));
  EXPECT_EQ(EncodeChatData(untouched), EncodeChatData(SettingsModel{}));

  // Bytes after the record are ignored.
  SettingsModel longer;
  ASSERT_TRUE(DecodeChatData(EncodeChatData(Unusual()) + std::string(5000, '\xff'), longer));
  EXPECT_EQ(EncodeChatData(longer), EncodeChatData(Unusual()));
}

TEST(ChatData, ChatBufferIsCappedAndZeroMeansTwoHundred) {
  struct Case { std::int32_t stored; int loaded; int effective; };
  // Stored values above 600 load as 600, and any other value loads unchanged. EffectiveChatBuffer
  // turns any loaded value of 0 or below into 200, so INT32_MIN loads as INT32_MIN but is used as
  // 200.
  for (const Case& c : {Case{900, 600, 600}, {600, 600, 600}, {599, 599, 599}, {1, 1, 1}, {0, 0, 200},
                        {-5, -5, 200}, {INT32_MAX, 600, 600}, {INT32_MIN, INT32_MIN, 200}}) {
    SettingsModel m;
    m.chatBufferSize = c.stored;
    SettingsModel back;
    ASSERT_TRUE(DecodeChatData(EncodeChatData(m), back));
    EXPECT_EQ(back.chatBufferSize, c.loaded) << c.stored;
    EXPECT_EQ(back.EffectiveChatBuffer(), c.effective) << c.stored;
  }
}

// Both texts are longer than their record fields (255 and 155 characters). When the model already
// holds the full text whose cut matches the record, decoding keeps the full text.
TEST(ChatData, TextsAlsoInConfigIniAreNotCutByTheRecord) {
  SettingsModel m;
  m.filterString = std::string(300, 'w');
  m.lastRoom = std::string(200, 'r');
  SettingsModel back = m;  // as loaded from config.ini first
  ASSERT_TRUE(DecodeChatData(EncodeChatData(m), back));
  EXPECT_EQ(back.filterString, m.filterString);
  EXPECT_EQ(back.lastRoom, m.lastRoom);
  // A record that differs wins over config.ini.
  SettingsModel other;
  other.lastRoom = "Other Room:1";
  ASSERT_TRUE(DecodeChatData(EncodeChatData(other), back));
  EXPECT_EQ(back.lastRoom, "Other Room:1");
}

}  // namespace
}  // namespace zorbit
