/*
 * Holds the four selector-to-slot tables as constant arrays and hands one out as a span.
 * Dispatcher turns each into a 256-entry pointer table into its slots, so a selector that several
 * tables share reaches one handler object.
 */
#include "protocol/dispatch/dispatch_tables.h"

namespace zorbit {
namespace {

using S = HandlerSlot;

// YMSG 6 and 32 name one slot, so both private-message services run the same handler. Service 1
// here is the login-completing variant, unlike DHTML's.
constexpr TableEntry kYmsgTable[] = {
    {1, S::kBuddiesOnlineLogin}, {2, S::kBuddyOffline},
    {6, S::kPrivateMessageYmsg}, {11, S::kMailNotice},
    {15, S::kBuddyRequestPrompt}, {24, S::kConferenceInvite},
    {32, S::kPrivateMessageYmsg}, {75, S::kNotify},
    {80, S::kWebcamToken},       {84, S::kLoginRefused},
    {85, S::kBuddyList},         {131, S::kBuddyAdded},
    {132, S::kBuddyRemoved},     {151, S::kGotoUserReply},
    {152, S::kRoomEvent},        {155, S::kUserLeft},
    {157, S::kRoomInvite},       {168, S::kRoomLine},
};

// Read with YMSG framing, but with its own slots for 1, 6, 15 and 32. It adds 30 and 150, which
// the YMSG table lacks, and has no entry for 80.
constexpr TableEntry kDhtmlTable[] = {
    {1, S::kBuddiesOnline},      {2, S::kBuddyOffline},
    {6, S::kPrivateMessage},     {11, S::kMailNotice},
    {15, S::kBuddyRequestRead},  {24, S::kConferenceInvite},
    {30, S::kWebLogin},          {32, S::kPrivateMessage},
    {75, S::kNotify},            {84, S::kLoginRefused},
    {85, S::kBuddyList},         {131, S::kBuddyAdded},
    {132, S::kBuddyRemoved},     {150, S::kChatBuddiesOnline},
    {151, S::kGotoUserReply},    {152, S::kRoomEvent},
    {155, S::kUserLeft},         {157, S::kRoomInvite},
    {168, S::kRoomLine},
};

constexpr TableEntry kYchtTable[] = {
    {1, S::kYchtLoggedIn},   {2, S::kYchtLoggedOff},  {17, S::kYchtRoomEvent},
    {18, S::kYchtUserLeft},  {65, S::kYchtRoomLine},  {67, S::kYchtRoomEmote},
    {69, S::kYchtPrivateMessage},
};

constexpr TableEntry kCrvnTable[] = {
    {1, S::kCrvnNotice},          {33, S::kCrvnRoomLine},
    {37, S::kCrvnRoomInvite},     {39, S::kCrvnBuddyMessage},
    {48, S::kCrvnPrivateMessage}, {49, S::kCrvnRoomEntered},
    {50, S::kCrvnUserJoined},     {51, S::kCrvnUserLeft},
    {64, S::kCrvnUserLocation},   {67, S::kCrvnRoomList},
    {160, S::kCrvnUserReport},    {171, S::kCrvnServerMessage},
    {172, S::kCrvnServerStats},   {255, S::kCrvnServerNotice},
};

}  // namespace

std::span<const TableEntry> TableEntries(DispatchTable table) {
  switch (table) {
    case DispatchTable::kYmsg: return kYmsgTable;
    case DispatchTable::kDhtml: return kDhtmlTable;
    case DispatchTable::kYcht: return kYchtTable;
    case DispatchTable::kCrvn: return kCrvnTable;
  }
  // Reached only for a value outside the four enumerators. The empty span leaves every selector of
  // that table without an entry.
  return {};
}

}  // namespace zorbit
