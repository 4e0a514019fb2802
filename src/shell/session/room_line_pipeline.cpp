/*
 * Turns a YMSG or CRVN room-chat packet into a RoomLine, then passes it through the session's room
 * state, filters, log and user table before the display gets it. The readers and the pipeline
 * share only that struct. Process both reads and updates RoomSession, so the user record it shows
 * is the one this same line just updated.
 */
#include "shell/session/room_line_pipeline.h"

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/chat_log.h"
#include "chat_text/text_helpers.h"
#include "platform/file_case.h"
#include "presence/room/room_session.h"
#include "presence/room/user_speaker_record.h"
#include "protocol/crvn_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {

// A packet whose header does not parse gives nullopt. Any kind other than "2" or "3", including an
// absent one, leaves the line plain.
std::optional<RoomLine> ReadYmsgRoomLine(std::string_view packet) {
  if (!ParseYmsgHeader(packet)) return std::nullopt;
  const std::string payload = YmsgPrefixedPayload(packet);
  RoomLine line;
  line.sender = TrimText(CutName(FindField(payload, "109")));
  line.room = FindField(payload, "104");
  line.text = FindField(payload, "117");
  const std::string kind = FindField(payload, "124");
  line.emote = kind == "2" || kind == "3";
  return line;
}

// CRVN carries no kind field, so emote always keeps its default false here.
std::optional<RoomLine> ReadCrvnRoomLine(std::string_view packet) {
  if (!ParseCrvnHeader(packet)) return std::nullopt;
  const std::string_view payload = CrvnPayload(packet);
  RoomLine line;
  line.sender = TrimText(CutName(CrvnFindField(payload, "31")));
  line.room = CrvnFindField(payload, "104");
  line.text = CrvnFindField(payload, "41");
  return line;
}

RoomLinePipeline::RoomLinePipeline(RoomSession& room, ChatDisplay& display, ChatLog& log,
                                   Hooks hooks)
    : room_(room), display_(display), log_(log), hooks_(std::move(hooks)) {}

bool RoomLinePipeline::Process(const RoomLine& line) {
  // Scrolling happens before any filter, so even a line that is then dropped moves the display to
  // its end.
  display_.ScrollToEnd();
  // The room is recorded before the room check, so a rogue packet naming another room still
  // changes CurrentRoom.
  room_.state().CurrentRoom = line.room;
  // The checks use the markup-stripped text, so a line made only of markup counts as blank; the
  // decoder below still gets the original text.
  const std::string plain = PlainText(line.text);
  if (IsBlank(plain)) {
    room_.ReportFiltered(line.sender + ": " + plain + " Blocked For Flooding");
    return false;
  }
  const std::string own = room_.OwnId();
  // Either test passing lets the line through, both ignoring case: an echo of our own id from room
  // "Lobby:2" passes even while OwnRoom is "lobby:1".
  if (!EqualsIgnoreCase(line.room, room_.OwnRoom()) && !EqualsIgnoreCase(line.sender, own)) {
    room_.ReportFiltered("Rogue Chat Packet (" + line.room + ") - " + line.sender + ": " + plain);
    return false;
  }
  // Logging comes before the ignore check, so an ignored sender's lines are still logged but
  // neither counted nor shown.
  log_.LogChatLine(line.sender, plain);
  if (room_.IsIgnored(line.sender)) return false;

  UserTable& users = room_.users();
  ++users.Record(line.sender).postCount;
  if (hooks_.setCaption) hooks_.setCaption("Zorbit - " + own + " You Are In: " + line.room);

  // The decoder writes what it learns from the markup into the sender's table entry through this
  // record.
  UserSpeakerRecord record(users, line.sender);
  // Without a decodeOptions hook the decoder runs with default options.
  const DecodeOptions options = hooks_.decodeOptions ? hooks_.decodeOptions() : DecodeOptions{};
  const DecodedLine decoded = DecodeChatLine(line.text, options, record);

  // The entry is read after decoding, so the speaker fields reflect what this line's markup set.
  const TUserData2& who = users.Record(line.sender);
  ChatSpeaker speaker;
  speaker.id = line.sender;
  speaker.saidMyName = who.saidMyName;
  speaker.chatClient = who.chatClient.str();
  speaker.avatarName = who.avatarName.str();
  return display_.ShowRoomLine(speaker, decoded, line.emote);
}

}  // namespace zorbit
