/*
 * Drives program start, main-window creation and shutdown as fixed sequences of hook calls. Each
 * optional step's Condition is tested through Holds just before that step. The hooks object does
 * the actual work and calls RunMainWindowCreation back from inside its kCreateMainWindow step.
 * StepName turns a step into a printable label.
 */
#include "shell/app/lifecycle.h"

namespace zorbit {

void RunProgramStart(LifecycleHooks& h) {
  using S = StartStep;
  h.Run(S::kVoiceControl);
  h.Run(S::kCreateMainWindow);
  h.Run(S::kCreateSecondaryWindows);
  h.Run(S::kLoadSettings);
  h.Run(S::kLoadLoginLists);
  h.Run(S::kResetPmWindowCounter);
  h.Run(S::kApplyUserListFont);
  h.Run(S::kLoadSmileyTable);
  h.Run(S::kLoadStartupLists);
  h.Run(S::kSizeSendButton);
  // Conditions are queried only after kLoadSettings has run, so they reflect the loaded settings.
  if (h.Holds(Condition::kMessageSounds)) h.Run(S::kPlayLoginSound);
  h.Run(S::kStartTimers);
  h.Run(S::kShowMainWindow);
  h.Run(S::kApplyChatZoom);
  if (h.Holds(Condition::kCrvnAddressEmpty)) h.Run(S::kCrvnAddressLookup);
  h.Run(S::kShowCookieStatus);
  // AutoLogin is read once, so exactly one of the login dialog and the auto connect runs, with the
  // update check between them.
  const bool auto_login = h.Holds(Condition::kAutoLogin);
  if (!auto_login) h.Run(S::kShowLoginDialog);
  if (h.Holds(Condition::kUpdateAutoCheck)) h.Run(S::kUpdateCheck);
  if (auto_login) h.Run(S::kAutoConnect);
  h.Run(S::kLoadEncryptionLibrary);
  if (h.Holds(Condition::kAutoCookie)) h.Run(S::kCookieLogin);
  h.Run(S::kLoadButtons);
  if (!h.Holds(Condition::kTipsSuppressed)) h.Run(S::kShowTips);
  h.Run(S::kStatusBarFade);
}

void RunMainWindowCreation(LifecycleHooks& h) {
  // Walks the enum by number, so CreationStep values must stay contiguous. A step added after
  // kFolders needs this bound moved.
  for (int s = static_cast<int>(CreationStep::kCreateLock);
       s <= static_cast<int>(CreationStep::kFolders); ++s)
    h.Run(static_cast<CreationStep>(s));
}

void RunShutdown(LifecycleHooks& h) {
  using S = ShutdownStep;
  h.Run(S::kReleaseDictionary);
  h.Run(S::kDeleteLockAndClose);
  // The leave message, friends save, voice leave and logoff all run before kCloseSockets, so the
  // sockets are still open for them.
  if (h.Holds(Condition::kRoomLeaveMessage)) h.Run(S::kPostLeaveMessage);
  if (h.Holds(Condition::kLocalFriendsNotEmpty)) h.Run(S::kSaveLocalFriends);
  if (h.Holds(Condition::kVoiceActive)) h.Run(S::kLeaveVoice);
  h.Run(S::kStopSoundsAndTimers);
  h.Run(S::kSaveSettings);
  if (h.Holds(Condition::kHaveSessionId)) h.Run(S::kSendLogoff);
  h.Run(S::kSaveLists);
  h.Run(S::kFreeLists);
  h.Run(S::kDeletePartials);
  h.Run(S::kUnregisterBossKey);
  h.Run(S::kCloseSockets);
}

const char* StepName(StartStep step) {
  // The array is indexed by enumerator value, so names must stay in enumerator order with one per
  // enumerator. The same holds for the two overloads below.
  static const char* const kNames[] = {
      "VoiceControl", "CreateMainWindow", "CreateSecondaryWindows", "LoadSettings",
      "LoadLoginLists", "ResetPmWindowCounter", "ApplyUserListFont", "LoadSmileyTable",
      "LoadStartupLists", "SizeSendButton", "PlayLoginSound", "StartTimers", "ShowMainWindow",
      "ApplyChatZoom", "CrvnAddressLookup", "ShowCookieStatus", "ShowLoginDialog",
      "UpdateCheck", "AutoConnect", "LoadEncryptionLibrary", "CookieLogin", "LoadButtons",
      "ShowTips", "StatusBarFade"};
  return kNames[static_cast<int>(step)];
}

const char* StepName(CreationStep step) {
  static const char* const kNames[] = {
      "CreateLock", "InitialState", "CreateLists", "SmileysAndPing", "LogsAndHackersDict",
      "DefaultScheme", "DisplaySetup", "FadeList", "UserLists", "SortAndHotKeys",
      "WelcomeBlock", "LocalFriends", "TrimMemory", "Folders"};
  return kNames[static_cast<int>(step)];
}

const char* StepName(ShutdownStep step) {
  static const char* const kNames[] = {
      "ReleaseDictionary", "DeleteLockAndClose", "PostLeaveMessage", "SaveLocalFriends",
      "LeaveVoice", "StopSoundsAndTimers", "SaveSettings", "SendLogoff", "SaveLists",
      "FreeLists", "DeletePartials", "UnregisterBossKey", "CloseSockets"};
  return kNames[static_cast<int>(step)];
}

}  // namespace zorbit
