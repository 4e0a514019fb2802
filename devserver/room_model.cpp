#include "devserver/room_model.h"

#include <algorithm>

#include "devserver/accounts.h"

namespace zorbit::devserver {

RoomModel::RoomModel() {
  // One populated room so that a fresh login sees someone there.
  Room lobby;
  lobby.name = "Chat Central:1";
  lobby.topic = "Welcome to the Zorbit development server";
  lobby.space = std::to_string(next_space_++);
  lobby.occupants.push_back({"zorbit_bot", "Zorbit Bot", "Loopback", "1", "1104"});
  rooms_[LowerAscii(lobby.name)] = lobby;
}

const Room& RoomModel::Join(std::string_view room, const Occupant& who) {
  Leave(who.id);
  const std::string key = LowerAscii(room);
  auto it = rooms_.find(key);
  if (it == rooms_.end()) {
    Room fresh;
    fresh.name = std::string(room);
    fresh.topic = "Welcome to " + fresh.name;
    fresh.space = std::to_string(next_space_++);
    it = rooms_.emplace(key, std::move(fresh)).first;
  }
  it->second.occupants.push_back(who);
  return it->second;
}

void RoomModel::Leave(std::string_view id) {
  const std::string lower = LowerAscii(id);
  for (auto& [key, room] : rooms_) {
    std::erase_if(room.occupants, [&](const Occupant& o) { return LowerAscii(o.id) == lower; });
  }
}

const Room* RoomModel::RoomOf(std::string_view id) const {
  const std::string lower = LowerAscii(id);
  for (const auto& [key, room] : rooms_) {
    for (const auto& o : room.occupants) {
      if (LowerAscii(o.id) == lower) return &room;
    }
  }
  return nullptr;
}

const Room* RoomModel::Find(std::string_view room) const {
  const auto it = rooms_.find(LowerAscii(room));
  return it == rooms_.end() ? nullptr : &it->second;
}

}  // namespace zorbit::devserver
