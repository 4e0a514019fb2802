/*
 * Defines the main menu as one constexpr table of MenuEntry rows in display order. Command items
 * are plain aggregate rows, and items tied to a SettingsModel member are built through the helpers
 * Bind, Choose and Disabled. What choosing a row does follows from its fields: a command name, a
 * bound bool member with the group to announce, or a colour scheme number passed with the shared
 * scheme command. MainMenuEntries hands out the whole table at once.
 */
#include "shell/app/menu_table.h"

#include <iterator>

namespace zorbit {
namespace {

using G = SettingsGroup;
// Fills the checkable field of positional rows.
constexpr bool kCheck = true;

// A check item that shows and sets one setting, announcing its group.
constexpr MenuEntry Bind(const char* path, const char* caption, bool SettingsModel::*setting,
                         SettingsGroup group) {
  // Positional initialisation sets command to nullptr and checkable to true, and leaves visible
  // true. The item acts through its setting pointer rather than through a command.
  MenuEntry e{path, caption, nullptr, kCheck};
  // Members after checkable have no slot in the braced list above, so they are assigned one by
  // one.
  e.setting = setting;
  // The group may be a combination: the message-sounds row passes kSounds | kFilters. Rows with
  // kNone need no announcement.
  e.group = group;
  return e;
}

// An entry shown disabled whatever runs.
constexpr MenuEntry Disabled(MenuEntry e) {
  // Takes the entry by value and returns a modified copy, so it can wrap the result of any helper
  // inside the constexpr table.
  e.disabled = true;
  return e;
}

// One of a pair of check items over one setting: ticked while the setting
// is `value`, and choosing it sets `value`.
constexpr MenuEntry Choose(const char* path, const char* caption, bool SettingsModel::*setting, bool value,
                           SettingsGroup group) {
  // Both items of a pair share one setting pointer. visagioOn gets an On item choosing true and an
  // Off item choosing false, so exactly one of them matches the setting at a time.
  MenuEntry e = Bind(path, caption, setting, group);
  // chooses turns the item from toggling its setting into setting chosen_value. checkable stays
  // true from Bind so the tick can show.
  e.chooses = true;
  e.chosen_value = value;
  return e;
}

// Positional rows fill path, caption, command, checkable, visible and scheme in that order, so a
// fifth value of false hides the row and a sixth sets the scheme. The nine Color Schemes rows
// share the "colour scheme" command and differ only in scheme 0..8, which must follow the order
// and captions of the scheme table. Rows with a nullptr command and no setting fall under the
// header's disabled rule. kCheck rows with a command show a check mark not tied to any setting,
// and only Scroll starts checked.
constexpr MenuEntry kMenu[] = {
    {"Yahoo", "Login", "login"},
    {"Yahoo", "Create Corvane Account", "create corvane account", false, false},  // never shown
    {"Yahoo", "Change Corvane Password", "change corvane password", false, false},
    {"Yahoo", "Disconnect", "disconnect"},
    {"Yahoo", "Room Lists...", "room lists"},
    {"Yahoo", "Recent Rooms", "recent rooms"},
    {"Yahoo", "Create Custom Room", "create custom room"},
    {"Yahoo", "Clear Chat Text", "clear chat text"},
    {"Yahoo", "Save Chat Text", "save chat text"},
    {"Yahoo", "Y!Options", "options"},
    {"Yahoo", "Lockout", "lockout"},
    {"Yahoo", "Mail Login", "mail login"},
    {"Yahoo", "Edit Nick", "edit nick"},
    {"Yahoo", "Exp Details", "exp details"},
    {"Yahoo", "Exit", "exit"},
    {"Edit", "Copy", "copy"},
    {"Edit", "Select All", "select all"},
    {"Edit", "Find", "find"},
    {"View", "URLs", "urls"},
    {"View", "Quick Room Hotkeys", "quick room hotkeys"},
    {"View", "Emotes", "emotes"},
    {"View/Friends", "All Friends List", "all friends list"},
    {"View/Friends", "View Online Friends", "view online friends"},
    {"View", "Never Ignore List", "never ignore list"},
    {"View", "Users Ignored", "users ignored"},
    {.path = "View", .caption = "Scroll", .command = "scroll", .checkable = kCheck,
     .checked = true},  // the display scrolls from the start
    Bind("View", "Room Enter / Leave Messages", &SettingsModel::enterLeaveMessages, G::kRoom),
    {"View", "Windows", "visible windows"},
    {"View", "Users who said your ID?", "who said your name"},
    {"View", "Stay On Top", "stay on top", kCheck},
    Bind("Format", "HotKeys Enabled", &SettingsModel::hotKeysEnabled, G::kShell),
    Bind("Format", "Ding On ID", &SettingsModel::dingOnId, G::kFilters),
    Bind("Format", "FlashWindow On ID", &SettingsModel::flashWindowOnId, G::kFilters),
    Bind("Format", "Zorbit Message Sounds", &SettingsModel::messageSounds, G::kSounds | G::kFilters),
    Bind("Format/AI Options", "Smart Autocomplete", &SettingsModel::smartAutocomplete, G::kComposer),
    Bind("Format/AI Options", "wb Buddy's", &SettingsModel::wbBuddies, G::kComposer),
    Bind("Format/AI Options", "Auto Reply to wb", &SettingsModel::autoReplyWb, G::kComposer),
    Bind("Format/AI Options", "Reply to \"hi/hey/hello\"", &SettingsModel::autoReplyHi, G::kComposer),
    Bind("Format/AI Options", "Greet buddy when they enter", &SettingsModel::greetBuddyOnEnter, G::kComposer),
    {"Format/AI Options", "Custom Messages Setup", "custom messages setup"},
    {"Format/Visagio", "Select", "select visagio"},
    Choose("Format/Visagio", "On", &SettingsModel::visagioOn, true, G::kDisplay),
    Choose("Format/Visagio", "Off", &SettingsModel::visagioOn, false, G::kDisplay),
    Bind("Format/Visagio", "AutoCheck", &SettingsModel::autoVisagioCheck, G::kNone),
    Bind("Format", "Messenger Style Emotes", &SettingsModel::messengerStyleEmotes, G::kNone),
    Bind("Format/Filters", "Swear Word Filter", &SettingsModel::swearFilter, G::kFilters),
    Bind("Format/Filters", "Auto Remove Spaces", &SettingsModel::autoRemoveSpaces, G::kDisplay),
    Bind("Format/Filters", "Don't show room enter messages if ignored", &SettingsModel::hideEnterOfIgnored, G::kRoom),
    Bind("Format/Filters", "Cosy Chat", &SettingsModel::cosyChat, G::kFilters),
    Bind("Format/Filters", "Auto Reject Add Buddy", &SettingsModel::autoRejectAddBuddy, G::kBuddies),
    Bind("Format/Filters", "Process Games Messages", &SettingsModel::processGamesMessages, G::kDisplay),
    Bind("Format/Style", "Force text to lowercase", &SettingsModel::forceLowercase, G::kDisplay),
    Disabled(Bind("Format/Style", "Bright color filter", &SettingsModel::stopBrightColour, G::kNone)),
    Bind("Format", "View pics in zorbit", &SettingsModel::quickPic, G::kShell),
    {"Messenger", "Add Buddy", "add buddy"},
    {"Messenger", "Delete Buddy", "delete buddy"},
    {"Messenger", "Away/IM/PM/Greet/Other Settings", "away settings"},
    {"Messenger", "Remove yourself from others friends' list", nullptr, false, false},
    {"Messenger", "Yahelite Ignore List Import", "import yahelite ignore list"},
    {"Messenger", "Cheeta Chat 6.5.7 Ignore Import", "import cheeta ignore list"},
    {"Messenger", "Import Buttons", "import buttons"},
    {"Messenger", "Launch Voice", "launch voice"},
    {"Messenger", "Start My WebCam", "start my webcam"},
    {"Messenger", "Enable AntiBoot Mode", "antiboot mode"},
    {"", "Updates", "updates"},  // a menu-bar entry of its own
    {"Color Schemes", "Default", "colour scheme", false, true, 0},
    {"Color Schemes", "A Touch of Blue", "colour scheme", false, true, 1},
    {"Color Schemes", "Purple as Purple Does", "colour scheme", false, true, 2},
    {"Color Schemes", "Happy Happy!", "colour scheme", false, true, 3},
    {"Color Schemes", "Moody", "colour scheme", false, true, 4},
    {"Color Schemes", "Neon", "colour scheme", false, true, 5},
    {"Color Schemes", "AfterDark", "colour scheme", false, true, 6},
    {"Color Schemes", "Random - At your own risk :P", "colour scheme", false, true, 7},
    {"Color Schemes", "Xmas Feel", "colour scheme", false, true, 8},
    {"Color Schemes", "Select Wallpaper BMP", nullptr},
    {"Color Schemes", "Select Skin", nullptr},
    {"Toys", "Advertise Zorbit", "advertise zorbit"},
    {"Toys", "Advertise Zorbit Help", "advertise zorbit help"},
    Bind("Toys/Fun stuff", "Hackers Code", &SettingsModel::hackersCode, G::kComposer),
    {"Toys/Fun stuff", "Mirror your text", "mirror text", kCheck},
    {"Toys/Fun stuff", "Cool Rovi Text", "cool rovi text", kCheck},
    {"Toys/Fun stuff", "Follow any user who leaves", "follow any leaver", kCheck},
    {"Toys/Fun stuff", "Chat Spy Eye", "chat spy eye", kCheck},
    {"Toys/Fun stuff", "Iggy Roulette", "iggy roulette"},
    {"Toys/Fun stuff", "Set Event", "set event"},
    {"Toys/Fun stuff", "Add New Smiley Face", "add new smiley face"},
    {"Toys/Fun stuff", "Smiley Editor", "smiley editor"},
    {"Toys/Fun stuff", "Winamp Monitor", "winamp monitor", kCheck},
    {"Toys/Fun stuff", "Zorbit Monitor", "zorbit monitor", kCheck},
    Bind("Toys/Fun stuff", "Code Catcher", &SettingsModel::codeCatcher, G::kShell),
    {"Toys", "Time In Chat", "time in chat", kCheck},
    {"Toys", "YMSG Ping Time", "ping"},
    {"Toys", "Zorbit Screen Shot", "zorbit screen shot"},
    {"Toys", "User ID Check", "user id check"},
    {"Toys/Debug Options", "Yahoo Payload Watcher", "techy stuff"},
    {"Toys/Debug Options", "View Y!Packets", "view packets"},
    {"Toys/Debug Options", "Packet DeConstructor", "packet deconstructor"},
    {"Toys/Debug Options", "Release any free memory.", "release memory"},
    {"Toys/Debug Options", "Get CPU Speed", "cpu speed"},
    {"Toys/Debug Options", "View Test Button", "view test button", kCheck},
    {"Toys/Debug Options", "Request Echo Chat", "request echo chat", kCheck},
    Bind("Toys", "Enable Boss Key (F10)", &SettingsModel::bossKey, G::kShell),
    {"Toys/Profile Picture Retriever", "Update", "profile picture update"},
    {"Toys/Profile Picture Retriever", "View User Lib", "view user lib"},
    {"Toys/Profile Picture Retriever", "Auto Retrieve", "auto retrieve", kCheck},
    {"Toys", "View Buttons", "view buttons"},
    {"Toys", "User Report", "user report"},
    {"FileShare", "Enable FileShare", "enable fileshare", kCheck},
    {"FileShare", "View Your Shared Files", "view shared files"},
    {"FileShare", "View Downloads Directory", "view downloads directory"},
    {"FileShare", "Who's Viewing", "who's viewing"},
    Bind("FileShare", "Auto Allow Friends Access", &SettingsModel::autoAllowFriendsAccess, G::kNone),
    {"FileShare", "Enable Pictionary Server", "enable pictionary server", kCheck},
    {"Help", "About", "about"},
    {"Help", "Credits", "credits"},
    {"Help", "Online Help", "online help"},
    {"Help", "Donate", "donate"},
};

}  // namespace

// count must point to writable storage. It receives the row total, which is computed from the
// array at compile time, so added rows are counted without further changes.
const MenuEntry* MainMenuEntries(std::size_t* count) {
  *count = std::size(kMenu);
  // The table has static storage, so the returned pointer stays valid for the whole program, and
  // its rows are const.
  return kMenu;
}

}  // namespace zorbit
