#pragma once
// YCHT room chat lines (commands 65 and 67). Their received fields, in
// order: room, sender, text (the text is the rest of the payload, so a
// FieldSep inside it stays text). The bundled server writes them so.
#include <optional>
#include <string_view>

#include "chat_text/incoming_line_chain.h"

namespace zorbit {

// Nothing for a packet too short to hold a header or without a sender.
std::optional<IncomingLine> ReadYchtRoomLine(std::string_view packet);

}  // namespace zorbit
