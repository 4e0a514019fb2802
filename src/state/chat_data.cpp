/*
 * Converts between SettingsModel and the fixed 2,404-byte ChatData.Dat record. Writer starts from
 * an all-zero buffer and puts each field at its fixed offset. Integers are 32-bit little-endian,
 * flags are one byte of 0 or 1, and texts are a length byte followed by up to width bytes; Reader
 * reads them back the same way. EncodeChatData and DecodeChatData walk the same offsets, so a
 * field added to one must be added to the other at the same offset and width. Decoding reads none
 * of the reserved bytes, and bytes no field covers stay zero.
 */
#include "state/chat_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorbit {
namespace {

// Offsets and widths of the record fields.
enum : std::size_t {
  kChatBuffer = 0,
  kOwnIdColour = 4,
  kOtherIdColour = 8,
  kInputColour = 12,
  kParens = 17,
  kBold = 18,
  kItalic = 19,
  kUnderline = 20,
  kReservedWhite = 24,  // 3 x int32 0xFFFFFF
  kDingOnId = 48,
  kVisagioOn = 49,
  kBlockFirstUrl = 50,
  // A text field takes its width plus one length byte: 52 + 1 + 155 = 208, where kStartRoom
  // begins.
  kMp3Folder = 52,      // string[155]
  kStartRoom = 208,     // string[155]
  kProxyAddress = 364,  // string[255]
  kProxyPort = 620,
  kVisagioPicture = 876,
  kIgnoreEmote = 1132,
  kUnignoreEmote = 1388,
  kFilterWords = 1644,
  // The loops write and read colourScheme.size() integers from here, 4 bytes each.
  kColourScheme = 1900,  // 9 x int32
  kInputFontSize = 1940,
  kChatFontSize = 1944,
  kIgnoreEmoteOn = 1948,
  kUnignoreEmoteOn = 1949,
  kPmFriendsOnly = 1950,
  kSmartAutocomplete = 1952,
  kAutoRemoveSpaces = 1954,
  kForceAllFonts = 1955,
  kProxyOn = 1956,
  kCheckDropped = 1957,
  kHackersCode = 1958,
  kWbBuddies = 1959,
  kSwearFilter = 1960,
  kMaxSmileys = 1964,
  kIdPopupPosts = 1968,
  kCustomFontSize = 1972,
  kCloneMatch = 1976,
  kRepeatMatch = 1980,
  kFloodLevel = 1984,
  kRepeatScanned = 1988,
  kIdPopupOn = 1992,
  kHotKeys = 1993,
  kReservedOne = 1994,  // 1 byte, always 1
  kCpuFigure = 2000,
  kCloneToRoom = 2004,
  // The three 130-wide texts each take 131 bytes: 2007, 2138, 2269. kFAlt at 2400 is the last byte
  // written, leaving the last three bytes of the record zero.
  kUnused1 = 2007,  // string[130]
  kUnused2 = 2138,
  kInputFontName = 2269,
  kFAlt = 2400,
};
constexpr std::size_t kShortText = 155;
constexpr std::size_t kLongText = 255;
constexpr std::size_t kNameText = 130;

class Writer {
 public:
  // Every byte that no field writes starts and stays zero, including unused space after a short
  // text.
  Writer() : bytes_(kChatDataSize, '\0') {}
  void Int(std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first: 0xFFFFFF is written as FF FF FF 00.
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  void Flag(std::size_t at, bool v) { bytes_[at] = v ? 1 : 0; }
  void Byte(std::size_t at, unsigned char v) { bytes_[at] = static_cast<char>(v); }
  // Text longer than the field is cut: 300 bytes into a 255-wide field gives a length byte of 255
  // and its first 255 bytes. Every width is at most 255, so the length always fits in one byte.
  void Text(std::size_t at, std::size_t width, std::string_view s) {
    const std::size_t n = std::min(s.size(), width);
    bytes_[at] = static_cast<char>(n);
    std::memcpy(&bytes_[at + 1], s.data(), n);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  std::int32_t Int(std::size_t at) const {
    std::uint32_t u = 0;
    // Each byte is cast to unsigned char before shifting, so a byte of 0x80 or above does not
    // sign-extend into the higher bits.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
  }
  bool Flag(std::size_t at) const { return b_[at] != 0; }
  std::string Text(std::size_t at, std::size_t width) const {
    // A length byte above the width is clamped: 200 in a 155-wide field reads 155 bytes.
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(b_[at]), width);
    return std::string(b_.substr(at + 1, n));
  }

 private:
  std::string_view b_;
};

// A text kept in both files (config.ini in full, the record cut to `width`):
// the record's value wins unless it is just the cut form of the longer text
// already loaded, which is then kept whole.
void MergeCutText(std::string& loaded, const std::string& from_record, std::size_t width) {
  // For example, a 300-byte filter loaded from config.ini whose first 255 bytes equal the record's
  // text is kept whole. Any other record text, or a loaded text no longer than the width, is
  // replaced by the record's value.
  if (loaded.size() > width && loaded.compare(0, width, from_record) == 0) return;
  loaded = from_record;
}

}  // namespace

std::string EncodeChatData(const SettingsModel& m) {
  Writer w;
  w.Int(kChatBuffer, m.chatBufferSize);
  w.Int(kOwnIdColour, m.ownIdColour);
  w.Int(kOtherIdColour, m.otherIdColour);
  w.Int(kInputColour, m.inputTextColour);
  w.Flag(kParens, m.autoCompleteParens);
  w.Flag(kBold, m.inputBold);
  w.Flag(kItalic, m.inputItalic);
  w.Flag(kUnderline, m.inputUnderline);
  // The reserved integers are written with the same fixed value on every save, whatever the model
  // holds.
  for (int i = 0; i < 3; ++i) w.Int(kReservedWhite + 4 * i, 0xFFFFFF);
  w.Flag(kDingOnId, m.dingOnId);
  w.Flag(kVisagioOn, m.visagioOn);
  w.Flag(kBlockFirstUrl, m.blockFirstPostUrl);
  w.Text(kMp3Folder, kShortText, m.mp3Folder);
  w.Text(kStartRoom, kShortText, m.lastRoom);
  w.Text(kProxyAddress, kLongText, m.proxyAddress);
  w.Text(kProxyPort, kLongText, m.proxyPort);
  w.Text(kVisagioPicture, kLongText, m.visagioPicture);
  w.Text(kIgnoreEmote, kLongText, m.ignoreEmoteText);
  w.Text(kUnignoreEmote, kLongText, m.unignoreEmoteText);
  w.Text(kFilterWords, kLongText, m.filterString);
  for (std::size_t i = 0; i < m.colourScheme.size(); ++i) w.Int(kColourScheme + 4 * i, m.colourScheme[i]);
  w.Int(kInputFontSize, m.inputFontSize);
  w.Int(kChatFontSize, m.chatFontSize);
  w.Flag(kIgnoreEmoteOn, m.ignoreEmoteOn);
  w.Flag(kUnignoreEmoteOn, m.unignoreEmoteOn);
  w.Flag(kPmFriendsOnly, m.pmFriendsOnly);
  w.Flag(kSmartAutocomplete, m.smartAutocomplete);
  w.Flag(kAutoRemoveSpaces, m.autoRemoveSpaces);
  w.Flag(kForceAllFonts, m.forceAllFonts);
  w.Flag(kProxyOn, m.proxyOn);
  w.Flag(kCheckDropped, m.checkDroppedConnection);
  w.Flag(kHackersCode, m.hackersCode);
  w.Flag(kWbBuddies, m.wbBuddies);
  w.Flag(kSwearFilter, m.swearFilter);
  w.Int(kMaxSmileys, m.maxSmileysPerPost);
  w.Int(kIdPopupPosts, m.idPopupPosts);
  w.Int(kCustomFontSize, m.customFontSize);
  w.Int(kCloneMatch, m.cloneMatchPercent);
  w.Int(kRepeatMatch, m.repeatMatchPercent);
  w.Int(kFloodLevel, m.floodLevel);
  w.Int(kRepeatScanned, m.repeatPostsScanned);
  w.Flag(kIdPopupOn, m.idPopupOn);
  w.Flag(kHotKeys, m.hotKeysEnabled);
  w.Byte(kReservedOne, 1);
  w.Int(kCpuFigure, m.cpuFigure);
  w.Flag(kCloneToRoom, m.cloneDisplayToRoom);
  // The two reserved texts hold "Unused" in every saved record; decoding skips them.
  w.Text(kUnused1, kNameText, "Unused");
  w.Text(kUnused2, kNameText, "Unused");
  w.Text(kInputFontName, kNameText, m.inputFontName);
  w.Flag(kFAlt, m.fAltOn);
  return w.Take();
}

bool DecodeChatData(std::string_view record, SettingsModel& m) {
  // The size check comes before any assignment, so a short record leaves `m` untouched.
  if (record.size() < kChatDataSize) return false;
  // A longer input is cut to the record size, so the Reader only ever sees the 2,404 bytes.
  const Reader r(record.substr(0, kChatDataSize));
  // A stored value above the cap is lowered to it: 1000 reads as 600.
  m.chatBufferSize = std::min<int>(r.Int(kChatBuffer), kMaxChatBuffer);
  m.ownIdColour = r.Int(kOwnIdColour);
  m.otherIdColour = r.Int(kOtherIdColour);
  m.inputTextColour = r.Int(kInputColour);
  m.autoCompleteParens = r.Flag(kParens);
  m.inputBold = r.Flag(kBold);
  m.inputItalic = r.Flag(kItalic);
  m.inputUnderline = r.Flag(kUnderline);
  m.dingOnId = r.Flag(kDingOnId);
  m.visagioOn = r.Flag(kVisagioOn);
  m.blockFirstPostUrl = r.Flag(kBlockFirstUrl);
  m.mp3Folder = r.Text(kMp3Folder, kShortText);
  // Only lastRoom and filterString are merged, because config.ini also holds them in full. Every
  // other text is overwritten outright.
  MergeCutText(m.lastRoom, r.Text(kStartRoom, kShortText), kShortText);
  m.proxyAddress = r.Text(kProxyAddress, kLongText);
  m.proxyPort = r.Text(kProxyPort, kLongText);
  m.visagioPicture = r.Text(kVisagioPicture, kLongText);
  m.ignoreEmoteText = r.Text(kIgnoreEmote, kLongText);
  m.unignoreEmoteText = r.Text(kUnignoreEmote, kLongText);
  MergeCutText(m.filterString, r.Text(kFilterWords, kLongText), kLongText);
  for (std::size_t i = 0; i < m.colourScheme.size(); ++i) m.colourScheme[i] = r.Int(kColourScheme + 4 * i);
  m.inputFontSize = r.Int(kInputFontSize);
  m.chatFontSize = r.Int(kChatFontSize);
  m.ignoreEmoteOn = r.Flag(kIgnoreEmoteOn);
  m.unignoreEmoteOn = r.Flag(kUnignoreEmoteOn);
  m.pmFriendsOnly = r.Flag(kPmFriendsOnly);
  m.smartAutocomplete = r.Flag(kSmartAutocomplete);
  m.autoRemoveSpaces = r.Flag(kAutoRemoveSpaces);
  m.forceAllFonts = r.Flag(kForceAllFonts);
  m.proxyOn = r.Flag(kProxyOn);
  m.checkDroppedConnection = r.Flag(kCheckDropped);
  m.hackersCode = r.Flag(kHackersCode);
  m.wbBuddies = r.Flag(kWbBuddies);
  m.swearFilter = r.Flag(kSwearFilter);
  m.maxSmileysPerPost = r.Int(kMaxSmileys);
  m.idPopupPosts = r.Int(kIdPopupPosts);
  m.customFontSize = r.Int(kCustomFontSize);
  m.cloneMatchPercent = r.Int(kCloneMatch);
  m.repeatMatchPercent = r.Int(kRepeatMatch);
  m.floodLevel = r.Int(kFloodLevel);
  m.repeatPostsScanned = r.Int(kRepeatScanned);
  m.idPopupOn = r.Flag(kIdPopupOn);
  m.hotKeysEnabled = r.Flag(kHotKeys);
  m.cpuFigure = r.Int(kCpuFigure);
  m.cloneDisplayToRoom = r.Flag(kCloneToRoom);
  m.inputFontName = r.Text(kInputFontName, kNameText);
  m.fAltOn = r.Flag(kFAlt);
  return true;
}

std::string FirstRunChatData() {
  // The first-run values are the model's own starting values, except the
  // two texts that config.ini also holds: the record starts them empty.
  SettingsModel first;
  // Clearing these makes the two texts start with a zero length byte in the record.
  first.lastRoom.clear();
  first.filterString.clear();
  std::string record = EncodeChatData(first);
  // The two reserved texts start empty; only a save fills them with "Unused".
  std::fill(record.begin() + kUnused1, record.begin() + kInputFontName, '\0');
  return record;
}

}  // namespace zorbit
