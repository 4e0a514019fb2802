/*
 * Acts only on a notice whose state is exactly "1" or "0". "TYPING" notices put a status line. Any
 * notice except "GAME" from a sender who is not a buddy gets a reply, but only while the warning
 * is on and only if the shared gate lets this sender be answered now.
 */
#include "presence/pm/pm_typing.h"

#include <string>

#include "presence/pm/pm_texts.h"

namespace zorbit {

PmTyping::PmTyping(PmTypingPorts& ports, PmAnswerGate& gate) : ports_(ports), gate_(gate) {}

void PmTyping::Handle(const TypingNotice& notice) {
  const bool started = notice.state == "1";
  const bool stopped = notice.state == "0";
  if (!started && !stopped) return;
  if (notice.kind == "TYPING") {
    ports_.ShowStatus(notice.sender + ": " +
                      (started ? pm_text::kTypingStarted : pm_text::kTypingStopped));
  }
  if (notice.kind == "GAME" || !warn_strangers_ || ports_.IsBuddy(notice.sender)) return;
  if (!gate_.TryAnswer(notice.sender)) return;
  ports_.SendPlain(notice.sender,
                   started ? pm_text::kTypingReplyStarted : pm_text::kTypingReplyStopped);
}

}  // namespace zorbit
