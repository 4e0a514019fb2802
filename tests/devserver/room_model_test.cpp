// The bundled server's room model: joins and moves as the listener hears
// them, the room that wants knocking, the limits, and the visitors' walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/room_model.h"
#include "devserver/room_seed.h"
#include "devserver/ymsg_pairs.h"

namespace zorbit::devserver {
namespace {

// Writes "+room:id" and "-room:id" with the room's size after the change.
struct EventLog : RoomEvents {
  // Each line records the room name, the occupant id and the occupant count.
  std::vector<std::string> lines;
  // Joined sees the room with the newcomer already counted, and Left sees it already removed. For
  // example, the first join into A:1 logs "/1" and leaving it logs "/0".
  void Joined(const Room& room, const Occupant& who) override {
    lines.push_back("+" + room.name + ":" + who.id + "/" + std::to_string(room.occupants.size()));
  }
  void Left(const Room& room, const Occupant& who) override {
    lines.push_back("-" + room.name + ":" + who.id + "/" + std::to_string(room.occupants.size()));
  }
};

// Uses the id for both fields of the occupant.
Occupant Who(const std::string& id) { return Occupant{id, id}; }

class RoomModelTest : public ::testing::Test {
 protected:
  // Events are hooked up before any join, so every change is logged.
  void SetUp() override { rooms.SetEvents(&events); }
  RoomModel rooms;
  EventLog events;
};

TEST_F(RoomModelTest, MovingTellsTheLeaveThenTheJoinAndAskingAgainChangesNothing) {
  ASSERT_TRUE(rooms.Join("A:1", Who("ann")).room);
  ASSERT_TRUE(rooms.Join("B:1", Who("bo")).room);
  // Joining "b:1" as "Ann" moves ann: the log gets "-A:1:ann/0" and then "+B:1:Ann/2". The room
  // keeps its stored name "B:1", while the occupant keeps the new spelling.
  const JoinResult moved = rooms.Join("b:1", Who("Ann"));  // names and ids ignore case
  ASSERT_TRUE(moved.room);
  EXPECT_EQ(moved.room->name, "B:1");
  EXPECT_EQ(moved.room->occupants.back().id, "Ann");
  // Joining the same room again adds no line. Leave("ANN") logs "-B:1:Ann/1", and leaving as an
  // unknown id logs nothing.
  ASSERT_TRUE(rooms.Join("B:1", Who("ann")).room);
  rooms.Leave("ANN");
  rooms.Leave("nobody");
  EXPECT_EQ(events.lines, (std::vector<std::string>{"+A:1:ann/1", "+B:1:bo/1", "-A:1:ann/0",
                                                     "+B:1:Ann/2", "-B:1:Ann/1"}));
  EXPECT_EQ(rooms.RoomOf("bo"), rooms.Find("B:1"));
  EXPECT_EQ(rooms.RoomOf("ann"), nullptr);
}

TEST_F(RoomModelTest, RoomWantingKnocksRefusesEachUserUntilItsNthAttempt) {
  // Door:1 needs three knocks: attempts 1 and 2 are refused with kFull, and the third gets in.
  rooms.SetKnocksNeeded("Door:1", 3);
  ASSERT_TRUE(rooms.Join("Lobby:1", Who("ann")).room);
  for (int attempt = 1; attempt < 3; ++attempt) {
    EXPECT_EQ(rooms.Join("Door:1", Who("ann")).refusal, JoinRefusal::kFull) << attempt;
    EXPECT_EQ(rooms.RoomOf("ann"), rooms.Find("Lobby:1")) << "a refused user stays where it was";
  }
  // bo's first knock is refused and does not count toward ann's attempts.
  EXPECT_EQ(rooms.Join("Door:1", Who("bo")).refusal, JoinRefusal::kFull) << "each user counts alone";
  EXPECT_NE(rooms.Join("Door:1", Who("ann")).room, nullptr);
  // Every entry wants knocking again.
  rooms.Leave("ann");
  EXPECT_EQ(rooms.Join("Door:1", Who("ann")).refusal, JoinRefusal::kFull);
}

TEST_F(RoomModelTest, LimitsRefuseInsteadOfGrowing) {
  // An empty name or one of 256 characters is refused as kBadName, while 255 characters are
  // accepted.
  EXPECT_EQ(rooms.Join("", Who("ann")).refusal, JoinRefusal::kBadName);
  EXPECT_EQ(rooms.Join(std::string(256, 'r'), Who("ann")).refusal, JoinRefusal::kBadName);
  EXPECT_NE(rooms.Join(std::string(255, 'r'), Who("ann")).room, nullptr);

  // kCapacity joins fill Big:1, and the next newcomer is refused with kFull.
  for (int i = 0; i < RoomModel::kCapacity; ++i) ASSERT_TRUE(rooms.Join("Big:1", Who("u" + std::to_string(i))).room);
  EXPECT_EQ(rooms.Join("Big:1", Who("late")).refusal, JoinRefusal::kFull);

  // Return values are ignored here, since rooms made earlier already count toward kMaxRooms. Once
  // the limit is reached, a new name is refused with kBadName.
  for (std::size_t i = 0; i < RoomModel::kMaxRooms; ++i) rooms.Join("R" + std::to_string(i), Who("hopper"));
  EXPECT_EQ(rooms.Join("one too many", Who("hopper")).refusal, JoinRefusal::kBadName);
  // u0 is already in Big:1, so this join needs neither a new room nor a free place.
  EXPECT_NE(rooms.Join("Big:1", Who("u0")).room, nullptr) << "existing rooms still open";
}

TEST_F(RoomModelTest, VisitorsWalkTheirItinerariesInTurn) {
  // An empty entry means offline, as the expected log shows. v1 starts in A without an event, and
  // v2 starts offline.
  rooms.AddVisitor(Who("v1"), {"A", "B", ""});
  rooms.AddVisitor(Who("v2"), {"", "A"});
  EXPECT_TRUE(events.lines.empty()) << "the start is no event";
  EXPECT_EQ(rooms.RoomOf("v1"), rooms.Find("A"));
  EXPECT_EQ(rooms.RoomOf("v2"), nullptr);
  // One visitor moves per tick, taking turns, and itineraries wrap around. A move logs the leave
  // before the join, and going offline logs only the leave. So v1's third step takes it from B to
  // offline, and its fourth step takes it back to A.
  for (int i = 0; i < 6; ++i) rooms.Tick();
  EXPECT_EQ(events.lines, (std::vector<std::string>{
                              "-A:v1/0", "+B:v1/1",  // v1 to B
                              "+A:v2/1",             // v2 to A
                              "-B:v1/0",             // v1 offline
                              "-A:v2/0",             // v2 offline
                              "+A:v1/1",             // v1 back to A
                              "+A:v2/2"}));          // v2 to A
}

TEST(RoomSeed, RoomsStartPopulatedAndTheFullRoomWantsKnocks) {
  RoomModel rooms;
  seed::SeedRooms(rooms);
  const Room* lobby = rooms.Find(seed::kLobby);
  ASSERT_NE(lobby, nullptr);
  EXPECT_GE(lobby->occupants.size(), 3u);
  EXPECT_EQ(rooms.RoomOf(seed::kWanderer), lobby);
  EXPECT_EQ(rooms.RoomOf(seed::kRoamer), nullptr);
  EXPECT_EQ(rooms.Find(seed::kFullRoom)->knocks_needed, seed::kKnocksNeeded);
  EXPECT_EQ(rooms.visitors(), 2u);
}

TEST(YmsgPairs, ReadsPairsInOrderSoValuesNeverPassForKeys) {
  // The two-byte separator ends both keys and values.
  const std::string sep = "\xC0\x80";
  struct Case {
    std::string payload;
    std::string key;
    std::string value;
  };
  // The first payload reads as the pairs (6, 0x96), (96, 96y) and (0, tester). Reading in pairs
  // keeps "0x96" and "96y" as values, so looking up "0" gives "tester".
  const std::vector<Case> cases = {
      // The login response: results that begin with another key's text.
      {"6" + sep + "0x96" + sep + "96" + sep + "96y" + sep + "0" + sep + "tester" + sep, "0", "tester"},
      {"6" + sep + "0x96" + sep + "96" + sep + "96y" + sep + "0" + sep + "tester" + sep, "96", "96y"},
      {"104" + sep + "117 club" + sep + "117" + sep + "hi" + sep, "117", "hi"},
      // The first pair counts; a last value without its separator too.
      {"1" + sep + "me" + sep + "2" + sep + "me too", "2", "me too"},
      {"1" + sep + "me" + sep + "6", "6", ""},
      {"13" + sep + "x" + sep, "1", ""},
      {"", "1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(YmsgPairs(c.payload).Find(c.key), c.value) << c.key;
}

TEST(YmsgPairs, KeepsAtMostItsLimit) {
  std::string payload;
  // Feeds 3000 pairs with key 7, but only kMaxPairs of them are kept.
  for (int i = 0; i < 3000; ++i) payload += "7\xC0\x80x\xC0\x80";
  EXPECT_EQ(YmsgPairs(payload).pairs().size(), YmsgPairs::kMaxPairs);
}

}  // namespace
}  // namespace zorbit::devserver
