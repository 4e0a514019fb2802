#pragma once
// The room session as a subsystem of the running client: owns the room
// session and its user table, fills the dispatcher slots of room events and
// room chat lines, adds the room's links to the incoming-line chain, applies
// the room options live, and reports through signals that the main window's
// user lists, status bar and chat display bind to.
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chat_text/incoming_line_chain.h"
#include "platform/status_tone.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "presence/room/user_speaker_record.h"

namespace zorbit {

class ChatLog;
class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class SettingsHub;

// YMSG and DHTML service 168: 109 sender (trimmed), 104 room, 117 text,
// 124 kind ("2" and "3" are emotes). Nothing for a packet too short to
// hold a header.
std::optional<IncomingLine> ReadYmsgRoomLine(std::string_view packet);
// CRVN command 33: 31 sender, 104 room, 41 text.
std::optional<IncomingLine> ReadCrvnRoomLine(std::string_view packet);

class RoomSubsystem : public QObject, public RoomPort, private RoomView, private RoomSender, private RoomHooks {
  Q_OBJECT
 public:
  RoomSubsystem(SettingsHub& hub, ConnectionManager& connections, QObject* parent = nullptr);
  ~RoomSubsystem() override;

  RoomSession& session() override { return room_; }
  const RoomSession& session() const override { return room_; }

  // The room handlers and the room chat lines (into `chain`); the room's
  // checks of a chat line, logged to `log`.
  void Install(Dispatcher& dispatcher, IncomingLineChain& chain, ChatLog& log);
  // "follow any leaver" (a check item).
  void RegisterCommands(CommandRegistry& commands);

  // Asks to join `room` (an empty name does nothing).
  void JoinRoom(const std::string& room) override;
  int UserCount() const { return room_.state().UserCount; }

  // What the room session asks of other subsystems.
  void SetPoster(std::function<void(const std::string&, RoomPostStyle)> post) { post_ = std::move(post); }
  // "Clone Users Fade": a user's effect tag becomes the own outgoing effect.
  void SetEffectCloner(std::function<void(const std::string&)> clone) { clone_ = std::move(clone); }
  // The protection filters answer the room session's filter questions
  // (enter/leave filters, clone checks, the filter log, ignoring); nullptr
  // keeps the do-nothing answers.
  void SetFilters(RoomHooks* filters) override { filters_ = filters ? filters : &no_filters_; }
  // The automatic greetings and the spy list answer the room's greeting
  // hooks; nullptr keeps the do-nothing answers.
  void SetGreeter(RoomHooks* greeter) { greeter_ = greeter ? greeter : &no_filters_; }
  // The voice conference answers the room's voice hooks; nullptr keeps
  // the do-nothing answers.
  void SetVoice(RoomHooks* voice) override { voice_ = voice ? voice : &no_filters_; }
  // Where the room-entered handlers' "Exp Details" values go.
  void SetExpDetailSink(std::function<void(const std::string&, const std::string&)> sink) override {
    exp_details_ = std::move(sink);
  }
  // The room's enter command goes through the typed commands; what it
  // hands back is posted.
  void SetCommandRunner(std::function<std::string(const std::string&)> run) { run_command_ = std::move(run); }
  // A user put in the main list on entering ("Auto Retrieve" fetches the
  // profile picture).
  void SetProfileRetriever(std::function<void(const std::string&)> retrieve) { retrieve_ = std::move(retrieve); }
  // A modal yes/no question (the knock offer); "no" until a window answers.
  void SetQuestioner(std::function<bool(const std::string&)> ask) { ask_ = std::move(ask); }

 signals:
  void chatWrite(const std::string& text, zorbit::ChatStyle style);
  void chatNewLine();
  void chatLine(const std::string& text);
  void scrollToEnd();
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void captionChanged(const std::string& caption);
  void message(const std::string& text);
  void userListCleared();
  void userListAdded(zorbit::UserListId list, const std::string& name);
  void userListRemoved(zorbit::UserListId list, const std::string& name);
  void userListHeader(const std::string& text);
  void userListItemChanged(const std::string& name);
  void userStatsCleared();
  void userStatsRemoved(const std::string& name);
  // Whether the user is in a room (after every room event and join).
  void inRoomChanged(bool in_room);
  // The room really entered changed (the own record's room).
  void roomEntered(const QString& room);

 private:
  void AfterRoomEvent(const std::string& room_before);
  void AddLinks(IncomingLineChain& chain, ChatLog& log);

  // RoomView.
  void ChatWrite(const std::string& text, ChatStyle style) override { emit chatWrite(text, style); }
  void ChatNewLine() override { emit chatNewLine(); }
  void ChatLine(const std::string& text) override { emit chatLine(text); }
  void ChatScrollToEnd() override { emit scrollToEnd(); }
  void SetStatusText(const std::string& text, StatusTone tone) override { emit statusText(text, tone); }
  void SetCaption(const std::string& caption) override { emit captionChanged(caption); }
  bool AskYesNo(const std::string& question) override { return ask_ && ask_(question); }
  void ShowMessage(const std::string& text) override { emit message(text); }
  void SetExpDetail(const std::string& box, const std::string& value) override {
    if (exp_details_) exp_details_(box, value);
  }
  void SetLoginRoomBox(const std::string& room) override;
  void UserListClear() override { emit userListCleared(); }
  void UserListAdd(UserListId list, const std::string& name) override { emit userListAdded(list, name); }
  void UserListRemove(UserListId list, const std::string& name) override {
    emit userListRemoved(list, name);
  }
  void UserListSetHeader(const std::string& text) override { emit userListHeader(text); }
  void UserListUpdateItem(const std::string& name) override { emit userListItemChanged(name); }
  void UserStatsClear() override { emit userStatsCleared(); }
  void UserStatsRemove(const std::string& name) override { emit userStatsRemoved(name); }

  // RoomSender.
  PacketContext Context() const override;
  void SendPacket(const std::string& packet) override;

  // RoomHooks (the subsystems not built yet keep the do-nothing answers).
  bool SmartEnterFilterBlocks(const std::string& name) override { return filters_->SmartEnterFilterBlocks(name); }
  bool SmartLeaveFilterBlocks(const std::string& name) override { return filters_->SmartLeaveFilterBlocks(name); }
  int NameSimilarity(const std::string& a, const std::string& b) override { return filters_->NameSimilarity(a, b); }
  void CloneScan(const std::string& name) override { filters_->CloneScan(name); }
  void LogFiltered(const std::string& text) override { filters_->LogFiltered(text); }
  void ClearRoomFilterBuffers() override { filters_->ClearRoomFilterBuffers(); }
  void IgnoreUser(const std::string& name) override { filters_->IgnoreUser(name); }
  void OnFriendEnters(const std::string& name) override { greeter_->OnFriendEnters(name); }
  void SpyEyeAdd(const std::string& name) override { greeter_->SpyEyeAdd(name); }
  void SpyEyeRemove(const std::string& name) override { greeter_->SpyEyeRemove(name); }
  void PostToRoom(const std::string& text, RoomPostStyle style) override {
    if (post_ && !text.empty()) post_(text, style);
  }
  std::string RunCommand(const std::string& line) override { return run_command_ ? run_command_(line) : std::string(); }
  void UseOutgoingEffectTag(const std::string& tag) override {
    if (clone_) clone_(tag);
  }
  void AutoRetrieveProfile(const std::string& name) override {
    if (retrieve_) retrieve_(name);
  }
  bool VoiceActive() override { return voice_->VoiceActive(); }
  void RestartVoice(const std::string& room) override { voice_->RestartVoice(room); }
  bool InVoice(const std::string& name) override { return voice_->InVoice(name); }
  void VoiceMute(const std::string& name) override { voice_->VoiceMute(name); }

  SettingsHub& hub_;
  ConnectionManager& connections_;
  RoomSession room_;
  RoomHooks no_filters_;
  RoomHooks* filters_ = &no_filters_;
  RoomHooks* greeter_ = &no_filters_;
  RoomHooks* voice_ = &no_filters_;
  std::function<void(const std::string&, const std::string&)> exp_details_;
  std::function<void(const std::string&, RoomPostStyle)> post_;
  std::function<bool(const std::string&)> ask_;
  std::function<void(const std::string&)> clone_;
  std::function<void(const std::string&)> retrieve_;
  std::function<std::string(const std::string&)> run_command_;
  // The record the decoder writes the current line's sender into.
  std::optional<UserSpeakerRecord> speaker_;
};

}  // namespace zorbit
