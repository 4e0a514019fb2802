#pragma once
// The automatic replies and greetings: "thanks" to a friend's "wb", "hey"
// to a friend's "hi"/"hey"/"hello", the greeting or "wb" for a friend who
// enters, and the choice of what the "Chat Spy's Eye" window logs.
//
// Pure logic: the caller supplies the friends test, the short names and
// the clock, and posts what comes back. Two clients that list each other
// as friends would answer each other's "hey" forever, so a sender gets
// automatic replies at most once per cooldown (greetings have a gate of
// their own), and the own id never gets any.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presence/pm/pm_answer_gate.h"

namespace zorbit {

struct AutoReplyOptions {
  bool replyWb = false;        // "Auto Reply to wb"
  bool replyHi = false;        // "Reply to \"hi/hey/hello\""
  bool wbBuddies = false;      // "wb Buddy's"
  bool greetOnEnter = false;   // "Greet buddy when they enter"
  std::string greetText = "How's it going";  // "Part5"
  bool spyOn = false;          // "Chat Spy Eye"
  bool spyAllFriends = false;  // the spy window's "Log all friends"
};

// Who is who, answered by the room and the lists.
struct AutoReplyPeople {
  std::string ownId;
  std::function<bool(const std::string&)> isFriend;
  std::function<std::string(const std::string&)> greetingName;
  // Whether the spy list has `id` ticked (letter case ignored).
  std::function<bool(const std::string&)> spyTicked;
};

// How a spied line is shown: the sender bold (italic too for "Log all
// friends"), then ": " and the text.
struct SpyLine {
  std::string sender;
  std::string text;
  bool italic = false;
};

struct RoomMessageOutcome {
  std::vector<std::string> posts;  // in the order they are posted
  std::optional<SpyLine> spy;
};

class AutoReplies {
 public:
  static constexpr std::int64_t kCooldownMs = 30000;

  explicit AutoReplies(PmMsClock clock = &PmSteadyMs, std::int64_t cooldown_ms = kCooldownMs);

  void SetOptions(AutoReplyOptions options) { options_ = std::move(options); }
  const AutoReplyOptions& options() const { return options_; }

  // A room message shown from `sender`: the replies to post and the spy
  // line, if any.
  RoomMessageOutcome OnRoomMessage(const std::string& sender, std::string_view text,
                                   const AutoReplyPeople& people);

  // A user added to the room's list. `spoke_here`: the user's id already
  // stands before a ":" in the chat display. The text to post, if any.
  std::optional<std::string> OnFriendEnters(const std::string& id, bool spoke_here,
                                            const AutoReplyPeople& people);

 private:
  AutoReplyOptions options_;
  PmAnswerGate reply_gate_;
  PmAnswerGate greet_gate_;
};

}  // namespace zorbit
