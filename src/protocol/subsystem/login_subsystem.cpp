/*
 * Connects the login session to the running client and turns its callbacks into Qt signals. The
 * constructor builds the login port over the connections and attaches the session to them. It also
 * routes the session's cookie-login result back here and re-applies proxy and cookie whenever the
 * connection settings group changes. Login and auto-connect read the form from the current
 * settings at call time, so a dialog must store its fields before asking. Once Close has run, the
 * user-facing entry points return without acting.
 */
#include "protocol/subsystem/login_subsystem.h"

#include <QString>

#include "platform/text_search.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/login/encrypt_challenge.h"
#include "protocol/login/web_login_config.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// Only these two modes count as cookie modes here; YMSG and CRVN connect without waiting for the
// web cookie.
bool NeedsCookie(ConnectionMode mode) {
  return mode == ConnectionMode::kDhtml || mode == ConnectionMode::kYcht;
}

}  // namespace

LoginSubsystem::LoginSubsystem(SettingsHub& hub, ConnectionManager& connections, PacketLog& packet_log,
                               QObject* parent)
    : QObject(parent),
      hub_(hub),
      connections_(connections),
      port_(connections, packet_log),
      login_(port_, static_cast<LoginView&>(*this)) {
  // The web cookie login's server comes from config.ini [Servers] like the
  // chat servers (tests point it elsewhere with SetWebLoginTarget).
  const WebLoginServer web = LoadWebLoginServer();
  web_target_.host = web.host;
  web_target_.port_text = web.port_text;
  AttachLoginSession(connections, login_);
  connect(&login_, &LoginSession::CookieLoginFinished, this, &LoginSubsystem::OnCookieLoginFinished);
  // Each change in the connection settings group reapplies proxy and cookie to the session; the
  // constructor itself does not call ApplySettings, so this or SetWebLoginTarget is what first
  // pushes them.
  hub_.Subscribe(this, SettingsGroup::kConnection, [this] { ApplySettings(); });
}

void LoginSubsystem::Install(Dispatcher& dispatcher) {
  using S = HandlerSlot;
  // The three login replies go straight to the session, each handler getting the raw payload view.
  dispatcher.SetSlot(S::kBuddiesOnlineLogin, [this](std::string_view p) { login_.OnBuddiesOnline(p); });
  dispatcher.SetSlot(S::kWebLogin, [this](std::string_view p) { login_.OnWebLoginReply(p); });
  dispatcher.SetSlot(S::kLoginRefused, [this](std::string_view p) { login_.OnLoginRefused(p); });
}

void LoginSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"login", [this](const CommandCall&) { Relogin(); }});
}

void LoginSubsystem::SetWebLoginTarget(const WebLoginTarget& target) {
  // Replaces host and port and pushes the result at once, so the session does not wait for a
  // settings change to see the new target.
  web_target_ = target;
  ApplySettings();
}

// The web login's proxy (the connections' own) and the cookie follow the
// settings.
void LoginSubsystem::ApplySettings() {
  const SettingsModel& s = hub_.settings();
  // Works on a copy so web_target_ keeps only host and port; the proxy part is rebuilt from the
  // settings on every call.
  WebLoginTarget web = web_target_;
  const ConnectionOptions options = ConnectionOptionsFromSettings(s);
  web.proxy.enabled = options.proxy_on;
  web.proxy.address = options.proxy_address;
  bool port_ok = false;
  const int proxy_port = QString::fromStdString(options.proxy_port).toInt(&port_ok);
  // A port that does not parse or lies outside 1..65535 falls back to 80: "8080" gives 8080, while
  // "" or "70000" give 80.
  web.proxy.port = port_ok && proxy_port > 0 && proxy_port <= 65535 ? proxy_port : 80;
  login_.SetWebLoginTarget(web);
  login_.SetCookie(s.cookie);
}

LoginForm LoginSubsystem::FormFromSettings() const {
  const SettingsModel& s = hub_.settings();
  LoginForm form;
  form.name = s.userName;
  form.room = s.lastRoom;
  form.password = s.password;
  form.mode = s.mode;
  form.invisible = s.invisible;
  return form;
}

void LoginSubsystem::PressLogin() {
  if (closed_) return;
  // A manual login cancels an automatic login still waiting for the cookie, so a late cookie
  // result cannot connect a second time.
  waits_for_cookie_ = false;
  // The dialog closes only when the session reports it is connecting; any other result leaves it
  // open.
  if (login_.PressLogin(FormFromSettings()) == LoginSession::PressResult::kConnecting) {
    emit loginDialogClosed();
  }
}

void LoginSubsystem::AutoConnect() {
  if (closed_) return;
  const LoginForm form = FormFromSettings();
  // The chat servers of the cookie modes refuse a login without the web
  // cookie: fetch it first and connect once it has arrived.
  if (NeedsCookie(form.mode) && markup::Trim(hub_.settings().cookie).empty()) {
    waits_for_cookie_ = true;
    login_.PressLogin(form);
    return;
  }
  login_.AutoConnect(form);
}

void LoginSubsystem::Relogin() {
  if (closed_) return;
  waits_for_cookie_ = false;
  // Listeners drop pending sends first, the logoff is sent before the sockets close, and the
  // dialog is requested only after the connection is down.
  emit sessionEnding();
  connections_.SendLogoff();
  emit loginDialogClosed();
  connections_.CloseSockets();
  emit loginDialogRequested();
}

void LoginSubsystem::OnCookieLoginFinished(bool success) {
  // Only a finish that AutoConnect waited for leads to a connect; the flag is cleared first, so a
  // second signal or a failed fetch does nothing more.
  if (!waits_for_cookie_) return;
  waits_for_cookie_ = false;
  if (success && !closed_) login_.AutoConnect(FormFromSettings());
}

void LoginSubsystem::LoadEncryptionLibrary() { zorbit::LoadEncryptionLibrary(); }

void LoginSubsystem::StartCookieLogin() {
  // A start while the web login already runs is ignored.
  if (closed_ || login_.WebLoginRunning()) return;
  // Without a stored password the web login can only fail; a first start
  // would greet the user with "Authentication Failed".
  const SettingsModel& s = hub_.settings();
  if (s.password.empty()) return;
  login_.StartCookieLogin(s.userName, s.password);
}

void LoginSubsystem::PlayConnectedSound() {
  // The sound plays only when message sounds are on in the settings.
  if (hub_.settings().messageSounds) emit soundRequested("sounds/connected.wav");
}

// The cookie the session reports goes into the settings, where ApplySettings and AutoConnect read
// it.
void LoginSubsystem::CookieChanged(const std::string& cookie) { hub_.settings().cookie = cookie; }

}  // namespace zorbit

#include "moc_login_subsystem.cpp"
