/*
 * Turns a YCHT room packet into an incoming chat line. After the header check, the payload is
 * split at the first two field separators into room and sender, and everything after them is the
 * text.
 */
#include "modes/ycht_room_line.h"

#include "chat_text/text_helpers.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "state/connection_mode.h"

namespace zorbit {

std::optional<IncomingLine> ReadYchtRoomLine(std::string_view packet) {
  const auto header = ParseYchtHeader(packet);
  if (!header) return std::nullopt;
  std::string_view payload = YchtPayload(packet);
  // Returns the field up to the next separator and consumes it with the separator; with no
  // separator left it returns the whole rest and empties the payload, so missing fields read as
  // empty.
  auto next = [&payload]() -> std::string_view {
    const std::size_t at = payload.find(kFieldSep);
    if (at == std::string_view::npos) {
      const std::string_view all = payload;
      payload = {};
      return all;
    }
    const std::string_view field = payload.substr(0, at);
    payload.remove_prefix(at + kFieldSep.size());
    return field;
  };
  IncomingLine line;
  line.place = std::string(next());
  line.sender = TrimText(std::string(next()));
  line.text = std::string(payload);
  line.mode = static_cast<int>(ConnectionMode::kYcht);
  // Any command other than the emote command is a plain line.
  line.emote = header->command == static_cast<std::uint32_t>(YchtCommand::kRoomEmote);
  // The sender was trimmed, so a sender of only blanks also drops the line.
  if (line.sender.empty()) return std::nullopt;
  return line;
}

}  // namespace zorbit
