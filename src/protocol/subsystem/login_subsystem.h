#pragma once
// The login conversation as a subsystem of the running client: owns the
// login session on the connections, fills the dispatcher slots of the login
// replies (services 1, 30 and 84), reads the login fields, cookie and proxy
// from the settings live, and reports through signals.
#include <QObject>

#include <string>

#include "platform/status_tone.h"
#include "protocol/login/connection_login_port.h"
#include "protocol/login/login_session.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class PacketLog;
class Dispatcher;
class SettingsHub;

class LoginSubsystem : public QObject, private LoginView {
  Q_OBJECT
 public:
  LoginSubsystem(SettingsHub& hub, ConnectionManager& connections, PacketLog& packet_log,
                 QObject* parent = nullptr);

  LoginSession& session() { return login_; }
  ConnectionLoginPort& port() { return port_; }

  void Install(Dispatcher& dispatcher);
  // "login": ends the session and shows the login dialog.
  void RegisterCommands(CommandRegistry& commands);
  // Where the web cookie login goes (config.ini [Servers] by default).
  void SetWebLoginTarget(const WebLoginTarget& target);

  // The login dialog's "Login", with what the settings hold (the dialog
  // wrote its fields there first). Closes the dialog once it connects.
  void PressLogin();
  // The start-up automatic login; a cookie mode without a cookie fetches
  // it first and connects when it arrives.
  void AutoConnect();
  // Menu "Login": ends the session and shows the login dialog.
  void Relogin();
  void StartCookieLogin();
  void LoadEncryptionLibrary();
  void ShowLoginDialog() { emit loginDialogRequested(); }
  void Close() { closed_ = true; }

 signals:
  // The login cookie for the "Exp Details" window's "Cookie" box.
  void expDetailsCookie(const std::string& cookie);
  void captionChanged(const std::string& caption);
  void chatLine(const std::string& text, bool red);
  void scrollToEnd();
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void statusBarFadeToScheme(int steps);
  void soundRequested(const std::string& file);
  // The account-locked answer: the page where the account is unlocked.
  void pageRequested(const std::string& url);
  void loginDialogRequested();
  void loginDialogClosed();
  void cookieStatus(const std::string& text);
  void cookieWindowFilled(const std::string& id, const std::string& password);
  void cookieWindowCookie(const std::string& cookie);
  void cookieWindowClosed();
  // The session is being ended by the user (pending sends are dropped).
  void sessionEnding();

 private:
  LoginForm FormFromSettings() const;
  void ApplySettings();
  void OnCookieLoginFinished(bool success);

  // LoginView.
  void SetCaption(const std::string& text) override { emit captionChanged(text); }
  void AppendChatLine(const std::string& text, bool red) override { emit chatLine(text, red); }
  void ScrollChatToEnd() override { emit scrollToEnd(); }
  void SetStatusText(const std::string& text) override { emit statusText(text, StatusTone::kNormal); }
  void FadeStatusBarToScheme() override { emit statusBarFadeToScheme(kSchemeFadeSteps); }
  void PlayConnectedSound() override;
  void ShowUnlockPage(const std::string& url) override { emit pageRequested(url); }
  void ShowExpDetails(const std::string& cookie) override { emit expDetailsCookie(cookie); }
  void CloseLoginDialog() override { emit loginDialogClosed(); }
  void SetCookieStatus(const std::string& text) override { emit cookieStatus(text); }
  void FillCookieWindow(const std::string& id, const std::string& password) override {
    emit cookieWindowFilled(id, password);
  }
  void SetCookieWindowCookie(const std::string& cookie) override { emit cookieWindowCookie(cookie); }
  void CloseCookieWindow() override { emit cookieWindowClosed(); }
  void CookieChanged(const std::string& cookie) override;

  static constexpr int kSchemeFadeSteps = 20;

  SettingsHub& hub_;
  ConnectionManager& connections_;
  ConnectionLoginPort port_;
  LoginSession login_;
  WebLoginTarget web_target_;
  // An automatic login in a mode that needs the web cookie waits for it.
  bool waits_for_cookie_ = false;
  bool closed_ = false;
};

}  // namespace zorbit
