#pragma once
// Entry points of subsystems that the shell's start-up, timers, menu and
// shutdown call. Each does nothing until its subsystem provides the body;
// the shell calls them at the right moment already, so adding a subsystem
// means filling in its functions here and nothing in the shell's order.
#include <string>

namespace zorbit::hooks {

// Login and connections.
void ShowLoginDialog();                       // show the login dialog
void AutoConnect();                           // connect in the login dialog's mode
void PressLoginButton();                      // the login dialog's "Login"
bool AnySocketOpen();                         // any of the four server sockets
bool LoginInProgress();                       // a connection attempt is under way
void LoadEncryptionLibrary();                 // "YmsgV12.dll", failure ignored
void StartCookieLogin();                      // the web cookie login
void StartCrvnAddressLookup();                // the CRVN server address look-up
bool HaveSessionId();
void SendLogoff();
void SendKeepAlive();                         // chat (and messenger) keep-alive
void CloseSockets();                          // dhtml, Ymsg, YCHT, CRVN
void JoinRoom(const std::string& room);       // the join request
bool TakePendingInvite(std::string& room);    // F11: the last invitation
void PostToRoom(const std::string& text);     // a posted line
int RoomUserCount();                          // `UserCount` of the current room

// Display and composer.
void LoadSmileyTable();                       // table, folder and built-in pictures
void WriteBuiltInSmileys();
void ResumeDisplayScroll();
void SyncComposer();
void ReleaseDictionary();                     // the "ABC" auto-complete
void LoadProgrammableButtons();

// Pictures, voice and the update check.
void RunProfilePictureQueue();
bool ProfilePictureQueueActive();
void RunUpdateCheck();
bool VoiceActive();
void LeaveVoice();
void UpdateVoiceButtons();
void StartQueryAudioDevice();

}  // namespace zorbit::hooks
