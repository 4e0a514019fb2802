#pragma once
// The server's rooms and who is in them. A room is created when first
// joined; an occupant is in at most one room. The per-protocol sessions
// read it to answer join requests (and, later, to tell the others).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit::devserver {

struct Occupant {
  std::string id;
  std::string nick;
  std::string location = "Zorbit Dev";
  std::string age = "0";
  std::string attributes = "1024";  // no gender, no camera
};

struct Room {
  std::string name;   // as first written
  std::string topic;  // the welcome text
  std::string space;  // the room-space number (key 129)
  std::vector<Occupant> occupants;
};

class RoomModel {
 public:
  // The room capacity the server reports (key 108).
  static constexpr int kCapacity = 50;

  RoomModel();

  // Moves `who` into `room` (leaving any other room first). Returns the
  // room after the join, the joiner last. Room names match ignoring case.
  const Room& Join(std::string_view room, const Occupant& who);
  // Removes `id` from whatever room holds it.
  void Leave(std::string_view id);
  // The room holding `id`, or nullptr.
  const Room* RoomOf(std::string_view id) const;
  const Room* Find(std::string_view room) const;

 private:
  std::map<std::string, Room> rooms_;  // lower-case name -> room
  int next_space_ = 1600326591;
};

}  // namespace zorbit::devserver
