#pragma once
// The user's settings as one plain value: every key of config.ini and every
// field of the ChatData.Dat record. Windows and subsystems bind to these
// fields; settings_io.h loads and saves them. Each member starts at its load
// default (the value a missing key or a fresh install gives).
#include <array>
#include <cstdint>
#include <string>

#include "state/connection_mode.h"

namespace zorbit {

// Default of "LastServer": the room-list web host (the bundled local server).
inline constexpr const char* kDefaultRoomListHost = "127.0.0.1";

// The defaults of the two PM answer texts (options window, "PM Settings").
inline constexpr const char* kDefaultPmRejectText = "I don't accept PM's from Strangers sorry :|";
inline constexpr const char* kDefaultPmDisabledText = "My PM's are Disabled right now, please don't pm me.";

struct SettingsModel {
  // ---------------------------------------------------------------- config.ini
  // [Settings] "protocol", "YCHTMODE", "CRVNMODE": the selected mode radio.
  ConnectionMode mode = ConnectionMode::kYmsg;

  // [Settings] the "Visible Windows" check list of the View menu.
  bool showProgrammableButtons = true;  // "Programmable Buttons"
  bool showUsersIgnored = true;         // "Users Ignored"
  bool showDockSiteTop = true;          // "Dock Site (Top)"
  bool showDockSiteBottom = true;       // "Dock Site (Bottom)"
  bool showAlertBar = true;             // "Alert Bar"

  std::string skinName;                 // "skinname": skin loaded at start-up
  int screenWidth = 770;                // "ScreenWidth"
  int screenHeight = 362;               // "ScreenHeight"
  bool screenMaximized = true;          // "ScreenMaximized" (read only)
  int formTop = 1;                      // "formtop"
  int formLeft = 1;                     // "formleft"
  std::string voiceBarDock = "Bottom";  // "ControlBar1": "Top" or "Bottom"
  std::string fontBarDock = "Bottom";   // "ControlBar2": "Top" or "Bottom"
  std::string pmGender = "everyone";    // "PmGender": everyone/males/females/unknowns
  bool transparencyOn = false;          // "CheckBox31"
  bool globalImageOn = false;           // "CheckBox32": "Enable Global Image"
  std::string globalImagePath;          // "AlphaImage"
  int alphaBlend = 220;                 // "AlphaBlend": opacity 1..255
  bool rejectNonFriendPms = false;      // "CheckBox18"
  bool replyWhenPmsDisabled = false;    // "CheckBox19"
  // The two answer texts of the "PM Settings" tab: not stored, they start
  // from these defaults every run.
  std::string pmRejectText = kDefaultPmRejectText;
  std::string pmDisabledText = kDefaultPmDisabledText;
  bool postBootAttempts = false;        // "CheckBox30"
  std::int64_t totalSeconds = 0;        // "TotalTime" (written as its low 32 bits)
  bool tipsDoNotShow = false;           // "RandomTips"
  bool cloneEnterLeaveFilter = true;    // "CloneEnterLeaveFilter"
  bool autoAllowFriendsAccess = true;   // "AutoAllowFriendsAccess"
  bool autoCookie = true;               // "AutoCookie"
  bool clientIgnore = false;            // "ClientIgnore"
  std::string clientIgnoreList;         // "ClientIgnoreList"
  int buddyColour = 0x800000;           // "BuddyColour" (Windows colour 0x00BBGGRR)
  int buttonColour = 15793151;          // "ButtonColor"
  int buttonFontColour = 0;             // "ButtonFontColor"
  double crashBurnLevel = 0.0;          // "CrashBurnLevel"
  std::string pmWindowTime = "7";       // "PmWindowtime": seconds between new PM windows
  bool flashWindowOnId = false;         // "FlashWindow"
  bool paranoidLogging = false;         // "ParanoidLogging"
  int userListPanelWidth = 125;         // "UserListPanel" (a loaded width below 5 becomes 8)
  int inputPanelHeight = 60;            // "Panel5h"
  std::string lastServer = kDefaultRoomListHost;  // "LastServer"
  bool autoCheckForNewBuild = true;     // "AutoCheckForNewBuild"
  bool autoCheckSmileys = true;         // "AutoCheckSmileys"
  std::string sendSpeed = "450";        // "SendSpeed" (ms)
  std::string knockSpeed = "2200";      // "KnockSpeed" (ms)
  bool processGamesMessages = true;     // "ProcessGamesMessages1"
  std::string wallpaperPath;            // "PictureF"
  std::string customAway = "I am away so please don't bother me!";  // "CustomAway"
  int reconnectMinutes = 3;             // "ReconnectT": 1..15
  int chatZoom = 64;                    // "EmSettings": display shown at value / 64
  int mainPanelHeight = 40;             // "MainPanelHeight"
  bool smartFilter = true;              // "SmartFilter"
  bool cloneScan = true;                // "CloneScan"
  bool quickPic = false;                // "quickpic": "View pics in zorbit"
  bool autoSave = false;                // "AutoSave"
  bool spamIgnore = false;              // "SpamIgnore"
  bool userIdIgnore = false;            // "UserIDIgnore"
  bool smartAiFilter = true;            // "SmartAIFilter"
  // "FilterString" and the record's filter words (offset 1644): one option.
  std::string filterString;
  std::string filterIdString;           // "FilterIDString"
  bool codeCatcher = false;             // "CodeCatcher"
  std::string userName = "Username";    // "UserName": OwnId and the login name field
  std::string cookie;                   // "Cookie"
  // "LastRoom" and the record's start room (offset 208): one value.
  std::string lastRoom = "Chat Central:1";
  bool messageSounds = false;           // [Sounds] "ZorbitMessageSounds"
  bool ignoreBuddyClone = false;        // "IgnoreBuddyClone"
  bool smileyBlock = true;              // "SmileyBlock"
  bool newSpamBotFilter = true;         // "NewSpamBotFilter"
  bool autoKnock = true;                // "AutoKnock"
  bool allEqual = true;                 // "AllEqual": "Filter my buddy/friends"
  int smileyBlockLevel = 5;             // "SmileyBlockLevel": 1..20
  int userListFontSize = 8;             // "ListBoxSettings": 8..20
  int cloneEnterLeavePercent = 60;      // "SpinEdit14"
  std::string eventName = "Some Event"; // [Event] "Ename"
  std::string eventTime = "17:00";      // [Event] "Time"
  bool incomingPmWarning = true;        // "IncomingPM"
  bool autoRejectAddBuddy = false;      // "AutoReject"
  bool cosyChat = false;                // "CosyChat"
  bool invisible = false;               // "Invisible"
  bool hideEnterOfIgnored = true;       // "Dontshowroomentermessagesifignored1"
  bool rememberPassword = true;         // "RememberPassword"
  bool autoIgnore = true;               // "AutoIgnore"
  bool displayTattoos = false;          // "DisplayTattoos"
  bool autoIgnoreEmote = false;         // "AutoIgnoreEmote"
  int autoIgnoreLimit = 3;              // "AutoIgnoreLimit"
  int urlCount = 200;                   // "UrlCount"
  int smartCount = 10;                  // "SmartCount": 1..50
  int smartFilterCount = 20;            // "SmartFilterCount": 20..100
  bool enterLeaveMessages = true;       // "EnterLeaveMessages"
  bool autoLogin = false;               // "AutoLogin"
  int chatBackgroundColour = 0xFFFFFF;  // "RicheditColor"
  bool bossKey = true;                  // "Boss Key"
  bool fontDisplayAll = false;          // "RadioButton10": "All Fonts && Sizes"
  bool fontDisplayUserSize = false;     // "RadioButton9": "User Font Size"
  bool fontDisplayPlain = false;        // "RadioButton11": "Plain"
  int alertIdColour = 0x808000;         // [Colors] "Alert ID"
  // [Emotes] "LeaveRoom" holds the room-ENTER text and "EnterRoom" the
  // room-LEAVE text; the fields are named for what they hold.
  std::string enterRoomMessage = "default";  // [Emotes] "LeaveRoom"
  std::string leaveRoomMessage = "default";  // [Emotes] "EnterRoom"
  bool enterMessageOn = false;          // [Emotes] "CheckBox3"
  bool leaveMessageOn = false;          // [Emotes] "CheckBox4"
  bool commandOnEnterOn = false;        // [Emotes] "CheckBox7"
  std::string startCommand = "/budlist";  // "StartCommand"
  bool pmsEnabled = true;               // [Interface] "PMSEnabled"
  bool autoReplyWb = false;             // [Interface] "AutoWB"
  bool autoReplyHi = false;             // [Interface] "AutoHi"
  bool deflectInvite = false;           // [Interface] "DeflectInvite"
  bool deflectPm = false;               // [Interface] "DeflectPM"
  bool messengerStyleEmotes = true;     // [Interface] "MessengerStyleEmotes"
  bool autoVisagioCheck = false;        // [Interface] "Auto Visagio Check"
  bool numberFilter = true;             // [Interface] "Custom Idiot Filter"
  bool forceLowercase = false;          // [Interface] "Force To Lowercase Text"
  bool stopBrightColour = false;        // [Interface] "Stop Bright Color"
  bool greetBuddyOnEnter = false;       // "Greetbuddywhentheyenter"
  bool customMessagesSetup = false;     // "CustomMessagesSetup" (read only)
  std::array<std::string, 5> greetParts = {"Hey there", "how you all doing?", "bye", "",
                                           "How's it going"};  // "Part1".."Part5"
  bool fade1 = true;                    // "Fade1"
  bool fade2 = false;                   // "Fade2"
  bool fade3 = false;                   // "Fade3"
  std::string ftpServerPath = "C:\\FileShare";  // [Interface] "FTP Server Path"
  std::string password;                 // "Password" (stored scrambled; plain here)

  // -------------------------------------------------------------- ChatData.Dat
  int chatBufferSize = 0;               // 0: "Chat Buffer:" lines (capped at 600 on load)
  int ownIdColour = 0;                  // 4: "Your ID Color"
  int otherIdColour = 0;                // 8: "Their ID Color"
  int inputTextColour = 0;              // 12: input text colour
  bool autoCompleteParens = false;      // 17: "Use ( ) on AutoComplete of ID"
  bool inputBold = false;               // 18
  bool inputItalic = false;             // 19
  bool inputUnderline = false;          // 20
  bool dingOnId = false;                // 48: "Ding On ID"
  bool visagioOn = false;               // 49: Visagio display on
  bool blockFirstPostUrl = false;       // 50: "Block First Post URL"
  std::string mp3Folder;                // 52: string[155] "Set MP3 Path"
  // 208: the start room is lastRoom above.
  std::string proxyAddress;             // 364: string[255]
  std::string proxyPort;                // 620: string[255]
  std::string visagioPicture;           // 876: string[255] own Visagio picture
  std::string ignoreEmoteText;          // 1132: string[255] "Ignore Emote"
  std::string unignoreEmoteText;        // 1388: string[255] "Unignore Emote"
  // 1644: the filter words are filterString above.
  std::array<std::int32_t, 9> colourScheme{};  // 1900: ColourScheme
  int inputFontSize = 11;               // 1940
  int chatFontSize = 10;                // 1944
  bool ignoreEmoteOn = false;           // 1948
  bool unignoreEmoteOn = false;         // 1949
  bool pmFriendsOnly = false;           // 1950: "Accept PMs from friends only"
  bool smartAutocomplete = true;        // 1952
  bool autoRemoveSpaces = true;         // 1954
  bool forceAllFonts = false;           // 1955: kept as loaded; never set by the options
  bool proxyOn = false;                 // 1956
  bool checkDroppedConnection = false;  // 1957: "Check for Dropped Connection Every "
  bool hackersCode = false;             // 1958
  bool wbBuddies = false;               // 1959: "wb Buddy's"
  bool swearFilter = true;              // 1960: "Enable Swear Word Filter"
  int maxSmileysPerPost = 0;            // 1964: "Max Smiley Limit Per Post"
  int idPopupPosts = 0;                 // 1968: posts before "who said your ID" pops up
  int customFontSize = 0;               // 1972
  int cloneMatchPercent = 0;            // 1976
  int repeatMatchPercent = 90;          // 1980
  int floodLevel = 3;                   // 1984: 0 none, 1 low, 2 medium, 3 high, 4 super high
  int repeatPostsScanned = 2;           // 1988
  bool idPopupOn = false;               // 1992: "who said your ID" pop-up
  bool hotKeysEnabled = false;          // 1993: F6..F9 room hot keys
  int cpuFigure = 201;                  // 2000: processor-speed figure, kept as loaded
  bool cloneDisplayToRoom = false;      // 2004
  std::string inputFontName = "Arial";  // 2269: string[130]
  bool fAltOn = false;                  // 2400: "F/Alt"

  // ------------------------------------------------ options held by no file
  bool sendOnEnter = true;              // "Send On Enter" (the default) or "CR/LF on Enter"
  std::string clientIdTag = "Zorbit";   // "Client ID Tag": the client name sent lines carry

  // The chat display's line limit: the stored size, or 200 when that is 0 or less.
  int EffectiveChatBuffer() const { return chatBufferSize > 0 ? chatBufferSize : 200; }

  // The options window's "Reset to Defaults": sets the listed values only;
  // nothing is saved.
  void ResetToDefaults();
};

}  // namespace zorbit
