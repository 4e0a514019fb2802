#pragma once
// Typing notices (YMSG service 75, both YMSG modes), after the dispatcher
// has taken the game notices:
//  1. Kind "TYPING": state "1" shows sender + ": " + "is now typing out a
//     message to you as a PM/IM Window..." in the status bar, state "0"
//     sender + ": " + "has now stopped typing to you in a PM/IM Window...".
//  2. Every kind but "GAME": with the typing warning on and a sender who is
//     not a buddy, state "1" sends "Your Pm Will Only Be Ignored, So Stop
//     Trying..." and state "0" "Thank You, now please don't try to pm me
//     again!", always whole, as the plain YMSG service 6 packet
//     (BuildPlainPrivateMessage).
// The replies are automatic answers: they pass the PmAnswerGate shared
// with the rules, so a sender who types on and off gets one reply per
// cooldown, not one per notice.
#include <string_view>

#include "presence/pm/pm_answer_gate.h"
#include "presence/pm/pm_packets.h"

namespace zorbit {

class PmTypingPorts {
 public:
  virtual ~PmTypingPorts() = default;
  virtual bool IsBuddy(std::string_view id) = 0;
  // The status bar, normal colour.
  virtual void ShowStatus(std::string_view text) = 0;
  // BuildPlainPrivateMessage(context, to, text) through SendPacket.
  virtual void SendPlain(std::string_view to, std::string_view text) = 0;
};

class PmTyping {
 public:
  // Both must outlive the handler.
  PmTyping(PmTypingPorts& ports, PmAnswerGate& gate);

  // "If an incoming PM is detected (detects that a user is typing a
  // message) tell them to stop...".
  void SetWarnStrangers(bool on) { warn_strangers_ = on; }

  void Handle(const TypingNotice& notice);

 private:
  PmTypingPorts& ports_;
  PmAnswerGate& gate_;
  bool warn_strangers_ = true;
};

}  // namespace zorbit
