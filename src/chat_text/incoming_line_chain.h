#pragma once
// The one road of an incoming chat line, for rooms and private messages:
// a protocol reader turns its packet into a neutral IncomingLine, and the
// line runs through an ordered chain of links placed between the decoding
// steps. A link may read and rewrite the line, fill in the speaker record
// the decoder writes to, or stop the line; the last stage shows it.
//
//   kReceived      room checks (empty and rogue lines, log, ignore) at
//                  order 0, the spam-bot checks at 10, the sender's post
//                  count and record at 20
//   -- Begin --    product banner, colour-name tags
//   kBegun         forbidden words and flood checks on the plain text
//   -- ReadMarkers --
//   kMarkersRead   client-tag checks
//   -- TidySpaces --
//   kSpacesTidied  name alerts, the swear filter
//   -- Finish --
//   kDecoded       spam and repeat checks on the decoded line
//   kShow          the display (and anything that must see a shown line,
//                  such as automatic replies, runs after it at kShown)
//   kShown
//
// Links of one stage run in the order of their `order` number, then of
// adding. Subsystems add their own links when they are installed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/decoded_line.h"
#include "chat_text/speaker_record.h"

namespace zorbit {

enum class IncomingKind { kRoom, kPrivate };

struct IncomingLine {
  std::string sender;
  std::string place;  // the room, or the PM partner
  std::string text;   // raw markup as received
  IncomingKind kind = IncomingKind::kRoom;
  int mode = 0;       // the connection mode it came in on (ConnectionMode)
  bool emote = false;
};

enum class LineStage { kReceived, kBegun, kMarkersRead, kSpacesTidied, kDecoded, kShow, kShown };

// What the links of one line share.
struct LineContext {
  IncomingLine line;
  // The line's plain text (markup taken out), filled by the first link of
  // kReceived; the checks read it.
  std::string plain;
  DecodeOptions options;
  // The record the decoder writes the sender's markers into; a link of
  // kReceived supplies it (without one, a scratch record is used).
  SpeakerRecord* speaker = nullptr;
  AvatarRequests* avatars = nullptr;
  // Present from kBegun on: the decoder, whose Text() a link may rewrite.
  ChatLineDecoder* decoder = nullptr;
  // Present from kDecoded on.
  std::optional<DecodedLine> decoded;
  // How the display draws the sender (filled by the owner of the sender's
  // record before kShow).
  ChatSpeaker who;
  bool shown = false;
};

enum class LinkResult { kContinue, kStop };

class IncomingLineChain {
 public:
  using Link = std::function<LinkResult(LineContext&)>;

  // Adds `link` to `stage`. `name` is for the filter log and tests.
  void Add(LineStage stage, std::string name, Link link, int order = 0);
  // The options the decoder starts each line with (live settings).
  void SetOptions(std::function<DecodeOptions()> options) { options_ = std::move(options); }

  // Runs one line through every stage; returns whether it was shown.
  bool Run(IncomingLine line);

  // The link names of a stage in running order (tests, the packet viewer).
  std::vector<std::string> LinkNames(LineStage stage) const;

 private:
  struct Entry {
    LineStage stage;
    int order;
    std::string name;
    Link link;
  };
  bool RunStage(LineStage stage, LineContext& context) const;

  std::vector<Entry> links_;  // kept sorted by stage, order, then adding
  std::function<DecodeOptions()> options_;
};

}  // namespace zorbit
