#pragma once
// The style of a piece of the client's own text written to the chat
// display (the room session's notices, the user's own lines).

namespace zorbit {

enum class ChatColour { kBlack, kRed, kBlue };

struct ChatStyle {
  ChatColour colour = ChatColour::kBlack;
  bool bold = false;
  bool italic = false;
  bool operator==(const ChatStyle&) const = default;
};

}  // namespace zorbit
