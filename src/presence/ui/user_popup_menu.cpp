/*
 * Builds the user pop-up menu. FillUserPopupMenu clears the menu, adds a disabled header naming
 * the user and a separator, then calls AddUserPopupItems. That function appends one action per
 * kOrder entry, labelled by UserMenuText and carrying the enum value in its data, so a triggered
 * action can be mapped back to its UserMenuAction. Only the log and clone items depend on the
 * flags passed in.
 */
#include "presence/ui/user_popup_menu.h"

#include "platform/cp1252.h"

namespace zorbit {
namespace {

// Fixes the menu order. Each enumerator appears once, so the menu gets exactly one item per entry.
constexpr UserMenuAction kOrder[] = {
    UserMenuAction::kImBroadcast,   UserMenuAction::kInstantMessage,
    UserMenuAction::kIgnoreHighlighted, UserMenuAction::kIgnoreUser,
    UserMenuAction::kNeverIgnore,   UserMenuAction::kAddBuddy,
    UserMenuAction::kRemoveBuddy,   UserMenuAction::kCustomName,
    UserMenuAction::kViewWebcam,    UserMenuAction::kInviteWebcam,
    UserMenuAction::kVoiceIgnore,   UserMenuAction::kViewProfile,
    UserMenuAction::kViewAdultProfile, UserMenuAction::kPutNameInText,
    UserMenuAction::kFileTransfer,  UserMenuAction::kPictionary,
    UserMenuAction::kLogUser,       UserMenuAction::kFollowUser,
    UserMenuAction::kFollowUserOff, UserMenuAction::kCloneUsersFadeAlt,
    UserMenuAction::kCloneUsersFade,
};

}  // namespace

// Has no default case, so the compiler can flag an enumerator left out. A value outside the enum
// falls through to the empty string.
const char* UserMenuText(UserMenuAction a) {
  switch (a) {
    case UserMenuAction::kImBroadcast: return "IM Broadcast to room";
    case UserMenuAction::kInstantMessage: return "Instant Message ";
    case UserMenuAction::kIgnoreHighlighted: return "Ignore Users highlighted";
    case UserMenuAction::kIgnoreUser: return "Ignore User";
    case UserMenuAction::kNeverIgnore: return "Add to Never Ignore";
    case UserMenuAction::kAddBuddy: return "Add As Buddy";
    case UserMenuAction::kRemoveBuddy: return "Remove Buddy";
    case UserMenuAction::kCustomName: return "Assign Custom Name";
    case UserMenuAction::kViewWebcam: return "View WebCam";
    case UserMenuAction::kInviteWebcam: return "Invite To View WebCam";
    case UserMenuAction::kVoiceIgnore: return "Voice Ignore";
    case UserMenuAction::kViewProfile: return "View Profile";
    case UserMenuAction::kViewAdultProfile: return "View Adult Profile";
    case UserMenuAction::kPutNameInText: return "Put Name In Text Area";
    case UserMenuAction::kFileTransfer: return "FileTransfer";
    case UserMenuAction::kPictionary: return "Join Pictionary Session";
    case UserMenuAction::kLogUser: return "Log User";
    case UserMenuAction::kFollowUser: return "Follow User";
    case UserMenuAction::kFollowUserOff: return "Follow User Off";
    case UserMenuAction::kCloneUsersFadeAlt: return "Clone Users Fade/Alt";
    case UserMenuAction::kCloneUsersFade: return "Clone Users Fade";
  }
  return "";
}

void FillUserPopupMenu(QMenu& menu, const std::string& user, bool has_effect_tag, bool can_log) {
  menu.clear();
  // The header only names the user and is disabled so it cannot be chosen. The name goes through
  // FromCp1252 because user names are kept as code page 1252 bytes.
  menu.addAction(FromCp1252("Action for user " + user))->setEnabled(false);
  menu.addSeparator();
  AddUserPopupItems(menu, has_effect_tag, can_log);
}

void AddUserPopupItems(QMenu& menu, bool has_effect_tag, bool can_log) {
  for (UserMenuAction a : kOrder) {
    // The labels are plain ASCII literals, so fromLatin1 reproduces them exactly.
    QAction* act = menu.addAction(QString::fromLatin1(UserMenuText(a)));
    // A handler reads data().toInt() and casts it back to UserMenuAction.
    act->setData(static_cast<int>(a));
    // Every entry acts on the user; only the clone entries wait for a tag
    // to copy, and "Log User" for a display to read.
    bool enabled = true;
    if (a == UserMenuAction::kCloneUsersFadeAlt || a == UserMenuAction::kCloneUsersFade) enabled = has_effect_tag;
    if (a == UserMenuAction::kLogUser) enabled = can_log;
    act->setEnabled(enabled);
  }
}

}  // namespace zorbit
