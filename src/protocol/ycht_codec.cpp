/*
 * Encodes the client's YCHT packets and decodes received headers and payloads. Each builder
 * assembles a payload with YchtPayloadWriter or SafeValue, which strip separator bytes from
 * values, then wraps it in the 16-byte header with BuildYchtPacket. Sent payloads put kYchtSendSep
 * between fields, except the away emote, which uses FieldSep; received payloads are split at
 * FieldSep. ParseYchtHeader only reads the header and does not compare payload_length with the
 * bytes given.
 */
#include "protocol/ycht_codec.h"

#include "protocol/packet_values.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

// Big-endian: the byte at `at` becomes the top eight bits. The caller must supply at least at + 4
// bytes; ParseYchtHeader checks for 16 first.
std::uint32_t Read32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Payload assembled from values and separators; values lose 0xC0 0x80.
class YchtPayloadWriter {
 public:
  YchtPayloadWriter& Value(std::string_view v) {
    AppendSafeValue(out_, v);
    return *this;
  }
  YchtPayloadWriter& Sep() {
    out_.push_back(kYchtSendSep);
    return *this;
  }
  YchtPayloadWriter& FieldSep() {
    out_.append(kFieldSep);
    return *this;
  }
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

}  // namespace

std::string BuildYchtPacket(std::string_view version, YchtCommand command,
                            std::string_view payload) {
  // A longer payload would not fit the two-byte length field, so no packet is built and the empty
  // string is the failure signal.
  if (payload.size() > kMaxPayloadLength) return {};
  std::string out;
  out.reserve(kYchtHeaderSize + payload.size());
  out.append("YCHT", 4);
  // The version is cut to four bytes, and the resize pads a shorter one with zeros, so the command
  // always starts at offset 8.
  out.append(version.substr(0, 4));
  out.resize(8, '\0');
  const auto number = static_cast<std::uint32_t>(command);
  // The command number is written big-endian; kChatPing, 98, gives 00 00 00 62.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((number >> shift) & 0xFF));
  // Bytes 12 and 13 are zero; EncodeLength16 then writes bytes 14 and 15.
  out.append(2, '\0');
  out.append(EncodeLength16(payload.size()));
  out.append(payload);
  return out;
}

std::string BuildYchtLogin(std::string_view own_id, std::string_view cookie) {
  YchtPayloadWriter w;
  w.Value(own_id).Sep().Value(cookie);
  return BuildYchtPacket(kYchtV17D, YchtCommand::kLogin, w.str());
}

std::string BuildYchtJoinRoom(std::string_view room) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kJoinRoom, SafeValue(room));
}

std::string BuildYchtGotoUser(std::string_view target_id) {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kGotoUser,
                         SafeValue(target_id));
}

std::string BuildYchtRoomInvite(std::string_view invitee) {
  return BuildYchtPacket(kYchtV100, YchtCommand::kRoomInvite,
                         SafeValue(invitee));
}

std::string BuildYchtRoomMessage(std::string_view room, std::string_view line,
                                 std::string_view kind) {
  YchtPayloadWriter w;
  w.Value(room).Sep().Value(line);
  // Any kind other than exactly "2", the empty string included, sends a plain room message.
  const YchtCommand command =
      kind == "2" ? YchtCommand::kRoomEmote : YchtCommand::kRoomMessage;
  return BuildYchtPacket(kYchtV17D, command, w.str());
}

std::string BuildYchtAwayEmote(std::string_view room, std::string_view text) {
  YchtPayloadWriter w;
  // Unlike the other builders, this one separates its fields with FieldSep instead of 0x01; the
  // literal "10" also passes through Value.
  w.Value(room).FieldSep().Value("10").FieldSep().Value(text);
  return BuildYchtPacket(kYchtV166, YchtCommand::kAwayEmote, w.str());
}

std::string BuildYchtPrivateMessage(std::string_view own_id,
                                    std::string_view recipient,
                                    std::string_view text) {
  YchtPayloadWriter w;
  w.Value(own_id).Sep().Value(recipient).Sep().Value(text);
  return BuildYchtPacket(kYchtV17D, YchtCommand::kPrivateMessage, w.str());
}

std::string BuildYchtChatPing() {
  return BuildYchtPacket(kYchtV17D, YchtCommand::kChatPing, {});
}

std::optional<YchtHeader> ParseYchtHeader(std::string_view packet) {
  if (packet.size() < kYchtHeaderSize || !packet.starts_with("YCHT"))
    return std::nullopt;
  YchtHeader h;
  h.version.assign(packet.substr(4, 4));
  h.command = Read32(packet, 8);
  // Bytes 12 and 13 are skipped, and the length is taken as written, without checking it against
  // the packet size.
  h.payload_length = static_cast<std::uint16_t>(
      (static_cast<unsigned char>(packet[14]) << 8) |
      static_cast<unsigned char>(packet[15]));
  return h;
}

std::string_view YchtPayload(std::string_view packet) {
  // A packet of exactly 16 bytes has no payload, just like a shorter one.
  if (packet.size() <= kYchtHeaderSize) return {};
  return packet.substr(kYchtHeaderSize);
}

std::vector<std::string> SplitYchtPayload(std::string_view payload) {
  std::vector<std::string> fields;
  if (payload.empty()) return fields;
  for (;;) {
    // Each pass takes the text up to the next FieldSep, and the last field is whatever follows the
    // final separator. For example, "a" FieldSep "b" FieldSep gives "a", "b", "".
    const std::size_t sep = payload.find(kFieldSep);
    fields.emplace_back(payload.substr(0, sep));
    if (sep == std::string_view::npos) return fields;
    payload.remove_prefix(sep + kFieldSep.size());
  }
}

}  // namespace zorbit
