#pragma once
// The two narrow ports of the login conversation: the connection it drives
// and the screen it writes to. The main window implements the view; the
// connection is ConnectionManager behind ConnectionLoginPort
// (connection_login_port.h); tests implement both with recorders.
#include <string>
#include <string_view>

#include "protocol/session_id.h"
#include "state/connection_mode.h"

namespace zorbit {

// What `Connect` builds the connection's first packet from.
struct ConnectRequest {
  std::string own_id;
  std::string password;
  std::string cookie;
  std::string room;
};

class LoginConnection {
 public:
  virtual ~LoginConnection() = default;
  // `Connect` of `mode` (which becomes the active mode).
  virtual void Connect(ConnectionMode mode, const ConnectRequest& request) = 0;
  // `SendPacket`: counted, logged, written to the active mode's socket.
  virtual void SendPacket(std::string_view bytes) = 0;
  // Written straight to the active mode's socket: shown in the packet
  // viewer, not counted as sent traffic.
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Step 1 of "Login": empty `PendingInput`, `ConnState` := 1, close the
  // `dhtml` socket.
  virtual void PrepareLogin() = 0;
  // `SessionId`.
  virtual SessionId& Session() = 0;
  // The join request for `room` in the active mode, with the room
  // session's bookkeeping (knock target, "Entered Chat Room..", recent rooms,
  // `InRoom`).
  virtual void RequestJoinRoom(const std::string& room) = 0;
};

class LoginView {
 public:
  virtual ~LoginView() = default;
  // The main window's caption.
  virtual void SetCaption(const std::string& text) = 0;
  // One line in the chat display; `red` for the locked-account notice.
  virtual void AppendChatLine(const std::string& text, bool red) = 0;
  virtual void ScrollChatToEnd() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // Fades the status bar to the colour scheme's status-bar colour.
  virtual void FadeStatusBarToScheme() = 0;
  // Plays "sounds/connected.wav" when message sounds are on.
  virtual void PlayConnectedSound() = 0;
  // Opens `url` in the built-in web-page window ("Profile") and shows it.
  virtual void ShowUnlockPage(const std::string& url) = 0;
  // The voice details window ("Exp Details") shows the cookie.
  virtual void ShowExpDetails(const std::string& cookie) = 0;
  // The login dialog: close it; its cookie status field (when showing).
  virtual void CloseLoginDialog() = 0;
  virtual void SetCookieStatus(const std::string& text) = 0;
  // The cookie window: its id, password and cookie fields; its cookie field
  // only when it is showing; close it when it is showing.
  virtual void FillCookieWindow(const std::string& id, const std::string& password) = 0;
  virtual void SetCookieWindowCookie(const std::string& cookie) = 0;
  virtual void CloseCookieWindow() = 0;
  // `Cookie` changed (the settings keep it).
  virtual void CookieChanged(const std::string& cookie) = 0;
};

}  // namespace zorbit
