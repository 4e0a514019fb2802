/*
 * Serves the room directory feeds from categories fixed in the constructor, each listing rooms by
 * base name with an id. Answer matches the target against the two feed paths and passes the
 * query's category id to RoomFeed, which builds one line per room with RoomLine. RoomLine looks
 * instances up in the live RoomModel, so the counts are those at the time of the request.
 * AddCreatedRoom appends rooms later, up to kMaxCreatedRooms.
 */
#include "devserver/rooms/room_directory.h"

#include "devserver/roles/flood_lines.h"
#include "devserver/roles/rough_roles.h"
#include "devserver/room_seed.h"

namespace zorbit::devserver {
namespace {

constexpr std::string_view kCategoryPath = "/c/roomlist/catfeed.html";
constexpr std::string_view kRoomsPath = "/c/roomlist/feed.html?";
constexpr std::string_view kCategoryKey = ".rmcat=";

// "Chat Central:1" -> "Chat Central".
std::string BaseName(std::string_view room) {
  // rfind keeps any earlier colons: "A:B:1" gives "A:B", and a name with no colon is kept whole.
  const std::size_t colon = room.rfind(':');
  return std::string(colon == std::string_view::npos ? room : room.substr(0, colon));
}

// A name as a directory line may carry it: no tabs, line breaks or other
// control bytes.
std::string LineSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Bytes below 0x20 are dropped, tab and line feed included, which are the feed's separators;
    // bytes of 0x80 and up survive because of the unsigned cast.
    if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
  }
  return out;
}

// The value of `key` in a query string ("" when absent).
std::string_view QueryValue(std::string_view query, std::string_view key) {
  const std::size_t at = query.find(key);
  if (at == std::string_view::npos || (at != 0 && query[at - 1] != '&' && query[at - 1] != '?')) return {};
  std::string_view value = query.substr(at + key.size());
  return value.substr(0, value.find('&'));
}

}  // namespace

RoomDirectory::RoomDirectory(RoomModel& rooms) : rooms_(rooms) {
  rooms_.AddRoom(kPrivateRoom, "Members only, and you are one");
  int next_id = 1600326591;
  // Braced lists are evaluated in order, so ids rise in listing order across categories: the lobby
  // gets 1600326591, Back Room 1600326594 and the Rough Rooms 1600326595 to 1600326598.
  auto listed = [&next_id](std::string_view room, bool is_private = false) {
    return Listed{std::to_string(next_id++), BaseName(room), is_private};
  };
  categories_.push_back({"1600000001", '1', "Zorbit", {}});
  categories_.push_back({"1600000002", '2', "Hangouts",
                         {listed(seed::kLobby), listed(seed::kLounge), listed(seed::kFullRoom),
                          listed(kPrivateRoom, true)}});
  categories_.push_back({"1600000003", '2', "Rough Rooms",
                         {listed(roles::kFloodRoom), listed(roles::kSpamRoom), listed(roles::kCloneRoom),
                          listed(roles::kPottyRoom)}});
  // User Rooms must stay last, because AddCreatedRoom falls back to categories_.back().
  categories_.push_back({std::string(kUserRoomsCategory), '1', "User Rooms", {}});
}

std::string RoomDirectory::CategoryFeed() const {
  std::string out;
  for (const Category& c : categories_) out += c.id + "\t" + c.level + "\t" + c.name + "\n";
  return out;
}

std::string RoomDirectory::RoomLine(const Listed& room) const {
  std::string instances;
  for (int n = 1; n <= kMaxInstances; ++n) {
    const Room* r = rooms_.Find(room.name + ":" + std::to_string(n));
    if (!r) continue;
    if (!instances.empty()) instances += ",";
    // Example: instances 1 and 3 holding 2 and 5 occupants give "1:2:0,3:5:0"; the voice count is
    // always 0.
    instances += std::to_string(n) + ":" + std::to_string(r->occupants.size()) + ":0";
  }
  if (instances.empty()) return {};
  return room.id + "\t" + room.name + (room.is_private ? "\t00\t" : "\t\t0\t") + instances + "\n";
}

std::optional<std::string> RoomDirectory::RoomFeed(std::string_view category) const {
  for (const Category& c : categories_) {
    if (c.id != category) continue;
    std::string out;
    std::string hidden;
    // Private rooms collect in a separate buffer so they all follow the PRIVATE_ROOMS marker,
    // which is written only when one of them has an instance.
    for (const Listed& room : c.rooms) (room.is_private ? hidden : out) += RoomLine(room);
    if (!hidden.empty()) out += "PRIVATE_ROOMS\n" + hidden;
    return out;
  }
  return std::nullopt;
}

std::optional<WebAnswer> RoomDirectory::Answer(std::string_view head, std::string_view) const {
  const std::string_view target = GetTarget(head);
  if (target == kCategoryPath) return WebAnswer{OkAnswer(CategoryFeed())};
  if (target.substr(0, kRoomsPath.size()) != kRoomsPath) return std::nullopt;
  // The '?' is kept so QueryValue accepts the first key:
  // "/c/roomlist/feed.html?.rmcat=1600000002&u=x" yields "?.rmcat=1600000002&u=x" and the id
  // "1600000002".
  if (const auto feed = RoomFeed(QueryValue(target.substr(kRoomsPath.size() - 1), kCategoryKey))) {
    return WebAnswer{OkAnswer(*feed)};
  }
  return WebAnswer{"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"};
}

void RoomDirectory::AddCreatedRoom(std::string_view category, std::string_view room, bool is_private) {
  if (created_ >= kMaxCreatedRooms) return;
  const std::string name = LineSafe(BaseName(room));
  if (name.empty()) return;
  Category* home = &categories_.back();  // "User Rooms"
  for (Category& c : categories_) {
    if (c.id == category) home = &c;
  }
  for (const Listed& listed : home->rooms) {
    // Names are compared after LowerAscii on both sides, so "Lobby" and "lobby" are listed once
    // and the first spelling stays.
    if (LowerAscii(listed.name) == LowerAscii(name)) return;
  }
  // Created ids start at 1600500000 and rise with created_, which counts only rooms actually
  // added.
  home->rooms.push_back({std::to_string(1600500000 + created_), name, is_private});
  ++created_;
}

}  // namespace zorbit::devserver
