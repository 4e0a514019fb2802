/*
 * Forwards the shell's hook calls to one registered SubsystemTarget, held in a file-local pointer
 * that SetSubsystemTarget replaces but never owns. Each forwarder checks the pointer first, so
 * with none registered the actions do nothing, the yes/no queries answer false and RoomUserCount
 * answers 0. Hooks that SubsystemTarget has no method for have empty bodies and do nothing whether
 * or not a target is set.
 */
#include "shell/app/subsystem_hooks.h"

namespace zorbit::hooks {
namespace {

// Not owned; the caller keeps the target alive for as long as it is registered.
SubsystemTarget* g_target = nullptr;

}  // namespace

void SetSubsystemTarget(SubsystemTarget* target) { g_target = target; }
SubsystemTarget* CurrentSubsystemTarget() { return g_target; }

void ShowLoginDialog() {
  if (g_target) g_target->ShowLoginDialog();
}
void AutoConnect() {
  if (g_target) g_target->AutoConnect();
}
void PressLoginButton() {
  if (g_target) g_target->PressLoginButton();
}
// The && stops at a null target, so the virtual query runs only when one is registered.
bool AnySocketOpen() { return g_target && g_target->AnySocketOpen(); }
bool LoginInProgress() { return g_target && g_target->LoginInProgress(); }
void LoadEncryptionLibrary() {
  if (g_target) g_target->LoadEncryptionLibrary();
}
void StartCookieLogin() {
  if (g_target) g_target->StartCookieLogin();
}
void StartCrvnAddressLookup() {}
bool HaveSessionId() { return g_target && g_target->HaveSessionId(); }
void SendLogoff() {
  if (g_target) g_target->SendLogoff();
}
void SendKeepAlive() {
  if (g_target) g_target->SendKeepAlive();
}
void CloseSockets() {
  if (g_target) g_target->CloseSockets();
}
void JoinRoom(const std::string& room) {
  if (g_target) g_target->JoinRoom(room);
}
// Leaves `room` untouched and reports that no invitation is waiting.
bool TakePendingInvite(std::string&) { return false; }
void PostToRoom(const std::string& text) {
  if (g_target) g_target->PostToRoom(text);
}
int RoomUserCount() { return g_target ? g_target->RoomUserCount() : 0; }

void LoadSmileyTable() {}
void WriteBuiltInSmileys() {}
void ResumeDisplayScroll() {
  if (g_target) g_target->ResumeDisplayScroll();
}
void SyncComposer() {
  if (g_target) g_target->SyncComposer();
}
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
