#pragma once
// The four dispatch tables as data: selector byte -> handler slot. A slot
// is one handler; where two tables say "the same handler" they name the
// same slot. Slots whose owner is not built yet hold a handler that does
// nothing until that owner fills it (Dispatcher::SetSlot).
#include <cstdint>
#include <span>

namespace zorbit {

enum class HandlerSlot : std::uint8_t {
  // YMSG and DHTML modes.
  kBuddiesOnlineLogin,   // YMSG 1: buddies online; the first completes login
  kBuddiesOnline,        // DHTML 1: buddies online only
  kChatBuddiesOnline,    // DHTML 150: as service 1, payload from byte 21
  kBuddyOffline,         // 2
  kPrivateMessageYmsg,   // YMSG 6, 32
  kPrivateMessage,       // DHTML 6, 32: the common variant
  kMailNotice,           // 11
  kBuddyRequestPrompt,   // YMSG 15
  kBuddyRequestRead,     // DHTML 15: key 3 read, no prompt, no reply
  kConferenceInvite,     // 24: keys read, nothing shown or sent
  kWebLogin,             // DHTML 30: logged in to the messenger server
  kNotify,               // 75: typing notification or game notice
  kWebcamToken,          // YMSG 80
  kLoginRefused,         // 84
  kBuddyList,            // 85
  kBuddyAdded,           // 131
  kBuddyRemoved,         // 132
  kGotoUserReply,        // 151
  kRoomEvent,            // 152: room entered, user joined, entry refused
  kUserLeft,             // 155
  kRoomInvite,           // 157
  kRoomLine,             // 168
  // YCHT mode.
  kYchtLoggedIn,         // 1
  kYchtLoggedOff,        // 2
  kYchtRoomEvent,        // 17
  kYchtUserLeft,         // 18
  kYchtRoomLine,         // 65
  kYchtRoomEmote,        // 67
  kYchtPrivateMessage,   // 69
  // CRVN mode.
  kCrvnNotice,           // 1: key 41
  kCrvnRoomLine,         // 33
  kCrvnRoomInvite,       // 37
  kCrvnBuddyMessage,     // 39
  kCrvnPrivateMessage,   // 48
  kCrvnRoomEntered,      // 49
  kCrvnUserJoined,       // 50
  kCrvnUserLeft,         // 51
  kCrvnUserLocation,     // 64
  kCrvnRoomList,         // 67
  kCrvnUserReport,       // 160
  kCrvnServerMessage,    // 171
  kCrvnServerStats,      // 172
  kCrvnServerNotice,     // 255: key 100
  kCount
};

inline constexpr std::size_t kHandlerSlotCount = static_cast<std::size_t>(HandlerSlot::kCount);

struct TableEntry {
  std::uint8_t selector;
  HandlerSlot slot;
};

enum class DispatchTable { kYmsg, kDhtml, kYcht, kCrvn };

// The entries of one table; selectors not listed have no entry.
std::span<const TableEntry> TableEntries(DispatchTable table);

}  // namespace zorbit
