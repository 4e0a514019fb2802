/*
 * Builds the YCHT packets the server sends, each a kYchtV17D packet from BuildYchtPacket with its
 * fields joined by the separator. Every outside text passes through Clean and every user name
 * through Name, so no value can shift the field layout or the occupant walk that reads the
 * room-entered reply.
 */
#include "devserver/ycht/ycht_replies.h"

#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"

namespace zorbit::devserver::ycht {
namespace {

// The separator goes between fields, not after the last one: {"a", "b"} gives a, FieldSep, b.
std::string Fields(std::initializer_list<std::string_view> fields) {
  std::string out;
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) out += kFieldSep;
    first = false;
    out += f;
  }
  return out;
}

// Field values never carry the separator or the occupant markers.
std::string Clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The separator is two bytes, so i steps once here and once more in the loop to skip both.
    if (text.substr(i).starts_with(kFieldSep)) {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Does what Clean does, and also drops the 0x01 and 0x02 occupant markers.
std::string Name(std::string_view id) {
  std::string out;
  for (char c : Clean(id))
    if (c != '\x01' && c != '\x02') out.push_back(c);
  return out;
}

}  // namespace

std::string BuildYchtLoggedIn(std::string_view id) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kLogin, Name(id));
}

std::string BuildYchtLoggedOff() { return BuildYchtPacket(kYchtV17D, YchtCommand::kLogoff, ""); }

std::string YchtRoomEnteredPayload(const Room& room) {
  std::string field4 = "001";
  std::string field5;
  bool first = true;
  for (const Occupant& o : room.occupants) {
    const std::string name = Name(o.id);
    // An id made only of removed bytes is left out, and the next occupant then counts as the
    // first.
    if (name.empty()) continue;
    if (first) {
      // The literals are split because "\x020" would read as a single hex escape. With occupants a
      // and b, field 4 is 001 a 02 0 02 space, then b 02 0 space 01 02 space, and field 5 is a 02.
      field4 += name + "\x02" "0" "\x02 ";
      field5 = name + "\x02";
      first = false;
    } else {
      field4 += name + "\x02" "0 \x01\x02 ";
    }
  }
  return Fields({Clean(room.name), Clean(room.topic), "rmspace" + Clean(room.space), field4, field5});
}

std::string BuildYchtRoomEntered(const Room& room) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kJoinRoom, YchtRoomEnteredPayload(room));
}

std::string BuildYchtUserJoined(const Room& room, std::string_view id) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kJoinRoom,
                         Fields({Clean(room.name), "", "", "", Name(id) + "\x02"}));
}

std::string BuildYchtUserLeft(std::string_view id) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kUserLeft, Name(id));
}

std::string BuildYchtRoomLine(std::string_view room, std::string_view sender, std::string_view text, bool emote) {
  return BuildYchtPacket(kYchtV17D, emote ? YchtCommand::kRoomEmote : YchtCommand::kRoomMessage,
                         Fields({Clean(room), Name(sender), Clean(text)}));
}

std::string BuildYchtPm(std::string_view from, std::string_view to, std::string_view text) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kPrivateMessage, Fields({Name(from), Name(to), Clean(text)}));
}

}  // namespace zorbit::devserver::ycht
