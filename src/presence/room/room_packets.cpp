// The room session's packet handlers: each reads one received packet of its
// protocol and turns it into the session's events.
#include <charconv>

#include "platform/file_case.h"
#include "presence/room/room_session.h"
#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

// Occurrences of `pattern` in `text`, not overlapping.
int CountPlain(std::string_view text, std::string_view pattern) {
  // Each search resumes after the previous match, so matches do not overlap: "aaaa" holds "aa"
  // twice.
  int n = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + pattern.size()))
    ++n;
  return n;
}

// Key present: the search FindField makes finds it.
bool HasKey(std::string_view payload, std::string_view key) {
  // The key is matched right after a separator, with no check of what follows it, so key "12" is
  // also found where a "129" field starts.
  std::string needle(kFieldSep);
  needle += key;
  return payload.find(needle) != std::string_view::npos;
}

// Skips leading bytes up to the space, then reads a decimal prefix: " 42x" gives 42, and text with
// no leading number gives 0.
int ToInt(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} ? value : 0;
}

// Text up to the first `stop` byte; empty when there is none.
std::string_view UpTo(std::string_view text, std::string_view stop) {
  const std::size_t at = text.find(stop);
  return at == std::string_view::npos ? std::string_view{} : text.substr(0, at);
}

// Drops everything up to and including the first `stop`; all of it when
// there is none.
std::string_view DropThrough(std::string_view text, std::string_view stop) {
  const std::size_t at = text.find(stop);
  return at == std::string_view::npos ? std::string_view{} : text.substr(at + stop.size());
}

// The text between `open` and the next `close`; empty when either is missing.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t a = text.find(open);
  if (a == std::string_view::npos) return {};
  const std::string_view rest = text.substr(a + open.size());
  const std::size_t b = rest.find(close);
  return b == std::string_view::npos ? std::string_view{} : rest.substr(0, b);
}

constexpr std::string_view kStx{"\x02", 1};

}  // namespace

// --- YMSG / DHTML ------------------------------------------------------

void RoomSession::HandleYmsgGotoReply(const std::string& packet) {
  // key(3) FieldSep value FieldSep key FieldSep value
  std::string_view p = std::string_view(packet).substr(std::min(packet.size(), kYmsgHeaderSize));
  // After the header, skips the 3-byte first key; the reply is read only when a separator follows
  // it.
  p = p.substr(std::min<std::size_t>(3, p.size()));
  if (p.substr(0, kFieldSep.size()) == kFieldSep) {
    p.remove_prefix(kFieldSep.size());
    p = DropThrough(p, kFieldSep);  // first value
    p = DropThrough(p, kFieldSep);  // second key
    // The second value runs to the next separator or to the end, and a value starting with "11"
    // reports the user offline.
    const std::string_view second = p.substr(0, p.find(kFieldSep));
    if (second.substr(0, 2) == "11") view_.ChatLine("User Is Not Online....");
  }
  // The chat view is scrolled whatever the reply held.
  view_.ChatScrollToEnd();
}

void RoomSession::ParseUserList(std::string_view payload) {
  // Records start at every FieldSep "109" and run to the next one.
  std::string start(kFieldSep);
  start += "109";
  // Each record is the text from one FieldSep "109" up to the next, so the fields read below
  // belong to that occupant only.
  std::size_t at = payload.find(start);
  while (at != std::string_view::npos) {
    const std::size_t next = payload.find(start, at + start.size());
    const std::string_view record =
        payload.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    at = next;
    // Records with an empty name get no user data but still reach AddOccupant.
    const std::string name(CutName(FindFieldView(record, "109")));
    if (!name.empty()) {
      TUserData2& rec = users_.Record(name);
      rec.location = FindFieldView(record, "142");
      rec.nick = FindFieldView(record, "141");
      rec.age = FindFieldView(record, "110");
      // Attributes are cut to kAttributesStored characters.
      rec.attributes = FindFieldView(record, "113").substr(0, kAttributesStored);
    }
    AddOccupant(name);
  }
  ShowCount("Users In Room: ");
}

void RoomSession::HandleRefusal(std::string_view key114) {
  // Only the first two characters of key 114 decide. "-3" reports a full room and offers knocking,
  // while "11" and "32" show nothing.
  const std::string code(key114.substr(0, 2));
  if (code == "-1") {
    view_.ChatLine("Room Denied " + code);
  } else if (code == "-3") {
    view_.ChatLine("Room Full" + code);
    OfferKnock();
  } else if (code == "16") {
    view_.ChatLine("You are already in the room: " + code);
  } else if (code == "11" || code == "32") {
    // Nothing shown.
  } else {
    view_.ChatLine("Error Code unkown: " + code);
  }
}

void RoomSession::HandleYmsgRoom(const std::string& packet) {
  const std::string payload = YmsgPrefixedPayload(packet);
  std::string occupant_mark(kFieldSep);
  occupant_mark += "109";
  occupant_mark += kFieldSep;
  // n counts complete FieldSep "109" FieldSep marks, one per occupant in this packet, and it
  // selects among the cases below.
  const int n = CountPlain(payload, occupant_mark);

  const std::string topic = FindField(payload, "105");
  const std::string room_space = FindField(payload, "129");
  // This key 104 room becomes CurrentRoom for every packet, and it is empty when the key is
  // absent; case 4.1 then requires it to be non-empty.
  const std::string room(CutName(FindFieldView(payload, "104")));
  const std::string vcauth = FindField(payload, "130");
  const std::string cam = FindField(payload, "61");

  // 1.
  state_.CurrentRoom = room;
  if (!vcauth.empty()) view_.SetExpDetail("VCAUTH", vcauth);
  if (!cam.empty()) view_.SetExpDetail("Cam", cam);

  // 2. A room-entered reply.
  if (n > 0 && HasKey(payload, "129") && HasKey(payload, "126") && !room.empty()) {
    // An entered reply needs occupants, keys 129 and 126 and a room name. Key 108 holds the
    // server's count, shown after n, as in "(Room Count: 20/35)".
    state_.ServerRoomCount = ToInt(FindFieldView(payload, "108"));
    view_.SetExpDetail("RMSPACE", room_space);
    RoomEntry entry;
    entry.room = room;
    entry.line = "You are now in: " + room + " (Room Count: " + std::to_string(n) + "/" +
                 std::to_string(state_.ServerRoomCount) + ")";
    entry.topic = topic;
    HandleRoomJoined(entry, [&] { ParseUserList(payload); });
    return;
  }
  // 3. More of the occupant list.
  if (state_.UserCount < state_.ServerRoomCount && n > 1) {
    // Reached when fewer users are listed than the server counted and this packet names more than
    // one, so the packet only appends to the list.
    ParseUserList(payload);
    return;
  }
  // 4.1 One user joined.
  if (!state_.CurrentRoom.empty() && n == 1 && !HasKey(payload, "126")) {
    // A lone occupant without key 126 is a join; its data is stored with the current room.
    const std::string user(CutName(FindFieldView(payload, "109")));
    if (!user.empty()) {
      TUserData2& rec = users_.Record(user);
      rec.location = FindFieldView(payload, "142");
      rec.nick = FindFieldView(payload, "141");
      rec.age = FindFieldView(payload, "110");
      rec.attributes = FindFieldView(payload, "113").substr(0, kAttributesStored);
      rec.room = state_.CurrentRoom;
    }
    HandleUserJoined(state_.CurrentRoom, user);
  }
  // 4.2 A refusal.
  if (HasKey(payload, "114")) HandleRefusal(FindFieldView(payload, "114"));
  // 4.3
  view_.ChatScrollToEnd();
}

void RoomSession::HandleYmsgUserLeft(const std::string& packet) {
  const std::string payload = YmsgPrefixedPayload(packet);
  // Key 109 names the user who left.
  HandleUserLeft(FindFieldView(payload, "109"));
}

// --- YCHT --------------------------------------------------------------

void RoomSession::HandleYchtLoggedIn(const std::string& /*packet*/) {
  // Asks to join the room held in CurrentRoom and marks the session as in a room.
  RequestJoinRoom(state_.CurrentRoom);
  state_.InRoom = true;
}

void RoomSession::HandleYchtRoom(const std::string& packet) {
  const std::string_view payload = YchtPayload(packet);
  const std::vector<std::string> fields = SplitYchtPayload(payload);
  // Fields are numbered from 1, and a number outside the split gives an empty view.
  auto field = [&](std::size_t number) -> std::string_view {
    return number >= 1 && number <= fields.size() ? std::string_view(fields[number - 1])
                                                  : std::string_view{};
  };
  const std::string room(CutName(field(1)));
  state_.CurrentRoom = room;
  const std::string_view data = field(3);
  // The trimmed vcauth decides whether it is shown, but the untrimmed text is what gets stored.
  const std::string vcauth = TrimText(Between(data, "vcauth=", "&.rm"));
  if (!vcauth.empty()) view_.SetExpDetail("VCAUTH", std::string(Between(data, "vcauth=", "&.rm")));
  if (const std::size_t at = data.find("rmspace"); at != std::string_view::npos) {
    // Skips the 7 characters of "rmspace" itself and stores whatever follows, unless it is blank.
    const std::string_view space = data.substr(at + 7);
    if (!IsBlank(space)) view_.SetExpDetail("RMSPACE", std::string(space));
  }
  // Field 5 up to the first STX byte gives the first name.
  const std::string first(CutName(UpTo(field(5), kStx)));

  // A blank field 3 marks a single join, and the own id is not announced.
  if (IsBlank(data)) {
    // One user joined.
    if (!EqualsIgnoreCase(first, OwnId())) HandleUserJoined(state_.CurrentRoom, first);
    return;
  }

  RoomEntry entry;
  entry.room = room;
  entry.line = "You are now in: " + room;
  entry.topic = std::string(field(2));
  HandleRoomJoined(entry, [&] {
    // Inside the join callback, the first name is added once (to the ignored list when it is
    // ignored), counted, and bound to the room.
    if (!IsBlank(first) && !InMainList(first) && !InIgnoredList(first)) {
      AddToList(IsIgnored(first) ? UserListId::kIgnored : UserListId::kMain, first);
      ++state_.UserCount;
      users_.Record(first).room = room;
    }
    ShowCount("Users In Room: ");
  });

  // The occupant walk over the text from field 4 on.
  std::string_view r2 = SkipFieldsView(payload, 3);
  r2 = r2.substr(std::min<std::size_t>(3, r2.size()));
  std::string_view name = UpTo(r2, kStx);
  r2 = DropThrough(r2, kStx);
  r2 = r2.substr(std::min<std::size_t>(1, r2.size()));
  // The loop below runs count + 1 times with one AddOccupant per turn, the first for the name read
  // above. The enter command is posted only when count is at least 1.
  const int count = CountPlain(r2, std::string_view(" \x01", 2));
  r2 = DropThrough(r2, std::string_view("\x02 ", 2));
  for (int i = 0; i <= count; ++i) {
    AddOccupant(name);
    ShowCount("Users In Room: ");
    // Each turn reads the next name up to STX, then drops through two markers to reach the
    // following one.
    name = UpTo(r2, kStx);
    r2 = DropThrough(r2, std::string_view("\x02" "0", 2));
    r2 = DropThrough(r2, std::string_view("\x02 ", 2));
  }
  // The enter command.
  if (options_.commandOnEnterOn && count >= 1) PostEnterCommand(false);
}

void RoomSession::HandleYchtUserLeft(const std::string& packet) {
  const std::vector<std::string> fields = SplitYchtPayload(YchtPayload(packet));
  // The first field names the user who left; a packet with no fields gives an empty name.
  HandleUserLeft(fields.empty() ? std::string_view{} : std::string_view(fields[0]));
}

// --- CRVN --------------------------------------------------------------

void RoomSession::HandleCrvnRoomEntered(const std::string& packet) {
  // Keys 104, 256 and 257 give the room, the server population and a comma-separated occupant
  // list.
  const CrvnPairs pairs(CrvnPayload(packet));
  const std::string room(CutName(pairs.Get("104")));
  const std::string population = pairs.Get("256");
  const std::string occupants = pairs.Get("257");
  RoomEntry entry;
  entry.room = room;
  entry.line = "You are now in: " + room + " (Server R/Count: " + population + ")";
  // No list callback is passed, so the occupants are added after HandleRoomJoined returns.
  HandleRoomJoined(entry, {});
  std::string_view rest = occupants;
  while (true) {
    const std::size_t comma = rest.find(',');
    // Every comma-separated item is added, empty ones too: an empty key 257 gives one empty name,
    // and "a,b," gives a, b and an empty one.
    AddOccupant(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  ShowCount("Users In Room: ");
  // InRoom is set only after the whole list has been added.
  state_.InRoom = true;
}

void RoomSession::HandleCrvnUserJoined(const std::string& packet) {
  const CrvnPairs pairs(CrvnPayload(packet));
  // Key 32 is the joining user and key 104 the room.
  const std::string user = pairs.Get("32");
  const std::string room = pairs.Get("104");
  HandleUserJoined(room, user);
}

void RoomSession::HandleCrvnUserLeft(const std::string& packet) {
  HandleUserLeft(CrvnPacketField(packet, "32"));
}

}  // namespace zorbit
