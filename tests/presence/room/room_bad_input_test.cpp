// Hostile and malformed room events: more occupants than the table holds,
// overlong names, names differing only in case, leaves for unknown users,
// joins for other rooms, replies with keys missing. None may crash, corrupt
// the user table or lose list entries that could be shown.
#include <gtest/gtest.h>

#include "room_recorder.h"

namespace zorbit::testing {
namespace {

std::vector<std::string> Names(int n, const std::string& prefix = "user") {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// A room-entered reply small enough for one packet: 109 and 113 per user.
std::string BigEntered(const std::string& room, const std::vector<std::string>& names) {
  Pairs pairs = {{"104", room}, {"108", "1000"}, {"126", "1"}, {"129", "2"}};
  for (const auto& n : names) {
    pairs.push_back({"109", n});
    pairs.push_back({"113", "33792"});
  }
  return Ymsg(YmsgService::kJoinRoom, pairs);
}

TEST_F(RoomTest, ThousandOccupantsAreAllListedWithoutCorruptingTable) {
  const std::string packet = BigEntered("Big:1", Names(1000));
  ASSERT_FALSE(packet.empty());
  session->HandleYmsgRoom(packet);
  EXPECT_EQ(view.main().size(), 1000u);
  EXPECT_EQ(state().UserCount, 1000);
  EXPECT_EQ(view.header, "Users In Room: 1000");
  EXPECT_TRUE(session->users().Consistent());
  EXPECT_LE(session->users().Count(), kUserSlots - 1);
  // The own record is always tracked and holds the room entered.
  ASSERT_NE(session->users().Find("me"), nullptr);
  EXPECT_EQ(session->users().Find("me")->room.str(), "Big:1");

  // Joins and leaves still work; a user beyond the table is listed and its
  // enter line shows without a record.
  session->HandleYmsgRoom(YmsgJoin("Big:1", "late"));
  EXPECT_TRUE(view.main().count("late"));
  EXPECT_EQ(state().UserCount, 1001);
  session->HandleYmsgUserLeft(YmsgLeave("user999"));
  session->HandleYmsgUserLeft(YmsgLeave("user0"));
  EXPECT_EQ(state().UserCount, 999);
  EXPECT_TRUE(session->users().Consistent());
  // A freed slot is reused by the next user.
  session->HandleYmsgRoom(YmsgJoin("Big:1", "later"));
  EXPECT_NE(session->users().FindUser("later"), -1);
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, OverlongNameIsKeptAtRecordLengthEverywhere) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  const std::string longname(300, 'n');
  const std::string kept(255, 'n');
  session->HandleYmsgRoom(YmsgJoin("Chat:1", longname));
  EXPECT_TRUE(view.main().count(kept));
  EXPECT_EQ(session->users().FindUser(longname), session->users().FindUser(kept));
  EXPECT_NE(session->users().FindUser(kept), -1);
  // Repeated look-ups by the long name do not create new records.
  const int before = session->users().Count();
  for (int i = 0; i < 200; ++i) session->users().UserIndex(longname);
  EXPECT_EQ(session->users().Count(), before);

  session->HandleYmsgUserLeft(YmsgLeave(longname));
  EXPECT_FALSE(view.main().count(kept));
  EXPECT_EQ(session->users().FindUser(kept), -1);
  EXPECT_EQ(state().UserCount, 1);
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, NamesDifferingOnlyInCaseAreOneUser) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"Bob", "bob", "BOB", "amy"}));
  EXPECT_EQ(view.main(), (std::set<std::string>{"Bob", "amy"}));
  EXPECT_EQ(state().UserCount, 2);
  session->HandleYmsgRoom(YmsgJoin("Chat:1", "bOB"));
  EXPECT_EQ(state().UserCount, 2);
  session->HandleYmsgUserLeft(YmsgLeave("boB"));
  EXPECT_EQ(view.main(), std::set<std::string>{"amy"});
  EXPECT_EQ(state().UserCount, 1);
  EXPECT_EQ(session->users().FindUser("bob"), -1);
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, LeaveForUnknownUserChangesNothingButLeavers) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a", "b"}));
  session->HandleYmsgUserLeft(YmsgLeave("ghost"));
  session->HandleYmsgUserLeft(Ymsg(YmsgService::kLeaveRoom, {}));
  session->HandleCrvnUserLeft(std::string("CRVN"));
  session->HandleYchtUserLeft(std::string("YCHT"));
  EXPECT_EQ(view.main(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(state().UserCount, 2);
  EXPECT_TRUE(state().RecentLeavers.Contains("ghost"));
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, JoinsForAnotherRoomInEveryProtocolLeaveListsAlone) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"a"}));
  session->HandleYmsgRoom(YmsgJoin("Other:1", "x1"));
  session->HandleYchtRoom(Ycht(YchtCommand::kJoinRoom, {"Other:1", "", "", "1", "x2\x02"}));
  session->HandleCrvnUserJoined(Crvn(CrvnCommand::kUserJoined, {{"32", "x3"}, {"104", "Other"}}));
  EXPECT_EQ(view.main(), std::set<std::string>{"a"});
  EXPECT_EQ(hooks.filter_log.size(), 3u);
  EXPECT_EQ(state().UserCount, 1);
  EXPECT_TRUE(session->users().Consistent());
}

TEST_F(RoomTest, RoomEnteredRepliesWithKeysMissing) {
  const std::vector<std::string> packets = {
      Ymsg(YmsgService::kJoinRoom, {{"104", "R:1"}, {"109", "a"}, {"109", "b"}}),   // no 126/129
      Ymsg(YmsgService::kJoinRoom, {{"126", "1"}, {"129", "2"}, {"109", "a"}}),     // no 104
      Ymsg(YmsgService::kJoinRoom, {{"104", "R:1"}, {"126", "1"}, {"129", "2"}}),   // no users
      Ymsg(YmsgService::kJoinRoom, {{"104", "R:1"}, {"126", "1"}, {"129", "2"}, {"109", ""}}),
      Ymsg(YmsgService::kJoinRoom, {}),
      std::string("YMSG\0\0", 6),
      std::string(),
  };
  for (const std::string& p : packets) session->HandleYmsgRoom(p);
  EXPECT_EQ(view.clears, 1);  // only the reply with an (empty) occupant record entered
  EXPECT_TRUE(view.main().empty());
  EXPECT_EQ(state().UserCount, 0);

  const std::vector<std::string> ycht = {
      Ycht(YchtCommand::kJoinRoom, {"R:1", "", "data"}),  // no occupant fields
      Ycht(YchtCommand::kJoinRoom, {"R:1", "", "data", "", "\x02\x02 \x01\x02 "}),
      Ycht(YchtCommand::kJoinRoom, {"R:1", "", "data", "1", "nobody-without-end"}),
      Ycht(YchtCommand::kJoinRoom, {}),
      std::string("YCHT"),
  };
  for (const std::string& p : ycht) session->HandleYchtRoom(p);
  const std::vector<std::string> crvn = {
      Crvn(CrvnCommand::kRoomEntered, {{"104", "Main"}}),
      Crvn(CrvnCommand::kRoomEntered, {{"257", "a,b"}}),
      Crvn(CrvnCommand::kRoomEntered, {}),
      std::string("CRVN"),
  };
  for (const std::string& p : crvn) session->HandleCrvnRoomEntered(p);
  EXPECT_TRUE(session->users().Consistent());
  EXPECT_EQ(static_cast<std::size_t>(state().UserCount), view.main().size() + view.ignored().size());
}

}  // namespace
}  // namespace zorbit::testing
