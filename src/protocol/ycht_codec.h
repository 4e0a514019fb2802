#pragma once
// The YCHT packet: a 16-byte header followed by positional fields.
//
//   0  4  "YCHT"
//   4  4  version word (kYchtV17D for most packets)
//   8  4  command number, big-endian
//  12  2  00 00
//  14  2  payload length, big-endian
//  16  n  payload
//
// Sent payloads separate fields with the byte 0x01 (FieldSep where a packet
// says so); received payloads separate them with FieldSep.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kYchtHeaderSize = 16;

inline constexpr std::string_view kYchtV17D{"\x00\x00\x01\x7D", 4};
inline constexpr std::string_view kYchtV100{"\x00\x00\x01\x00", 4};
inline constexpr std::string_view kYchtV166{"\x00\x00\x01\x66", 4};

// The separator of sent YCHT payloads.
inline constexpr char kYchtSendSep = '\x01';

enum class YchtCommand : std::uint32_t {
  kLogin = 1,
  kLogoff = 2,
  kJoinRoom = 17,
  kUserLeft = 18,
  kRoomInvite = 23,
  kAwayEmote = 33,
  kGotoUser = 37,
  kRoomMessage = 65,
  kRoomEmote = 67,
  kPrivateMessage = 69,
  kChatPing = 98,
};

// One packet around a payload that is already assembled (the YCHT builders
// below strip separator bytes from their values first). Empty when the
// payload exceeds 65535 bytes.
std::string BuildYchtPacket(std::string_view version, YchtCommand command,
                            std::string_view payload);

// The YCHT forms of the client's packets. Values are written without the
// bytes 0xC0 0x80.
std::string BuildYchtLogin(std::string_view own_id, std::string_view cookie);
std::string BuildYchtJoinRoom(std::string_view room);
std::string BuildYchtGotoUser(std::string_view target_id);
std::string BuildYchtRoomInvite(std::string_view invitee);
// Command 67 when kind is "2" (emote), else 65.
std::string BuildYchtRoomMessage(std::string_view room, std::string_view line,
                                 std::string_view kind);
// Command 33: room FieldSep "10" FieldSep text.
std::string BuildYchtAwayEmote(std::string_view room, std::string_view text);
std::string BuildYchtPrivateMessage(std::string_view own_id,
                                    std::string_view recipient,
                                    std::string_view text);
std::string BuildYchtChatPing();

// A received header. Absent when fewer than 16 bytes are given or the magic
// is not "YCHT".
struct YchtHeader {
  std::string version;  // 4 bytes
  std::uint32_t command = 0;
  std::uint16_t payload_length = 0;
};
std::optional<YchtHeader> ParseYchtHeader(std::string_view packet);

// The payload of a received packet: everything after the 16 header bytes
// (empty for a shorter packet). Handlers walk it with FirstField and
// SkipFields, or split it at once with SplitYchtPayload.
std::string_view YchtPayload(std::string_view packet);

// The fields of a received payload, split at every FieldSep. A payload
// without separator is one field; a trailing separator gives a last empty
// field; an empty payload gives no fields.
std::vector<std::string> SplitYchtPayload(std::string_view payload);

}  // namespace zorbit
