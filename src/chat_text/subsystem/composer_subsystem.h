#pragma once
// The composer as a subsystem of the running client: owns the send path
// (ChatSender onto the connection's SendPacket), the message composer with
// its settings and the hackers dictionary, and the echo of own lines into
// the display and the log. Typed lines run through the command registry
// first. The composer settings follow the settings model live.
#include <QObject>

#include <functional>
#include <string>

#include "chat_text/composer/chat_sender.h"
#include "chat_text/composer/composer_ports.h"
#include "chat_text/composer/composer_settings.h"
#include "chat_text/composer/message_composer.h"
#include "chat_text/composer/own_line_echo.h"

namespace zorbit {

class ChatDisplay;
class ChatDisplayPort;
class ChatLog;
class CommandRegistry;
class ConnectionManager;
class SettingsHub;

// Where the own lines are echoed: the display subsystem's display, its
// port and the day's log, handed in by the composition root.
struct ComposerDisplay {
  ChatDisplay& display;
  ChatDisplayPort& port;
  ChatLog& log;
};

class ComposerSubsystem : public QObject, private ChatPacketSender, private ComposerHooks {
  Q_OBJECT
 public:
  ComposerSubsystem(SettingsHub& hub, ConnectionManager& connections, const ComposerDisplay& display,
                    CommandRegistry& commands, QObject* parent = nullptr);

  MessageComposer& composer() { return composer_; }
  ChatSender& sender() { return sender_; }
  ComposerSettings& settings() { return settings_; }
  DisplayEcho& echo() { return echo_; }

  // "mirror text" and "cool rovi text": the text toys kept for the
  // session only (check items).
  void RegisterCommands(CommandRegistry& commands);
  // `CurrentRoom` and `UserCount` of the room session.
  void SetRoomQueries(std::function<std::string()> current_room, std::function<int()> user_count) {
    current_room_ = std::move(current_room);
    user_count_ = std::move(user_count);
  }
  // Enter while marked away (the buddies' away state).
  void SetAwayReturn(std::function<void()> away_return) { away_return_ = std::move(away_return); }

  // The friendly short name "Smart Autocomplete" completes with.
  void SetGreetingName(std::function<std::string(const std::string&)> name) { greeting_name_ = std::move(name); }
  // The personality's rewrite of every outgoing line (after the macros).
  void SetPhraseRewrite(std::function<std::string(const std::string&)> rewrite) { rewrite_ = std::move(rewrite); }
  // A posted line: the user's text sent to the room (as an emote when
  // `emote`).
  void Post(const std::string& text, bool plain = false, bool emote = false);
  // Re-reads the settings and the lists (every settings change, the tool
  // bar's included).
  void Sync();
  // Drops queued pieces (the session ends).
  void CancelPending() { sender_.CancelPending(); }
  void Close();

 signals:
  void message(const std::string& text);
  // Enter was pressed: the name alerts count as read.
  void nameAlertsRead();

 private:
  // ChatPacketSender.
  PacketContext Context() const override;
  std::string CurrentRoom() const override { return current_room_ ? current_room_() : std::string(); }
  void SendPacket(const std::string& packet) override;

  // ComposerHooks.
  std::string RunCommand(const std::string& line) override;
  int UsersInRoom() override { return user_count_ ? user_count_() : 0; }
  std::string GreetingName(const std::string& id) override { return greeting_name_ ? greeting_name_(id) : id; }
  std::string RewritePhrase(const std::string& text) override { return rewrite_ ? rewrite_(text) : text; }
  void ReturnFromAway() override {
    if (away_return_) away_return_();
  }

  SettingsHub& hub_;
  ConnectionManager& connections_;
  CommandRegistry& commands_;
  ComposerSettings settings_;
  HackersDictionary hackers_;
  DisplayEcho echo_;
  ChatSender sender_;
  MessageComposer composer_;
  std::function<std::string()> current_room_;
  std::function<int()> user_count_;
  std::function<std::string(const std::string&)> greeting_name_;
  std::function<std::string(const std::string&)> rewrite_;
  std::function<void()> away_return_;
  bool closed_ = false;
};

}  // namespace zorbit
