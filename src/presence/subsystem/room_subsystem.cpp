#include "presence/subsystem/room_subsystem.h"

#include "chat_text/chat_log.h"
#include "chat_text/text_helpers.h"
#include "platform/file_case.h"
#include "presence/room/room_options_settings.h"
#include "presence/room/user_speaker_record.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/login/login_session.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

bool SameId(std::string_view a, std::string_view b) {
  return LoginId(std::string(a), ConnectionMode::kYmsg) == LoginId(std::string(b), ConnectionMode::kYmsg);
}

}  // namespace

std::optional<IncomingLine> ReadYmsgRoomLine(std::string_view packet) {
  if (!ParseYmsgHeader(packet)) return std::nullopt;
  const std::string payload = YmsgPrefixedPayload(packet);
  IncomingLine line;
  line.sender = TrimText(CutName(FindField(payload, "109")));
  line.place = FindField(payload, "104");
  line.text = FindField(payload, "117");
  const std::string kind = FindField(payload, "124");
  line.emote = kind == "2" || kind == "3";
  return line;
}

std::optional<IncomingLine> ReadCrvnRoomLine(std::string_view packet) {
  if (!ParseCrvnHeader(packet)) return std::nullopt;
  const CrvnPairs pairs(CrvnPayload(packet));
  IncomingLine line;
  line.sender = TrimText(CutName(pairs.Get("31")));
  line.place = pairs.Get("104");
  line.text = pairs.Get("41");
  line.mode = static_cast<int>(ConnectionMode::kCrvn);
  return line;
}

RoomSubsystem::RoomSubsystem(SettingsHub& hub, ConnectionManager& connections, QObject* parent)
    : QObject(parent),
      hub_(hub),
      connections_(connections),
      room_(static_cast<RoomView&>(*this), static_cast<RoomSender&>(*this), hub.lists()) {
  room_.SetHooks(static_cast<RoomHooks*>(this));
  hub_.Subscribe(this, SettingsGroup::kRoom, [this] { room_.SetOptions(RoomOptionsFromSettings(hub_.settings())); });
}

RoomSubsystem::~RoomSubsystem() { room_.SetHooks(nullptr); }

void RoomSubsystem::Install(Dispatcher& dispatcher, IncomingLineChain& chain, ChatLog& log) {
  using S = HandlerSlot;
  // A room handler, then the shell learns whether the user is in a room.
  auto room = [this](void (RoomSession::*handler)(const std::string&)) {
    return [this, handler](std::string_view p) {
      const std::string before = room_.OwnRoom();
      (room_.*handler)(std::string(p));
      AfterRoomEvent(before);
    };
  };
  dispatcher.SetSlot(S::kGotoUserReply, room(&RoomSession::HandleYmsgGotoReply));
  dispatcher.SetSlot(S::kRoomEvent, room(&RoomSession::HandleYmsgRoom));
  dispatcher.SetSlot(S::kUserLeft, room(&RoomSession::HandleYmsgUserLeft));
  dispatcher.SetSlot(S::kYchtLoggedIn, room(&RoomSession::HandleYchtLoggedIn));
  dispatcher.SetSlot(S::kYchtRoomEvent, room(&RoomSession::HandleYchtRoom));
  dispatcher.SetSlot(S::kYchtUserLeft, room(&RoomSession::HandleYchtUserLeft));
  dispatcher.SetSlot(S::kCrvnRoomEntered, room(&RoomSession::HandleCrvnRoomEntered));
  dispatcher.SetSlot(S::kCrvnUserJoined, room(&RoomSession::HandleCrvnUserJoined));
  dispatcher.SetSlot(S::kCrvnUserLeft, room(&RoomSession::HandleCrvnUserLeft));
  dispatcher.SetSlot(S::kRoomLine, [this, &chain](std::string_view p) {
    if (auto line = ReadYmsgRoomLine(p)) {
      line->mode = static_cast<int>(connections_.Context().mode);
      chain.Run(std::move(*line));
    }
  });
  dispatcher.SetSlot(S::kCrvnRoomLine, [this, &chain](std::string_view p) {
    // The own lines come back in CRVN mode; they were shown when sent.
    auto line = ReadCrvnRoomLine(p);
    if (line && !SameId(line->sender, room_.OwnId())) chain.Run(std::move(*line));
  });
  AddLinks(chain, log);
}

// The room's part of a chat line's road: an empty line or one for another
// room is reported instead of shown, the line is logged, an ignored
// sender's line is dropped (order 0); after the spam-bot checks (order 10)
// the sender's post count goes up, a sender the server never announced is
// listed, and the caption names the room (order 20). The decoder writes
// into the sender's record, which then tells the display how to draw the
// sender. The room a line names never changes the current room: a forged
// line would redirect the user's own posts to another room.
void RoomSubsystem::AddLinks(IncomingLineChain& chain, ChatLog& log) {
  chain.Add(LineStage::kReceived, "room", [this, &log](LineContext& c) {
    if (c.line.kind != IncomingKind::kRoom) return LinkResult::kContinue;
    const IncomingLine& line = c.line;
    c.plain = PlainText(line.text);
    if (IsBlank(c.plain)) {
      room_.ReportFiltered(line.sender + ": " + c.plain + " Blocked For Flooding");
      return LinkResult::kStop;
    }
    if (!EqualsIgnoreCase(line.place, room_.OwnRoom()) && !SameId(line.sender, room_.OwnId())) {
      room_.ReportFiltered("Rogue Chat Packet (" + line.place + ") - " + line.sender + ": " + c.plain);
      return LinkResult::kStop;
    }
    log.LogChatLine(line.sender, c.plain);
    if (room_.IsIgnored(line.sender)) return LinkResult::kStop;
    return LinkResult::kContinue;
  });
  chain.Add(
      LineStage::kReceived, "sender",
      [this](LineContext& c) {
        if (c.line.kind != IncomingKind::kRoom) return LinkResult::kContinue;
        const IncomingLine& line = c.line;
        ++room_.users().Record(line.sender).postCount;
        if (EqualsIgnoreCase(line.place, room_.OwnRoom())) room_.AddLineSender(line.sender);
        emit captionChanged("Zorbit - " + room_.OwnId() + " You Are In: " + line.place);
        speaker_.emplace(room_.users(), line.sender);
        c.speaker = &*speaker_;
        return LinkResult::kContinue;
      },
      20);
  chain.Add(
      LineStage::kDecoded, "speaker",
      [this](LineContext& c) {
        if (c.line.kind != IncomingKind::kRoom) return LinkResult::kContinue;
        const TUserData2& who = room_.users().Record(c.line.sender);
        c.who.id = c.line.sender;
        c.who.saidMyName = who.saidMyName;
        c.who.chatClient = who.chatClient.str();
        c.who.avatarName = who.avatarName.str();
        return LinkResult::kContinue;
      },
      1000);
}

void RoomSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"follow any leaver", [this](const CommandCall& call) { room_.SetFollowAnyLeaver(call.checked); }});
}

void RoomSubsystem::JoinRoom(const std::string& room) {
  if (room.empty()) return;
  room_.RequestJoinRoom(room);
  emit inRoomChanged(room_.state().InRoom);
}

void RoomSubsystem::AfterRoomEvent(const std::string& room_before) {
  emit inRoomChanged(room_.state().InRoom);
  if (room_.OwnRoom() != room_before) emit roomEntered(QString::fromStdString(room_.OwnRoom()));
}

void RoomSubsystem::SetLoginRoomBox(const std::string& room) { hub_.settings().lastRoom = room; }

PacketContext RoomSubsystem::Context() const { return connections_.Context(); }

void RoomSubsystem::SendPacket(const std::string& packet) { connections_.SendPacket(packet); }

}  // namespace zorbit

#include "moc_room_subsystem.cpp"
