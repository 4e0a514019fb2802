#pragma once
// The running client behind the main window: owns the connections with
// their packet-log tap, the dispatcher with its handlers filled (login
// replies to the login conversation, room packets to the room session, room
// chat lines through the incoming pipeline to the chat display), the login
// conversation, the room session, the chat display logic and its log, and
// the composer's send path onto the connection's single SendPacket.
//
// Widget-free: it reads the settings and lists the shell owns and shows
// everything through SessionView and the chat display's ChatDisplayPort.
// The shell's subsystem hooks forward to it (hooks::SubsystemTarget).
#include <QObject>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_log.h"
#include "chat_text/composer/chat_sender.h"
#include "chat_text/composer/message_composer.h"
#include "chat_text/composer/own_line_echo.h"
#include "presence/dispatch_view.h"
#include "presence/dispatcher.h"
#include "presence/room/room_hooks.h"
#include "presence/room/room_sender.h"
#include "presence/room/room_session.h"
#include "presence/room/room_view.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/connection/packet_log.h"
#include "protocol/login/connection_login_port.h"
#include "protocol/login/login_session.h"
#include "shell/app/subsystem_hooks.h"
#include "shell/lists_model.h"
#include "shell/session/room_line_pipeline.h"
#include "shell/session/session_view.h"
#include "shell/settings_model.h"

namespace zorbit {

class ClientSession : public QObject,
                      public hooks::SubsystemTarget,
                      private ConnectionView,
                      private DispatchView,
                      private LoginView,
                      private RoomView,
                      private RoomSender,
                      private ChatPacketSender {
  Q_OBJECT
 public:
  // `settings`, `lists`, `view` and `display_port` must outlive the session.
  ClientSession(SettingsModel& settings, ListsModel& lists, SessionView& view,
                ChatDisplayPort& display_port, ServerConfig servers = LoadServerConfig(),
                QObject* parent = nullptr);
  ~ClientSession() override;

  // Where the web cookie login goes (the bundled server's web port by
  // default).
  void SetWebLoginTarget(const WebLoginTarget& target);
  // The pause between chat online and the join request (tests shorten it).
  void SetJoinDelayMs(int ms) { login_.SetJoinDelayMs(ms); }
  // The folder of the login-encryption library (empty: the program folder).
  void SetLibraryFolder(const std::string& folder) { login_.SetLibraryFolder(folder); }

  // The login dialog's "Login" with what the settings hold (the dialog has
  // written its fields there first). Closes the dialog once it connects.
  void PressLogin();
  // Menu "Login": ends the session (the logoff when there is one, the
  // sockets closed) and shows the login dialog.
  void Relogin();
  // Prepares for the program's end: no more reports, no more sends.
  void Close();

  // --- hooks::SubsystemTarget
  void ShowLoginDialog() override;
  void AutoConnect() override;
  void PressLoginButton() override { PressLogin(); }
  bool AnySocketOpen() const override { return connections_.AnySocketOpen(); }
  bool LoginInProgress() const override { return connections_.LoginInProgress(); }
  void LoadEncryptionLibrary() override;
  void StartCookieLogin() override;
  bool HaveSessionId() const override { return !connections_.session().empty(); }
  void SendLogoff() override { connections_.SendLogoff(); }
  void SendKeepAlive() override { connections_.SendKeepAlive(); }
  void CloseSockets() override;
  void JoinRoom(const std::string& room) override;
  void PostToRoom(const std::string& text) override;
  int RoomUserCount() const override { return room_.state().UserCount; }
  void ResumeDisplayScroll() override;
  void SyncComposer() override;

  // The parts, for the main window's bindings and for tests.
  ConnectionManager& connections() { return connections_; }
  PacketLog& packet_log() { return log_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  LoginSession& login() { return login_; }
  RoomSession& room() { return room_; }
  ChatDisplay& display() { return display_; }
  ChatLog& chat_log() { return chat_log_; }
  ChatSender& sender() { return sender_; }
  MessageComposer& composer() { return composer_; }
  ComposerSettings& composer_settings() { return composer_settings_; }

 signals:
  // The room really entered changed (the own record's room).
  void roomEntered(const QString& room);

 private:
  class Hooks;

  LoginForm FormFromSettings() const;
  void ApplySettings();
  void FillSlots();
  void WriteLine(const std::string& text, const TextStyle& style);
  void OnCookieLoginFinished(bool success);
  void AfterRoomEvent(const std::string& room_before);

  // ConnectionView.
  void SetStatusText(const std::string& text, StatusTone tone) override;
  void SetStatusBarColour(Rgb colour) override { view_.SetStatusBarColour(colour); }
  void FadeStatusBar(Rgb target, int steps) override { view_.FadeStatusBar(target, steps); }
  void FadeStatusBarToScheme(int steps) override { view_.FadeStatusBarToScheme(steps); }
  void AppendChatLine(const std::string& text) override;
  bool ScrollOn() const override { return display_.ScrollChecked(); }
  void SetScrollOn(bool on) override;
  void ScrollChatToEnd() override { display_port_.ScrollToEnd(); }
  void PlaySound(const std::string& file) override;
  void StartTicker() override { view_.StartTicker(); }
  void StopTicker() override { view_.StopTicker(); }
  void ClearOnlineFriends() override {}
  void SetInRoom(bool in_room) override;
  void CountSent(std::int64_t length) override { view_.CountSent(length); }
  void CountReceived(std::int64_t length) override { view_.CountReceived(length); }

  // DispatchView.
  void AppendChatRuns(const std::vector<ChatRun>& runs) override;
  void TrimChatDisplay() override { display_.TrimDisplay(0); }
  bool ProcessGamesMessages() const override { return settings_.processGamesMessages; }

  // LoginView.
  void SetCaption(const std::string& text) override { view_.SetCaption(text); }
  void AppendChatLine(const std::string& text, bool red) override;
  void SetStatusText(const std::string& text) override { view_.SetStatusText(text, false); }
  void FadeStatusBarToScheme() override { view_.FadeStatusBarToScheme(kSchemeFadeSteps); }
  void PlayConnectedSound() override { PlaySound("sounds/connected.wav"); }
  void ShowUnlockPage(const std::string& url) override { view_.OpenPage(url); }
  void ShowExpDetails(const std::string&) override {}
  void CloseLoginDialog() override { view_.CloseLoginDialog(); }
  void SetCookieStatus(const std::string& text) override { view_.SetCookieStatus(text); }
  void FillCookieWindow(const std::string& id, const std::string& password) override {
    view_.FillCookieWindow(id, password);
  }
  void SetCookieWindowCookie(const std::string& cookie) override {
    view_.SetCookieWindowCookie(cookie);
  }
  void CloseCookieWindow() override { view_.CloseCookieWindow(); }
  void CookieChanged(const std::string& cookie) override { settings_.cookie = cookie; }

  // RoomView.
  void ChatWrite(const std::string& text, ChatStyle style) override;
  void ChatNewLine() override;
  void ChatLine(const std::string& text) override;
  void ChatScrollToEnd() override { display_port_.ScrollToEnd(); }
  void SetStatusText(const std::string& text, RoomStatusColour colour) override {
    view_.SetStatusText(text, colour == RoomStatusColour::kAlert);
  }
  bool AskYesNo(const std::string& question) override { return view_.AskYesNo(question); }
  void ShowMessage(const std::string& text) override { view_.ShowMessage(text); }
  void SetExpDetail(const std::string&, const std::string&) override {}
  void SetLoginRoomBox(const std::string& room) override { settings_.lastRoom = room; }
  void UserListClear() override { view_.UserListClear(); }
  void UserListAdd(UserListId list, const std::string& name) override { view_.UserListAdd(list, name); }
  void UserListRemove(UserListId list, const std::string& name) override {
    view_.UserListRemove(list, name);
  }
  void UserListSetHeader(const std::string& text) override { view_.UserListSetHeader(text); }
  void UserListUpdateItem(const std::string& name) override { view_.UserListUpdateItem(name); }
  void UserStatsClear() override { view_.UserStatsClear(); }
  void UserStatsRemove(const std::string& name) override { view_.UserStatsRemove(name); }

  // RoomSender and ChatPacketSender.
  PacketContext Context() const override { return connections_.Context(); }
  void SendPacket(const std::string& packet) override;
  std::string CurrentRoom() const override { return room_.state().CurrentRoom; }

  static constexpr int kSchemeFadeSteps = 20;

  SettingsModel& settings_;
  ListsModel& lists_;
  SessionView& view_;
  ChatDisplayPort& display_port_;

  PacketLog log_;
  Dispatcher dispatcher_;
  ConnectionManager connections_;
  ConnectionLoginPort login_port_;
  LoginSession login_;
  std::unique_ptr<Hooks> hooks_;
  RoomSession room_;
  ChatDisplay display_;
  ChatLog chat_log_;
  DisplayEcho echo_;
  ComposerSettings composer_settings_;
  HackersDictionary hackers_;
  ChatSender sender_;
  MessageComposer composer_;
  RoomLinePipeline pipeline_;
  WebLoginTarget web_target_;
  // An automatic login in a mode that needs the web cookie waits for it.
  bool login_waits_for_cookie_ = false;
  bool closed_ = false;
};

}  // namespace zorbit
