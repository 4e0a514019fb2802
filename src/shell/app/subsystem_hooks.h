#pragma once
// Entry points of subsystems that the shell's start-up, timers, menu and
// shutdown call. Each does nothing until its subsystem provides the body;
// the shell calls them at the right moment already, so adding a subsystem
// means filling in its functions here and nothing in the shell's order.
#include <string>

namespace zorbit::hooks {

// What the running client provides behind the login, connection, room and
// composer hooks. The shell registers one at start-up (the client session);
// with none registered every hook does nothing and answers "no".
class SubsystemTarget {
 public:
  virtual ~SubsystemTarget() = default;
  virtual void ShowLoginDialog() = 0;
  virtual void AutoConnect() = 0;
  virtual void PressLoginButton() = 0;
  virtual bool AnySocketOpen() const = 0;
  virtual bool LoginInProgress() const = 0;
  virtual void LoadEncryptionLibrary() = 0;
  virtual void StartCookieLogin() = 0;
  virtual bool HaveSessionId() const = 0;
  virtual void SendLogoff() = 0;
  virtual void SendKeepAlive() = 0;
  virtual void CloseSockets() = 0;
  virtual void JoinRoom(const std::string& room) = 0;
  virtual void PostToRoom(const std::string& text) = 0;
  virtual int RoomUserCount() const = 0;
  virtual void ResumeDisplayScroll() = 0;
  virtual void SyncComposer() = 0;
};

// Registers the target (nullptr: none). The target must stay alive until it
// is unregistered.
void SetSubsystemTarget(SubsystemTarget* target);
SubsystemTarget* CurrentSubsystemTarget();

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
