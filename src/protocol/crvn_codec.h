#pragma once
// The CRVN packet: a 15-byte header followed by the payload.
//
//   0  4  "CRVN"
//   4  4  00 00 00 00
//   8  4  session field (zero in login and account packets)
//  12  2  payload length, big-endian
//  14  1  command
//  15  n  payload: CrvnFieldSep key CrvnFieldSep value ... (starts with a
//         separator, no closing one)
//
// Handlers drop the header (CrvnPayload) and read keys with CrvnFindField.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbit {

inline constexpr std::size_t kCrvnHeaderSize = 15;

// The CRVN field separator, bytes 0xEA 0xAE.
inline constexpr std::string_view kCrvnFieldSep{"\xEA\xAE", 2};

enum class CrvnCommand : std::uint8_t {
  kLogin = 1,            // received: server notice (key 41)
  kRoomMessage = 33,     // '!'
  kGotoUser = 35,        // '#'
  kJoinRoom = 36,        // '$'
  kRoomInvite = 37,      // '%'
  kBuddyMessage = 39,    // '\''
  kPrivateMessage = 48,  // '0'
  kRoomEntered = 49,     // '1'
  kUserJoined = 50,      // '2'
  kUserLeft = 51,        // '3'
  kChatPing = 54,        // '6'
  kUserLocation = 64,    // '@'
  kRoomList = 67,        // 'C'
  kAdmin = 160,
  kServerMessage = 171,
  kServerStats = 172,
  kChangePassword = 254,
  kCreateAccount = 255,
};

// --- Field helpers -------------------------------------------------------

// The text before the first CrvnFieldSep; empty when there is none.
std::string CrvnFirstField(std::string_view text);

// n times: drop up to and including the first CrvnFieldSep; a step on a text
// without separator drops its first byte.
std::string CrvnSkipFields(std::string_view text, std::size_t n);

// The field after the first field equal to key (whole-field comparison, at
// any field position, so a value equal to the key also matches). While
// walking, a text whose first three bytes equal its next three loses the
// first three. The field found last in the payload is returned whole.
// Empty when the key is not found.
std::string CrvnFindField(std::string_view text, std::string_view key);

// --- Packets -------------------------------------------------------------

// Builds one CRVN packet; Field() appends CrvnFieldSep key CrvnFieldSep
// value, with the separator pairs (0xEA 0xAE and 0xC0 0x80) dropped from the
// value.
class CrvnWriter {
 public:
  // session_field: 4 bytes (SessionId::Field(), or four zeros), padded
  // with zeros when shorter.
  CrvnWriter(CrvnCommand command, std::string_view session_field);
  CrvnWriter& Field(std::string_view key, std::string_view value);
  // Empty when the payload exceeds 65535 bytes.
  // Call once; the writer is spent afterwards.
  std::string Finish();

 private:
  std::string out_;
};

// Account connection packets (zero session field).
struct CrvnAccount {
  std::string user_name;
  std::string password;
  std::string gender;
  std::string location;
  std::string age;
  std::string email;
  std::string home_page;
};
// The fields as given; the account window fills in the defaults.
std::string BuildCrvnCreateAccount(const CrvnAccount& account);
std::string BuildCrvnChangePassword(std::string_view own_id,
                                    std::string_view old_password,
                                    std::string_view new_password);

// A received header. Absent when fewer than 15 bytes are given or the magic
// is not "CRVN".
struct CrvnHeader {
  std::string session;  // 4 bytes
  std::uint16_t payload_length = 0;
  std::uint8_t command = 0;
};
std::optional<CrvnHeader> ParseCrvnHeader(std::string_view packet);

// Everything after the 15 header bytes (empty for a shorter packet); it
// starts with a separator already, so CrvnFindField finds the first key.
std::string_view CrvnPayload(std::string_view packet);

}  // namespace zorbit
