#pragma once
// The main menu as a table: where each entry sits, its caption, and the
// command the shell runs for it. Entries whose subsystem is not built yet
// have no command and are shown disabled.
#include <cstddef>

namespace zorbit {

enum class MenuCommand {
  kNone,  // belongs to a subsystem not present yet: disabled
  kOptions,
  kLockout,
  kMailLogin,
  kEditNick,
  kExit,
  kVisibleWindows,
  kStayOnTop,
  kMessageSounds,
  kColourScheme,  // `scheme` says which
  kAdvertiseHome,
  kAdvertiseHelp,
  kCodeCatcher,
  kTimeInChat,
  kReleaseMemory,
  kCpuSpeed,
  kViewTestButton,
  kBossKey,
  kAbout,
  kCredits,
  kOnlineHelp,
  kDonate,
  kTechyStuff,
  kLogin,       // "Login": closes the session, shows the login dialog
  kDisconnect,  // "Disconnect"
  kClearChatText,
  kSaveChatText,     // save dialog, then the display's text into the file
  kCopy,             // the input box when it has the focus, else the display
  kSelectAll,        // likewise
  kFind,             // the find window over the display
  kScroll,           // "Scroll": pause / resume the display
  kEnterLeaveMessages,  // "Room Enter / Leave Messages"
  kHackersCode,         // the composer's text toys and style: stored ...
  kForceLowercase,
  kMirrorText,          // ... or kept for the session only
  kCoolRoviText,
  kUserReport,          // the "UserStats" window
  kAutoRemoveSpaces,    // options that the running subsystems read
  kHideEnterOfIgnored,
  kProcessGamesMessages,
  kViewPicsInZorbit,
  kSmartAutocomplete,
  kFollowAnyLeaver,     // the room session's "Follow any user who leaves."
};

struct MenuEntry {
  const char* path;     // top-level menu, then sub-menus joined with "/"; empty: on the bar itself
  const char* caption;
  MenuCommand command;
  bool checkable = false;
  bool visible = true;
  int scheme = -1;      // colour scheme number for kColourScheme
  bool checked = false; // the check mark when the window is made
};

// All entries in menu order.
const MenuEntry* MainMenuEntries(std::size_t* count);

}  // namespace zorbit
