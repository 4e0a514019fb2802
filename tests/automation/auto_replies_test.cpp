/*
 * Checks AutoReplies' replies to room messages and to friends entering, its per-sender cooldown
 * and its spy logging, plus ChatSpy's user list and capped log. Time comes from a lambda over a
 * Clock that the tests advance by hand. People builds the friend, greeting-name and spy lookups
 * that each call receives. Case tables give each row a fresh AutoReplies, so no cooldown carries
 * over between rows.
 */
#include "automation/auto_replies.h"

#include <gtest/gtest.h>

#include <set>

#include "automation/chat_spy.h"
#include "commands/command_texts.h"

namespace zorbit {
namespace {

// Fake millisecond clock; the tests compare only differences against kCooldownMs, so the start
// value of 1000 does not matter.
struct Clock {
  std::int64_t now = 1000;
};

AutoReplyPeople People(const std::set<std::string>& friends, const std::string& own = "bob",
                       const std::set<std::string>& spied = {}) {
  AutoReplyPeople p;
  p.ownId = own;
  // Friendship is an exact, case-sensitive set lookup; the case handling of senders is left to
  // AutoReplies.
  p.isFriend = [friends](const std::string& id) { return friends.count(id) > 0; };
  p.greetingName = [](const std::string& id) { return GreetingName(id); };
  p.spyTicked = [spied](const std::string& id) { return spied.count(id) > 0; };
  return p;
}

TEST(AutoRepliesTest, RepliesToFriendsOnly) {
  struct Case {
    const char* sender;
    const char* text;
    bool wb, hi;
    std::vector<std::string> posts;
  };
  // Each row gives the sender, the room text, the two options and the expected posts in order. A
  // reply needs the greeting as its own word before the own ID ("hibob" gets none). Each greeting
  // in a line gets its own post, and that greeting's option must be on.
  const Case cases[] = {
      {"jane_doe7", "WB Bob!", true, false, {"thanks Jane"}},
      {"jane_doe7", "wb bob", false, true, {}},
      {"jane_doe7", "hi bob hey bob", false, true, {"hey Jane", "hey Jane"}},
      {"jane_doe7", "hello bob and wb bob", true, true, {"thanks Jane", "hey Jane"}},
      {"jane_doe7", "hibob", false, true, {}},
      {"stranger", "hi bob", true, true, {}},
      {"bob", "hi bob", true, true, {}},  // the own id never gets a reply
      {"BOB", "wb bob", true, true, {}},
      {"", "hi bob", true, true, {}},
  };
  for (const Case& c : cases) {
    Clock clock;
    AutoReplies replies([&clock] { return clock.now; });
    replies.SetOptions({.replyWb = c.wb, .replyHi = c.hi});
    // "bob" and "BOB" are in the friend set, so their rows show that the own ID, in any letter
    // case, is enough to suppress a reply.
    const auto out = replies.OnRoomMessage(c.sender, c.text, People({"jane_doe7", "bob", "BOB"}));
    EXPECT_EQ(out.posts, c.posts) << c.sender << ": " << c.text;
  }
}

TEST(AutoRepliesTest, OneReplyBurstPerSenderPerCooldown) {
  Clock clock;
  AutoReplies replies([&clock] { return clock.now; });
  replies.SetOptions({.replyHi = true});
  const AutoReplyPeople people = People({"jane", "mark"});
  // What a second client with the same options would answer forever.
  EXPECT_EQ(replies.OnRoomMessage("jane", "hey bob", people).posts.size(), 1u);
  // The same sender is silenced within the cooldown, while another sender still gets a reply.
  EXPECT_TRUE(replies.OnRoomMessage("jane", "hey bob", people).posts.empty());
  EXPECT_EQ(replies.OnRoomMessage("mark", "hey bob", people).posts.size(), 1u);  // another sender
  // The clock stands at 1000 + kCooldownMs - 1; the upper-case "JANE" still counts as the silenced
  // sender.
  clock.now += AutoReplies::kCooldownMs - 1;
  EXPECT_TRUE(replies.OnRoomMessage("JANE", "hey bob", people).posts.empty());
  // Exactly kCooldownMs after the first reply, the sender is answered again.
  clock.now += 1;
  EXPECT_EQ(replies.OnRoomMessage("jane", "hey bob", people).posts.size(), 1u);
}

TEST(AutoRepliesTest, GreetsFriendsWhoEnter) {
  struct Case {
    const char* id;
    bool spoke_here, wb_buddies, greet;
    std::optional<std::string> post;
  };
  // Each row gives the ID, whether they spoke here, the two options and the expected post. Someone
  // who spoke here gets "wb" only with wbBuddies, and someone new gets the longer greeting only
  // with greetOnEnter. Strangers and the own ID get nothing.
  const Case cases[] = {
      {"john_smith22", false, false, true, "How's it going Smith"},
      {"john_smith22", true, false, true, std::nullopt},
      {"john_smith22", true, true, false, "wb Smith"},
      {"john_smith22", true, true, true, "wb Smith"},
      {"john_smith22", false, true, false, std::nullopt},
      {"stranger", false, true, true, std::nullopt},
      {"bob", false, true, true, std::nullopt},
      {"john_smith22", false, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // A constant clock is enough because each row uses a new AutoReplies.
    AutoReplies replies([] { return std::int64_t{0}; });
    replies.SetOptions({.wbBuddies = c.wb_buddies, .greetOnEnter = c.greet});
    EXPECT_EQ(replies.OnFriendEnters(c.id, c.spoke_here, People({"john_smith22", "bob"})), c.post) << c.id;
  }
}

TEST(AutoRepliesTest, AFriendWhoComesAndGoesIsGreetedOncePerCooldown) {
  Clock clock;
  AutoReplies replies([&clock] { return clock.now; });
  replies.SetOptions({.greetOnEnter = true});
  const AutoReplyPeople people = People({"jane"});
  EXPECT_TRUE(replies.OnFriendEnters("jane", false, people));
  EXPECT_FALSE(replies.OnFriendEnters("jane", false, people));
  // At exactly kCooldownMs the greeting is allowed again, the same boundary as for room replies.
  clock.now += AutoReplies::kCooldownMs;
  EXPECT_TRUE(replies.OnFriendEnters("jane", false, people));
}

TEST(AutoRepliesTest, SpyLogsTickedUsersThenFriends) {
  struct Case {
    const char* sender;
    bool spy_on, all_friends;
    std::optional<bool> italic;  // nullopt: not logged
  };
  // A ticked user is logged plain even when all friends are spied, and an unticked friend is
  // logged in italics only with spyAllFriends. Strangers, and everyone while the spy is off, are
  // not logged.
  const Case cases[] = {
      {"Spied", true, false, false}, {"spied", true, true, false}, {"jane", true, true, true},
      {"jane", true, false, std::nullopt}, {"stranger", true, true, std::nullopt}, {"spied", false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    AutoReplies replies;
    replies.SetOptions({.spyOn = c.spy_on, .spyAllFriends = c.all_friends});
    ChatSpy spy;
    // The user is added in upper case and ticked in lower case, so ChatSpy is expected to match
    // IDs regardless of case.
    spy.AddUser("SPIED");
    spy.SetTicked("spied", true);
    AutoReplyPeople people = People({"jane"});
    // Spy state comes from the ChatSpy itself instead of People's set.
    people.spyTicked = [&spy](const std::string& id) { return spy.IsTicked(id); };
    const auto out = replies.OnRoomMessage(c.sender, "some text", people);
    ASSERT_EQ(out.spy.has_value(), c.italic.has_value()) << c.sender;
    if (out.spy) {
      EXPECT_EQ(out.spy->italic, *c.italic);
      EXPECT_EQ(out.spy->text, "some text");
    }
  }
}

TEST(ChatSpyTest, ListFollowsTheRoomAndLogIsCapped) {
  ChatSpy spy;
  EXPECT_TRUE(spy.AddUser("Amy"));
  // The duplicate differs only in case; the first spelling is kept.
  EXPECT_FALSE(spy.AddUser("amy"));
  EXPECT_TRUE(spy.AddUser("zed"));
  spy.SetTicked("AMY", true);
  EXPECT_EQ(spy.Users(), (std::vector<std::pair<std::string, bool>>{{"Amy", true}, {"zed", false}}));
  // Removing a user also drops its tick.
  EXPECT_TRUE(spy.RemoveUser("AMY"));
  EXPECT_FALSE(spy.IsTicked("amy"));
  // After the removal only "zed" remains, so this loop fills the list well past the cap.
  for (std::size_t i = 0; i < ChatSpy::kMaxUsers + 10; ++i) spy.AddUser("u" + std::to_string(i));
  EXPECT_EQ(spy.Users().size(), ChatSpy::kMaxUsers);
  for (std::size_t i = 0; i < ChatSpy::kMaxLines + 5; ++i) spy.Append({"a", std::to_string(i)});
  EXPECT_EQ(spy.log().size(), ChatSpy::kMaxLines);
  // The oldest five lines were dropped, leaving "5" first.
  EXPECT_EQ(spy.log().front().text, "5");
  spy.Append({"a", std::string(ChatSpy::kMaxLineBytes * 2, 'x')});
  // An over-long line is cut to kMaxLineBytes rather than refused.
  EXPECT_EQ(spy.log().back().text.size(), ChatSpy::kMaxLineBytes);
}

}  // namespace
}  // namespace zorbit
