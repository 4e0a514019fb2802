#pragma once
// A scripted friend: a user of the bundled server who enters a room, says
// "hi"/"wb" to somebody and posts emotes (service 168 with key 124 "2"),
// so the client's automatic replies and greetings have someone to answer.
// It speaks through the room relay like the rough roles and moves through
// the room model like any user; a script takes one step every step_ms.
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/relay/room_relay.h"
#include "devserver/room_model.h"

namespace zorbit::devserver {

inline constexpr std::string_view kFriendId = "friendly_fran";
inline constexpr std::string_view kFriendEmote = "waves at everyone in the room";

class ScriptedFriend : public QObject {
  Q_OBJECT
 public:
  ScriptedFriend(RoomModel& rooms, RoomRelay& relay, QObject* parent = nullptr);
  ~ScriptedFriend() override;

  // `id` enters `room` (true when it is there afterwards) or leaves it.
  bool Enter(std::string_view room, std::string_view id = kFriendId);
  bool Leave(std::string_view room, std::string_view id = kFriendId);
  // A room line or an emote of `id` to every client in `room`; returns how
  // many clients it reached.
  int Say(std::string_view room, std::string_view text, std::string_view id = kFriendId);
  int Emote(std::string_view room, std::string_view text, std::string_view id = kFriendId);

  // The script: enter `room`, "hi <name>", "wb <name>", then the emote,
  // one step every `step_ms` (0: one per turn of the event loop). False
  // while a script is still playing.
  bool GreetIn(std::string_view room, std::string_view name, int step_ms = 0, std::string_view id = kFriendId);
  bool Idle() const { return next_ >= steps_.size(); }

 private:
  RoomModel& rooms_;
  RoomRelay& relay_;
  QTimer timer_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
};

}  // namespace zorbit::devserver
