#pragma once
// The YMSG packet: a 20-byte header followed by the payload.
//
//   0  4  "YMSG"
//   4  4  version word (kV8 ... kVD)
//   8  2  payload length, big-endian
//  10  2  service number, big-endian
//  12  4  status
//  16  4  session field (SessionId::Field())
//  20  n  payload: key FieldSep value FieldSep ...
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/packet_values.h"

namespace zorbit {

inline constexpr std::size_t kYmsgHeaderSize = 20;
inline constexpr std::size_t kMaxPayloadLength = 0xFFFF;

// Version words (bytes 4..7).
inline constexpr std::string_view kV8{"\x08\x00\x00\x00", 4};
inline constexpr std::string_view kV9{"\x09\x00\x00\x00", 4};
inline constexpr std::string_view kV10{"\x0A\x00\x00\x00", 4};
inline constexpr std::string_view kV11{"\x00\x0B\x00\x00", 4};
inline constexpr std::string_view kV12{"\x00\x0C\x00\x00", 4};
inline constexpr std::string_view kVD{"\x00\x00\x00\x0A", 4};

// Status words (bytes 12..15).
inline constexpr std::string_view kStatusZero{"\x00\x00\x00\x00", 4};
inline constexpr std::string_view kStatus5A55AA55{"\x5A\x55\xAA\x55", 4};
inline constexpr std::string_view kStatus5A55AA56{"\x5A\x55\xAA\x56", 4};
inline constexpr std::string_view kStatus5A37AA37{"\x5A\x37\xAA\x37", 4};
inline constexpr std::string_view kStatusInvisible{"\x00\x00\x00\x0C", 4};

// Service numbers the client sends or handles.
enum class YmsgService : std::uint16_t {
  kBuddiesOnline = 1,
  kBuddyOffline = 2,
  kMessage = 6,
  kMailNotice = 11,
  kBuddyRequest = 15,
  kMessengerPing = 18,
  kConferenceInvite = 24,
  kWebLogin = 30,
  kMessageAlt = 32,
  kNotify = 75,
  kWebcamInvite = 79,
  kWebcam = 80,
  kLoginResponse = 84,
  kBuddyList = 85,
  kLoginRequest = 87,
  kAddBuddy = 131,
  kRemoveBuddy = 132,
  kChatOnline = 150,
  kGotoUser = 151,
  kJoinRoom = 152,
  kLeaveRoom = 155,
  kRoomInvite = 157,
  kChatLogoff = 160,
  kChatPing = 161,
  kRoomMessage = 168,
  kCreateRoom = 169,
};

// Builds one YMSG packet: writes the header first, then the pairs, and fills
// in the length when finished. Values are written through AppendSafeValue,
// so separator bytes inside a value are dropped.
class YmsgWriter {
 public:
  // Version, status and session_field are 4-byte words (cut or padded with
  // zeros); session_field is normally SessionId::Field().
  YmsgWriter(std::string_view version, YmsgService service,
             std::string_view status, std::string_view session_field,
             std::size_t expected_payload = 64);

  // key FieldSep value FieldSep
  YmsgWriter& Pair(std::string_view key, std::string_view value);
  // Raw bytes, as they are (used for the few unterminated tails).
  YmsgWriter& Raw(std::string_view bytes);
  // A value without closing separator.
  YmsgWriter& Value(std::string_view value);

  // The packet; empty when the payload exceeds kMaxPayloadLength (a length
  // the header cannot express; sending it would desynchronise the stream).
  // Call once; the writer is spent afterwards.
  std::string Finish();

 private:
  std::string out_;
};

// The fields of a received header. Absent when fewer than 20 bytes are given
// or the magic is not "YMSG".
struct YmsgHeader {
  std::string version;  // 4 bytes
  std::uint16_t payload_length = 0;
  std::uint16_t service = 0;
  std::string status;   // 4 bytes
  std::string session;  // 4 bytes
};
std::optional<YmsgHeader> ParseYmsgHeader(std::string_view packet);

// How YMSG handlers read a received packet: the payload (all bytes after the
// 20-byte header) with one FieldSep put in front, so that FindField also
// finds the first key. A packet of 20 bytes or fewer gives FieldSep alone.
std::string YmsgPrefixedPayload(std::string_view packet);

}  // namespace zorbit
