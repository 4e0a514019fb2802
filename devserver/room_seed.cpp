/*
 * Fills a RoomModel with the three seeded rooms, their fixed residents and two visitors, and sets
 * the knock count of kFullRoom after that room is added.
 */
#include "devserver/room_seed.h"

#include <string>

namespace zorbit::devserver::seed {
namespace {

// Copies every view into an owned string, so the Occupant does not depend on the caller's buffers.
Occupant Person(std::string_view id, std::string_view nick, std::string_view location,
                std::string_view age, std::string_view attributes) {
  return Occupant{std::string(id), std::string(nick), std::string(location), std::string(age),
                  std::string(attributes)};
}

}  // namespace

void SeedRooms(RoomModel& rooms) {
  const std::string lobby(kLobby), lounge(kLounge);
  rooms.AddRoom(kLobby, "Welcome to the Zorbit development server");
  rooms.AddRoom(kLounge, "Sit down, the kettle is on");
  rooms.AddRoom(kFullRoom, "Standing room only");
  rooms.SetKnocksNeeded(kFullRoom, kKnocksNeeded);

  // Attributes pick the colours the user list draws (female, male, camera).
  rooms.AddResident(kLobby, Person(kBot, "Zorbit Bot", "Loopback", "1", "1104"));
  rooms.AddResident(kLobby, Person(kLobbyRegular, "Lou", "Leeds", "34", "33792"));
  rooms.AddResident(kLounge, Person(kLoungeRegular, "Liz", "Lisbon", "29", "66576"));
  rooms.AddResident(kFullRoom, Person(kDoorman, "Dan", "The Door", "51", "33808"));

  // Each list entry is one step of the visitor's route and "" is a step spent offline; lobby and
  // lounge are the std::string copies made at the top for these lists.
  rooms.AddVisitor(Person(kWanderer, "Will", "Wigan", "23", "33856"), {lobby, lounge, ""});
  rooms.AddVisitor(Person(kRoamer, "Rita", "Rome", "41", "66560"), {"", lobby, lounge});
}

}  // namespace zorbit::devserver::seed
