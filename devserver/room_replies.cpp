/*
 * Builds the YMSG room packets the bundled server sends, each through one YmsgWriter at version
 * kV12 that gathers key/value pairs and is closed with Finish. Writer fixes the service, status
 * and session for every builder. Record appends one occupant's five pairs in a fixed order, so the
 * room-entered and user-joined packets describe a person the same way.
 */
#include "devserver/room_replies.h"

#include "devserver/ymsg_status.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
namespace {

constexpr int kGotoUser = 151;
constexpr int kJoinRoom = 152;
constexpr int kLeaveRoom = 155;
constexpr int kRoomMessage = 168;

// An empty session becomes four zero bytes, so every packet carries a four-byte session field;
// BuildRelayedRoomLine always passes none.
YmsgWriter Writer(int service, std::string_view status, std::string_view session) {
  return YmsgWriter(kV12, static_cast<YmsgService>(service), status,
                    session.empty() ? std::string_view("\0\0\0\0", 4) : session);
}

void Record(YmsgWriter& w, const Occupant& o) {
  w.Pair("109", o.id).Pair("141", o.nick).Pair("142", o.location).Pair("110", o.age).Pair("113", o.attributes);
}

}  // namespace

std::string BuildRoomEntered(const Room& room, std::string_view session) {
  YmsgWriter w = Writer(kJoinRoom, kStatusOne, session);
  w.Pair("104", room.name)
      .Pair("105", room.topic)
      .Pair("108", std::to_string(RoomModel::kCapacity))
      .Pair("129", room.space)
      .Pair("130", room.voice_auth)
      .Pair("61", room.cam_key)
      .Pair("126", "328704")
      .Pair("128", "1600")
      .Pair("13", "1");
  // Records follow the room pairs with no count before them, one five-pair group per occupant; an
  // empty room sends no records.
  for (const Occupant& o : room.occupants) Record(w, o);
  return w.Finish();
}

std::string BuildUserJoined(const Room& room, const Occupant& who, std::string_view session) {
  YmsgWriter w = Writer(kJoinRoom, kStatusOne, session);
  w.Pair("104", room.name);
  Record(w, who);
  return w.Finish();
}

std::string BuildUserLeft(const Room& room, std::string_view id, std::string_view session) {
  YmsgWriter w = Writer(kLeaveRoom, kStatusOne, session);
  w.Pair("104", room.name).Pair("109", id);
  return w.Finish();
}

std::string BuildJoinRefused(std::string_view room, std::string_view code, std::string_view session) {
  YmsgWriter w = Writer(kJoinRoom, kStatusRefused, session);
  // The echoed name is cut to RoomModel::kMaxNameBytes bytes, so an overlong requested name cannot
  // grow the refusal.
  w.Pair("104", room.substr(0, RoomModel::kMaxNameBytes)).Pair("114", code);
  return w.Finish();
}

std::string BuildGotoRefused(std::string_view user, std::string_view code, std::string_view session) {
  YmsgWriter w = Writer(kGotoUser, kStatusRefused, session);
  w.Pair("109", user.substr(0, RoomModel::kMaxNameBytes)).Pair("114", code);
  return w.Finish();
}

std::string BuildRelayedRoomLine(std::string_view room, std::string_view sender,
                                 std::string_view text, std::string_view kind) {
  YmsgWriter w = Writer(kRoomMessage, kStatusOne, {});
  w.Pair("109", sender).Pair("104", room).Pair("117", text).Pair("124", kind);
  return w.Finish();
}

}  // namespace zorbit::devserver
