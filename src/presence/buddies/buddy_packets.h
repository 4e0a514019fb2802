#pragma once
// Readers of the buddy packets: presence (YMSG service 1, DHTML 150),
// buddy offline (2), the buddy list (85, key 87), a buddy request (15),
// the added and removed replies (131, 132) and the CRVN buddy actions
// (command 39). Each takes one whole packet (header included).
//
// YMSG payloads are read once, pair by pair (key, FieldSep, value,
// FieldSep): a value that begins with a key's text is never taken for that
// key, and a list of any length is read in one pass. Every id a reader
// gives has passed CleanBuddyName: trimmed, not empty, no control bytes
// (a CR or LF in an id would break "localfriends.txt" into two lines), at
// most kMaxBuddyIdBytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxBuddyIdBytes = 255;
// Ids taken from one buddy-list text at most.
inline constexpr std::size_t kMaxBuddyListIds = 5000;

// The id trimmed of blanks and control bytes at both ends; nothing when
// that is empty, too long, or still holds a control byte (0x00-0x1F, 0x7F).
std::optional<std::string> CleanBuddyName(std::string_view text);

// Service 1 (and DHTML 150). `list` when key 8 is present: every group
// (from a key 7 to the next key 13; a group without key 13 runs to the
// end) gives its key 7. Otherwise the first group's key 7 alone.
struct PresenceReport {
  bool list = false;
  std::vector<std::string> ids;
};
// `chat_form`: DHTML service 150, whose first pair is not read (the packet
// is read from its 22nd byte on, which cuts the first key).
PresenceReport ReadPresence(std::string_view packet, bool chat_form);

// Service 2: key 7 (empty when missing or unusable).
std::string ReadOfflineBuddy(std::string_view packet);

// Service 85: key 87, when present.
std::optional<std::string> ReadBuddyListText(std::string_view packet);
// The ids of a buddy-list text "Group1:a,b\nGroup2:c\n" in the order sent,
// letter case kept, duplicates (ignoring case) and unusable pieces left
// out, at most kMaxBuddyListIds. Everything up to the first ":" is the first
// group's name; a line break followed later by a ":" starts the next group
// (its name is skipped); commas separate ids. Without any ":" the whole
// text is ids.
std::vector<std::string> ParseBuddyListText(std::string_view text);

// Service 15: the requester (key 3).
std::string ReadBuddyRequest(std::string_view packet);

// Service 131: 7 buddy, 66 state.
struct BuddyAddedReply {
  std::string buddy;
  std::string state;
};
BuddyAddedReply ReadBuddyAdded(std::string_view packet);

// Service 132: the value of the third pair.
std::string ReadBuddyRemoved(std::string_view packet);

// CRVN command 39: 120 action, 121 argument, 100 success, 200 error.
struct CrvnBuddyAction {
  std::string action;
  std::string argument;
  std::optional<std::string> success;
  std::optional<std::string> error;
};
CrvnBuddyAction ReadCrvnBuddyAction(std::string_view packet);
// The usable names of a comma-separated argument (the piece after the last
// comma included).
std::vector<std::string> SplitCrvnNames(std::string_view argument);

}  // namespace zorbit
