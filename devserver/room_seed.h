#pragma once
// The rooms the bundled server starts with: who sits in them, the
// visitors that walk between them, and the room that wants knocking.
#include <string_view>

#include "devserver/room_model.h"

namespace zorbit::devserver::seed {

inline constexpr std::string_view kLobby = "Chat Central:1";
inline constexpr std::string_view kLounge = "Zorbit Lounge:1";
// Full until a user's kKnocksNeeded-th attempt.
inline constexpr std::string_view kFullRoom = "Packed House:1";
inline constexpr int kKnocksNeeded = 3;

// Residents, present from the start and never moving.
inline constexpr std::string_view kBot = "zorbit_bot";
inline constexpr std::string_view kLobbyRegular = "lobby_lou";
inline constexpr std::string_view kLoungeRegular = "lounge_liz";
inline constexpr std::string_view kDoorman = "doorman_dan";
// Visitors: kWanderer starts in the lobby, then the lounge, then goes
// offline; kRoamer starts offline, then the lobby, then the lounge.
inline constexpr std::string_view kWanderer = "wanderer_will";
inline constexpr std::string_view kRoamer = "roaming_rita";

void SeedRooms(RoomModel& rooms);

}  // namespace zorbit::devserver::seed
