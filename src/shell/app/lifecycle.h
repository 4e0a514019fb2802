#pragma once
// The ordered steps of program start, main-window creation and shutdown.
// The driver decides the order and the conditions; the steps themselves are
// carried out by a `LifecycleHooks` implementation (the main window), whose
// steps for subsystems not yet present do nothing.
#include <string>

namespace zorbit {

enum class StartStep {
  kVoiceControl,            // 1-3: write out and register the voice control
  kCreateMainWindow,        // 4
  kCreateSecondaryWindows,  // 4
  kLoadSettings,            // 5: config.ini, ChatData.Dat
  kLoadLoginLists,          // 5: set1.dat, set3.dat
  kResetPmWindowCounter,    // 5
  kApplyUserListFont,       // 6
  kLoadSmileyTable,         // 7
  kLoadStartupLists,        // 8: Urls.txt, emotes.txt, HotKeys.txt, serverroomlist.txt
  kSizeSendButton,          // 9
  kPlayLoginSound,          // 10 (when message sounds are on)
  kStartTimers,             // 11
  kShowMainWindow,          // 12
  kApplyChatZoom,           // 12
  kCrvnAddressLookup,       // 13 (when the CRVN address is empty)
  kShowCookieStatus,        // 14
  kShowLoginDialog,         // 15 (when AutoLogin is off)
  kUpdateCheck,             // 16 (when the update AutoCheck is on)
  kAutoConnect,             // 17 (when AutoLogin is on)
  kLoadEncryptionLibrary,   // 18
  kCookieLogin,             // 19 (when Auto Cookie is on)
  kLoadButtons,             // 20
  kShowTips,                // 21 (unless "Do not show again")
  kStatusBarFade,           // 22
};

enum class CreationStep {
  kCreateLock,           // 1
  kInitialState,         // 2
  kCreateLists,          // 3
  kSmileysAndPing,       // 4
  kLogsAndHackersDict,   // 5
  kDefaultScheme,        // 6
  kDisplaySetup,         // 7
  kFadeList,             // 8
  kUserLists,            // 9
  kSortAndHotKeys,       // 10
  kWelcomeBlock,         // 11
  kLocalFriends,         // 12
  kTrimMemory,           // 13
  kFolders,              // 14
};

enum class ShutdownStep {
  kReleaseDictionary,    // 1
  kDeleteLockAndClose,   // 2: sets `Closing`
  kPostLeaveMessage,     // 3 (when the room leave message is on)
  kSaveLocalFriends,     // 4 (when the local friends list is not empty)
  kLeaveVoice,           // 5 (when voice is active)
  kStopSoundsAndTimers,  // 6
  kSaveSettings,         // 7
  kSendLogoff,           // 8 (when a session id exists)
  kSaveLists,            // 9
  kFreeLists,            // 10
  kDeletePartials,       // 11
  kUnregisterBossKey,    // 12
  kCloseSockets,         // 13
};

enum class Condition {
  kMessageSounds,
  kCrvnAddressEmpty,
  kAutoLogin,
  kUpdateAutoCheck,
  kAutoCookie,
  kTipsSuppressed,
  kRoomLeaveMessage,
  kLocalFriendsNotEmpty,
  kVoiceActive,
  kHaveSessionId,
};

class LifecycleHooks {
 public:
  virtual ~LifecycleHooks() = default;
  virtual void Run(StartStep step) = 0;
  virtual void Run(CreationStep step) = 0;
  virtual void Run(ShutdownStep step) = 0;
  // Read at the moment the step is reached (settings are loaded by then).
  virtual bool Holds(Condition condition) const = 0;
};

// Start steps 1-22 (the caller enters the message loop afterwards). The
// main-window creation steps run inside kCreateMainWindow: the hooks call
// RunMainWindowCreation from there.
void RunProgramStart(LifecycleHooks& hooks);
void RunMainWindowCreation(LifecycleHooks& hooks);
void RunShutdown(LifecycleHooks& hooks);

const char* StepName(StartStep step);
const char* StepName(CreationStep step);
const char* StepName(ShutdownStep step);

}  // namespace zorbit
