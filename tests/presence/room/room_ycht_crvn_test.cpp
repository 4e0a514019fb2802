// The YCHT (commands 1, 17, 18) and CRVN (commands 49, 50, 51) forms of
// entering a room, joins and leaves.
#include <gtest/gtest.h>

#include "room_recorder.h"

namespace zorbit::testing {
namespace {

// Five fields in order: room, topic, auth text, "1" and the occupant text.
std::string YchtEntered(const std::string& room, const std::vector<std::string>& names) {
  return Ycht(YchtCommand::kJoinRoom, {room, "Topic of " + room,
                                       "vcauth=ABC&.rmspace=77", "1", YchtOccupants(names)});
}

std::string YchtJoin(const std::string& room, const std::string& name) {
  // Topic and auth fields are left empty. The occupant text holds just one name followed by "0x"
  // data.
  return Ycht(YchtCommand::kJoinRoom, {room, "", "", "1", name + "\x02" "0x\x02 "});
}

TEST_F(RoomTest, YchtRoomEnteredWalksOccupants) {
  sender.ctx.mode = ConnectionMode::kYcht;
  // "zed" is ignored, so it goes to the second list but is still counted in UserCount, which gives
  // 4 for four occupants.
  lists.ignored.Add("zed");
  session->HandleYchtRoom(YchtEntered("Lobby:1", {"ann", "ben", "zed", "cy"}));
  EXPECT_EQ(view.main(), (std::set<std::string>{"ann", "ben", "cy"}));
  EXPECT_EQ(view.ignored(), std::set<std::string>{"zed"});
  EXPECT_EQ(state().UserCount, 4);
  EXPECT_EQ(view.header, "Users In Room: 4");
  EXPECT_EQ(view.chat.front(), "write:You are now in: Lobby:1|red,bold");
  EXPECT_TRUE(view.ChatHas("write:Topic of Lobby:1|black,bold"));
  EXPECT_EQ(view.exp["VCAUTH"], "ABC");
  // The expected value keeps the '=' that follows ".rmspace" in the auth field.
  EXPECT_EQ(view.exp["RMSPACE"], "=77");
  EXPECT_EQ(session->users().Find("ann")->room.str(), "Lobby:1");
  EXPECT_EQ(session->OwnRoom(), "Lobby:1");
}

TEST_F(RoomTest, YchtEnterCommandRunsForAnOccupiedRoom) {
  RoomOptions options;
  options.commandOnEnterOn = true;
  session->SetOptions(options);
  // A 450-character command result must be posted once in the plain style.
  hooks.command_result = std::string(450, 'x');
  session->HandleYchtRoom(YchtEntered("Lobby:1", {"ann", "ben"}));
  ASSERT_EQ(hooks.posts.size(), 1u);
  EXPECT_EQ(hooks.posts[0].second, RoomPostStyle::kPlain);  // 400 characters or more
}

TEST_F(RoomTest, YchtSingleJoinAndLeave) {
  session->HandleYchtRoom(YchtEntered("Lobby:1", {"ann"}));
  // After the one-user entry, a single join raises the count to 2. The header switches to the
  // shorter "Users:" form used for single joins and leaves.
  session->HandleYchtRoom(YchtJoin("Lobby:1", "bo"));
  EXPECT_TRUE(view.main().count("bo"));
  EXPECT_EQ(view.header, "Users: 2");
  // The own id, in any letter case: nothing.
  for (const char* own : {"me", "ME"}) {
    view.chat.clear();
    session->HandleYchtRoom(YchtJoin("Lobby:1", own));
    EXPECT_FALSE(view.main().count(own)) << own;
    EXPECT_TRUE(view.chat.empty()) << own;
  }
  EXPECT_EQ(state().LastJoiner, "bo");
  // A join naming a different room only sets the status text and changes neither list.
  session->HandleYchtRoom(YchtJoin("Elsewhere:3", "cat"));
  EXPECT_EQ(view.status, "Rouge Enter Chat Packet Elsewhere:3: cat");
  EXPECT_FALSE(view.main().count("cat"));

  session->HandleYchtUserLeft(Ycht(YchtCommand::kUserLeft, {"bo"}));
  EXPECT_FALSE(view.main().count("bo"));
  EXPECT_EQ(state().UserCount, 1);
}

TEST_F(RoomTest, YchtLoggedInJoinsCurrentRoom) {
  sender.ctx.mode = ConnectionMode::kYcht;
  state().CurrentRoom = "Lobby:1";
  // With CurrentRoom preset, the login reply must send exactly one YCHT join for that room and
  // mark the session as in a room.
  session->HandleYchtLoggedIn(BuildYchtPacket(kYchtV17D, YchtCommand::kLogin, ""));
  EXPECT_EQ(sender.sent, std::vector<std::string>{BuildYchtJoinRoom("Lobby:1")});
  EXPECT_TRUE(state().InRoom);
}

TEST_F(RoomTest, CrvnRoomEnteredJoinAndLeave) {
  sender.ctx.mode = ConnectionMode::kCrvn;
  // The name list "ann,,ben,Ann" adds two names: the empty entry is skipped and "Ann" repeats
  // "ann" in other letter case. Adding it twice would fail the view's duplicate check.
  session->HandleCrvnRoomEntered(
      Crvn(CrvnCommand::kRoomEntered, {{"104", "Main"}, {"256", "3"}, {"257", "ann,,ben,Ann"}}));
  EXPECT_EQ(view.main(), (std::set<std::string>{"ann", "ben"}));
  EXPECT_EQ(state().UserCount, 2);
  EXPECT_EQ(view.header, "Users In Room: 2");
  // The server count shown in the line comes from field 256.
  EXPECT_EQ(view.chat.front(), "write:You are now in: Main (Server R/Count: 3)|red,bold");
  EXPECT_TRUE(state().InRoom);
  EXPECT_EQ(session->users().FindUser("ben"), -1);  // no records for the names

  // The room "main" matches the entered "Main" regardless of letter case, so "cy" is listed.
  session->HandleCrvnUserJoined(Crvn(CrvnCommand::kUserJoined, {{"32", "cy"}, {"104", "main"}}));
  EXPECT_TRUE(view.main().count("cy"));
  session->HandleCrvnUserJoined(Crvn(CrvnCommand::kUserJoined, {{"32", "dee"}, {"104", "Side"}}));
  EXPECT_EQ(view.status, "Rouge Enter Chat Packet Side: dee");
  EXPECT_FALSE(view.main().count("dee"));

  // Removing "ann" leaves "ben" and "cy", so the count returns to 2.
  session->HandleCrvnUserLeft(Crvn(CrvnCommand::kUserLeft, {{"32", "ann"}}));
  EXPECT_EQ(view.main(), (std::set<std::string>{"ben", "cy"}));
  EXPECT_EQ(state().UserCount, 2);
}

TEST_F(RoomTest, RoomChangeStartsFromEmptyListsAndTable) {
  session->HandleCrvnRoomEntered(
      Crvn(CrvnCommand::kRoomEntered, {{"104", "Main"}, {"256", "2"}, {"257", "ann,ben"}}));
  // Gives ann's record data, so the check after the room change shows that the whole table was
  // cleared and not only reused.
  session->users().Record("ann").postCount = 5;
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"cy"}));
  EXPECT_EQ(view.main(), std::set<std::string>{"cy"});
  EXPECT_EQ(session->users().FindUser("ann"), -1);
  EXPECT_EQ(state().UserCount, 1);
  EXPECT_EQ(state().RoomSeconds, 0);
}

}  // namespace
}  // namespace zorbit::testing
