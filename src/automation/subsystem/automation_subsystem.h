#pragma once
// The automations as a subsystem of the running client: the automatic
// replies and greetings (a link of the incoming chain after the display,
// and the room's greeting hooks), the personality of outgoing lines, the
// chat spy, the programmable buttons, the emotes, the quick-room keys and
// the media players. Everything it says goes through the poster the root
// gives it (the composer's room send path). Windows are bound in
// shell/ui/automation_binding.cpp.
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "automation/auto_replies.h"
#include "automation/button_store.h"
#include "automation/chat_spy.h"
#include "automation/personality.h"
#include "platform/media_players.h"
#include "platform/status_tone.h"
#include "platform/worker_jobs.h"
#include "presence/room/room_hooks.h"

namespace zorbit {

class CommandRegistry;
class IncomingLineChain;
class RoomPort;
class SettingsHub;

// The media players of this system (MPRIS where built with QtDBus).
std::unique_ptr<MediaPlayers> MakeMediaPlayers();

class AutomationSubsystem : public QObject, public RoomHooks {
  Q_OBJECT
 public:
  AutomationSubsystem(SettingsHub& hub, RoomPort& room, std::unique_ptr<MediaPlayers> players = MakeMediaPlayers(),
                      QObject* parent = nullptr);
  ~AutomationSubsystem() override;

  // The "automatic replies" link (kShown).
  void Install(IncomingLineChain& chain);
  // "/lpf", "/lpfoff", "/winamp", "/ultra", "/mplayer", "/random mp3",
  // "quick room" (args "1".."4"), "emote" (args: the emote), "emote at"
  // (args: user, a tab, the emote).
  void RegisterCommands(CommandRegistry& commands);

  // Posts to the room (emote: as an emote).
  void SetPoster(std::function<void(const std::string&, bool emote)> post) { post_ = std::move(post); }
  // The short name of an id (GreetingName with the custom names).
  void SetGreetingName(std::function<std::string(const std::string&)> name) { name_ = std::move(name); }
  // The clock of the reply cooldowns (tests).
  void SetClock(PmMsClock clock);
  // Opens a file with the system's player ("/random mp3").
  void SetOpener(std::function<void(const std::string& path)> open) { open_ = std::move(open); }
  void SetMediaPlayers(std::unique_ptr<MediaPlayers> players) { players_ = std::move(players); }

  // The composer's rewrite of an outgoing line.
  std::string ApplyPersonality(const std::string& line) const { return personality_.Apply(line); }
  Personality& personality() { return personality_; }

  // "Chat Spy Eye" and its "Log all friends".
  void SetSpyOn(bool on) { spy_on_ = on; }
  bool spyOn() const { return spy_on_; }
  void SetSpyAllFriends(bool on) { spy_all_friends_ = on; }
  ChatSpy& spy() { return spy_; }

  // Buttons.ini of the program folder.
  ButtonStore& buttons() { return buttons_; }
  void LoadButtons();
  bool SaveButtons();
  // The import of another client's button file; reports in the status bar.
  ButtonImport ImportButtons(const std::string& path);

  // The emote list ("emotes.txt", the built-in list while it is empty).
  std::vector<std::string>& emotes();
  // Posts `emote` as an emote; a "<username>" tagged one is refused with
  // a message (false).
  bool PostEmote(const std::string& emote);
  // Posts `emote` aimed at `user` (ExpandEmote).
  void PostEmoteAt(const std::string& emote, const std::string& user);
  std::string ExpandFor(const std::string& emote, const std::string& user) const;

  // The now-playing texts, asked on this thread (the typed commands: each
  // question is bounded by the players' own deadlines).
  std::string WinampNow();
  std::string UltraPlayerNow();
  std::string MediaPlayerNow();
  // The Winamp text asked on a worker, so a player that is slow to answer
  // never holds up the windows; `done` gets it on this thread. False (and
  // `done` is not called) while an earlier question is still out.
  bool AskWinampNow(std::function<void(const std::string&)> done);
  // "/random mp3".
  void PlayRandomMp3(const std::string& word);

  // Whether `id` stood before ":" in a shown room line this session.
  bool SpokeHere(const std::string& id) const;

  // RoomHooks (the room session's greetings and spy list).
  void OnFriendEnters(const std::string& name) override;
  void SpyEyeAdd(const std::string& name) override;
  void SpyEyeRemove(const std::string& name) override;

 signals:
  void chatLine(const std::string& text);
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void message(const std::string& text);
  void spyLine(const zorbit::SpyLine& line);
  void spyUsersChanged();

 private:
  AutoReplyOptions Options() const;
  AutoReplyPeople People() const;
  void Post(const std::string& text, bool emote = false);

  SettingsHub& hub_;
  RoomPort& room_;
  // Shared with the worker asking for the monitor's text, so replacing the
  // players never pulls them from under a running question.
  std::shared_ptr<MediaPlayers> players_;
  WorkerJobs media_jobs_;
  bool media_asked_ = false;
  std::unique_ptr<AutoReplies> replies_;
  Personality personality_;
  ChatSpy spy_;
  ButtonStore buttons_;
  std::function<void(const std::string&, bool)> post_;
  std::function<std::string(const std::string&)> name_;
  std::function<void(const std::string&)> open_;
  // Lower-case senders of shown room lines (the "wb" test of a friend who
  // enters), capped.
  std::unordered_set<std::string> speakers_;
  bool spy_on_ = false;
  bool spy_all_friends_ = false;
};

}  // namespace zorbit
