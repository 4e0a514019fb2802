#pragma once
// The room packets the bundled server sends, in the shapes the client reads
// in both YMSG modes. `session` is the four-byte session field (empty:
// zeros). Each returns "" when the packet would not fit the 16-bit length.
#include <string>
#include <string_view>

#include "devserver/room_model.h"

namespace zorbit::devserver {

// Key 114 codes: the client reads the first two characters.
inline constexpr std::string_view kCodeDenied = "-15";      // "-1": room denied
inline constexpr std::string_view kCodeFull = "-35";        // "-3": room full, knock offer
inline constexpr std::string_view kCodeAlreadyIn = "16";    // already in the room
inline constexpr std::string_view kCodeNotOnline = "11";    // go-to-user: not online

// Service 152, room entered: 104, 105, 108, 129, 126, 128, 13, then one
// record (109, 141, 142, 110, 113) per occupant.
std::string BuildRoomEntered(const Room& room, std::string_view session);
// Service 152, one user joined: 104 and one record, no 126.
std::string BuildUserJoined(const Room& room, const Occupant& who, std::string_view session = {});
// Service 155, one user left: 104 and 109.
std::string BuildUserLeft(const Room& room, std::string_view id, std::string_view session = {});
// Service 152, entry refused: 104 and 114.
std::string BuildJoinRefused(std::string_view room, std::string_view code, std::string_view session);
// Service 151, go-to-user refused: 109 = the user, then 114 = the code (the
// client reads the second value).
std::string BuildGotoRefused(std::string_view user, std::string_view code, std::string_view session);
// Service 168, a room line passed on: 109 sender, 104 room, 117 text, 124 kind.
std::string BuildRelayedRoomLine(std::string_view room, std::string_view sender,
                                 std::string_view text, std::string_view kind);

}  // namespace zorbit::devserver
