#pragma once
// The "/" commands of the input box that speak for the user in the room or
// work on the room, the private messages and the ignore lists: each is an
// entry of the command registry under its typed word (typed_commands.h).
// Commands that open windows or dialogs of the main window are the shell's
// (shell/ui/typed_commands_binding.cpp); commands of features that have
// their own subsystem are registered there.
#include <QObject>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "commands/command_texts.h"

namespace zorbit {

class ChatNotices;
class CommandRegistry;
class ConnectionManager;
class IgnorePort;
class PmPort;
class RoomPort;
class SettingsHub;
class SmileySource;

// The questions some commands ask; without an answerer a question is
// answered "no" / cancelled.
struct CommandPrompts {
  // A one-line text; nullopt when cancelled.
  std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt)> text;
  std::function<bool(const std::string& question)> yesNo;
};

class CommandsSubsystem : public QObject {
  Q_OBJECT
 public:
  // Posts a line to the room as the user typed it (`plain`: without the
  // composer's effects; `emote`: as an emote).
  using Poster = std::function<void(const std::string& text, bool plain, bool emote)>;

  // The display, the room, the ignore lists and the PMs are reached
  // through the ports the composition root hands in; lines are posted
  // through `post` (the composer).
  CommandsSubsystem(SettingsHub& hub, ConnectionManager& connections, ChatNotices& display, Poster post,
                    RoomPort& room, IgnorePort& filters, PmPort& pms, QObject* parent = nullptr);

  void RegisterCommands(CommandRegistry& commands);
  void SetPrompts(CommandPrompts prompts) { prompts_ = std::move(prompts); }
  // The smiley table an emote line is checked against (a small table of
  // the common codes until one is set).
  void SetSmileys(const SmileySource* smileys) { smileys_ = smileys; }
  // The date and time the commands read (tests fix it).
  void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

  // The room's users as the counts see them, in list order.
  std::vector<RoomCensusUser> Census() const;

 private:
  void Post(const std::string& text, bool plain = false, bool emote = false);
  void Show(const std::string& text, bool red = false);
  void SendPacket(const std::string& packet);
  QDateTime Now() const { return now_ ? now_() : QDateTime::currentDateTime(); }
  std::string OwnId() const;

  void RegisterRoomCommands(CommandRegistry& c);
  void RegisterTextCommands(CommandRegistry& c);
  void RegisterServerCommands(CommandRegistry& c);
  void Info(const std::string& id);
  void Ignore(const std::string& argument);
  void IgnorePatternInRoom(const std::string& pattern);
  void PrivateMessage(const std::string& id);
  void EmoteLine(const std::string& line);
  void TagLine();
  std::string FriendsInRoom() const;

  SettingsHub& hub_;
  ConnectionManager& connections_;
  ChatNotices& display_;
  Poster post_;
  RoomPort& room_;
  IgnorePort& filters_;
  PmPort& pms_;
  CommandPrompts prompts_;
  const SmileySource* smileys_ = nullptr;
  std::function<QDateTime()> now_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace zorbit
