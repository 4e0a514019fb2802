#pragma once
// The YCHT packets the bundled server sends. Received YCHT payloads
// separate their fields with FieldSep (0xC0 0x80).
//
// Room entered (command 17): room, topic, room data ("rmspace" and the
// room space, never blank), then the occupants in the layout the client's
// occupant walk reads: field 4 is "001", the first occupant, 0x02, "0",
// 0x02, " ", then for every further occupant: name, 0x02, "0", " ", 0x01,
// 0x02, " "; field 5 is the first occupant and 0x02. The walk counts one
// " " 0x01 per further occupant, so names must not hold 0x01, 0x02 or
// FieldSep (the server's ids never do).
//
// One user joined (17): room, "", "", "", name 0x02 (field 3 blank).
// User left (18): name. Room lines (65 normal, 67 emote): room, sender,
// text. Private message (69): sender, recipient, text.
#include <string>
#include <string_view>
#include <vector>

#include "devserver/room_model.h"

namespace zorbit::devserver::ycht {

std::string BuildYchtLoggedIn(std::string_view id);
std::string BuildYchtLoggedOff();
// The payload of the room-entered reply (tests read it back with the
// client's walk).
std::string YchtRoomEnteredPayload(const Room& room);
std::string BuildYchtRoomEntered(const Room& room);
std::string BuildYchtUserJoined(const Room& room, std::string_view id);
std::string BuildYchtUserLeft(std::string_view id);
std::string BuildYchtRoomLine(std::string_view room, std::string_view sender, std::string_view text, bool emote);
std::string BuildYchtPm(std::string_view from, std::string_view to, std::string_view text);

}  // namespace zorbit::devserver::ycht
