#include "shell/app/subsystem_hooks.h"

namespace zorbit::hooks {

void ShowLoginDialog() {}
void AutoConnect() {}
void PressLoginButton() {}
bool AnySocketOpen() { return false; }
bool LoginInProgress() { return false; }
void LoadEncryptionLibrary() {}
void StartCookieLogin() {}
void StartCrvnAddressLookup() {}
bool HaveSessionId() { return false; }
void SendLogoff() {}
void SendKeepAlive() {}
void CloseSockets() {}
void JoinRoom(const std::string&) {}
bool TakePendingInvite(std::string&) { return false; }
void PostToRoom(const std::string&) {}
int RoomUserCount() { return 0; }

void LoadSmileyTable() {}
void WriteBuiltInSmileys() {}
void ResumeDisplayScroll() {}
void SyncComposer() {}
void ReleaseDictionary() {}
void LoadProgrammableButtons() {}

void RunProfilePictureQueue() {}
bool ProfilePictureQueueActive() { return false; }
void RunUpdateCheck() {}
bool VoiceActive() { return false; }
void LeaveVoice() {}
void UpdateVoiceButtons() {}
void StartQueryAudioDevice() {}

}  // namespace zorbit::hooks
