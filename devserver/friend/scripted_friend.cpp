/*
 * Plays a short scripted visit through the room model and the room relay. Enter and Leave move an
 * id into and out of a room, and Say and Emote send a line of kind "1" or "2". GreetIn queues four
 * steps that the timer runs one per timeout. The timer stops itself once next_ passes the last
 * step, which is also what Idle reports.
 */
#include "devserver/friend/scripted_friend.h"

namespace zorbit::devserver {

ScriptedFriend::ScriptedFriend(RoomModel& rooms, RoomRelay& relay, QObject* parent)
    : QObject(parent), rooms_(rooms), relay_(relay) {
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Checked before each step, so the timeout after the last step stops the timer instead of
    // reading past steps_.
    if (Idle()) {
      timer_.stop();
      return;
    }
    steps_[next_++]();
  });
}

ScriptedFriend::~ScriptedFriend() = default;

bool ScriptedFriend::Enter(std::string_view room, std::string_view id) {
  Occupant who;
  who.id = std::string(id);
  who.nick = std::string(id);
  // The nick is the id itself; success means the model returned a room.
  return rooms_.Join(room, who).room != nullptr;
}

bool ScriptedFriend::Leave(std::string_view room, std::string_view id) {
  const Room* r = rooms_.Find(room);
  // Fails when the id is in another room or in none, so Leave never removes it from a room it was
  // not asked about.
  if (!r || rooms_.RoomOf(id) != r) return false;
  rooms_.Leave(id);
  return true;
}

int ScriptedFriend::Say(std::string_view room, std::string_view text, std::string_view id) {
  const Room* r = rooms_.Find(room);
  // An unknown room reaches no client and returns 0.
  return r ? relay_.TellRoomLine(*r, r->name, id, text, "1") : 0;
}

int ScriptedFriend::Emote(std::string_view room, std::string_view text, std::string_view id) {
  const Room* r = rooms_.Find(room);
  return r ? relay_.TellRoomLine(*r, r->name, id, text, "2") : 0;
}

bool ScriptedFriend::GreetIn(std::string_view room_in, std::string_view name_in, int step_ms, std::string_view id_in) {
  // Refuses to replace a script that is still playing.
  if (!Idle()) return false;
  // The views are copied into strings, so the step lambdas own their text after the caller's
  // buffers are gone.
  const std::string room(room_in), name(name_in), id(id_in);
  steps_ = {
      [this, room, id] { Enter(room, id); },
      [this, room, name, id] { Say(room, "hi " + name, id); },
      [this, room, name, id] { Say(room, "wb " + name, id); },
      [this, room, id] { Emote(room, kFriendEmote, id); },
  };
  next_ = 0;
  // The first step runs on the first timeout, not during this call.
  timer_.start(step_ms);
  return true;
}

}  // namespace zorbit::devserver

#include "moc_scripted_friend.cpp"
