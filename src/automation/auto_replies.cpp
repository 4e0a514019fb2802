/*
 * Decides what to post for each room message and each friend who enters, and which lines the spy
 * window logs. OnRoomMessage lowercases the text and looks for "wb " or a greeting followed by the
 * user's own short name, then sends each reply through reply_gate_ for that sender. OnFriendEnters
 * chooses either the greeting or "wb" and sends it through greet_gate_. Both gates share the clock
 * and cooldown given to the constructor, and both methods read the options last passed to
 * SetOptions.
 */
#include "automation/auto_replies.h"

#include "platform/text_search.h"

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;
namespace {

bool SameId(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

bool IsFriend(const AutoReplyPeople& people, const std::string& id) {
  // When no isFriend callback is set, nobody counts as a friend.
  return people.isFriend && people.isFriend(id);
}

std::string NameOf(const AutoReplyPeople& people, const std::string& id) {
  // When no greetingName callback is set, the raw id is used as the name.
  return people.greetingName ? people.greetingName(id) : id;
}

}  // namespace

AutoReplies::AutoReplies(PmMsClock clock, std::int64_t cooldown_ms)
    : reply_gate_(clock, cooldown_ms), greet_gate_(clock, cooldown_ms) {}

RoomMessageOutcome AutoReplies::OnRoomMessage(const std::string& sender, std::string_view text,
                                              const AutoReplyPeople& people) {
  RoomMessageOutcome out;
  if (sender.empty()) return out;
  // The sender's own messages are never friendly, so they never draw a reply.
  const bool own = SameId(sender, people.ownId);
  const bool friendly = !own && IsFriend(people, sender);
  if (friendly && (options_.replyWb || options_.replyHi)) {
    const std::string m = LowerAscii(text);
    const std::string me = LowerAscii(NameOf(people, people.ownId));
    std::vector<std::string> replies;
    // This is a plain substring test on lowercased text. With own name "bob", "WB Bob!" contains
    // "wb bob" and matches, and so does "awb bobby".
    if (options_.replyWb && m.find("wb " + me) != std::string::npos)
      replies.push_back("thanks " + NameOf(people, sender));
    if (options_.replyHi) {
      for (const char* greeting : {"hi ", "hey ", "hello "}) {
        // Each greeting that matches adds its own reply, so "hi bob, hey bob" gives two "hey"
        // posts.
        if (m.find(greeting + me) != std::string::npos) replies.push_back("hey " + NameOf(people, sender));
      }
    }
    // The gate is asked only when there is something to post, so a message with no trigger leaves
    // the sender's cooldown unused. If the gate refuses, every reply is dropped.
    if (!replies.empty() && reply_gate_.TryAnswer(sender)) out.posts = std::move(replies);
  }
  if (options_.spyOn) {
    // A ticked sender wins over "Log all friends" and is logged without italics. Neither test
    // leaves out the user's own id.
    if (people.spyTicked && people.spyTicked(sender)) {
      out.spy = SpyLine{sender, std::string(text), false};
    } else if (options_.spyAllFriends && IsFriend(people, sender)) {
      out.spy = SpyLine{sender, std::string(text), true};
    }
  }
  return out;
}

std::optional<std::string> AutoReplies::OnFriendEnters(const std::string& id, bool spoke_here,
                                                       const AutoReplyPeople& people) {
  if (!options_.wbBuddies && !options_.greetOnEnter) return std::nullopt;
  if (id.empty() || SameId(id, people.ownId) || !IsFriend(people, id)) return std::nullopt;
  std::optional<std::string> post;
  if (!spoke_here && options_.greetOnEnter) post = options_.greetText + " " + NameOf(people, id);
  // The two cases exclude each other through spoke_here, so at most one post is chosen.
  if (spoke_here && options_.wbBuddies) post = "wb " + NameOf(people, id);
  if (post && !greet_gate_.TryAnswer(id)) return std::nullopt;
  return post;
}

}  // namespace zorbit
