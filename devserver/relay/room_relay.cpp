#include "devserver/relay/room_relay.h"

#include "protocol/packet_frame.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
namespace {

constexpr int kRoomMessage = 168;
constexpr std::string_view kV12{"\x00\x0C\x00\x00", 4};
constexpr std::string_view kStatusOne{"\x00\x00\x00\x01", 4};
constexpr std::string_view kMagic = "YMSG";

bool SameId(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

}  // namespace

std::string BuildRelayedRoomLine(std::string_view room, std::string_view sender,
                                 std::string_view text, std::string_view kind) {
  YmsgWriter writer(kV12, static_cast<YmsgService>(kRoomMessage), kStatusOne,
                    std::string(4, '\0'));
  writer.Pair("109", sender).Pair("104", room).Pair("117", text).Pair("124", kind);
  return writer.Finish();
}

void RoomRelay::Attach(const YmsgSession* session, Writer write) {
  connections_[session] = Connection{std::move(write), {}};
}

void RoomRelay::Detach(const YmsgSession* session) { connections_.erase(session); }

int RoomRelay::Observe(const YmsgSession* session, std::string_view bytes) {
  const auto it = connections_.find(session);
  if (it == connections_.end()) return 0;
  std::string& in = it->second.in;
  in.append(bytes);
  int reached = 0;
  while (!in.empty()) {
    const Frame frame = NextFrame(WireProtocol::kYmsg, in);
    if (frame.status == FrameStatus::kWhole) {
      const std::string packet = in.substr(0, frame.length);
      in.erase(0, frame.length);
      reached += Relay(session, packet);
      continue;
    }
    if (frame.status == FrameStatus::kNeedMore) break;
    // Not a packet here: skip to the next "YMSG", keeping a tail that may
    // begin one.
    const std::size_t next = in.find(kMagic, 1);
    if (next == std::string::npos) {
      in.erase(0, in.size() > 3 ? in.size() - 3 : 0);
      if (in.find('Y') == std::string::npos) in.clear();
      break;
    }
    in.erase(0, next);
  }
  return reached;
}

int RoomRelay::Relay(const YmsgSession* from, std::string_view packet) {
  const auto header = ParseYmsgHeader(packet);
  if (!header || header->service != kRoomMessage || !from->logged_in()) return 0;
  const Room* room = rooms_.RoomOf(from->id());
  if (!room) return 0;
  const std::string payload = YmsgPrefixedPayload(packet);
  const std::string_view kind = FindField(payload, "124") == "2" ? "2" : "1";
  const std::string line = BuildRelayedRoomLine(room->name, from->id(), FindField(payload, "117"), kind);
  if (line.empty()) return 0;
  int reached = 0;
  for (auto& [session, connection] : connections_) {
    if (session == from || !session->logged_in() || SameId(session->id(), from->id())) continue;
    const Room* theirs = rooms_.RoomOf(session->id());
    if (theirs != room) continue;
    connection.write(line);
    ++reached;
  }
  return reached;
}

}  // namespace zorbit::devserver
