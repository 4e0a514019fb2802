#pragma once
// `HandlePrivateMessage`: what happens to an incoming private message, in
// its two variants (YMSG mode; DHTML, YCHT and CRVN modes). Widget-free:
// everything outside the rules is reached through PmPorts, and the options
// are a plain value the owner sets whenever the settings change.
//
// Steps, common variant:
//  0. A PM whose target is not the own id (letter case ignored) is not a
//     PM to this user and is dropped (see below).
//  1. plain = PmPlainText(text); the full text is the text as received.
//  2. The own ping's echo: the ping line goes to the room; nothing else.
//  3. Hand-offs, on the first bytes of the full text: "<FTR OK", "<FTR FA",
//     "<PICT OK", "<PICT FA", "<PICT" (drawing server on), "<FTR" (file
//     share on); a match goes to HandOff and nothing below applies.
//  4. Automatic answers when the sender differs from the own id (exact):
//     the stranger rejection (with "Accept PMs from friends only", to a
//     non-buddy not on PmIgnoreList; report "PM From " sender " " plain
//     " Blocked") and the disabled answer (PMs disabled, sender not on
//     PmIgnoreList; report "PM Blocked: " sender ": " plain). Each sends the
//     set text, or with "DeflectPM " "Rejected: " + the plain text.
//  5. Delivery when the content filter passes, the sender is not in the
//     room's ignored list, PMs are enabled, the sender is neither ignored
//     nor on PmIgnoreList, and (friends only) is a buddy:
//     Deliver(target, sender lower-cased, full text).
//  6. The main chat display scrolls to the end.
// YMSG variant: step 4 comes right after step 2 (so negotiation messages
// are answered too), its stranger rejection reports "PM Blocked: " sender
// ": " plain, and the hand-off order is "<PICT OK", "<PICT FA", "<PICT",
// "<FTR OK", "<FTR FA", "<FTR".
//
// Beyond the plain steps:
//  - The target check (step 0): a packet may name any addressee, and
//    delivering one addressed to another id would open a window whose
//    "From" is that id, so that replies go out in its name.
//  - Automatic answers pass PmAnswerGate (at most one per sender per
//    cooldown) and are never sent to a text that is itself an automatic
//    answer (IsAutomaticAnswerText): two clients that both answer
//    strangers would otherwise answer each other for ever.
//  - A deflected answer carries at most kMaxDeflectChars of the plain text,
//    so a long PM is answered with one piece, not split into dozens.
#include <cstddef>
#include <string>
#include <string_view>

#include "presence/pm/pm_answer_gate.h"
#include "presence/pm/pm_packets.h"
#include "presence/pm/pm_ping.h"
#include "presence/pm/pm_texts.h"
#include "presence/pm/pm_window_list.h"

namespace zorbit {

enum class PmVariant {
  kYmsg,    // YMSG mode
  kCommon,  // DHTML, YCHT and CRVN modes
};

// The negotiation messages handed to the file share and the drawing game.
enum class PmHandOff {
  kFtrOk,        // "<FTR OK": file share access granted
  kFtrFail,      // "<FTR FA": file share access failed
  kPictOk,       // "<PICT OK": drawing-game access granted
  kPictFail,     // "<PICT FA": drawing-game access refused
  kPictRequest,  // "<PICT" while the drawing server is enabled
  kFtrRequest,   // "<FTR" while the file share is enabled
};

struct PmOptions {
  bool pmsEnabled = true;          // "PM's Enabled"
  bool friendsOnly = false;        // "Accept PMs from friends only"
  bool rejectStrangers = false;    // "Reject non friends  PM's with message:"
  std::string rejectText = pm_text::kDefaultReject;
  bool replyWhenDisabled = false;  // "When PM's are Disabled, Return a PM saying..."
  std::string disabledText = pm_text::kDefaultDisabled;
  bool deflect = false;            // "DeflectPM "
  // Read by PmTyping (SetWarnStrangers) and PmDelivery (SetMessageSounds);
  // "Block First Post URL" and the seconds between new windows belong to
  // the new-window check of the filters (PmDeliveryPorts::AllowNewWindow).
  bool typingWarning = true;       // "If an incoming PM is detected ... tell them to stop..."
  bool messageSounds = false;      // "Zorbit Message Sounds"
};

// How the rules reach the rest of the client.
class PmPorts {
 public:
  virtual ~PmPorts() = default;
  virtual std::string OwnId() = 0;
  // Part of the buddy list.
  virtual bool IsBuddy(std::string_view id) = 0;
  // In the room's list of ignored users (the second user list).
  virtual bool InRoomIgnoredList(std::string_view id) = 0;
  // On the ignore list of the filters.
  virtual bool IsIgnored(std::string_view id) = 0;
  // The content filter of incoming text, asked with the plain text.
  virtual bool ContentFilterPasses(std::string_view plain, std::string_view sender) = 0;
  // SendPrivateMessage(to, OwnId, text); `automatic` for the answers the
  // client sends on its own.
  virtual void Send(std::string_view to, std::string_view text, bool automatic) = 0;
  // ReportFiltered: status bar and filter log.
  virtual void ReportFiltered(std::string_view text) = 0;
  // A line to the room's chat display.
  virtual void PostToRoom(std::string_view text) = 0;
  // The negotiation messages of the file share and the drawing game.
  virtual void HandOff(PmHandOff kind, std::string_view sender, std::string_view full_text) = 0;
  virtual bool FileShareOn() = 0;   // "Enable FileShare"
  virtual bool PictionaryOn() = 0;  // "Enable Pictionary Server"
  // DeliverPrivateMessage (PmDelivery): show an accepted PM.
  virtual void Deliver(std::string_view target, std::string_view sender_lower,
                       std::string_view full_text) = 0;
  virtual void ScrollMainDisplay() = 0;
};

// At most this many characters of the PM's plain text follow "Rejected: ".
inline constexpr std::size_t kMaxDeflectChars = 1000;

// Step 1: the text with every span from "<" to the next ">" removed, then
// every escape code removed; the same result as
// StripEscCodes(StripTags(text, "<", '>')) (text_helpers.h), in one pass
// that writes each character at most once.
std::string PmPlainText(std::string_view text);

// "Rejected: " + at most kMaxDeflectChars characters of `plain`.
std::string DeflectText(std::string_view plain);

// The plain text of a PM is itself an automatic answer (trimmed, letter
// case ignored): it begins with "Rejected: ", or equals one of the default
// rejection and disabled texts, the typing replies, the PM-ignore notice,
// or the rejection and disabled texts set in `options`.
bool IsAutomaticAnswerText(std::string_view plain, const PmOptions& options);

// "Redirect": "PM From [" + id + "]: " + the last message with every "<"
// to ">" span removed.
std::string RedirectLine(std::string_view id, std::string_view last_message);

// The chat line for switching "PM's Enabled".
const char* PmsEnabledLine(bool enabled);

enum class PmOutcome {
  kNotForUs,      // the target is another id: dropped
  kPingEcho,      // the own ping came back: the ping line was posted
  kHandedOff,     // a negotiation message went to HandOff
  kDelivered,     // Deliver was called
  kNotDelivered,  // checked (and maybe answered) but not delivered
};

class PmSession {
 public:
  // All four must outlive the session. `gate` is shared with PmTyping so
  // that one cooldown covers every automatic answer.
  PmSession(PmPorts& ports, PmPing& ping, PmAnswerGate& gate, PmIgnoreList& pm_ignore);

  void SetOptions(PmOptions options) { options_ = std::move(options); }
  const PmOptions& options() const { return options_; }

  PmOutcome HandlePrivateMessage(PmVariant variant, const PrivateMessage& pm);

  // "/ping", "YMSG Ping Time": starts the ping and sends PingText from the
  // own id to the own id.
  void StartPing();

  // "PM Ignore" in a PM window: `partner` goes on PmIgnoreList and gets
  // the PM-ignore notice (an automatic answer, so it passes the gate).
  // Returns the status bar line, partner + " Ignored from IM/PMing you.".
  std::string PmIgnore(std::string_view partner);

 private:
  bool HandOffIfNegotiation(PmVariant variant, const PrivateMessage& pm);
  void AutomaticAnswers(PmVariant variant, const PrivateMessage& pm, std::string_view own,
                        std::string_view plain);
  void Answer(std::string_view sender, std::string_view plain, std::string_view set_text);

  PmPorts& ports_;
  PmPing& ping_;
  PmAnswerGate& gate_;
  PmIgnoreList& pm_ignore_;
  PmOptions options_;
};

}  // namespace zorbit
