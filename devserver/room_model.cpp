/*
 * Keeps every room in a map keyed by its lower-case name and creates rooms through Open when first
 * used. Every path that seats an occupant (AddResident, Join, Tick) calls Remove first. That keeps
 * a user in one room at most, and the listener hears the leave before the join. Tick moves the
 * simulated visitors one at a time, round robin.
 */
#include "devserver/room_model.h"

#include <algorithm>

#include "devserver/accounts.h"

namespace zorbit::devserver {
namespace {

bool SameId(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

}  // namespace

Room* RoomModel::FindMutable(std::string_view room) {
  const auto it = rooms_.find(LowerAscii(room));
  return it == rooms_.end() ? nullptr : &it->second;
}

const Room* RoomModel::Find(std::string_view room) const {
  const auto it = rooms_.find(LowerAscii(room));
  return it == rooms_.end() ? nullptr : &it->second;
}

Room* RoomModel::Open(std::string_view room) {
  // Rejects empty names and names over 255 bytes. An existing room is still returned once
  // kMaxRooms rooms exist.
  if (room.empty() || room.size() > kMaxNameBytes) return nullptr;
  if (Room* found = FindMutable(room)) return found;
  if (rooms_.size() >= kMaxRooms) return nullptr;
  Room fresh;
  fresh.name = std::string(room);
  fresh.topic = "Welcome to " + fresh.name;
  fresh.space = std::to_string(next_space_++);
  // Both keys follow from the counter, so rooms created in the same order get the same values.
  fresh.voice_auth = "vc" + std::to_string((next_space_ * 2654435761u) % 1000000007u);
  fresh.cam_key = "cam" + fresh.space;
  return &rooms_.emplace(LowerAscii(room), std::move(fresh)).first->second;
}

const Room& RoomModel::AddRoom(std::string_view room, std::string_view topic) {
  Room* r = Open(room);
  if (!r) {
    // Set-up names are the server's own; an unusable one is a programming
    // error, answered with a room of a fixed name rather than a crash.
    r = Open("Unnamed:1");
  }
  if (!topic.empty()) r->topic = std::string(topic);
  return *r;
}

void RoomModel::SetKnocksNeeded(std::string_view room, int attempts) {
  Room* r = FindMutable(AddRoom(room).name);
  r->knocks_needed = attempts;
  r->knocks.clear();
}

void RoomModel::AddResident(std::string_view room, const Occupant& who) {
  Remove(who.id);
  Room* r = FindMutable(AddRoom(room).name);
  r->occupants.push_back(who);
}

void RoomModel::AddVisitor(const Occupant& who, std::vector<std::string> itinerary) {
  // An empty itinerary becomes a single offline stop.
  if (itinerary.empty()) itinerary.emplace_back();
  const std::string first = itinerary.front();
  visitors_.push_back({who, std::move(itinerary), 0});
  if (!first.empty()) AddResident(first, who);
}

JoinResult RoomModel::Join(std::string_view room, const Occupant& who) {
  Room* r = Open(room);
  if (!r) return {nullptr, JoinRefusal::kBadName};
  const std::string id = LowerAscii(who.id);
  const bool already_here = std::any_of(r->occupants.begin(), r->occupants.end(),
                                        [&](const Occupant& o) { return SameId(o.id, id); });
  // Asking again for the room one is in changes nothing.
  if (already_here) return {r, JoinRefusal::kNone};
  if (static_cast<int>(r->occupants.size()) >= kCapacity) return {nullptr, JoinRefusal::kFull};
  // With knocks_needed 3, a user's first two attempts are refused (count 1, then 2). On the third,
  // 2 + 1 < 3 fails, the count is erased and the user gets in.
  if (r->knocks_needed > 1) {
    int& refused = r->knocks[id];
    if (refused + 1 < r->knocks_needed) {
      ++refused;
      // A flood of knocking ids cannot grow the counts without bound: past
      // the cap they all start over.
      if (r->knocks.size() > static_cast<std::size_t>(kCapacity) * 4) r->knocks.clear();
      return {nullptr, JoinRefusal::kFull};
    }
    r->knocks.erase(id);
  }
  // This runs only after every refusal, so a refused user keeps its old room; the listener hears
  // Left before Joined.
  Remove(who.id);
  r->occupants.push_back(who);
  if (events_) events_->Joined(*r, r->occupants.back());
  return {r, JoinRefusal::kNone};
}

bool RoomModel::Remove(std::string_view id) {
  // Stops at the first room that holds the id.
  for (auto& [key, room] : rooms_) {
    const auto it = std::find_if(room.occupants.begin(), room.occupants.end(),
                                 [&](const Occupant& o) { return SameId(o.id, id); });
    if (it == room.occupants.end()) continue;
    const Occupant gone = *it;
    room.occupants.erase(it);
    if (events_) events_->Left(room, gone);
    return true;
  }
  return false;
}

void RoomModel::Leave(std::string_view id) { Remove(id); }

const Room* RoomModel::RoomOf(std::string_view id) const {
  for (const auto& [key, room] : rooms_) {
    for (const auto& o : room.occupants) {
      if (SameId(o.id, id)) return &room;
    }
  }
  return nullptr;
}

void RoomModel::Tick() {
  if (visitors_.empty()) return;
  // Visitors take turns: with three visitors, successive calls move visitor 0, 1, 2, 0 and so on,
  // each one stop forward.
  Visitor& v = visitors_[next_visitor_ % visitors_.size()];
  next_visitor_ = (next_visitor_ + 1) % visitors_.size();
  // The itinerary wraps around: {"A", "", "B"} from stop 0 goes offline, then to B, then back to
  // A.
  v.stop = (v.stop + 1) % v.itinerary.size();
  const std::string& next = v.itinerary[v.stop];
  if (next.empty()) {
    Remove(v.who.id);
    return;
  }
  Room* r = Open(next);
  if (!r || static_cast<int>(r->occupants.size()) >= kCapacity) {
    Remove(v.who.id);  // no place there: offline for this stop
    return;
  }
  Remove(v.who.id);
  r->occupants.push_back(v.who);
  if (events_) events_->Joined(*r, r->occupants.back());
}

}  // namespace zorbit::devserver
