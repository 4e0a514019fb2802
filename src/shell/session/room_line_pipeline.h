#pragma once
// The road of an incoming room chat line from its packet to the chat
// display: the fields are taken out, the current room follows the line, an
// empty line or one for another room is reported instead of shown, the line
// is logged, an ignored sender's line is dropped, the sender's post count
// goes up, the caption names the room, and the markup is decoded into the
// sender's record and shown. The spam and flood checks of the protection
// filters slot in between these steps once they exist.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chat_text/decoded_line.h"

namespace zorbit {

class ChatDisplay;
class ChatLog;
class RoomSession;

struct RoomLine {
  std::string sender;
  std::string room;
  std::string text;
  bool emote = false;
};

// YMSG and DHTML service 168: 109 sender (trimmed), 104 room, 117 text,
// 124 kind ("2" and "3" are emotes). Nothing for a packet too short to
// hold a header.
std::optional<RoomLine> ReadYmsgRoomLine(std::string_view packet);
// CRVN command 33: 31 sender, 104 room, 41 text.
std::optional<RoomLine> ReadCrvnRoomLine(std::string_view packet);

class RoomLinePipeline {
 public:
  struct Hooks {
    std::function<DecodeOptions()> decodeOptions;
    std::function<void(const std::string&)> setCaption;
  };

  RoomLinePipeline(RoomSession& room, ChatDisplay& display, ChatLog& log, Hooks hooks);

  // Returns whether the line was shown.
  bool Process(const RoomLine& line);

 private:
  RoomSession& room_;
  ChatDisplay& display_;
  ChatLog& log_;
  Hooks hooks_;
};

}  // namespace zorbit
