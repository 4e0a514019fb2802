#pragma once
// The room directory's two text formats, read into the entries the "Room
// Lists..." window shows. Pure and bounded: the body is whatever the
// directory web server answered (the HTTP head already taken off by the
// answer reader), so every field is cut to kMaxDirectoryField bytes, control
// bytes are dropped from what is shown, and at most kMaxDirectoryEntries
// entries are made.
//
// Categories (lines ending with LF; a CR before it is dropped):
//   id TAB level TAB name
// The body's tab count bounds the lines read; a line without a tab ends
// the list. Levels "1" to "5" give the prefixes " ", "|_ ", "|__ ", "|___ ",
// "|____ " before id + ":" + name; any other level (empty, "0", "9", two
// characters) gives no entry.
//
// Rooms: a line "PRIVATE_ROOMS" adds the entry "Private Rooms..." (nothing
// to join). A room line is id TAB name and, four characters after the end
// of the name, its instances, separated by commas; each instance is
// number ":" users ":" voice users (digits each). Every instance before the
// last comma gives the entry id ":" name ":" number " ( Users: " users
// " V Users: " voice ")"; the instance after the last comma gives its entry
// when that is longer than 24 characters. An instance of any other shape
// gives nothing.
//
// Each entry keeps what acting on it needs (the category id, the room to
// join), so a double click never reads it back out of the shown text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxDirectoryField = 255;
inline constexpr std::size_t kMaxDirectoryEntries = 100000;

struct DirectoryEntry {
  std::string text;  // as the list shows it
  std::string id;    // the category id, or the room's id; empty for a heading
  std::string join;  // a room entry: the room to join (name ":" number); empty otherwise
  bool operator==(const DirectoryEntry&) const = default;
};

inline constexpr std::string_view kPrivateRoomsLine = "PRIVATE_ROOMS";
inline constexpr std::string_view kPrivateRoomsEntry = "Private Rooms...";

std::vector<DirectoryEntry> ParseRoomCategories(std::string_view body,
                                                std::size_t max_entries = kMaxDirectoryEntries);
std::vector<DirectoryEntry> ParseRoomList(std::string_view body, std::size_t max_entries = kMaxDirectoryEntries);
// The CRVN room list (command 67, key 41): comma-separated room names, each
// an entry joined as it is.
std::vector<DirectoryEntry> ParseCrvnRoomNames(std::string_view names,
                                               std::size_t max_entries = kMaxDirectoryEntries);

// The category id as the list's text gives it: from the first space up to
// the first ":" after it, trimmed ("" when either is missing).
std::string CategoryIdOfText(std::string_view text);

}  // namespace zorbit
