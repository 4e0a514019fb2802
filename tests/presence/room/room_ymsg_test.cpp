// The room session's YMSG/DHTML handlers (services 151, 152, 155), the join
// request, joins and leaves, refusals and the knock offer.
#include <gtest/gtest.h>

#include "presence/room/user_table.h"
#include "room_recorder.h"
#include "support/event_wait.h"

namespace zorbit::testing {
namespace {

TEST_F(RoomTest, RoomEnteredReplyFillsListsTableAndDisplay) {
  // The ignore entry "Carol" catches occupant "carol", so the ignore match does not depend on
  // letter case.
  lists.ignored.Add("Carol");
  hooks.voice = true;
  // Passes a 13-character attribute text, which the record keeps only in part.
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"alice", "bob", "carol"}, "1104567890123"));

  EXPECT_EQ(view.main(), (std::set<std::string>{"alice", "bob"}));
  EXPECT_EQ(view.ignored(), (std::set<std::string>{"carol"}));
  EXPECT_EQ(state().UserCount, 3);
  EXPECT_EQ(state().ServerRoomCount, 50);
  EXPECT_EQ(state().CurrentRoom, "Chat:1");
  EXPECT_EQ(session->OwnRoom(), "Chat:1");
  EXPECT_EQ(view.header, "Users In Room: 3");
  const std::vector<std::string> expected_chat = {
      "write:You are now in: Chat:1 (Room Count: 3/50)|red,bold", "newline",
      "write:Welcome to Chat:1|black,bold", "newline"};
  EXPECT_EQ(view.chat, expected_chat);
  EXPECT_EQ(view.caption, "Zorbit - me You Are In: Chat:1");
  EXPECT_EQ(view.exp["ConfRoom"], "Chat:1");
  EXPECT_EQ(view.exp["Yahoo! ID"], "me");
  EXPECT_EQ(view.exp["RMSPACE"], "1600326591");
  EXPECT_EQ(view.login_room_box, "Chat:1");
  EXPECT_EQ(lists.loginRooms.front(), "Chat:1");
  EXPECT_EQ(view.stats_clears, 1);
  EXPECT_EQ(hooks.filter_clears, 1);
  EXPECT_EQ(hooks.voice_restarts, std::vector<std::string>{"Chat:1"});
  // The spy set gets every occupant, including the ignored one.
  EXPECT_EQ(hooks.spy, (std::set<std::string>{"alice", "bob", "carol"}));

  // The lookup by "ALICE" finds the record created for "alice".
  const TUserData2* alice = session->users().Find("ALICE");
  ASSERT_NE(alice, nullptr);
  EXPECT_EQ(alice->nick.str(), "nick-alice");
  EXPECT_EQ(alice->attributes.str(), "1104567890");  // first 10 characters
  EXPECT_EQ(session->users().Find("me")->room.str(), "Chat:1");
  // Consistent checks that the table's index agrees with its slots after the batch of inserts.
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, FurtherOccupantRecordsAreReadAsContinuation) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a", "b", "c"}));
  ASSERT_EQ(view.chat.front(), "write:You are now in: Chat:1 (Room Count: 3/50)|red,bold");
  // A second join reply for the current room with several 109 names is read as more occupants. "e"
  // carries no 113 field, yet it is still listed.
  session->HandleYmsgRoom(Ymsg(YmsgService::kJoinRoom,
                               {{"104", "Chat:1"}, {"109", "d"}, {"113", "1"}, {"109", "e"}}));
  EXPECT_EQ(view.main(), (std::set<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(state().UserCount, 5);
  // The continuation keeps the "Users In Room:" header form of a room entry, not the single-join
  // form.
  EXPECT_EQ(view.header, "Users In Room: 5");
}

TEST_F(RoomTest, SingleJoinAddsUserAndShowsEnterLine) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  view.chat.clear();
  // "chat:1" matches the entered "Chat:1" regardless of letter case, and the new record keeps the
  // packet's own spelling.
  session->HandleYmsgRoom(YmsgJoin("chat:1", "dave"));

  EXPECT_TRUE(view.main().count("dave"));
  EXPECT_EQ(state().UserCount, 2);
  EXPECT_EQ(view.header, "Users: 2");
  // The age "3345" is cut to the 3-character age field, giving "334". The gender text comes from
  // GenderClass("1104").
  const std::vector<std::string> expected = {
      "write:User dave Has Joined The Room...|blue,italic",
      "write:Nick Name: Nick Location: Leeds Age: 334 Gender: Female|black", "newline"};
  EXPECT_EQ(view.chat, expected);
  EXPECT_EQ(view.status, "dave: Has Joined The Room...");
  EXPECT_EQ(state().LastJoiner, "dave");
  EXPECT_EQ(hooks.greeted, std::vector<std::string>{"dave"});
  EXPECT_EQ(hooks.clone_scans, std::vector<std::string>{"dave"});
  EXPECT_EQ(hooks.profiles, std::vector<std::string>{"dave"});
  EXPECT_EQ(session->users().Find("dave")->room.str(), "chat:1");
}

TEST_F(RoomTest, JoinForAnotherRoomIsReportedAndChangesNoList) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  session->HandleYmsgRoom(YmsgJoin("Other:2", "eve"));
  EXPECT_EQ(view.status, "Rouge Enter Chat Packet Other:2: eve");
  EXPECT_TRUE(view.status_alert);
  // The same report text is passed to the filter log.
  EXPECT_EQ(hooks.filter_log, std::vector<std::string>{"Rouge Enter Chat Packet Other:2: eve"});
  EXPECT_EQ(view.main(), std::set<std::string>{"a"});
  EXPECT_EQ(session->users().FindUser("eve"), -1);
  // A join for another room leaves LastJoiner unchanged.
  EXPECT_EQ(state().LastJoiner, "");
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, IgnoredUserGoesToSecondListWithoutGreeting) {
  lists.ignored.Add("troll");
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "troll"));
  EXPECT_EQ(view.ignored(), std::set<std::string>{"troll"});
  EXPECT_TRUE(hooks.greeted.empty());
  EXPECT_EQ(state().LastJoiner, "troll");
  // The enter line of an ignored user is hidden by default.
  EXPECT_FALSE(view.ChatHas("write:User troll Has Joined The Room...|blue,italic"));

  // Counts so far: one occupant plus troll gives 2. A join of an already listed name still updates
  // LastJoiner.
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "a"));  // already listed
  EXPECT_EQ(state().LastJoiner, "a");
  // A repeated join of a name already in the ignored list changes neither LastJoiner nor the
  // count.
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "troll"));  // again, still in list 2
  EXPECT_EQ(state().LastJoiner, "a");
  EXPECT_EQ(state().UserCount, 2);
}

TEST_F(RoomTest, CloneOfLastJoinerBlocksEnterLineButListsUser) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  // spam1 becomes the last joiner, which the next joiner is compared against.
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "spam1"));
  // Forces any pair of names to look 80% alike for the clone filter.
  hooks.similarity = 80;
  view.chat.clear();
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "spam2"));
  EXPECT_EQ(view.status,
            " Clone Filter Enabled \"spam1\" Matched Against \"spam2 80% Blocked Room Enter Message");
  EXPECT_TRUE(view.status_alert);
  EXPECT_TRUE(view.chat.empty());
  EXPECT_TRUE(view.main().count("spam2"));

  // After spam1 leaves, spam2's leave is compared with spam1 and its leave message is blocked in
  // the same way.
  session->HandleYmsgUserLeft(YmsgLeave("spam1"));
  session->HandleYmsgUserLeft(YmsgLeave("spam2"));
  EXPECT_EQ(view.status,
            " Clone Filter Enabled \"spam1\" Matched Against \"spam2 80% Blocked Room Leave Message");
}

TEST_F(RoomTest, LeaveRemovesUserFreesRecordAndRemembersLeaver) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a", "b"}));
  view.chat.clear();
  // Leaving as "B" removes the listed "b" regardless of letter case. LastLeaver and the stats
  // removal keep the packet's spelling.
  session->HandleYmsgUserLeft(YmsgLeave("B"));
  EXPECT_EQ(view.main(), std::set<std::string>{"a"});
  EXPECT_EQ(state().UserCount, 1);
  EXPECT_EQ(view.header, "Users: 1");
  EXPECT_EQ(session->users().FindUser("b"), -1);
  EXPECT_TRUE(state().RecentLeavers.Contains("b"));
  EXPECT_EQ(state().LastLeaver, "B");
  EXPECT_EQ(view.stats_removed, std::vector<std::string>{"B"});
  const std::vector<std::string> expected = {"write:User B Has Left The Room...|red", "newline"};
  EXPECT_EQ(view.chat, expected);
  EXPECT_EQ(view.status, "B: Has left The Room...");
}

TEST_F(RoomTest, FollowedUserLeavingSendsGotoRequests) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a", "b"}));
  // Following a user posts one notice in the red plain style.
  session->FollowUser("b");
  ASSERT_EQ(hooks.posts.size(), 1u);
  EXPECT_EQ(hooks.posts[0].first, "Now Following User b!");
  EXPECT_EQ(hooks.posts[0].second, RoomPostStyle::kRedPlain);
  session->SetFollowAnyLeaver(true);
  EXPECT_EQ(view.messages.back(),
            "Now following any and all users to leave the room to go to another room");

  // With both the followed user and follow-any-leaver active, one leave by "b" sends the same goto
  // packet twice.
  session->HandleYmsgUserLeft(YmsgLeave("b"));
  const std::string go = BuildGotoUser(sender.ctx, "b");
  EXPECT_EQ(sender.sent, (std::vector<std::string>{go, go}));

  sender.sent.clear();
  session->SetFollowAnyLeaver(false);
  // With follow-any off, only the followed user's leave sends a goto, so "a" leaving sends
  // nothing.
  session->HandleYmsgUserLeft(YmsgLeave("a"));  // not the followed user
  EXPECT_TRUE(sender.sent.empty());
  session->FollowUserOff();
  EXPECT_EQ(hooks.posts.back().first, "No longer following user: b!");
  EXPECT_FALSE(state().FollowOn);
}

// A refusal code from field 114, the chat line it must produce, and whether the knock prompt must
// appear.
struct RefusalCase {
  const char* code;
  const char* line;  // empty: no line
  bool offers_knock;
};

class RefusalTest : public RoomTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, WritesLineForCodeAndOffersKnockWhenFull) {
  const RefusalCase& c = GetParam();
  session->HandleYmsgRoom(Ymsg(YmsgService::kJoinRoom, {{"104", "Full:1"}, {"114", c.code}}));
  std::vector<std::string> expected;
  // *c.line is false for an empty line, which means no chat entry is expected.
  if (*c.line) expected.push_back(std::string("line:") + c.line);
  EXPECT_EQ(view.chat, expected);
  EXPECT_EQ(view.questions.size(), c.offers_knock ? 1u : 0u);
  // Every refusal code scrolls the chat, even codes that write no line.
  EXPECT_GE(view.scrolls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusalTest,
    ::testing::Values(RefusalCase{"-1", "Room Denied -1", false},
                      RefusalCase{"-105", "Room Denied -1", false},
                      RefusalCase{"-3", "Room Full-3", true},
                      RefusalCase{"-35", "Room Full-3", true},
                      RefusalCase{"16", "You are already in the room: 16", false},
                      RefusalCase{"11", "", false}, RefusalCase{"32", "", false},
                      RefusalCase{"7", "Error Code unkown: 7", false},
                      RefusalCase{"", "Error Code unkown: ", false}));

TEST_F(RoomTest, KnockOfferNeedsOptionAndStopsWhenRoomEntered) {
  RoomOptions options;
  // With autoKnock off, a full-room refusal asks nothing.
  options.autoKnock = false;
  session->SetOptions(options);
  const std::string full = Ymsg(YmsgService::kJoinRoom, {{"104", "Full:1"}, {"114", "-3"}});
  session->HandleYmsgRoom(full);
  EXPECT_TRUE(view.questions.empty());

  options.autoKnock = true;
  options.knockSpeedMs = 1000;
  session->SetOptions(options);
  // The requested name is trimmed, so the knock target is "Full:1" without spaces.
  session->RequestJoinRoom(" Full:1 ");
  EXPECT_EQ(state().KnockTarget, "Full:1");
  // Accepting the prompt starts knocking at the configured interval of 1000 ms.
  view.answer_yes = true;
  session->HandleYmsgRoom(full);
  ASSERT_EQ(view.questions.size(), 1u);
  EXPECT_EQ(view.questions[0],
            "Would you like to \"Knock\" which will keep trying to get into the room? "
            "(To turn it off, type in /knock)");
  EXPECT_TRUE(session->Knocking());
  EXPECT_EQ(session->KnockInterval(), 1000);
  // While knocking, join requests keep the target and a second offer is not made.
  session->RequestJoinRoom("Elsewhere:1");
  EXPECT_EQ(state().KnockTarget, "Full:1");
  session->HandleYmsgRoom(full);
  EXPECT_EQ(view.questions.size(), 1u);
  EXPECT_EQ(state().CurrentRoom, "Full:1");  // set by the refusal, yet the knock goes on

  sender.sent.clear();
  // Each tick sends one join request and counts an attempt, so two ticks give "Attempt: 2" and two
  // packets.
  session->KnockTick();
  session->KnockTick();
  EXPECT_EQ(view.status, "Knocking.. Attempting to get into room: Full:1 Attempt: 2");
  EXPECT_EQ(sender.sent, (std::vector<std::string>{BuildJoinRoom(sender.ctx, "Full:1"),
                                                   BuildJoinRoom(sender.ctx, "Full:1")}));
  // Entered under other letter case: the knock ends.
  session->HandleYmsgRoom(YmsgEntered("FULL:1", {"x"}));
  EXPECT_FALSE(session->Knocking());
  EXPECT_EQ(state().KnockTarget, "");
}

TEST_F(RoomTest, KnockTimerRunsOnItsInterval) {
  RoomOptions options;
  // A 1 ms interval lets the timer tick several times within the wait.
  options.knockSpeedMs = 1;
  session->SetOptions(options);
  session->RequestJoinRoom("Full:1");
  sender.sent.clear();
  session->StartKnock();
  EXPECT_EQ(session->KnockInterval(), 1);
  // The timer keeps knocking by itself, one join request per tick.
  ASSERT_TRUE(WaitFor([&] { return state().KnockAttempts >= 3; }));
  session->StopKnock();
  // Each timer tick sends exactly one join request, so after stopping, the number of packets
  // equals the number of attempts.
  EXPECT_EQ(sender.sent.size(), static_cast<std::size_t>(state().KnockAttempts));
  EXPECT_EQ(sender.sent.front(), BuildJoinRoom(sender.ctx, "Full:1"));

  // A knock for the room already entered ends at its first tick, sending nothing.
  session->HandleYmsgRoom(YmsgEntered("Full:1", {"x"}));
  // A lower-case target still matches the entered "Full:1", so the first tick ends the knock.
  state().KnockTarget = "full:1";
  session->StartKnock();
  sender.sent.clear();
  session->KnockTick();
  EXPECT_FALSE(session->Knocking());
  EXPECT_TRUE(sender.sent.empty());
}

TEST_F(RoomTest, JoinRequestInEachModeRecordsItsEffects) {
  // "Chat:1" matches the requested "chat:1" regardless of letter case.
  lists.recentRooms = {"A:1", "Chat:1", "B:1"};
  for (ConnectionMode mode : {ConnectionMode::kYmsg, ConnectionMode::kDhtml, ConnectionMode::kYcht,
                              ConnectionMode::kCrvn}) {
    sender.ctx.mode = mode;
    sender.sent.clear();
    // In every mode, the returned packet is the mode's join packet, and it is sent exactly once.
    const std::string packet = session->RequestJoinRoom("chat:1");
    EXPECT_EQ(packet, BuildJoinRoom(sender.ctx, "chat:1"));
    EXPECT_EQ(sender.sent, std::vector<std::string>{packet});
  }
  // The requested room replaces its other-case entry and moves to the front. The other rooms keep
  // their order, and the four repeated requests leave the list unchanged.
  EXPECT_EQ(lists.recentRooms, (std::vector<std::string>{"chat:1", "A:1", "B:1"}));
  EXPECT_EQ(view.status, "Entered Chat Room..");
  EXPECT_TRUE(state().InRoom);
  EXPECT_EQ(state().KnockTarget, "chat:1");
}

TEST_F(RoomTest, GotoReplyTellsWhenUserIsOffline) {
  auto reply = [](const std::string& second) {
    // Builds a goto reply for "bob" whose field 114 is the given text.
    return Ymsg(YmsgService::kGotoUser, {{"109", "bob"}, {"114", second}});
  };
  session->HandleYmsgGotoReply(reply("11"));
  session->HandleYmsgGotoReply(reply("0"));
  session->HandleYmsgGotoReply(std::string("YMSG"));  // truncated
  EXPECT_EQ(view.chat, std::vector<std::string>{"line:User Is Not Online...."});
  // Only code "11" writes the offline line, but each of the three replies scrolls, including the
  // truncated one.
  EXPECT_EQ(view.scrolls, 3);
}

TEST_F(RoomTest, OwnEntryInAnyLetterCaseRunsTheEnterCommandOrPostsTheEnterMessage) {
  // The own id is "me"; ids compare without regard to letter case.
  const struct {
    const char* joiner;
    bool command_on;
    std::vector<std::string> commands;
    std::vector<std::string> posts;
  } cases[] = {
      {"me", true, {"/budlist"}, {"hello all!"}},
      {"ME", true, {"/budlist"}, {"hello all!"}},
      {"mel", true, {}, {}},
      {"Me", false, {}, {"hi room"}},
      {"other", false, {}, {}},
  };
  hooks.command_result = "  hello all  ";
  hooks.transform_tail = "!";
  for (const auto& c : cases) {
    RoomOptions options;
    options.commandOnEnterOn = c.command_on;
    options.enterMessageOn = true;
    options.enterRoomMessage = "hi room";
    // Each round sets enterMessageOn again and re-enters the room, because a round with the
    // command on switches the message off.
    session->SetOptions(options);
    hooks.commands.clear();
    hooks.posts.clear();
    session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
    session->HandleYmsgRoom(YmsgJoin("Chat:1", c.joiner));
    EXPECT_EQ(hooks.commands, c.commands) << c.joiner;
    std::vector<std::string> posts;
    for (const auto& p : hooks.posts) posts.push_back(p.first);
    EXPECT_EQ(posts, c.posts) << c.joiner;
    // The enter command switches the enter message off, whoever enters.
    EXPECT_EQ(session->options().enterMessageOn, !c.command_on) << c.joiner;
  }
}

}  // namespace
}  // namespace zorbit::testing

namespace zorbit::testing {
namespace {

// "Clone Users Fade" takes the alt tag when a user has both, "Clone Users
// Fade/Alt" the fade tag; either takes the one there is; none, nothing.
TEST_F(RoomTest, CloneUsersFadeTakesTheTagOfItsOrder) {
  // "both" has a fade and an alt tag, "fader" only a fade tag, and "plain" neither.
  TUserData2& both = session->users().Record("both");
  both.fadeTag = "FADE #111111,#222222";
  both.altTag = "ALT #333333,#444444";
  session->users().Record("fader").fadeTag = "FADE #555555,#666666";
  session->users().Record("plain");
  EXPECT_TRUE(session->CloneUsersFade("both"));
  EXPECT_TRUE(session->CloneUsersFade("both", CloneOrder::kFadeFirst));
  EXPECT_TRUE(session->CloneUsersFade("fader"));
  EXPECT_TRUE(session->CloneUsersFade("fader", CloneOrder::kFadeFirst));
  // A record with neither tag returns false and passes nothing to the hook, so only four tags are
  // recorded.
  EXPECT_FALSE(session->CloneUsersFade("plain"));
  EXPECT_EQ(hooks.cloned, (std::vector<std::string>{"ALT #333333,#444444", "FADE #111111,#222222",
                                                    "FADE #555555,#666666", "FADE #555555,#666666"}));
}

}  // namespace
}  // namespace zorbit::testing
