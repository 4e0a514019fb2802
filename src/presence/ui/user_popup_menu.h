#pragma once
// The user list's pop-up menu (the chat display's user menu shares its
// items).
#include <QMenu>
#include <string>

namespace zorbit {

enum class UserMenuAction {
  kImBroadcast,        // "IM Broadcast to room"
  kInstantMessage,     // "Instant Message "
  kIgnoreHighlighted,  // "Ignore Users highlighted"
  kIgnoreUser,         // "Ignore User"
  kNeverIgnore,        // "Add to Never Ignore"
  kAddBuddy,           // "Add As Buddy"
  kRemoveBuddy,        // "Remove Buddy"
  kCustomName,         // "Assign Custom Name"
  kViewWebcam,         // "View WebCam"
  kInviteWebcam,       // "Invite To View WebCam"
  kVoiceIgnore,        // "Voice Ignore"
  kViewProfile,        // "View Profile"
  kViewAdultProfile,   // "View Adult Profile"
  kPutNameInText,      // "Put Name In Text Area"
  kFileTransfer,       // "FileTransfer"
  kPictionary,         // "Join Pictionary Session"
  kLogUser,            // "Log User"
  kFollowUser,         // "Follow User"
  kFollowUserOff,      // "Follow User Off"
  kCloneUsersFadeAlt,  // "Clone Users Fade/Alt": the fade tag first
  kCloneUsersFade,     // "Clone Users Fade" (always last): the alt tag first
};

// The item texts, in menu order (without the first "Action for user " item).
const char* UserMenuText(UserMenuAction action);

// Fills `menu`: "Action for user " + user first, then every item in order.
// Each action carries its UserMenuAction in data(). Every item is enabled
// but "Log User" (only when `can_log`) and the two "Clone Users Fade" items
// (only when the user has a fade or alt tag).
void FillUserPopupMenu(QMenu& menu, const std::string& user, bool has_effect_tag, bool can_log);
// Appends the items after the first one (the chat display's user menu has
// its own first item).
void AddUserPopupItems(QMenu& menu, bool has_effect_tag, bool can_log);

}  // namespace zorbit
