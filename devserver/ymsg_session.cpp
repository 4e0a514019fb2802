#include "devserver/ymsg_session.h"

#include <QRandomGenerator>

#include "devserver/room_replies.h"
#include "devserver/web_cookies.h"
#include "devserver/ymsg_status.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/packet_frame.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
namespace {

constexpr std::string_view kMagic = "YMSG";

std::string RandomText(std::size_t n) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(kAlphabet[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kAlphabet - 1))]);
  }
  return out;
}

// Four session bytes, none of them zero (the client treats four zero bytes
// as "no session").
std::string RandomSession() {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(QRandomGenerator::global()->bounded(1, 256)));
  return out;
}

}  // namespace

YmsgSession::YmsgSession(ChatPort port, const Accounts& accounts, RoomModel& rooms)
    : port_(port), accounts_(accounts), rooms_(rooms) {}

YmsgSession::~YmsgSession() {
  if (!id_.empty()) rooms_.Leave(id_);
}

std::string YmsgSession::Feed(std::string_view bytes) {
  in_.append(bytes);
  std::string out;
  while (!in_.empty()) {
    const Frame frame = NextFrame(WireProtocol::kYmsg, in_);
    if (frame.status == FrameStatus::kWhole) {
      out += Handle(std::string_view(in_).substr(0, frame.length));
      in_.erase(0, frame.length);
      continue;
    }
    if (frame.status == FrameStatus::kNeedMore) break;
    // Fewer bytes than a header start, still a possible beginning of "YMSG":
    // wait for more.
    const std::size_t head = std::min(in_.size(), kMagic.size());
    if (in_.size() < kYmsgHeaderSize && in_.compare(0, head, kMagic.substr(0, head)) == 0) break;
    // Not a packet: skip to the next magic, keeping a tail that may begin one.
    const std::size_t next = in_.find(kMagic, 1);
    if (next == std::string::npos) {
      in_.erase(0, in_.size() > 3 ? in_.size() - 3 : 0);
      if (in_.find('Y') == std::string::npos) in_.clear();
      break;
    }
    in_.erase(0, next);
  }
  return out;
}

std::string YmsgSession::Packet(
    int service, std::string_view status,
    const std::initializer_list<std::pair<std::string_view, std::string_view>>& pairs) const {
  YmsgWriter writer(kV12, static_cast<YmsgService>(service), status,
                    session_.empty() ? std::string(4, '\0') : session_);
  for (const auto& [key, value] : pairs) writer.Pair(key, value);
  return writer.Finish();
}

std::string YmsgSession::Handle(std::string_view packet) {
  const auto header = ParseYmsgHeader(packet);
  if (!header) return {};
  const YmsgPairs pairs(packet.substr(kYmsgHeaderSize));
  switch (header->service) {
    case kLoginRequest:
      return port_ == ChatPort::kMessenger ? OnLoginRequest(pairs) : std::string{};
    case kLoginResponse:
      return port_ == ChatPort::kMessenger ? OnLoginResponse(pairs) : std::string{};
    case kWebLogin:
      return port_ == ChatPort::kDhtml ? OnWebLogin(pairs) : std::string{};
    case kChatOnline:
      return OnChatOnline();
    case kJoinRoom:
      return id_.empty() ? std::string{} : OnJoinRoom(pairs.Find("104"));
    case kGotoUser:
      return OnGotoUser(pairs);
    case kChatLogoff:
      if (!id_.empty()) rooms_.Leave(id_);
      return {};
    case kRoomMessage:
      OnRoomMessage(pairs);
      return {};
    case kMessage:
    case kMessageAlt:
      if (!id_.empty() && on_private_message_) on_private_message_(*this, pairs.Find("5"), pairs.Find("14"));
      return {};
    case kNotify:
      OnNotify(pairs);
      return {};
    case kRoomInvite:
      if (!id_.empty() && on_invite_) on_invite_(*this, pairs.Find("118"), pairs.Find("104"), pairs.Find("117"));
      return {};
    case kCreateRoom:
      return id_.empty() ? std::string{} : OnCreateRoom(pairs);
    case kAddBuddy:
    case kRemoveBuddy:
    case kBuddyList:
      return !id_.empty() && on_buddy_ ? on_buddy_(*this, header->service, pairs) : std::string{};
    case kWebcam:
    case kWebcamInvite:
      return !id_.empty() && on_webcam_ ? on_webcam_(*this, header->service, pairs) : std::string{};
    default:
      return {};  // keep-alives and everything not played yet
  }
}

std::string YmsgSession::OnLoginRequest(const YmsgPairs& pairs) {
  pending_id_ = LowerAscii(pairs.Find("1").substr(0, Accounts::kMaxFieldBytes));
  challenge_ = RandomText(24);
  session_ = RandomSession();
  // The challenge is not the first pair: the client looks it up in the whole
  // packet, where the first pair has no separator in front.
  return Packet(kLoginRequest, kStatusOne, {{"1", pending_id_}, {"94", challenge_}, {"13", "2"}});
}

std::string YmsgSession::OnLoginResponse(const YmsgPairs& pairs) {
  const std::string id = LowerAscii(pairs.Find("0"));
  const std::string_view result1 = pairs.Find("6");
  const std::string_view result2 = pairs.Find("96");
  const auto password = accounts_.PasswordOf(id);
  bool good = password.has_value() && !challenge_.empty() && id == pending_id_;
  if (good) {
    const auto expected = cryptlib::ComputeThornfield(id, *password, challenge_);
    good = expected.result1 == result1 && expected.result2 == result2;
  }
  challenge_.clear();  // one response per challenge
  if (!good) return Refusal();
  if (const auto page = accounts_.UnlockPageOf(id)) {
    // The account-locked answer: "http" as the first value, the unlock page
    // as the next field.
    return Packet(kLoginResponse, kStatusRefused, {{"1", "http"}, {*page, "0"}});
  }
  id_ = id;
  session_ = RandomSession();
  // The first service 1 completes the login; the buddy list and the
  // buddies online follow (when a buddy relay is attached).
  std::string reply = Packet(kBuddiesOnline, kStatusZero, {{"0", id_}, {"1", id_}});
  if (on_login_) reply += on_login_(*this);
  return reply;
}

std::string YmsgSession::OnWebLogin(const YmsgPairs& pairs) {
  const std::string id = LowerAscii(pairs.Find("0"));
  const std::string vouched = VerifyCookie(accounts_, pairs.Find("6"));
  if (vouched.empty() || vouched != id) return Refusal();
  id_ = vouched;
  session_ = RandomSession();
  std::string reply = Packet(kWebLogin, kStatusOne, {{"0", id_}, {"1", id_}});
  if (on_login_) reply += on_login_(*this);
  return reply;
}

std::string YmsgSession::OnChatOnline() {
  if (id_.empty()) return {};
  return Packet(kChatOnline, kStatusOne, {{"1", id_}, {"109", id_}});
}

std::string YmsgSession::OnJoinRoom(std::string_view room) {
  Occupant me;
  me.id = id_;
  me.nick = id_;
  const JoinResult joined = rooms_.Join(room, me);
  // The room-entered reply, then the joiner's own join notice as the room's
  // other members get it: the client starts its own entry actions (the
  // enter message and command) on seeing itself join.
  if (joined.room) return BuildRoomEntered(*joined.room, session_) + BuildUserJoined(*joined.room, me, session_);
  const std::string_view code = joined.refusal == JoinRefusal::kFull ? kCodeFull : kCodeDenied;
  return BuildJoinRefused(room, code, session_);
}

std::string YmsgSession::OnGotoUser(const YmsgPairs& pairs) {
  if (id_.empty()) return {};
  const std::string_view target = pairs.Find("109");
  const Room* there = rooms_.RoomOf(target);
  // Nobody in a room by that name (offline, or the asker itself): the
  // client shows "User Is Not Online....".
  if (!there || LowerAscii(target) == id_) return BuildGotoRefused(target, kCodeNotOnline, session_);
  if (rooms_.RoomOf(id_) == there) return BuildJoinRefused(there->name, kCodeAlreadyIn, session_);
  // Taken there as by a join: a room that wants knocking still does.
  const std::string name = there->name;
  return OnJoinRoom(name);
}

void YmsgSession::OnRoomMessage(const YmsgPairs& pairs) {
  if (id_.empty() || !on_room_line_) return;
  on_room_line_(*this, pairs.Find("117"), pairs.Find("124") == "2" ? "2" : "1");
}

void YmsgSession::OnNotify(const YmsgPairs& pairs) {
  // Only typing notices; the other kinds (games) are not played.
  if (id_.empty() || !on_typing_ || pairs.Find("49") != "TYPING") return;
  on_typing_(*this, pairs.Find("5"), pairs.Find("13"));
}

// A created room is "<name>:1" unless its name already ends in an
// instance number; it is made with its welcome text and entered as by a
// join (the room-entered reply, then the own join notice).
std::string YmsgSession::OnCreateRoom(const YmsgPairs& pairs) {
  std::string room(pairs.Find("104"));
  const std::size_t colon = room.rfind(':');
  const bool numbered = colon != std::string::npos && colon + 1 < room.size() &&
                        room.find_first_not_of("0123456789", colon + 1) == std::string::npos;
  if (!numbered) room += ":1";
  if (room.size() > RoomModel::kMaxNameBytes || room.size() <= 2) return BuildJoinRefused(room, kCodeDenied, session_);
  if (!rooms_.Find(room)) rooms_.AddRoom(room, pairs.Find("105"));
  std::string reply = OnJoinRoom(room);
  if (on_create_room_ && rooms_.RoomOf(id_) == rooms_.Find(room)) {
    on_create_room_(*this, pairs.Find("128"), room, pairs.Find("126") == "4");
  }
  return reply;
}

std::string YmsgSession::Refusal() const {
  // No key 20 and no web address: the client reads "wrong password".
  return Packet(kLoginResponse, kStatusRefused, {{"66", "3"}});
}

}  // namespace zorbit::devserver
