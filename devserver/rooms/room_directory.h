#pragma once
// The bundled server's room directory, served on its web port in the
// tab-separated form the client reads:
//   GET /c/roomlist/catfeed.html                 the categories:
//       id TAB level TAB name LF
//   GET /c/roomlist/feed.html?.rmcat=<id>&...    the rooms of one category:
//       id TAB name TAB TAB 0 TAB instances LF     (public rooms)
//       PRIVATE_ROOMS LF
//       id TAB name TAB 0 0 TAB instances LF       (private rooms)
// where the instances are number ":" users ":" voice users, separated by
// commas. The rooms are the server's own (the seeded ones, the rough
// roles' rooms, a private room it adds, and the rooms clients create with
// service 169), each instance a room "<name>:<n>" of the room model with
// its population at the time of the request; a room with no instance is
// not listed. An unknown category answers 404.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/listeners.h"
#include "devserver/room_model.h"

namespace zorbit::devserver {

inline constexpr std::string_view kPrivateRoom = "Back Room:1";
// The category of rooms created in a category the directory does not know.
inline constexpr std::string_view kUserRoomsCategory = "1600000009";

class RoomDirectory {
 public:
  // Instances "<name>:1" to "<name>:kMaxInstances" are looked for.
  static constexpr int kMaxInstances = 9;
  static constexpr std::size_t kMaxCreatedRooms = 500;

  // Adds the private room to `rooms`, which must outlive the directory.
  explicit RoomDirectory(RoomModel& rooms);

  std::string CategoryFeed() const;
  // Nothing for an unknown category.
  std::optional<std::string> RoomFeed(std::string_view category) const;
  // The web route: the two feeds; nothing for any other request.
  std::optional<WebAnswer> Answer(std::string_view head, std::string_view body) const;

  // A room a client created (service 169): listed in `category` when the
  // directory knows it, else under "User Rooms"; private ones in the
  // private section.
  void AddCreatedRoom(std::string_view category, std::string_view room, bool is_private);

 private:
  struct Listed {
    std::string id;
    std::string name;  // without the instance number
    bool is_private = false;
  };
  struct Category {
    std::string id;
    char level;
    std::string name;
    std::vector<Listed> rooms;
  };
  std::string RoomLine(const Listed& room) const;

  RoomModel& rooms_;
  std::vector<Category> categories_;
  std::size_t created_ = 0;
};

}  // namespace zorbit::devserver
